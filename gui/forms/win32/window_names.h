// Every window of a form carries the name of its component, so that a program outside (an
// end-to-end test) can find a pane or a button through the window API: the property
// "FormsName" of the window holds a global atom of the name.
#pragma once

#include <windows.h>

#include <string>

namespace forms::win32 {

constexpr const char* kNameProperty = "FormsName";

void setWindowName(HWND window, const std::string& name);
void clearWindowName(HWND window);
// The component name of a window of this or another process; empty when it has none.
std::string windowName(HWND window);
// The descendant window of `top` named so; null when there is none.
HWND findNamedWindow(HWND top, const std::string& name);

}  // namespace forms::win32
