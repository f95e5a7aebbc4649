/*
 * Thin Win32 wrappers for named events: create or open by name, signal, close, and wait on several
 * at once. Set and close ignore a null handle.
 */
#include <windows.h>

#include "platform.h"

namespace plat {

EventHandle createEvent(const char* name) {
    // Default security, automatic reset, unsignalled; an existing event of the name is opened.
    return ::CreateEventA(nullptr, FALSE, FALSE, name);
}

EventHandle openEvent(const char* name) { return ::OpenEventA(EVENT_MODIFY_STATE, FALSE, name); }

void setEvent(EventHandle event) {
    if (event) ::SetEvent(event);
}

void closeEvent(EventHandle event) {
    if (event) ::CloseHandle(event);
}

int waitForAny(const EventHandle* events, int count, uint32_t timeoutMs) {
    const DWORD r = ::WaitForMultipleObjects(static_cast<DWORD>(count), events, FALSE,
                                             timeoutMs == kInfinite ? INFINITE : timeoutMs);
    // The index of the signalled event is r minus WAIT_OBJECT_0. Timeout, abandoned and failed
    // results all fall at or past count, so with count 3 a result of 1 gives 1, and anything else
    // gives kWaitFailed.
    if (r < WAIT_OBJECT_0 + static_cast<DWORD>(count)) return static_cast<int>(r - WAIT_OBJECT_0);
    return kWaitFailed;
}

}  // namespace plat
