// The nine reading lines of a pane, in English or Chinese.
#pragma once

#include <string>

namespace velquor {

// Position 0..8 of group 0..3 (the letter 'a' + group in the English set), value as printed by "%f".
std::string readingLine(bool english, int group, int position, float value);

}  // namespace velquor
