// Where the windows' pictures come from: the pictures built into the program, JPEGs decoded with
// libjpeg.
#pragma once

namespace velquor {
void installJpegDecoder();
void installBuiltInPictures();
}
