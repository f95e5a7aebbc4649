// The gateway's command and reply frames on the port's command mailbox.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace boardsim {

// Command codes (u16 in bytes 1..2 of a command frame).
enum GatewayCommand : uint16_t {
    GW_CMD_GET_GATEWAY_VERSION = 1,
    GW_CMD_SET_METER_LIST = 2,
    GW_CMD_GET_METER_LIST = 3,
    GW_CMD_SET_BAUD_RATE = 4,
    GW_CMD_GET_BAUD_RATE = 5,
    GW_CMD_SET_AUTO_RESP_TIME = 6,
    GW_CMD_GET_AUTO_RESP_TIME = 7,
    GW_CMD_GET_CAN_STATUS = 8,
    GW_CMD_START_AUTO_RESP = 9,
    GW_CMD_STOP_AUTO_RESP = 10,
    GW_CMD_REQUEST_RATIO = 11,
    GW_CMD_FETCH_RATIO = 12,
    GW_CMD_REQUEST_SET_RATIO = 13,
    GW_CMD_FETCH_SET_RATIO_RESULT = 14,
    GW_CMD_REQUEST_METER_VERSION = 15,
    GW_CMD_FETCH_METER_VERSION = 16,
    GW_CMD_REQUEST_CHANGE_ID = 17,
    GW_CMD_FETCH_CHANGE_ID_RESULT = 18,
};

// '@', code (low, high), '!', payload length (low, high), payload.
struct GatewayCommandFrame {
    static constexpr size_t kHeaderSize = 6;

    uint16_t code = 0;
    uint16_t payloadLength = 0;     // the length field as sent
    std::vector<uint8_t> payload;   // the bytes that actually follow the header

    // False when the bytes are no command frame (too short, or the '@' and '!' marks missing).
    static bool decode(const std::vector<uint8_t>& bytes, GatewayCommandFrame& frame);
    std::vector<uint8_t> encode() const;
};

// Header (4 bytes), payload length (low, high), payload; an error reply carries the length
// 0xFFFF and the error code (low, high).
struct GatewayReplyFrame {
    static constexpr size_t kHeaderSize = 6;
    static constexpr uint16_t kErrorLength = 0xFFFF;

    uint16_t code = 0;        // the command answered, echoed in the header
    bool error = false;
    uint16_t errorCode = 0;
    std::vector<uint8_t> payload;

    static GatewayReplyFrame ok(uint16_t code, std::vector<uint8_t> payload = {});
    static GatewayReplyFrame failed(uint16_t code, uint16_t errorCode);

    std::vector<uint8_t> encode() const;
    // For tests: false when the bytes are shorter than the header (or than an error reply).
    static bool decode(const std::vector<uint8_t>& bytes, GatewayReplyFrame& frame);
};

}  // namespace boardsim
