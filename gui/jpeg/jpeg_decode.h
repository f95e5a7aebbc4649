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

// The largest picture side decoded. The program's pictures fill frames on its dialogs, far smaller;
// a header that declares more is refused before libjpeg allocates for the picture.
constexpr int kMaxJpegSide = 1024;

// Decodes a baseline or progressive JPEG of at most kMaxJpegSide pixels a side. On failure (not a
// JPEG, a larger picture, corrupt or truncated data, an unsupported colour space, no memory)
// returns false and leaves out empty; it never ends the process.
bool decodeJpeg(const uint8_t* data, size_t size, Image& out);

}  // namespace pictures
