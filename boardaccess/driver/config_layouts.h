// Port and controller configuration across the board driver.
#pragma once

#include <cstdint>

namespace tarvik {

// What a baud index of the caller becomes on the wire: indexes 1..8 select a fixed code with
// both bus-timing bytes 0; any other index sends code 12 with the caller's bus-timing bytes.
struct BaudSetting {
    uint8_t code;
    uint8_t timing0;
    uint8_t timing1;
};
constexpr uint8_t kBaudCodeUserTiming = 12;
BaudSetting mapBaudIndex(uint8_t baudIndex, uint8_t timing0, uint8_t timing1);

// The values both configuration requests carry.
struct PortSettings {
    uint32_t acceptanceCode;
    uint32_t acceptanceMask;
    BaudSetting baud;
};

// The caller's ConfigRecord: code u32 LE, mask u32 LE, baud index, bus-timing bytes 0 and 1.
struct ConfigRecordFields {
    uint32_t acceptanceCode;
    uint32_t acceptanceMask;
    uint8_t baudIndex;
    uint8_t timing0;
    uint8_t timing1;

    static constexpr uint32_t kSize = 11;
    static ConfigRecordFields decode(const uint8_t* bytes);
};

// The input of IOCTL_BOARD_SUBMIT_CONFIG and of both configuration polls: port, baud code,
// bus-timing bytes, acceptance code and mask big-endian; bytes 12..19 reserved.
struct PortConfigRequest {
    uint8_t port;
    PortSettings settings;

    static constexpr uint32_t kSize = 20;
    static constexpr uint32_t kUsedSize = 12;
    // Writes bytes 0..11; the reserved bytes are the caller's buffer's own.
    void encode(uint8_t* bytes) const;
    static PortConfigRequest decode(const uint8_t* bytes);
};

// The input of IOCTL_BOARD_SUBMIT_CONTROLLER_CONFIG: port, acceptance code and mask
// little-endian, baud code, bus-timing bytes.
struct ControllerConfigRequest {
    uint8_t port;
    PortSettings settings;

    static constexpr uint32_t kSize = 12;
    void encode(uint8_t* bytes) const;
    static ControllerConfigRequest decode(const uint8_t* bytes);
};

}  // namespace tarvik
