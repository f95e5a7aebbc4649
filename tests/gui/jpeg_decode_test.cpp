// Decoding the program's JPEG picture with libjpeg, and refusing damaged JPEG data without ending
// the process.
#include <gtest/gtest.h>

#include <cstdint>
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
