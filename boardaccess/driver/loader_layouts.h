// The firmware loader's transfer: the firmware descriptor, the loader blocks and the board-kind
// bytes that block 0 carries. The simulated boot loader uses the same definitions.
#pragma once

#include <cstdint>

namespace tarvik {

// FirmwareDescriptor: NUL-terminated name in bytes 0..20 (at most 12 characters, so the NUL
// stands among bytes 0..12), image size u32 least significant byte first in bytes 21..24.
constexpr uint32_t kDescriptorSize = 25;
constexpr uint32_t kDescriptorMaxName = 12;
constexpr uint32_t kDescriptorSizeOffset = 21;
constexpr uint32_t kMaxImageSize = 384000;

bool descriptorNameValid(const uint8_t* descriptor);
uint32_t descriptorImageSize(const uint8_t* descriptor);

// Three bytes per board kind that tell the loader which board the image is meant for.
struct BoardKindBytes {
    uint8_t bytes[3];
};
// The triple of a board kind (type code & 0xFF0F); false for a kind the library does not know.
bool boardKindBytes(uint16_t kind, BoardKindBytes& out);

// LoaderBlock: u16 length of what follows the field (2 + payload), u16 block number, payload;
// both u16 least significant byte first.
struct LoaderBlock {
    static constexpr uint32_t kHeaderSize = 4;
    static constexpr uint32_t kMaxPayload = 8186;
    static constexpr uint32_t kMaxSize = kHeaderSize + kMaxPayload;
    // Block 0: the board-kind bytes, then the descriptor.
    static constexpr uint32_t kBlockZeroSize = kHeaderSize + 3 + kDescriptorSize;

    // Writes the length field and the block number; returns the header size.
    static uint32_t encodeHeader(uint8_t* bytes, uint16_t blockNo, uint16_t payloadLength);
    static void encodeBlockZero(uint8_t* bytes, const BoardKindBytes& kind,
                                const uint8_t* descriptor);

    // A block as the loader reads it; false when the length field does not match the length.
    uint16_t blockNo;
    const uint8_t* payload;
    uint32_t payloadLength;
    static bool decode(const uint8_t* bytes, uint32_t length, LoaderBlock& out);
};

}  // namespace tarvik
