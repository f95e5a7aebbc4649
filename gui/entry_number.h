// Reading a number typed into an edit.
#pragma once

#include <cstdint>
#include <string>

namespace velquor {

// A signed 32-bit decimal integer with an optional sign and nothing else; false for anything
// else (empty, letters, out of range).
bool parseInt32(const std::string& text, int32_t& value);

}  // namespace velquor
