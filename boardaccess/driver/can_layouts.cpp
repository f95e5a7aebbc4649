/*
 * Turns CanFrame values into the driver's byte layouts and back. CanFrame supplies the
 * frame-information byte and the identifier bytes. The request, answer and cyclic-transmission
 * types put a port or status byte in front of these and append the data bytes; the fixed-size
 * types also carry two 32-bit values at bytes 14 and 18. Encoding clamps the data length to 8, and
 * decoding takes the identifier length from the extended bit of the information byte.
 */
#include "can_layouts.h"

#include "byte_order.h"

namespace tarvik {

// An extended remote frame with dlc 12 is clamped to 8, giving 0x80 | 0x40 | 8 = 0xC8.
uint8_t CanFrame::infoByte() const {
    uint8_t info = static_cast<uint8_t>(clampDlc(dlc) & kFrameInfoLengthMask);
    if (extended) info |= kFrameInfoExtended;
    if (remote) info |= kFrameInfoRemote;
    return info;
}

uint32_t CanFrame::encodeId(uint8_t* bytes, bool withRemoteBit) const {
    const bool rtrBit = withRemoteBit && remote;
    if (extended) {
        // Identifier bits 28..0 in the top 29 bits of four bytes; bit 2 of the last is the RTR bit.
        putBe32(bytes, (id & kExtendedIdMask) << 3);
        if (rtrBit) bytes[3] |= 0x04;
        return 4;
    }
    // Standard id 0x123 with the RTR bit: 0x123 >> 3 = 0x24, (0x123 & 7) << 5 = 0x60, and ORing in
    // 0x10 gives 0x70.
    const uint32_t v = id & kStandardIdMask;
    bytes[0] = static_cast<uint8_t>(v >> 3);
    bytes[1] = static_cast<uint8_t>((v & 0x07u) << 5);
    if (rtrBit) bytes[1] |= 0x10;
    return 2;
}

uint32_t CanFrame::decodeHeader(const uint8_t* bytes) {
    const uint8_t info = bytes[0];
    extended = (info & kFrameInfoExtended) != 0;
    remote = (info & kFrameInfoRemote) != 0;
    dlc = clampDlc(info & kFrameInfoLengthMask);
    // The shifts drop the RTR bits. The extended >> 3 loses bit 2, and the standard id is rebuilt
    // as 0x24 * 8 + (0x70 >> 5) = 288 + 3 = 0x123.
    if (extended)
        id = getBe32(bytes + 1) >> 3;
    else
        id = static_cast<uint32_t>(bytes[1]) * 8u + (bytes[2] >> 5);
    return headerSize(info);
}

uint32_t CanFrameRequest::encode(uint8_t* bytes) const {
    uint32_t n = 0;
    bytes[n++] = port;
    bytes[n++] = frame.infoByte();
    n += frame.encodeId(bytes + n, true);
    const uint8_t length = clampDlc(frame.dlc);
    for (uint8_t i = 0; i < length; ++i) bytes[n++] = frame.data[i];
    return n;
}

bool CanFrameRequest::decode(const uint8_t* bytes, uint32_t length, CanFrameRequest& out) {
    // The information byte says how long the request is; nothing past it is read before the
    // length agrees.
    if (length < 2) return false;
    const uint8_t info = bytes[1];
    const uint8_t dlc = info & kFrameInfoLengthMask;
    // A standard frame with dlc 8 needs 1 + 3 + 8 = 12 bytes and an extended one needs 14; a dlc
    // above 8 is refused here, not clamped.
    if (dlc > kMaxCanData || length != 1 + CanFrame::headerSize(info) + dlc) return false;
    // Cleared first so that data positions past dlc read as zero.
    out = CanFrameRequest{};
    out.port = bytes[0];
    const uint32_t header = out.frame.decodeHeader(bytes + 1);
    for (uint8_t i = 0; i < out.frame.dlc; ++i) out.frame.data[i] = bytes[1 + header + i];
    return true;
}

void CanFrameAnswer::encode(uint8_t* bytes) const {
    // Zeroing first leaves unused positions at 0: a standard data frame fills bytes 4..11 and
    // leaves bytes 12 and 13 zero.
    for (uint32_t i = 0; i < kSize; ++i) bytes[i] = 0;
    bytes[0] = status;
    bytes[1] = frame.infoByte();
    const uint32_t idBytes = frame.encodeId(bytes + 2, true);
    uint8_t* data = bytes + 2 + idBytes;
    if (!frame.remote)
        for (uint8_t i = 0; i < clampDlc(frame.dlc); ++i) data[i] = frame.data[i];
    putLe32(bytes + 14, timeStampHigh);
    putLe32(bytes + 18, timeStampLow);
}

CanFrameAnswer CanFrameAnswer::decode(const uint8_t* bytes) {
    CanFrameAnswer a{};
    a.status = bytes[0];
    const uint32_t header = a.frame.decodeHeader(bytes + 1);
    if (!a.frame.remote)
        for (uint8_t i = 0; i < a.frame.dlc; ++i) a.frame.data[i] = bytes[1 + header + i];
    a.timeStampHigh = getLe32(bytes + 14);
    a.timeStampLow = getLe32(bytes + 18);
    return a;
}

void CyclicTxRequest::encode(uint8_t* bytes) const {
    // Bytes 22..24 are only ever zero, and encodeId gets false, so no RTR bit goes into the
    // identifier.
    for (uint32_t i = 0; i < kSize; ++i) bytes[i] = 0;
    bytes[0] = port;
    bytes[1] = frame.infoByte();
    uint32_t n = 2 + frame.encodeId(bytes + 2, false);
    if (!frame.remote)
        for (uint8_t i = 0; i < clampDlc(frame.dlc); ++i) bytes[n++] = frame.data[i];
    putLe32(bytes + 14, value1);
    putLe32(bytes + 18, value2);
}

CyclicTxRequest CyclicTxRequest::decode(const uint8_t* bytes) {
    CyclicTxRequest r{};
    r.port = bytes[0];
    const uint32_t header = r.frame.decodeHeader(bytes + 1);
    if (!r.frame.remote)
        for (uint8_t i = 0; i < r.frame.dlc; ++i) r.frame.data[i] = bytes[1 + header + i];
    r.value1 = getLe32(bytes + 14);
    r.value2 = getLe32(bytes + 18);
    return r;
}

}  // namespace tarvik
