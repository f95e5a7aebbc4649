// Decoding the program's JPEG picture with libjpeg, and refusing damaged JPEG data without ending
// the process.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "jpeg_decode.h"
#include "pictures.h"

using pictures::decodeJpeg;
using pictures::Image;

namespace {

std::vector<uint8_t> dipSwitchJpeg() {
    const pictures::Picture* picture = pictures::findPicture("dip_switch");
    if (picture == nullptr) {
        return {};
    }
    return std::vector<uint8_t>(picture->bytes, picture->bytes + picture->size);
}

TEST(JpegDecode, TheDipSwitchPictureDecodesTo334By189) {
    const std::vector<uint8_t> jpeg = dipSwitchJpeg();
    ASSERT_FALSE(jpeg.empty());
    Image image;
    ASSERT_TRUE(decodeJpeg(jpeg.data(), jpeg.size(), image));
    EXPECT_EQ(image.width, 334);
    EXPECT_EQ(image.height, 189);
    ASSERT_EQ(image.bgra.size(), 334u * 189u * 4u);
    for (size_t i = 3; i < image.bgra.size(); i += 4) {
        ASSERT_EQ(image.bgra[i], 255) << "pixel " << i / 4;
    }
    // The enlarged switch body is red: blue first, red third.
    const uint8_t* body = &image.bgra[(60u * 334u + 155u) * 4u];
    EXPECT_LT(body[0], 100);
    EXPECT_LT(body[1], 100);
    EXPECT_GT(body[2], 160);
}

TEST(JpegDecode, DamagedDataIsRefusedAndLeavesTheImageEmpty) {
    const std::vector<uint8_t> jpeg = dipSwitchJpeg();
    ASSERT_GT(jpeg.size(), 1000u);

    std::vector<uint8_t> noStart = jpeg;
    noStart[1] = 0x00;  // no start-of-image marker
    std::vector<uint8_t> noise(4096);
    for (size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<uint8_t>(i * 131 + 7);
    }
    std::vector<uint8_t> brokenTable = jpeg;  // a marker in the middle of the headers overwritten
    for (size_t i = 2; i + 1 < 400; ++i) {
        if (brokenTable[i] == 0xFF && brokenTable[i + 1] == 0xC4) {  // define Huffman table
            brokenTable[i + 1] = 0x01;
            break;
        }
    }

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"only the start-of-image marker", {jpeg.begin(), jpeg.begin() + 2}},
        {"headers cut short", {jpeg.begin(), jpeg.begin() + 100}},
        {"half the file", {jpeg.begin(), jpeg.begin() + jpeg.size() / 2}},
        {"all but the end-of-image marker", {jpeg.begin(), jpeg.end() - 2}},
        {"no start-of-image marker", noStart},
        {"a damaged header marker", brokenTable},
        {"noise", noise},
    };
    for (const Case& c : cases) {
        Image image;
        image.width = 7;
        image.height = 7;
        image.bgra.assign(4, 1);
        EXPECT_FALSE(decodeJpeg(c.bytes.data(), c.bytes.size(), image)) << c.what;
        EXPECT_EQ(image.width, 0) << c.what;
        EXPECT_EQ(image.height, 0) << c.what;
        EXPECT_TRUE(image.bgra.empty()) << c.what;
    }
}

// A small grey progressive arithmetic-coded JPEG of any declared size: one component, one DC scan
// and a few data bytes. libjpeg decodes it whole, making up the rest of the picture from the end of
// the data; a decoder that let it start would allocate for the declared size.
std::vector<uint8_t> arithmeticJpeg(uint16_t width, uint16_t height) {
    std::vector<uint8_t> bytes = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};  // image; quant table 0
    bytes.insert(bytes.end(), 64, 0x01);
    const uint8_t frameAndScan[] = {
        0xFF, 0xCA, 0x00, 0x0B, 0x08,  // progressive arithmetic-coded frame, 8-bit samples
        static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height),
        static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width),
        0x01, 0x01, 0x11, 0x00,        // one component, 1x1 sampling, quant table 0
        0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00,  // its DC scan
    };
    bytes.insert(bytes.end(), std::begin(frameAndScan), std::end(frameAndScan));
    bytes.insert(bytes.end(), 4, 0x00);
    bytes.push_back(0xFF);
    bytes.push_back(0xD9);
    return bytes;
}

TEST(JpegDecode, APictureLargerThanTheBoundIsRefusedBeforeDecoding) {
    struct Case {
        const char* what;
        uint16_t width, height;
        bool decodes;
    };
    const int side = pictures::kMaxJpegSide;
    const Case cases[] = {
        {"at the bound", static_cast<uint16_t>(side), 2, true},
        {"one pixel too wide", static_cast<uint16_t>(side + 1), 1, false},
        {"one pixel too high", 1, static_cast<uint16_t>(side + 1), false},
        // Decoded, this would cost over a gigabyte and many seconds.
        {"64935 x 2071", 64935, 2071, false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> jpeg = arithmeticJpeg(c.width, c.height);
        Image image;
        EXPECT_EQ(decodeJpeg(jpeg.data(), jpeg.size(), image), c.decodes) << c.what;
        EXPECT_EQ(image.width, c.decodes ? c.width : 0) << c.what;
        EXPECT_EQ(image.bgra.size(), c.decodes ? c.width * c.height * 4u : 0u) << c.what;
    }
}

TEST(JpegDecode, NoDataIsRefused) {
    const uint8_t byte = 0xFF;
    Image image;
    EXPECT_FALSE(decodeJpeg(nullptr, 100, image));
    EXPECT_FALSE(decodeJpeg(&byte, 0, image));
}

TEST(JpegDecode, DecodesAgainAfterAFailure) {
    const std::vector<uint8_t> jpeg = dipSwitchJpeg();
    Image image;
    EXPECT_FALSE(decodeJpeg(jpeg.data(), jpeg.size() / 3, image));
    EXPECT_TRUE(decodeJpeg(jpeg.data(), jpeg.size(), image));
    EXPECT_EQ(image.width, 334);
}

}  // namespace
