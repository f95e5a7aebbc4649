/*
 * Finds a top-level window by its title alone and hands it a byte block through WM_COPYDATA; also
 * returns the system default language identifier.
 */
#include <windows.h>

#include "platform.h"

namespace plat {

WindowHandle findTopLevelWindow(const char* title) { return ::FindWindowA(nullptr, title); }

void sendCopyData(WindowHandle window, const void* data, uint32_t size) {
    COPYDATASTRUCT cds;
    cds.dwData = 0;
    cds.cbData = size;
    cds.lpData = const_cast<void*>(data);
    ::SendMessageA(static_cast<HWND>(window), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
}

uint16_t systemDefaultLanguageId() { return ::GetSystemDefaultLangID(); }

}  // namespace plat
