// The built-in pictures: each is there under its name, of the kind and size the windows use, and
// the pictures drawn over the window's background keep their transparency.
#include <gtest/gtest.h>

#include <string>

#include "bitmap_info.h"
#include "pictures.h"

using pictures::BitmapInfo;
using pictures::findPicture;
using pictures::Picture;
using pictures::PictureKind;
using pictures::readBitmapInfo;

namespace {

// One expected picture: the name passed to findPicture, and the width, height and bit depth
// readBitmapInfo must report for it.
struct BitmapCase {
    const char* name;
    int width;
    int height;
    int bitsPerPixel;
};

// Lets gtest print a case by its picture name in failure messages instead of as raw bytes.
void PrintTo(const BitmapCase& c, std::ostream* os) { *os << c.name; }

// The 32-bit entries carry alpha and go through the transparency test; the single 24-bit entry is
// skipped there as opaque.
const BitmapCase kBitmaps[] = {
    {"active_board_enabled", 48, 48, 32},    {"active_board_disabled", 48, 48, 32},
    {"reset_firmware_enabled", 48, 48, 32},  {"reset_firmware_disabled", 48, 48, 32},
    {"start_auto_resp_enabled", 48, 48, 32}, {"start_auto_resp_disabled", 48, 48, 32},
    {"stop_auto_resp_enabled", 48, 48, 32},  {"stop_auto_resp_disabled", 48, 48, 32},
    {"information_enabled", 48, 48, 32},     {"information_disabled", 48, 48, 32},
    {"advanced_parameter_enabled", 48, 48, 32}, {"advanced_parameter_disabled", 48, 48, 32},
    {"can_ok", 25, 25, 32},                  {"can_fail", 25, 25, 32},
    {"meter_offline", 16, 16, 32},           {"meter_online", 16, 16, 32},
    {"can_module", 72, 72, 24},
};

// Blue, green, red and alpha of a pixel of a 32-bit bitmap, counted from the top left.
const unsigned char* pixelAt(const Picture& picture, const BitmapInfo& info, int x, int y) {
    // Bitmap rows are stored bottom-up unless the header says top-down: with height 48, y 0
    // bottom-up is stored row 47.
    const int storedRow = info.topDown ? y : info.height - 1 - y;
    // Offset = pixelOffset + storedRow * rowBytes + x * 4, four bytes per 32-bit pixel; rowBytes
    // comes from the header rather than width * 4.
    return picture.bytes + info.pixelOffset + static_cast<size_t>(storedRow) * info.rowBytes +
           static_cast<size_t>(x) * 4;
}

class BitmapPicture : public testing::TestWithParam<BitmapCase> {};

TEST_P(BitmapPicture, HasItsSizeAndDepth) {
    const BitmapCase& c = GetParam();
    const Picture* picture = findPicture(c.name);
    ASSERT_NE(picture, nullptr);
    EXPECT_STREQ(picture->name, c.name);
    EXPECT_EQ(picture->kind, PictureKind::Bitmap);
    BitmapInfo info{};
    ASSERT_TRUE(readBitmapInfo(picture->bytes, picture->size, info));
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_EQ(info.bitsPerPixel, c.bitsPerPixel);
}

TEST_P(BitmapPicture, WithAlphaIsClearInTheCornersAndSolidInTheMiddle) {
    const BitmapCase& c = GetParam();
    if (c.bitsPerPixel != 32) {
        GTEST_SKIP() << "opaque picture";
    }
    const Picture* picture = findPicture(c.name);
    ASSERT_NE(picture, nullptr);
    BitmapInfo info{};
    ASSERT_TRUE(readBitmapInfo(picture->bytes, picture->size, info));
    const int last = c.width - 1;
    // The last index comes from the width for both coordinates; every 32-bit entry in kBitmaps is
    // square.
    for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) {
        EXPECT_EQ(pixelAt(*picture, info, x, y)[3], 0) << "corner " << x << "," << y;
    }
    // Only enabled pictures must be fully opaque at the centre, e.g. pixel (24, 24) of a 48 x 48
    // picture with alpha 255.
    if (std::string(c.name).find("_disabled") == std::string::npos) {  // faded ones are see-through
        EXPECT_EQ(pixelAt(*picture, info, c.width / 2, c.height / 2)[3], 255);
    }
}

// Each instance is named after its picture, e.g. HasItsSizeAndDepth/can_ok.
INSTANTIATE_TEST_SUITE_P(All, BitmapPicture, testing::ValuesIn(kBitmaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pictures, TheDipSwitchPictureIsAJpeg) {
    const Picture* picture = findPicture("dip_switch");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->kind, PictureKind::Jpeg);
    // Asserting the size first keeps the reads of the first two bytes inside the data.
    ASSERT_GT(picture->size, 4u);
    // A JPEG stream starts with the marker bytes FF D8.
    EXPECT_EQ(picture->bytes[0], 0xFF);  // start of image
    EXPECT_EQ(picture->bytes[1], 0xD8);
}

TEST(Pictures, UnknownNamesFindNothing) {
    EXPECT_EQ(findPicture("no_such_picture"), nullptr);
    // Names match exactly, so a file extension makes a name unknown.
    EXPECT_EQ(findPicture("can_ok.bmp"), nullptr);
    EXPECT_EQ(findPicture(""), nullptr);
    // A null name gives null rather than a read through it.
    EXPECT_EQ(findPicture(nullptr), nullptr);
}

TEST(BitmapInfo, RefusesWhatIsNoUsableBitmap) {
    const Picture* picture = findPicture("can_module");
    ASSERT_NE(picture, nullptr);
    BitmapInfo info{};
    // Dropping one byte leaves the pixel rows short of what the header describes, so the size has
    // to be checked against the rows.
    EXPECT_FALSE(readBitmapInfo(picture->bytes, picture->size - 1, info)) << "last row cut short";
    EXPECT_FALSE(readBitmapInfo(picture->bytes, 20, info)) << "header cut short";
    // A JPEG's bytes, though present and complete, are no bitmap.
    EXPECT_FALSE(readBitmapInfo(findPicture("dip_switch")->bytes, findPicture("dip_switch")->size, info));
    EXPECT_FALSE(readBitmapInfo(nullptr, 0, info));
}

}  // namespace
