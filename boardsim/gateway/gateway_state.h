// What the gateway firmware keeps: its stored and its active settings, whether it polls its
// meters, and the bus with the meters.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gateway_config.h"
#include "meter_bus.h"

namespace boardsim {

struct GatewaySettings {
    uint8_t baudCode = GW_BAUD_250K;
    uint32_t autoRespTimeMs = 0;
    std::vector<uint8_t> meterList;
};

struct GatewayState {
    GatewayState(const GatewayConfig& config, uint64_t nowMs);

    // Commands change the stored settings; a hardware reset takes them into use.
    GatewaySettings stored;
    GatewaySettings active;
    bool autoRespRunning;
    std::array<uint8_t, 4> firmwareVersion;
    MeterBus bus;
};

// Carries out one command (the bytes the host put into the mailbox) and builds its reply.
struct GatewayReplyFrame;
GatewayReplyFrame runCommand(GatewayState& state, const std::vector<uint8_t>& command, uint64_t nowMs);

}  // namespace boardsim
