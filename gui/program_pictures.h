// Where the windows' named pictures come from: the program's built-in pictures, JPEGs decoded
// with libjpeg.
#pragma once

namespace velquor {
void installProgramPictures();
}
