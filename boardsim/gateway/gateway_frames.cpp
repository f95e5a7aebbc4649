/*
 * Builds and reads the mailbox frames. A command is a six-byte header ('@', little-endian code,
 * '!', little-endian payload length) and its payload. A reply is a mark, the code, an OK or error
 * byte and a length, followed by either the payload or, for an error, the error code.
 */
#include "gateway_frames.h"

#include "gateway_codes.h"

namespace boardsim {
namespace {
constexpr uint8_t kCommandMark = '@';
constexpr uint8_t kCommandSeparator = '!';

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void putLe16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
}  // namespace

// Checks only the size and the two marks. payloadLength keeps the field as sent, while payload
// takes every byte after the header. A header saying 4 that is followed by 2 bytes gives
// payloadLength 4 and a 2-byte payload.
bool GatewayCommandFrame::decode(const std::vector<uint8_t>& bytes, GatewayCommandFrame& frame) {
    if (bytes.size() < kHeaderSize) return false;
    if (bytes[0] != kCommandMark || bytes[3] != kCommandSeparator) return false;
    frame.code = le16(&bytes[1]);
    frame.payloadLength = le16(&bytes[4]);
    frame.payload.assign(bytes.begin() + kHeaderSize, bytes.end());
    return true;
}

std::vector<uint8_t> GatewayCommandFrame::encode() const {
    std::vector<uint8_t> out;
    out.push_back(kCommandMark);
    putLe16(out, code);
    out.push_back(kCommandSeparator);
    putLe16(out, payloadLength);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

GatewayReplyFrame GatewayReplyFrame::ok(uint16_t code, std::vector<uint8_t> payload) {
    GatewayReplyFrame r;
    r.code = code;
    r.payload = std::move(payload);
    return r;
}

GatewayReplyFrame GatewayReplyFrame::failed(uint16_t code, uint16_t errorCode) {
    GatewayReplyFrame r;
    r.code = code;
    r.error = true;
    r.errorCode = errorCode;
    return r;
}

// An error reply is always 8 bytes: the header with length 0xFFFF, then the error code. An OK
// reply's length field is the payload size cut to 16 bits.
std::vector<uint8_t> GatewayReplyFrame::encode() const {
    std::vector<uint8_t> out;
    out.push_back(GW_REPLY_MARK);
    putLe16(out, code);
    out.push_back(error ? GW_REPLY_ERROR : GW_REPLY_OK);
    if (error) {
        putLe16(out, kErrorLength);
        putLe16(out, errorCode);
    } else {
        putLe16(out, static_cast<uint16_t>(payload.size()));
        out.insert(out.end(), payload.begin(), payload.end());
    }
    return out;
}

// Only the code and length fields are read, and the error case is told by the length 0xFFFF alone.
// For an OK reply, bytes past the length are ignored: a length of 3 followed by 5 bytes gives a
// 3-byte payload.
bool GatewayReplyFrame::decode(const std::vector<uint8_t>& bytes, GatewayReplyFrame& frame) {
    if (bytes.size() < kHeaderSize) return false;
    frame.code = le16(&bytes[1]);
    const uint16_t length = le16(&bytes[4]);
    frame.error = length == kErrorLength;
    if (frame.error) {
        if (bytes.size() < kHeaderSize + 2) return false;
        frame.errorCode = le16(&bytes[6]);
        frame.payload.clear();
        return true;
    }
    if (bytes.size() < kHeaderSize + length) return false;
    frame.errorCode = 0;
    frame.payload.assign(bytes.begin() + kHeaderSize, bytes.begin() + kHeaderSize + length);
    return true;
}

}  // namespace boardsim
