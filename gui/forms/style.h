// Colours, fonts and alignment as the forms describe them.
#pragma once

#include <cstdint>
#include <string>

namespace forms {

// A colour as the class library kept it: 0x00BBGGRR, or a system colour with the top bit set and
// the system colour index in the low byte.
using Color = uint32_t;

// From a web-style 0xRRGGBB value.
constexpr Color fromRgb(uint32_t rrggbb) {
    return ((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) | ((rrggbb >> 16) & 0xFF);
}
constexpr bool isSystemColor(Color c) { return (c & 0x80000000u) != 0; }
constexpr int systemColorIndex(Color c) { return static_cast<int>(c & 0xFF); }

constexpr Color clBlack = 0x000000;
constexpr Color clMaroon = 0x000080;
constexpr Color clGreen = 0x008000;
constexpr Color clNavy = 0x800000;
constexpr Color clPurple = 0x800080;
constexpr Color clGray = 0x808080;
constexpr Color clSilver = 0xC0C0C0;
constexpr Color clRed = 0x0000FF;
constexpr Color clLime = 0x00FF00;
constexpr Color clYellow = 0x00FFFF;
constexpr Color clBlue = 0xFF0000;
constexpr Color clAqua = 0xFFFF00;
constexpr Color clWhite = 0xFFFFFF;
constexpr Color clMoneyGreen = 0xC0DCC0;
constexpr Color clSkyBlue = 0xF0CAA6;
// System colours (COLOR_ indexes of the window system).
constexpr Color clWindow = 0x80000005;
constexpr Color clWindowText = 0x80000008;
constexpr Color clBtnFace = 0x8000000F;
constexpr Color clGrayText = 0x80000011;

struct Font {
    std::string name = "MS Sans Serif";
    int height = 11;   // character height in pixels
    bool bold = false;
    Color color = clWindowText;
};

enum class Alignment { Left, Center, Right };

enum class ScrollBars { None, Horizontal, Vertical, Both };

}  // namespace forms
