// What the posix backend takes from tests where Windows has a real service: the system's default
// language and top-level windows that receive WM_COPYDATA.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform.h"

namespace plat::posix {

void setSystemDefaultLanguageId(uint16_t languageId);

using CopyDataReceiver = std::function<void(const std::vector<uint8_t>& data)>;
// Registers a top-level window under a title; returns its handle.
WindowHandle registerWindow(const char* title, CopyDataReceiver receiver);
void unregisterWindow(WindowHandle window);

// Number of named events currently open in the process (for leak checks).
int openEventCount();

}  // namespace plat::posix
