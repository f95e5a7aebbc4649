#include "painting.h"

#include <vector>

namespace forms::win32 {
namespace {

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

uint32_t bgra(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

}  // namespace

COLORREF transparentColorRef(const Bitmap& picture) {
    const uint32_t c = picture.transparentColor();
    return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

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
        if (place == PicturePlace::Centre) ox = (w - pw) / 2, oy = (h - ph) / 2;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int sx, sy;
                if (place == PicturePlace::Stretch) {
                    sx = static_cast<int>(static_cast<int64_t>(x) * pw / w);
                    sy = static_cast<int>(static_cast<int64_t>(y) * ph / h);
                } else {
                    sx = x - ox, sy = y - oy;
                    if (sx < 0 || sy < 0 || sx >= pw || sy >= ph) continue;
                }
                const uint32_t c = picture->pixel(sx, sy);
                if (transparent && c == clear) continue;
                pixels[static_cast<size_t>(y) * w + x] = c;   // 0x00RRGGBB is B, G, R, 0 in memory
            }
        }
    }
    BITMAPINFO bmi = topDownInfo(w, h);
    ::SetDIBitsToDevice(dc, r.left, r.top, w, h, 0, 0, 0, h, pixels.data(), &bmi, DIB_RGB_COLORS);
}

HBITMAP makeBitmap(const Bitmap& picture) {
    BITMAPINFO bmi = topDownInfo(picture.width, picture.height);
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp) return nullptr;
    auto* out = static_cast<uint32_t*>(bits);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) *out++ = picture.pixel(x, y);
    }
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
