// Where the windows' pictures come from. JPEGs are decoded with libjpeg everywhere; the program
// finds its pictures in its resources (the Win32 backend's own source), tests in the built-in table.
#pragma once

namespace velquor {
void installJpegDecoder();
void installBuiltInPictures();
}
