/*
 * Checks and encodes the pieces of a firmware download. It reads the name check and image size
 * from a descriptor and gives the kind tag bytes of a board kind. It also builds and parses the
 * block header, a 16-bit length followed by a 16-bit block number. Block 0 joins the kind bytes
 * and the descriptor into one payload.
 */
#include "loader_layouts.h"

#include "board_table.h"
#include "byte_order.h"

namespace tarvik {

// True only when a zero byte lies within the first kDescriptorMaxName + 1 bytes, so the name and
// its terminator fit.
bool descriptorNameValid(const uint8_t* descriptor) {
    for (uint32_t i = 0; i <= kDescriptorMaxName; ++i)
        if (descriptor[i] == 0) return true;
    return false;
}

uint32_t descriptorImageSize(const uint8_t* descriptor) {
    return getLe32(descriptor + kDescriptorSizeOffset);
}

// An unknown kind returns false and leaves out unchanged.
bool boardKindBytes(uint16_t kind, BoardKindBytes& out) {
    switch (kind) {
        case KIND_TARVIK: out = BoardKindBytes{{0x54, 0x52, 0x56}}; return true;   // "TRV"
        case KIND_OSMIRE: out = BoardKindBytes{{0x4F, 0x53, 0x4D}}; return true;   // "OSM"
        case KIND_QUENDAL: out = BoardKindBytes{{0x51, 0x4E, 0x44}}; return true;  // "QND"
        default: return false;
    }
}

// The length field counts the block number plus the payload: a payload of 10 bytes gives 12.
uint32_t LoaderBlock::encodeHeader(uint8_t* bytes, uint16_t blockNo, uint16_t payloadLength) {
    putLe16(bytes, static_cast<uint16_t>(payloadLength + 2));
    putLe16(bytes + 2, blockNo);
    return kHeaderSize;
}

void LoaderBlock::encodeBlockZero(uint8_t* bytes, const BoardKindBytes& kind,
                                  const uint8_t* descriptor) {
    uint32_t n = encodeHeader(bytes, 0, 3 + kDescriptorSize);
    for (uint8_t b : kind.bytes) bytes[n++] = b;
    for (uint32_t i = 0; i < kDescriptorSize; ++i) bytes[n++] = descriptor[i];
}

// The length field must equal the total length minus 2. payload points into the caller's bytes
// rather than a copy, so it is valid only while that buffer lives.
bool LoaderBlock::decode(const uint8_t* bytes, uint32_t length, LoaderBlock& out) {
    if (length < kHeaderSize || length > kMaxSize) return false;
    if (getLe16(bytes) != length - 2) return false;
    out.blockNo = getLe16(bytes + 2);
    out.payload = bytes + kHeaderSize;
    out.payloadLength = length - kHeaderSize;
    return true;
}

}  // namespace tarvik
