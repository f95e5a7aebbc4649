// The dual-port RAM window of each port: single values, blocks, fills and the interrupt to the
// board. Each export is one driver request built in buffers on the stack; nothing is allocated.
#include <cstring>

#include "board_access.h"
#include "driver/dpram_layout.h"
#include "driver/ioctl_codes.h"

namespace tarvik {

namespace {
// Highest interrupt code that dpramInttToTarvik forwards to the board; any code above it is
// refused with BRD_ERR_RANGE before a request is sent.
constexpr uint8_t kHighestInterruptCode = 223;

// The accessed bytes must lie inside the window; the sum is formed without wrapping.
bool insideWindow(uint16_t offset, uint32_t length) {
    // Offset 6996 with width 4 sums to 7000 and passes, while offset 6997 sums to 7001 and fails;
    // a zero length at offset 7000 also passes, because 7000 <= 7000.
    return static_cast<uint32_t>(offset) + length <= kDpramWindowSize;
}
}  // namespace

// Shared path of the single-value reads. The port is checked before the range. Width 4 uses the
// 8-byte dword layout, and every other width uses the 4-byte word layout, with the byte-read code
// for width 1 and the word-read code otherwise. The callers below pass only 1, 2 or 4.
int BoardAccess::dpramReadValue(uint8_t board, uint8_t port, uint16_t offset, uint32_t width,
                                uint8_t* answer) {
    if (int rc = checkPort(board, port)) return rc;
    if (!insideWindow(offset, width)) return BRD_ERR_RANGE;
    uint8_t in[DpramDwordRequest::kReadSize];
    uint32_t inLength = 0;
    uint32_t code = 0;
    if (width == 4) {
        DpramDwordRequest{port, offset, 0}.encode(in, false);
        inLength = DpramDwordRequest::kReadSize;
        code = IOCTL_BOARD_DPRAM_READ_DWORD;
    } else {
        DpramWordRequest{port, offset, 0}.encode(in, false);
        inLength = DpramWordRequest::kReadSize;
        code = width == 1 ? IOCTL_BOARD_DPRAM_READ_BYTE : IOCTL_BOARD_DPRAM_READ_WORD;
    }
    return request(board, code, in, inLength, answer, width, width) ? BRD_OK : BRD_ERR_ACCESS;
}

// Mirrors dpramReadValue: width 4 sends the 12-byte dword layout, and other widths send the 6-byte
// word layout; no answer is expected.
int BoardAccess::dpramWriteValue(uint8_t board, uint8_t port, uint16_t offset, uint32_t width,
                                 uint32_t value) {
    if (int rc = checkPort(board, port)) return rc;
    if (!insideWindow(offset, width)) return BRD_ERR_RANGE;
    uint8_t in[DpramDwordRequest::kWriteSize];
    bool ok = false;
    if (width == 4) {
        DpramDwordRequest{port, offset, value}.encode(in, true);
        ok = request(board, IOCTL_BOARD_DPRAM_WRITE_DWORD, in, DpramDwordRequest::kWriteSize,
                     nullptr, 0, 0);
    } else {
        // Only the low 16 bits go into the word layout, so a value of 0x12345 would be sent as
        // 0x2345.
        DpramWordRequest{port, offset, static_cast<uint16_t>(value)}.encode(in, true);
        const uint32_t code = width == 1 ? IOCTL_BOARD_DPRAM_WRITE_BYTE : IOCTL_BOARD_DPRAM_WRITE_WORD;
        ok = request(board, code, in, DpramWordRequest::kWriteSize, nullptr, 0, 0);
    }
    return ok ? BRD_OK : BRD_ERR_ACCESS;
}

// The answer starts zeroed, and *value is written only on BRD_OK, so a failed read leaves the
// caller's variable as it was; the word and dword readers work the same way.
int BoardAccess::dpramReadByte(uint32_t board, uint32_t port, uint32_t offset, uint8_t* value) {
    uint8_t answer[1] = {};
    const int rc = dpramReadValue(argByte(board), argByte(port), argWord(offset), 1, answer);
    if (rc == BRD_OK) *value = answer[0];
    return rc;
}

int BoardAccess::dpramReadWord(uint32_t board, uint32_t port, uint32_t offset, uint16_t* value) {
    uint8_t answer[2] = {};
    const int rc = dpramReadValue(argByte(board), argByte(port), argWord(offset), 2, answer);
    if (rc == BRD_OK) *value = getLe16(answer);
    return rc;
}

int BoardAccess::dpramReadDword(uint32_t board, uint32_t port, uint32_t offset, uint32_t* value) {
    uint8_t answer[4] = {};
    const int rc = dpramReadValue(argByte(board), argByte(port), argWord(offset), 4, answer);
    if (rc == BRD_OK) *value = getLe32(answer);
    return rc;
}

int BoardAccess::dpramWriteByte(uint32_t board, uint32_t port, uint32_t offset, uint32_t value) {
    return dpramWriteValue(argByte(board), argByte(port), argWord(offset), 1, argByte(value));
}

int BoardAccess::dpramWriteWord(uint32_t board, uint32_t port, uint32_t offset, uint32_t value) {
    return dpramWriteValue(argByte(board), argByte(port), argWord(offset), 2, argWord(value));
}

int BoardAccess::dpramWriteDword(uint32_t board, uint32_t port, uint32_t offset, uint32_t value) {
    return dpramWriteValue(argByte(board), argByte(port), argWord(offset), 4, value);
}

// Board, port, offset and length go through argByte and argWord first, so the port and range
// checks see the values those return. The data is read into a stack buffer and copied to dst only
// after the request succeeds.
int BoardAccess::dpramReadMultiByte(uint32_t boardArg, uint32_t portArg, uint32_t offsetArg,
                                    uint8_t* dst, uint32_t lengthArg) {
    const uint8_t board = argByte(boardArg), port = argByte(portArg);
    const uint16_t offset = argWord(offsetArg), length = argWord(lengthArg);
    if (int rc = checkPort(board, port)) return rc;
    if (!insideWindow(offset, length)) return BRD_ERR_RANGE;
    uint8_t in[DpramBlockReadRequest::kSize];
    DpramBlockReadRequest{port, offset, length}.encode(in);
    // Holds a whole window of 7000 bytes; the range check above keeps length at or below 7000
    // minus offset, so the answer fits.
    uint8_t answer[kDpramWindowSize];
    if (!request(board, IOCTL_BOARD_DPRAM_READ_BLOCK, in, sizeof in, answer, length, length))
        return BRD_ERR_ACCESS;
    // memcpy needs valid pointers even for a zero count, so this guard means a zero-length read
    // never touches dst.
    if (length) std::memcpy(dst, answer, length);
    return BRD_OK;
}

// Shared by the block write and the fill. The request is the 3-byte header followed by length data
// bytes, which are copied from src when src is non-null and set to fill otherwise.
int BoardAccess::dpramWriteBlock(uint8_t board, uint8_t port, uint16_t offset, const uint8_t* src,
                                 uint8_t fill, uint16_t length) {
    if (int rc = checkPort(board, port)) return rc;
    if (!insideWindow(offset, length)) return BRD_ERR_RANGE;
    uint8_t in[DpramBlockWriteHeader::kSize + kDpramWindowSize];
    DpramBlockWriteHeader{port, offset}.encode(in);
    if (src)
        std::memcpy(in + DpramBlockWriteHeader::kSize, src, length);
    else
        std::memset(in + DpramBlockWriteHeader::kSize, fill, length);
    // Only the used part of the buffer is sent: a 10-byte write goes out as 13 bytes.
    if (!request(board, IOCTL_BOARD_DPRAM_WRITE_BLOCK, in, DpramBlockWriteHeader::kSize + length,
                 nullptr, 0, 0))
        return BRD_ERR_ACCESS;
    return BRD_OK;
}

int BoardAccess::dpramWriteMultiByte(uint32_t board, uint32_t port, uint32_t offset,
                                     const uint8_t* src, uint32_t length) {
    // Gives the zero-length case a non-null address, so dpramWriteBlock takes its copy branch and
    // memcpy gets a valid source with count 0.
    static const uint8_t kNothing = 0;
    // A zero-length block carries no data; src is not read then.
    return dpramWriteBlock(argByte(board), argByte(port), argWord(offset), argWord(length) ? src : &kNothing,
                           0, argWord(length));
}

// A null src makes dpramWriteBlock fill length bytes with the fill byte instead of copying.
int BoardAccess::dpramMemset(uint32_t board, uint32_t port, uint32_t offset, uint32_t fill,
                             uint32_t length) {
    return dpramWriteBlock(argByte(board), argByte(port), argWord(offset), nullptr, argByte(fill),
                           argWord(length));
}

// After the port check, codes above 223 are refused and the 2-byte request is sent. On success the
// board's status byte itself is returned, not BRD_OK.
int BoardAccess::dpramInttToTarvik(uint32_t boardArg, uint32_t portArg, uint32_t codeArg) {
    const uint8_t board = argByte(boardArg), port = argByte(portArg), code = argByte(codeArg);
    if (int rc = checkPort(board, port)) return rc;
    if (code > kHighestInterruptCode) return BRD_ERR_RANGE;
    uint8_t in[InterruptRequest::kSize];
    InterruptRequest{port, code}.encode(in);
    uint8_t status = 0;
    if (!readStatus(board, IOCTL_BOARD_RAISE_INTERRUPT, in, sizeof in, status)) return BRD_ERR_ACCESS;
    return status;
}

}  // namespace tarvik
