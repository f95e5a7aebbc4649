// The layout of a Windows BMP file's pixels, read from its headers, so a backend can hand them to
// the window system (the BITMAPINFOHEADER follows the 14-byte file header) and tests can check a
// picture's size.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pictures {

struct BitmapInfo {
    int32_t width;
    int32_t height;          // always positive; topDown tells the row order
    bool topDown;            // rows stored top row first (a negative height in the file)
    uint16_t bitsPerPixel;   // 24 or 32
    uint32_t pixelOffset;    // offset of the first stored row
    uint32_t rowBytes;       // bytes per stored row, padded to four
};

// Reads an uncompressed 24- or 32-bit BMP's headers and checks that every row lies within the
// bytes. False for anything else.
bool readBitmapInfo(const unsigned char* bytes, size_t size, BitmapInfo& info);

}  // namespace pictures
