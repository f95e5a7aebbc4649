// CAN frames across the board driver, in the buffer layout of the SJA1000 controller in PeliCAN
// mode: frame-information byte, identifier bytes most significant bits first, data bytes; the
// port number in front.
#pragma once

#include <cstdint>

namespace tarvik {

constexpr uint8_t kMaxCanData = 8;
constexpr uint32_t kStandardIdMask = 0x7FFu;
constexpr uint32_t kExtendedIdMask = 0x1FFFFFFFu;

// Frame-information byte: bit 7 extended, bit 6 remote, bits 3..0 data length.
constexpr uint8_t kFrameInfoExtended = 0x80;
constexpr uint8_t kFrameInfoRemote = 0x40;
constexpr uint8_t kFrameInfoLengthMask = 0x0F;

inline uint8_t clampDlc(uint8_t dlc) { return dlc > kMaxCanData ? kMaxCanData : dlc; }

struct CanFrame {
    bool extended;
    bool remote;
    uint32_t id;
    uint8_t dlc;  // 0..8
    uint8_t data[kMaxCanData];

    uint8_t infoByte() const;
    // Identifier bytes (2 standard, 4 extended); the remote-frame bit of the last one only when
    // `withRemoteBit` and the frame is remote. Returns the count written.
    uint32_t encodeId(uint8_t* bytes, bool withRemoteBit) const;
    // Reads the frame-information byte and the identifier bytes that follow it, which must hold
    // headerSize(bytes[0]) bytes; the remote-frame bits among the identifier bytes are not read.
    uint32_t decodeHeader(const uint8_t* bytes);
    uint32_t idBytes() const { return extended ? 4u : 2u; }
    // The frame-information byte and the identifier bytes that this information byte announces.
    static uint32_t headerSize(uint8_t info) { return (info & kFrameInfoExtended) ? 5u : 3u; }
};

// The input of IOCTL_BOARD_SEND_FRAME: port, frame-information byte, identifier bytes with the
// remote-frame bit, the data bytes (for a remote frame too). 4 + dlc or 6 + dlc bytes.
struct CanFrameRequest {
    uint8_t port;
    CanFrame frame;

    static constexpr uint32_t kMaxSize = 6 + kMaxCanData;
    uint32_t size() const { return 2 + frame.idBytes() + frame.dlc; }
    uint32_t encode(uint8_t* bytes) const;  // returns size()
    // False when the length does not match the frame it describes.
    static bool decode(const uint8_t* bytes, uint32_t length, CanFrameRequest& out);
};

// The answer of IOCTL_BOARD_RECEIVE_FRAME: a status alone (1 byte) or 22 bytes: status,
// frame-information byte, identifier bytes, the 8 data byte positions, then the time stamp's
// high and low halves, each u32 least significant byte first, at bytes 14 and 18.
struct CanFrameAnswer {
    uint8_t status;
    CanFrame frame;
    uint32_t timeStampHigh;
    uint32_t timeStampLow;

    static constexpr uint32_t kSize = 22;
    void encode(uint8_t* bytes) const;
    // Decodes a whole 22-byte answer. A remote frame's data are not read; a data frame's bytes
    // beyond its length are zero.
    static CanFrameAnswer decode(const uint8_t* bytes);
};

// The 25-byte input of IOCTL_BOARD_ADD_CYCLIC_TX: port; frame-information byte and identifier
// bytes without remote-frame bits, then the data bytes of a data frame; value1 at byte 14 and
// value2 at byte 18, u32 least significant byte first.
struct CyclicTxRequest {
    uint8_t port;
    CanFrame frame;
    uint32_t value1;
    uint32_t value2;

    static constexpr uint32_t kSize = 25;
    void encode(uint8_t* bytes) const;
    static CyclicTxRequest decode(const uint8_t* bytes);
};

}  // namespace tarvik
