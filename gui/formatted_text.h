// The program's texts filled in printf style, at their full length however long what they carry
// (a message quotes an entry as the operator typed it).
#pragma once

#include <string>

namespace velquor {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string formatted(const char* format, ...);

}  // namespace velquor
