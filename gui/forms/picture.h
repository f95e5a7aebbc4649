// Pictures: decoded pixels, where a layout's named pictures come from, and how their bytes are
// decoded (bitmaps here, JPEG through an installed decoder).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace forms {

// Decoded pixels, top row first, three bytes per pixel in the order R, G, B; a picture with an
// alpha channel also has one opacity byte per pixel (0 clear, 255 opaque), not premultiplied.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    std::vector<uint8_t> alpha;   // empty: opaque

    bool empty() const { return width <= 0 || height <= 0; }
    bool hasAlpha() const { return !alpha.empty(); }
    // The colour of a pixel as 0x00RRGGBB.
    uint32_t pixel(int x, int y) const;
    uint8_t opacity(int x, int y) const;
    // A transparent picture without an alpha channel leaves out every pixel of its bottom-left
    // pixel's colour.
    uint32_t transparentColor() const { return pixel(0, height - 1); }
};

using PictureHandle = std::shared_ptr<const Bitmap>;

// Decodes a JPEG file's bytes; nullopt when they are not a picture it can decode.
using JpegDecoder = std::optional<Bitmap> (*)(const uint8_t* data, size_t size);
void setJpegDecoder(JpegDecoder decoder);

// Where named pictures come from: the bytes of a bitmap or JPEG file, empty when there is no such
// picture. The Win32 backend reads RCDATA resources of the program by name; tests install their own.
using PictureSource = std::function<std::vector<uint8_t>(const std::string& name)>;
void setPictureSource(PictureSource source);
const PictureSource& pictureSource();

// A bitmap (BMP) file's bytes: uncompressed 1, 4, 8, 24 or 32 bits per pixel; a 32-bit bitmap
// whose fourth bytes are not all zero carries straight alpha.
std::optional<Bitmap> decodeBmp(const uint8_t* data, size_t size);
// A bitmap or JPEG file's bytes, told apart by their first bytes; null when undecodable.
PictureHandle decodePicture(const std::vector<uint8_t>& bytes);
// A named picture from the installed source; null when missing or undecodable.
PictureHandle loadPicture(const std::string& name);

}  // namespace forms
