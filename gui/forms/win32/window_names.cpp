/*
 * Stores a component name on a window as a global atom under the property kNameProperty, reads it
 * back from any window, and searches a window's descendants for a given name. setWindowName and
 * clearWindowName come in pairs: each set adds a global atom reference that only the matching
 * clear gives back.
 */
#include "window_names.h"

namespace forms::win32 {

void setWindowName(HWND window, const std::string& name) {
    const ATOM atom = ::GlobalAddAtomA(name.c_str());
    if (atom) ::SetPropA(window, kNameProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(atom)));
}

void clearWindowName(HWND window) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(::RemovePropA(window, kNameProperty)));
    if (atom) ::GlobalDeleteAtom(atom);
}

std::string windowName(HWND window) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(::GetPropA(window, kNameProperty)));
    if (!atom) return {};
    char name[256];
    // GlobalGetAtomNameA returns the number of characters copied, or 0 when it fails, so a failed
    // lookup gives an empty string rather than stale buffer contents.
    const UINT n = ::GlobalGetAtomNameA(atom, name, sizeof name);
    return std::string(name, n);
}

namespace {
struct Search {
    const std::string* name;
    HWND found;
};

BOOL CALLBACK matchName(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (windowName(window) == *search->name) {
        search->found = window;
        // Returning FALSE stops EnumChildWindows at the first match, so when two windows share a
        // name the first one in enumeration order is returned.
        return FALSE;
    }
    return TRUE;
}
}  // namespace

HWND findNamedWindow(HWND top, const std::string& name) {
    Search search{&name, nullptr};
    ::EnumChildWindows(top, matchName, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace forms::win32
