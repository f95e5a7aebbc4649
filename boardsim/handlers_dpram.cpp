// The dual-port RAM window of each port, and the interrupt the host raises on the board.
#include "driver/dpram_layout.h"
#include "driver/ioctl_codes.h"
#include "requests.h"
#include "sim_board.h"

namespace boardsim {

namespace {

using namespace tarvik;

// The port a request names, with the firmware brought up to date before the host reads.
SimPort* portForRead(SimBoard& board, uint32_t number) {
    // Numbers above 0xFF are refused before narrowing, so 0x101 does not reach port 1.
    SimPort* port = number <= 0xFF ? board.port(static_cast<uint8_t>(number)) : nullptr;
    // Only reads give the firmware the chance to update the window first; writes go straight to
    // memory.
    if (port && port->firmware) port->firmware->onHostAccess(*port);
    return port;
}

SimPort* portForWrite(SimBoard& board, uint32_t number) {
    return number <= 0xFF ? board.port(static_cast<uint8_t>(number)) : nullptr;
}

// Written so that no 32-bit offset from a dword request can wrap the sum past the window.
bool inside(uint32_t offset, uint32_t length) { return offset <= kDpramSize && length <= kDpramSize - offset; }

Answer readValue(SimBoard& board, uint32_t portNumber, uint32_t offset, uint32_t width) {
    SimPort* port = portForRead(board, portNumber);
    if (!port || !inside(offset, width)) return Answer::failed();
    Answer a;
    // The bytes go back in memory order, with no conversion by width.
    a.bytes.assign(port->dpram.begin() + offset, port->dpram.begin() + offset + width);
    return a;
}

Answer writeValue(SimBoard& board, uint32_t portNumber, uint32_t offset, uint32_t width, uint32_t value) {
    SimPort* port = portForWrite(board, portNumber);
    if (!port || !inside(offset, width)) return Answer::failed();
    // The value is stored little-endian: width 2 with value 0x1234 puts 0x34 at offset and 0x12 at
    // offset+1. A byte write keeps only the low byte.
    for (uint32_t i = 0; i < width; ++i) port->dpram[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    return Answer{};
}

}  // namespace

void registerDpramHandlers(HandlerTable& table) {
    // The byte and word requests share one layout and differ only in width, so one loop registers
    // both pairs.
    const struct {
        uint32_t read, write, width;
    } words[] = {{IOCTL_BOARD_DPRAM_READ_BYTE, IOCTL_BOARD_DPRAM_WRITE_BYTE, 1},
                 {IOCTL_BOARD_DPRAM_READ_WORD, IOCTL_BOARD_DPRAM_WRITE_WORD, 2}};
    for (const auto& w : words) {
        const uint32_t width = w.width;
        // Each lambda keeps its own width, so one body serves the byte and the word entry.
        table[w.read] = [width](HandlerContext& ctx, const Request& r) {
            if (r.input.size() < DpramWordRequest::kReadSize) return Answer::failed();
            const auto q = DpramWordRequest::decode(r.input.data(), false);
            return readValue(ctx.board, q.port, q.offset, width);
        };
        table[w.write] = [width](HandlerContext& ctx, const Request& r) {
            // The write layout is longer than the read layout because it also carries the value.
            if (r.input.size() < DpramWordRequest::kWriteSize) return Answer::failed();
            const auto q = DpramWordRequest::decode(r.input.data(), true);
            // A byte write carries its byte in a 16-bit field whose high byte is 0.
            return writeValue(ctx.board, q.port, q.offset, width, q.value);
        };
    }
    table[IOCTL_BOARD_DPRAM_READ_DWORD] = [](HandlerContext& ctx, const Request& r) {
        if (r.input.size() < DpramDwordRequest::kReadSize) return Answer::failed();
        const auto q = DpramDwordRequest::decode(r.input.data(), false);
        return readValue(ctx.board, q.port, q.offset, 4);
    };
    table[IOCTL_BOARD_DPRAM_WRITE_DWORD] = [](HandlerContext& ctx, const Request& r) {
        if (r.input.size() < DpramDwordRequest::kWriteSize) return Answer::failed();
        const auto q = DpramDwordRequest::decode(r.input.data(), true);
        return writeValue(ctx.board, q.port, q.offset, 4, q.value);
    };
    // The length comes from the request; a length of 0 at offset kDpramSize passes inside() and
    // answers no bytes.
    table[IOCTL_BOARD_DPRAM_READ_BLOCK] = [](HandlerContext& ctx, const Request& r) {
        if (r.input.size() < DpramBlockReadRequest::kSize) return Answer::failed();
        const auto q = DpramBlockReadRequest::decode(r.input.data());
        return readValue(ctx.board, q.port, q.offset, q.length);
    };
    table[IOCTL_BOARD_DPRAM_WRITE_BLOCK] = [](HandlerContext& ctx, const Request& r) {
        if (r.input.size() < DpramBlockWriteHeader::kSize) return Answer::failed();
        const auto q = DpramBlockWriteHeader::decode(r.input.data());
        // Everything after the header is data, so the block's length is set by the input size, not
        // by a field in the header.
        const uint32_t length = static_cast<uint32_t>(r.input.size()) - DpramBlockWriteHeader::kSize;
        SimPort* port = portForWrite(ctx.board, q.port);
        if (!port || !inside(q.offset, length)) return Answer::failed();
        // inside() has already checked that offset plus length fits the window, so the copy stays
        // within dpram.
        std::copy(r.input.begin() + DpramBlockWriteHeader::kSize, r.input.end(), port->dpram.begin() + q.offset);
        return Answer{};
    };
    table[IOCTL_BOARD_RAISE_INTERRUPT] = [](HandlerContext& ctx, const Request& r) {
        // Only checks the size and the port, then answers done; no board state changes.
        if (r.input.size() < InterruptRequest::kSize || !ctx.board.port(r.input[0])) return Answer::failed();
        return Answer::status(STATUS_DONE);
    };
}

}  // namespace boardsim
