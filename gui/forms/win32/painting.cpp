/*
 * Turns pictures into 32-bit top-down pixel buffers for GDI, and draws the simple parts of
 * owner-drawn controls. drawPicture lays a picture over a buffer filled with the background
 * colour, pixel by pixel, then copies the buffer to the device in one SetDIBitsToDevice call.
 * makeMaskedBitmap writes the same pixel format into a DIB section and builds a one-bit mask
 * beside it. The button, tick and text helpers draw straight onto the device context in system
 * colours.
 */
#include "painting.h"

#include <vector>

namespace forms::win32 {
namespace {

// A negative height makes row 0 the top row, so pixel (x, y) sits at y * width + x. With 32 bits
// per pixel the rows need no padding.
BITMAPINFO topDownInfo(int width, int height) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    return bmi;
}

// COLORREF keeps red in the low byte, while the buffer wants red in bits 16 to 23. For example,
// RGB(255, 0, 0), which is 0x0000FF, becomes 0xFF0000.
uint32_t bgra(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// A pixel of straight alpha over the background.
uint32_t blend(uint32_t over, uint32_t under, uint32_t a) {
    // Each channel (blue, green, red) is blended and rounded, and the top byte stays 0. For
    // example, over 200, under 100 and alpha 128 give (25600 + 12700 + 127) / 255 = 150.
    if (a == 255) return over;
    if (a == 0) return under;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t o = (over >> shift) & 0xFF, u = (under >> shift) & 0xFF;
        out |= ((o * a + u * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// Whether an image list leaves a pixel out: a mostly clear pixel of an alpha picture, else a pixel
// of the bottom-left pixel's colour.
bool clearPixel(const Bitmap& picture, int x, int y) {
    if (picture.hasAlpha()) return picture.opacity(x, y) < 128;
    return picture.pixel(x, y) == picture.transparentColor();
}

}  // namespace

void drawPicture(HDC dc, const RECT& r, const Bitmap* picture, PicturePlace place, bool transparent,
                 COLORREF background) {
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, bgra(background));
    if (picture && !picture->empty()) {
        const int pw = picture->width;
        const int ph = picture->height;
        const uint32_t clear = picture->transparentColor();
        int ox = 0, oy = 0;
        // A picture larger than the rectangle gets a negative offset, so its centre shows.
        if (place == PicturePlace::Centre) ox = (w - pw) / 2, oy = (h - ph) / 2;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int sx, sy;
                if (place == PicturePlace::Stretch) {
                    // Takes the nearest pixel, scaled in 64 bits so the product cannot overflow. A
                    // 32-wide picture stretched over 64 pixels maps x = 63 to column 31.
                    sx = static_cast<int>(static_cast<int64_t>(x) * pw / w);
                    sy = static_cast<int>(static_cast<int64_t>(y) * ph / h);
                } else {
                    sx = x - ox, sy = y - oy;
                    if (sx < 0 || sy < 0 || sx >= pw || sy >= ph) continue;
                }
                const uint32_t c = picture->pixel(sx, sy);
                uint32_t& out = pixels[static_cast<size_t>(y) * w + x];   // 0x00RRGGBB: B, G, R, 0
                if (picture->hasAlpha()) {
                    out = blend(c, out, picture->opacity(sx, sy));
                } else if (!transparent || c != clear) {
                    out = c;
                }
            }
        }
    }
    BITMAPINFO bmi = topDownInfo(w, h);
    ::SetDIBitsToDevice(dc, r.left, r.top, w, h, 0, 0, 0, h, pixels.data(), &bmi, DIB_RGB_COLORS);
}

HBITMAP makeMaskedBitmap(const Bitmap& picture, HBITMAP* mask) {
    BITMAPINFO bmi = topDownInfo(picture.width, picture.height);
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // On failure *mask is left unwritten.
    if (!bmp) return nullptr;
    // The mask: one bit per pixel, set where the picture is clear; rows padded to 16 bits.
    const int maskStride = ((picture.width + 15) / 16) * 2;
    std::vector<uint8_t> maskBits(static_cast<size_t>(maskStride) * picture.height, 0);
    auto* out = static_cast<uint32_t*>(bits);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const bool clear = clearPixel(picture, x, y);
            *out++ = clear ? 0 : picture.pixel(x, y);
            // The leftmost pixel is the high bit. For example, x = 9 sets bit 0x40 of the row's
            // second byte.
            if (clear) maskBits[static_cast<size_t>(y) * maskStride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    *mask = ::CreateBitmap(picture.width, picture.height, 1, 1, maskBits.data());
    return bmp;
}

void drawButtonFace(HDC dc, const RECT& r, bool pushed, bool focused) {
    RECT face = r;
    ::FillRect(dc, &face, ::GetSysColorBrush(COLOR_BTNFACE));
    ::DrawEdge(dc, &face, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    if (focused) {
        RECT f = r;
        ::InflateRect(&f, -4, -4);
        ::DrawFocusRect(dc, &f);
    }
}

void drawOkGlyph(HDC dc, int x, int y, bool enabled) {
    HPEN pen = ::CreatePen(PS_SOLID, 2, enabled ? RGB(0, 128, 0) : ::GetSysColor(COLOR_GRAYTEXT));
    // The pen is selected out again before it is deleted, since the device context holds it while
    // selected.
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, x + 2, y + 8, nullptr);
    ::LineTo(dc, x + 6, y + 12);
    ::LineTo(dc, x + 14, y + 3);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

void drawCentredText(HDC dc, const RECT& r, const std::string& text, bool enabled) {
    RECT t = r;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &t,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace forms::win32
