// The program's built-in pictures, looked up by name: the file name under gui/pictures/images
// without its extension ("can_ok", "dip_switch", ...).
#pragma once

#include <cstddef>

namespace pictures {

enum class PictureKind {
    Bitmap,  // a Windows BMP file: 24 bits, or 32 bits with straight alpha
    Jpeg,    // a JPEG file, decoded with decodeJpeg (jpeg_decode.h)
};

struct Picture {
    const char* name;
    const unsigned char* bytes;  // the whole file
    size_t size;
    PictureKind kind;
};

// The picture of that name; null when there is none.
const Picture* findPicture(const char* name);

}  // namespace pictures
