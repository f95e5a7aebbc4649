// The gateway command protocol on the command mailbox of port 1: command codes, the command
// frame and the reply frame, laid out byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace merrowin {

enum GatewayCommand : uint16_t {
    PM_CMD_GET_GATEWAY_VERSION = 1,
    PM_CMD_SET_METER_LIST = 2,
    PM_CMD_GET_METER_LIST = 3,
    PM_CMD_SET_BAUD_RATE = 4,
    PM_CMD_GET_BAUD_RATE = 5,
    PM_CMD_SET_AUTO_RESP_TIME = 6,
    PM_CMD_GET_AUTO_RESP_TIME = 7,
    PM_CMD_GET_CAN_STATUS = 8,
    PM_CMD_START_AUTO_RESP = 9,
    PM_CMD_STOP_AUTO_RESP = 10,
    PM_CMD_REQUEST_RATIO = 11,
    PM_CMD_FETCH_RATIO = 12,
    PM_CMD_REQUEST_SET_RATIO = 13,
    PM_CMD_FETCH_SET_RATIO_RESULT = 14,
    PM_CMD_REQUEST_METER_VERSION = 15,
    PM_CMD_FETCH_METER_VERSION = 16,
    PM_CMD_REQUEST_CHANGE_ID = 17,
    PM_CMD_FETCH_CHANGE_ID_RESULT = 18,
};

// The reply time-out of every command.
constexpr uint16_t PM_REPLY_TIMEOUT_MS = 500;

// GatewayCommandFrame: '@', code low, code high, '!', payload length low, high, payload.
struct GatewayCommandFrame {
    static constexpr uint8_t kStart = 0x40;  // '@'
    static constexpr uint8_t kMark = 0x21;   // '!'
    static constexpr size_t kHeaderSize = 6;
    static constexpr size_t kMaxPayload = 255;
    static constexpr size_t kMaxSize = kHeaderSize + kMaxPayload;  // 261

    // Writes the six header bytes; the payload follows from byte 6.
    static void writeHeader(uint8_t* frame, uint8_t codeLow, uint8_t codeHigh,
                            uint16_t payloadLength) {
        frame[0] = kStart;
        frame[1] = codeLow;
        frame[2] = codeHigh;
        frame[3] = kMark;
        frame[4] = static_cast<uint8_t>(payloadLength & 0xFF);
        frame[5] = static_cast<uint8_t>(payloadLength >> 8);
    }
};

// GatewayReplyFrame: bytes 0..3 header (traced only), 4..5 payload length (0xFFFF: error reply),
// payload from byte 6; an error reply carries its GatewayErrorCode in bytes 6..7.
struct GatewayReplyFrame {
    static constexpr size_t kHeaderSize = 6;
    static constexpr size_t kErrorReplySize = 8;
    static constexpr uint16_t kErrorMark = 0xFFFF;

    static uint16_t payloadLength(const uint8_t* reply) {
        return static_cast<uint16_t>(reply[4] | (reply[5] << 8));
    }
    static bool isError(const uint8_t* reply) { return payloadLength(reply) == kErrorMark; }
    static uint16_t errorCode(const uint8_t* reply) {
        return static_cast<uint16_t>(reply[6] | (reply[7] << 8));
    }
    static const uint8_t* payload(const uint8_t* reply) { return reply + kHeaderSize; }
};

// Little-endian helpers for payload fields.
inline uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t readU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void writeU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void writeU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

}  // namespace merrowin
