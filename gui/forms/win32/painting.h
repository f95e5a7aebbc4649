// Drawing of what the standard controls cannot draw themselves: pictures with stretch and
// transparency, button faces with their glyphs, check marks of the check list.
#pragma once

#include <windows.h>

#include <string>

#include "forms/picture.h"

namespace forms::win32 {

enum class PicturePlace { TopLeft, Centre, Stretch };

// Draws a picture into a rectangle over `background`: a picture with alpha blends into it, and a
// transparent one without alpha leaves out the pixels of its bottom-left pixel's colour.
void drawPicture(HDC dc, const RECT& r, const Bitmap* picture, PicturePlace place, bool transparent,
                 COLORREF background);

// A device-independent bitmap of the picture and its mask (for image lists): the mask is set, and
// the picture black, where the picture is clear. The caller deletes both.
HBITMAP makeMaskedBitmap(const Bitmap& picture, HBITMAP* mask);

// A raised (or, while pushed, sunken) button face filling r.
void drawButtonFace(HDC dc, const RECT& r, bool pushed, bool focused);
// The green tick of the OK button, in a 16 x 16 square at x, y.
void drawOkGlyph(HDC dc, int x, int y, bool enabled);
// Text in one line, centred in r, grey when disabled.
void drawCentredText(HDC dc, const RECT& r, const std::string& text, bool enabled);

}  // namespace forms::win32
