/*
 * Tests decodePicture on bitmap files built in memory by bmpFile, on JPEG data passed through an
 * installable decoder, and the loadPicture lookup through an installable named source. Each test
 * that installs a hook sets it back to nullptr at its end, so later tests find none installed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "forms/forms.h"

namespace {

using namespace forms;

// Writes the low 16 bits little-endian.
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// Low half first, giving a little-endian 32-bit value.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A bottom-up bitmap file; pixels given top row first as 0xAARRGGBB (32 bits), 0xRRGGBB (24 bits)
// or palette indexes.
std::vector<uint8_t> bmpFile(int width, int height, int bits, const std::vector<uint32_t>& pixels,
                             const std::vector<uint32_t>& palette = {}) {
    // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits is 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes.
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    // A 14-byte file header plus a 40-byte info header make 54 bytes, followed by 4 bytes per
    // palette entry.
    const size_t offset = 54 + palette.size() * 4;
    std::vector<uint8_t> b(offset + stride * height, 0);
    b[0] = 'B', b[1] = 'M';
    // Fields: file size at 2, pixel offset at 10, info header size at 14, width at 18, positive
    // height (bottom-up) at 22, planes at 26, bits at 28 and colours used at 46. Compression at 30
    // stays 0 from the zero fill.
    put32(b, 2, static_cast<uint32_t>(b.size()));
    put32(b, 10, static_cast<uint32_t>(offset));
    put32(b, 14, 40);
    put32(b, 18, static_cast<uint32_t>(width));
    put32(b, 22, static_cast<uint32_t>(height));
    put16(b, 26, 1);
    put16(b, 28, static_cast<uint32_t>(bits));
    put32(b, 46, static_cast<uint32_t>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
        // Palette entries are stored blue, green, red, then a zero byte.
        b[54 + i * 4] = static_cast<uint8_t>(palette[i]);
        b[55 + i * 4] = static_cast<uint8_t>(palette[i] >> 8);
        b[56 + i * 4] = static_cast<uint8_t>(palette[i] >> 16);
    }
    for (int y = 0; y < height; ++y) {
        // Row y counted from the top goes to file row height - 1 - y.
        uint8_t* row = &b[offset + stride * (height - 1 - y)];
        for (int x = 0; x < width; ++x) {
            const uint32_t v = pixels[static_cast<size_t>(y) * width + x];
            if (bits >= 24) {
                const int n = bits / 8;
                // Stores the n low bytes lowest first: blue, green, red and, at 32 bits, alpha.
                for (int k = 0; k < n; ++k) row[x * n + k] = static_cast<uint8_t>(v >> (8 * k));
            } else {
                // Below 24 bits this writes one byte per pixel, so only 8-bit indexes come out
                // right.
                row[x] = static_cast<uint8_t>(v);
            }
        }
    }
    return b;
}

TEST(Pictures, BitmapsDecodeTopRowFirst) {
    const auto rgb = decodePicture(bmpFile(3, 2, 24, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0x808080, 0xFFFFFF}));
    ASSERT_TRUE(rgb);
    EXPECT_EQ(rgb->width, 3);
    EXPECT_EQ(rgb->pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(rgb->pixel(2, 0), 0x0000FFu);
    EXPECT_EQ(rgb->pixel(0, 1), 0x123456u);
    // The transparent colour equals the bottom-left pixel here.
    EXPECT_EQ(rgb->transparentColor(), 0x123456u);

    const auto indexed = decodePicture(bmpFile(2, 1, 8, {1, 0}, {0x00FF00, 0xC0DCC0}));
    ASSERT_TRUE(indexed);
    EXPECT_EQ(indexed->pixel(0, 0), 0xC0DCC0u);
    EXPECT_EQ(indexed->pixel(1, 0), 0x00FF00u);
}

TEST(Pictures, ThirtyTwoBitBitmapsCarryAlphaUnlessItIsUnused) {
    // The first pixel has alpha 255 and the second alpha 0, so the image carries alpha.
    const auto withAlpha = decodePicture(bmpFile(2, 1, 32, {0xFF00C000, 0x00000000}));
    ASSERT_TRUE(withAlpha);
    ASSERT_TRUE(withAlpha->hasAlpha());
    EXPECT_EQ(withAlpha->pixel(0, 0), 0x00C000u);
    EXPECT_EQ(withAlpha->opacity(0, 0), 255);
    EXPECT_EQ(withAlpha->opacity(1, 0), 0);

    // All alpha bytes are zero, so alpha counts as unused and every pixel is opaque.
    const auto unused = decodePicture(bmpFile(2, 1, 32, {0x00123456, 0x00654321}));
    ASSERT_TRUE(unused);
    EXPECT_FALSE(unused->hasAlpha());
    EXPECT_EQ(unused->opacity(1, 0), 255);
}

TEST(Pictures, DamagedBitmapsAreRefused) {
    const std::vector<uint8_t> good = bmpFile(4, 4, 24, std::vector<uint32_t>(16, 0xABCDEF));
    std::vector<std::vector<uint8_t>> damaged;
    // Each damaged copy alters a single thing in a valid 4x4 file.
    damaged.emplace_back(good.begin(), good.end() - 1);   // pixels cut short
    damaged.emplace_back(good.begin(), good.begin() + 30);   // header cut short
    // A width of 100000 needs far more pixel bytes than the file holds.
    auto bigger = good; put32(bigger, 18, 100000); damaged.push_back(bigger);
    // Compression 1 at offset 30 marks run-length data.
    auto packed = good; put32(packed, 30, 1); damaged.push_back(packed);   // run-length packed
    auto bits = good; put16(bits, 28, 16); damaged.push_back(bits);
    // The pixel offset points past the end of the file.
    auto offset = good; put32(offset, 10, 0xFFFFFFF0); damaged.push_back(offset);
    for (size_t i = 0; i < damaged.size(); ++i) EXPECT_FALSE(decodePicture(damaged[i])) << i;
}

// Decoder installed by the JPEG test: it refuses fewer than 8 bytes and otherwise returns a 2x1
// image whose second pixel, bytes 4, 5 and 6, reads as 0x040506.
std::optional<Bitmap> fakeJpeg(const uint8_t*, size_t size) {
    if (size < 8) return std::nullopt;
    Bitmap b;
    b.width = 2, b.height = 1;
    b.rgb = {1, 2, 3, 4, 5, 6};
    return b;
}

TEST(Pictures, JpegGoesThroughTheInstalledDecoderAndAFailureShowsNothing) {
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'};
    setJpegDecoder(nullptr);
    // With no decoder installed, JPEG data is refused.
    EXPECT_FALSE(decodePicture(jpeg));
    setJpegDecoder(&fakeJpeg);
    const auto decoded = decodePicture(jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixel(1, 0), 0x040506u);
    // Only 3 bytes, so the decoder refuses it.
    EXPECT_FALSE(decodePicture({0xFF, 0xD8, 0xFF}));   // the decoder refuses it
    setJpegDecoder(nullptr);
}

TEST(Pictures, NamedPicturesComeFromTheInstalledSource) {
    // Unknown names get an empty vector, which loadPicture treats as no picture.
    setPictureSource([](const std::string& name) {
        return name == "ball" ? bmpFile(1, 1, 24, {0x00FF00}) : std::vector<uint8_t>{};
    });
    ASSERT_TRUE(loadPicture("ball"));
    EXPECT_EQ(loadPicture("ball")->pixel(0, 0), 0x00FF00u);
    EXPECT_FALSE(loadPicture("missing"));
    setPictureSource(nullptr);
    // Once the source is removed, even a known name fails.
    EXPECT_FALSE(loadPicture("ball"));
}

}  // namespace
