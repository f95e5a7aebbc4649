// The program's start-up: the application object, the three windows in order, the message loop,
// and the exception message window for whatever escapes them.
#pragma once

#include "forms/backend.h"
#include "meter_api.h"

namespace forms { class Application; }

namespace velquor {
// Creates the three windows in order: the main window first, so it becomes the main form.
void createWindows(forms::Application& app);

// Runs the program on a backend with a bound library; returns the exit code, 0 in every case.
int runProgram(forms::Backend& backend, const MeterApi& api);

}  // namespace velquor
