// Request layouts of the dual-port RAM, mailbox and interrupt requests, little-endian, written out
// byte by byte. The port is the caller's 1-based port number.
#pragma once

#include <cstdint>

namespace tarvik {

constexpr uint32_t kDpramWindowSize = 7000;   // offsets 0..6999 on each port
constexpr uint32_t kMailboxMaxCommand = 512;  // command and reply bytes per message
constexpr uint32_t kMailboxAnswerSize = kMailboxMaxCommand + 1;  // status byte, then the reply

namespace wire {
inline void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void put32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
inline uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace wire

// Byte and word reads and writes: u16 port, u16 offset, then for a write u16 value (a byte
// written has the high byte 0).
struct DpramWordRequest {
    uint16_t port;
    uint16_t offset;
    uint16_t value;

    static constexpr uint32_t kReadSize = 4;
    static constexpr uint32_t kWriteSize = 6;
    void encode(uint8_t* b, bool withValue) const {
        wire::put16(b, port);
        wire::put16(b + 2, offset);
        if (withValue) wire::put16(b + 4, value);
    }
    static DpramWordRequest decode(const uint8_t* b, bool withValue) {
        return {wire::get16(b), wire::get16(b + 2), withValue ? wire::get16(b + 4) : uint16_t{0}};
    }
};

// Dword reads and writes: u32 port, u32 offset, then for a write u32 value.
struct DpramDwordRequest {
    uint32_t port;
    uint32_t offset;
    uint32_t value;

    static constexpr uint32_t kReadSize = 8;
    static constexpr uint32_t kWriteSize = 12;
    void encode(uint8_t* b, bool withValue) const {
        wire::put32(b, port);
        wire::put32(b + 4, offset);
        if (withValue) wire::put32(b + 8, value);
    }
    static DpramDwordRequest decode(const uint8_t* b, bool withValue) {
        return {wire::get32(b), wire::get32(b + 4), withValue ? wire::get32(b + 8) : 0u};
    }
};

// Block read: u8 port, u16 offset, u16 length.
struct DpramBlockReadRequest {
    uint8_t port;
    uint16_t offset;
    uint16_t length;

    static constexpr uint32_t kSize = 5;
    void encode(uint8_t* b) const {
        b[0] = port;
        wire::put16(b + 1, offset);
        wire::put16(b + 3, length);
    }
    static DpramBlockReadRequest decode(const uint8_t* b) { return {b[0], wire::get16(b + 1), wire::get16(b + 3)}; }
};

// Block write and fill: u8 port, u16 offset, then the data bytes.
struct DpramBlockWriteHeader {
    uint8_t port;
    uint16_t offset;

    static constexpr uint32_t kSize = 3;
    void encode(uint8_t* b) const {
        b[0] = port;
        wire::put16(b + 1, offset);
    }
    static DpramBlockWriteHeader decode(const uint8_t* b) { return {b[0], wire::get16(b + 1)}; }
};

// Mailbox send: u8 port, then the command bytes. Mailbox receive: u8 port in; the answer is the
// mailbox status, then the reply.
// Interrupt to the board: u8 port, u8 code; answer one status byte.
struct InterruptRequest {
    uint8_t port;
    uint8_t code;

    static constexpr uint32_t kSize = 2;
    void encode(uint8_t* b) const {
        b[0] = port;
        b[1] = code;
    }
};

}  // namespace tarvik
