// What a scenario says about a gateway and the meters behind it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "gateway_codes.h"

namespace boardsim {

struct SimMeterConfig {
    uint8_t id = 1;
    uint16_t meterRatio = 1;
    uint16_t ptRatio = 1;
    uint16_t ctRatio = 1;
    uint8_t versionP0 = 1;   // firmware version = p0 * 16 + p1
    uint8_t versionP1 = 0;
    uint32_t answerDelayMs = 200;  // how long the meter takes to finish a request
    bool online = true;
    uint8_t status = GW_METER_OK;  // what the meter reports while it answers
    double loadAmps = 0;           // mean phase current; 0 chooses one from the ID
};

struct GatewayConfig {
    std::vector<SimMeterConfig> meters;            // the meters on the CAN bus
    std::optional<std::vector<uint8_t>> meterList; // the gateway's list; unset: the meters' IDs
    uint8_t baudCode = GW_BAUD_250K;
    uint32_t autoRespTimeMs = 1000;  // how often the gateway polls its listed meters
    bool autoRespAtStart = true;     // the automatic response runs after power-up and each reset
    // Version bytes p0..p3 of the version command's reply (p0 = 5, p1 = 1, p2 = 2: version 2.15).
    std::array<uint8_t, 4> firmwareVersion = {0x05, 0x01, 0x02, 0x00};
    uint32_t replyDelayMs = 3;       // from a command to its reply in the mailbox
};

}  // namespace boardsim
