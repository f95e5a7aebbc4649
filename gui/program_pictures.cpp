/*
 * Supplies the forms library's two picture hooks: a JPEG decoder and a lookup of built-in pictures
 * by name. Each hook is installed by its own function.
 */
#include "program_pictures.h"

#include <cstring>

#include "forms/picture.h"
#include "jpeg_decode.h"
#include "pictures.h"

namespace velquor {
namespace {

std::optional<forms::Bitmap> decodeJpegPicture(const uint8_t* data, size_t size) {
    pictures::Image image;
    if (!pictures::decodeJpeg(data, size, image)) return std::nullopt;
    forms::Bitmap bitmap;
    bitmap.width = image.width;
    bitmap.height = image.height;
    // The decoder yields four-byte BGRA pixels and the bitmap takes three-byte RGB. The loop
    // reverses the channel order and drops alpha.
    bitmap.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    for (size_t p = 0, n = static_cast<size_t>(image.width) * image.height; p < n; ++p) {
        bitmap.rgb[p * 3 + 0] = image.bgra[p * 4 + 2];
        bitmap.rgb[p * 3 + 1] = image.bgra[p * 4 + 1];
        bitmap.rgb[p * 3 + 2] = image.bgra[p * 4 + 0];
    }
    return bitmap;
}

std::vector<uint8_t> builtInPicture(const std::string& name) {
    const pictures::Picture* p = pictures::findPicture(name.c_str());
    // An unknown name yields an empty vector. A known one yields a copy of the picture's bytes.
    if (!p) return {};
    return std::vector<uint8_t>(p->bytes, p->bytes + p->size);
}

}  // namespace

void installJpegDecoder() { forms::setJpegDecoder(&decodeJpegPicture); }

void installBuiltInPictures() { forms::setPictureSource(&builtInPicture); }

}  // namespace velquor
