// Decoding of the program's JPEG pictures with libjpeg, from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pictures {

// Pixels top row first, four bytes each: blue, green, red and alpha (always 255), the layout of a
// 32-bit top-down Windows DIB.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;
};

// Decodes a baseline or progressive JPEG. On failure (not a JPEG, corrupt or truncated data, an
// unsupported colour space, no memory) returns false and leaves out empty; it never ends the
// process.
bool decodeJpeg(const uint8_t* data, size_t size, Image& out);

}  // namespace pictures
