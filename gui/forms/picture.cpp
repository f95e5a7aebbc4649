/*
 * Turns picture bytes into Bitmaps. loadPicture asks the installed source for a name's bytes, and
 * decodePicture tells BMP from JPEG by their first bytes. It decodes BMP itself and hands JPEG to
 * the installed decoder, then checks buffer sizes before sharing the result as an immutable
 * Bitmap. The decoder and source live in function-local statics, set up on first use and replaced
 * by the setters.
 */
#include "picture.h"

#include <utility>

namespace forms {
namespace {

JpegDecoder& jpegDecoder() {
    static JpegDecoder decoder = nullptr;
    return decoder;
}

PictureSource& source() {
    static PictureSource s;
    return s;
}

// Little-endian reads: the bytes 0x36 0x00 0x00 0x00 give 54.
uint32_t le16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8); }
uint32_t le32(const uint8_t* p) { return le16(p) | (le16(p + 2) << 16); }

}  // namespace

// Out-of-range points read as black (0); inside, pixel (2,1) of a 10-wide bitmap starts at byte
// (1*10+2)*3 = 36.
uint32_t Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

// A bitmap without alpha is opaque everywhere, even outside its bounds; with alpha, points outside
// are clear.
uint8_t Bitmap::opacity(int x, int y) const {
    if (alpha.empty()) return 255;
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return alpha[static_cast<size_t>(y) * width + x];
}

void setJpegDecoder(JpegDecoder decoder) { jpegDecoder() = decoder; }

void setPictureSource(PictureSource s) { source() = std::move(s); }
const PictureSource& pictureSource() { return source(); }

std::optional<Bitmap> decodeBmp(const uint8_t* data, size_t size) {
    // BITMAPFILEHEADER (14 bytes) then at least a BITMAPINFOHEADER (40 bytes).
    if (size < 54 || data[0] != 'B' || data[1] != 'M') return std::nullopt;
    const uint32_t pixelOffset = le32(data + 10);
    const uint32_t headerSize = le32(data + 14);
    if (headerSize < 40 || 14 + static_cast<size_t>(headerSize) > size) return std::nullopt;
    const int32_t width = static_cast<int32_t>(le32(data + 18));
    const int32_t rawHeight = static_cast<int32_t>(le32(data + 22));
    const uint32_t bits = le16(data + 28);
    const uint32_t compression = le32(data + 30);
    uint32_t paletteCount = le32(data + 46);
    // BI_RGB, or BI_BITFIELDS with the usual masks for 32 bits.
    if (compression != 0 && !(compression == 3 && bits == 32)) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    // INT32_MIN is rejected because negating it overflows; a negative height marks rows stored top
    // row first.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return std::nullopt;
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    if (width > 16384 || height > 16384) return std::nullopt;

    const uint8_t* palette = data + 14 + headerSize;
    if (bits <= 8) {
        // A count of 0, or more than the bits allow, means the full table: 8 bits gives 256
        // four-byte entries, 1024 bytes that must fit.
        if (paletteCount == 0 || paletteCount > (1u << bits)) paletteCount = 1u << bits;
        if (static_cast<size_t>(palette - data) + paletteCount * 4 > size) return std::nullopt;
    }
    // Rows are padded to 4 bytes: width 10 at 24 bits is 240 bits, and (240+31)/32*4 = 32 bytes
    // per row.
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    // Checking pixelOffset first keeps size - pixelOffset from wrapping, and comparing against the
    // difference avoids overflowing an addition.
    if (pixelOffset > size || stride * height > size - pixelOffset) return std::nullopt;

    Bitmap bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.rgb.resize(static_cast<size_t>(width) * height * 3);
    if (bits == 32) bmp.alpha.resize(static_cast<size_t>(width) * height);
    bool anyAlpha = false;
    for (int32_t y = 0; y < height; ++y) {
        // A bottom-up file stores the last row first, so output row y reads file row height-1-y.
        const uint8_t* row = data + pixelOffset + stride * (topDown ? y : height - 1 - y);
        uint8_t* out = &bmp.rgb[static_cast<size_t>(y) * width * 3];
        for (int32_t x = 0; x < width; ++x, out += 3) {
            uint32_t b, g, r;
            if (bits >= 24) {
                const uint8_t* p = row + static_cast<size_t>(x) * (bits / 8);
                b = p[0], g = p[1], r = p[2];
                if (bits == 32) {
                    bmp.alpha[static_cast<size_t>(y) * width + x] = p[3];
                    anyAlpha = anyAlpha || p[3] != 0;
                }
            } else {
                const uint32_t perByte = 8 / bits;
                // The leftmost pixel sits in the high bits: at 4 bits, x = 3 gives perByte 2 and
                // shift 8-4*2 = 0, the low nibble of byte 1.
                const uint32_t shift = 8 - bits * (1 + x % perByte);
                uint32_t index = (row[x / perByte] >> shift) & ((1u << bits) - 1);
                // An index past the palette falls back to entry 0 instead of reading beyond the
                // table.
                if (index >= paletteCount) index = 0;
                const uint8_t* p = palette + index * 4;
                b = p[0], g = p[1], r = p[2];
            }
            out[0] = static_cast<uint8_t>(r);
            out[1] = static_cast<uint8_t>(g);
            out[2] = static_cast<uint8_t>(b);
        }
    }
    // The fourth byte of an older 32-bit bitmap is unused and zero: such a picture is opaque.
    if (!anyAlpha) bmp.alpha.clear();
    return bmp;
}

PictureHandle decodePicture(const std::vector<uint8_t>& bytes) {
    std::optional<Bitmap> bmp;
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        bmp = decodeBmp(bytes.data(), bytes.size());
    } else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        if (jpegDecoder()) bmp = jpegDecoder()(bytes.data(), bytes.size());
    }
    // An installed decoder's result is checked as well, so pixel() and opacity() on the shared
    // Bitmap stay within its buffers; empty pictures count as failures.
    if (!bmp || bmp->empty() ||
        bmp->rgb.size() != static_cast<size_t>(bmp->width) * bmp->height * 3 ||
        (bmp->hasAlpha() && bmp->alpha.size() != static_cast<size_t>(bmp->width) * bmp->height)) {
        return nullptr;
    }
    return std::make_shared<const Bitmap>(std::move(*bmp));
}

PictureHandle loadPicture(const std::string& name) {
    // Empty bytes from the source match neither signature, so a missing picture also ends as null.
    if (name.empty() || !source()) return nullptr;
    return decodePicture(source()(name));
}

}  // namespace forms
