// The class library's message window: the application title as caption, the text, one OK button,
// centred on the screen, modal to every window of the program while the timers keep ticking.
#include <vector>

#include "state.h"
#include "window_names.h"

namespace forms::win32 {
namespace {

constexpr int kMargin = 16;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// EnumThreadWindows callback that adds the visible, enabled windows to the vector passed through
// param. Returning TRUE goes on to the next window.
BOOL CALLBACK collectEnabled(HWND window, LPARAM param) {
    auto* windows = reinterpret_cast<std::vector<HWND>*>(param);
    if (::IsWindowVisible(window) && ::IsWindowEnabled(window)) windows->push_back(window);
    return TRUE;
}

}  // namespace

// Disables the program's visible top-level windows; returns them for enableWindows.
std::vector<HWND> disableWindows(HWND except) {
    // Only the current thread's top-level windows are enumerated. Only windows that were enabled
    // are disabled and returned, so enableWindows never enables a window the program had disabled
    // itself.
    std::vector<HWND> windows;
    ::EnumThreadWindows(::GetCurrentThreadId(), collectEnabled, reinterpret_cast<LPARAM>(&windows));
    std::vector<HWND> disabled;
    for (HWND w : windows) {
        if (w == except) continue;
        ::EnableWindow(w, FALSE);
        disabled.push_back(w);
    }
    return disabled;
}

// A window destroyed while the modal loop ran is skipped, because IsWindow fails for it.
void enableWindows(const std::vector<HWND>& windows) {
    for (HWND w : windows) {
        if (::IsWindow(w)) ::EnableWindow(w, TRUE);
    }
}

// GWLP_USERDATA holds the caller's done flag, or null outside the modal run. The OK button (IDOK),
// IDCANCEL and the close box all set the flag. WM_CLOSE returns 0 so the window is not destroyed
// here; only showMessageWindow destroys it.
LRESULT CALLBACK messageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* done = reinterpret_cast<bool*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_COMMAND:
        if ((LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && done) *done = true;
        return 0;
    case WM_CLOSE:
        if (done) *done = true;
        return 0;
    default:
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

void showMessageWindow(const std::string& caption, const std::string& text) {
    const Font font;
    HFONT hfont = state().font(font);
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, hfont);
    // The text is measured in the same font, wrapped at half the screen width. With DT_CALCRECT,
    // DrawTextA only measures and sets the rectangle's right and bottom.
    RECT textRect{0, 0, ::GetSystemMetrics(SM_CXSCREEN) / 2, 0};
    ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);

    const int textWidth = textRect.right - textRect.left;
    const int textHeight = textRect.bottom - textRect.top;
    // Text of 300 x 40 gives a client area of 332 x 113 (16 + 40 + 16 + 25 + 16). Text narrower
    // than the button, say 50 wide, still gets 75 + 32 = 107.
    const int clientWidth = (textWidth > kButtonWidth ? textWidth : kButtonWidth) + 2 * kMargin;
    const int clientHeight = kMargin + textHeight + kMargin + kButtonHeight + kMargin;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    RECT outer{0, 0, clientWidth, clientHeight};
    ::AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    const int y = (::GetSystemMetrics(SM_CYSCREEN) - h) / 2;

    HWND before = ::GetActiveWindow();
    HWND window = ::CreateWindowExA(exStyle, kMessageClass, caption.c_str(), style, x, y, w, h, before,
                                    nullptr, state().instance, nullptr);
    if (!window) return;
    bool done = false;
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&done));
    HWND label = ::CreateWindowExA(0, "STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                   kMargin, kMargin, textWidth, textHeight, window, nullptr,
                                   state().instance, nullptr);
    HWND ok = ::CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                (clientWidth - kButtonWidth) / 2, clientHeight - kMargin - kButtonHeight,
                                kButtonWidth, kButtonHeight, window, reinterpret_cast<HMENU>(IDOK),
                                state().instance, nullptr);
    ::SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(hfont), FALSE);
    ::SendMessageA(ok, WM_SETFONT, reinterpret_cast<WPARAM>(hfont), FALSE);

    // The message window itself stays enabled. All other windows stay disabled until the loop
    // ends, which also happens on quit.
    const std::vector<HWND> disabled = disableWindows(window);
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::SetForegroundWindow(window);
    ::SetFocus(ok);
    runMessagesUntil([&] { return done || state().quit; });
    enableWindows(disabled);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    ::DestroyWindow(window);
    if (before && ::IsWindow(before)) ::SetActiveWindow(before);
}

}  // namespace forms::win32
