/*
 * Validates a BMP's file and info headers before filling BitmapInfo, which is left untouched on
 * any failure. Fields are read little-endian byte by byte, so host byte order and alignment do not
 * matter.
 */
#include "bitmap_info.h"

namespace pictures {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;  // BI_RGB
constexpr uint32_t kBitFields = 3;     // BI_BITFIELDS: 32-bit pixels with explicit channel masks

uint16_t u16At(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t u32At(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

bool readBitmapInfo(const unsigned char* bytes, size_t size, BitmapInfo& info) {
    if (bytes == nullptr || size < kFileHeaderSize + kInfoHeaderSize || bytes[0] != 'B' ||
        bytes[1] != 'M') {
        return false;
    }
    const unsigned char* header = bytes + kFileHeaderSize;
    const uint32_t headerSize = u32At(header);
    // size is already at least 54 here, so size - kFileHeaderSize cannot wrap. The header must
    // also fit inside the bytes.
    if (headerSize < kInfoHeaderSize || headerSize > size - kFileHeaderSize) {
        return false;
    }
    const int32_t width = static_cast<int32_t>(u32At(header + 4));
    const int32_t height = static_cast<int32_t>(u32At(header + 8));
    const uint16_t planes = u16At(header + 12);
    const uint16_t bits = u16At(header + 14);
    const uint32_t compression = u32At(header + 16);
    const bool knownLayout = compression == kUncompressed || (compression == kBitFields && bits == 32);
    // INT32_MIN is refused because its magnitude would not fit back into info.height as int32_t.
    if (planes != 1 || (bits != 24 && bits != 32) || !knownLayout || width <= 0 || height == 0 ||
        height == INT32_MIN) {
        return false;
    }
    const uint64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    // Rows are padded to four bytes. For example, width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12
    // bytes.
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    const uint32_t pixelOffset = u32At(bytes + 10);
    // Pixels must start after both headers. Testing pixelOffset <= size first keeps size -
    // pixelOffset from wrapping.
    if (pixelOffset < kFileHeaderSize + headerSize || pixelOffset > size ||
        rowBytes * rows > size - pixelOffset) {
        return false;
    }
    info.width = width;
    info.height = static_cast<int32_t>(rows);
    info.topDown = height < 0;
    info.bitsPerPixel = bits;
    info.pixelOffset = pixelOffset;
    info.rowBytes = static_cast<uint32_t>(rowBytes);
    return true;
}

}  // namespace pictures
