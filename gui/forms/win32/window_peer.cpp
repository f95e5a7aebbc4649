/*
 * Binds each Control to its native Win32 window. A WindowPeer creates or adopts the HWND, tags it
 * with a pointer back to the peer and with the control's name, and keeps position, visibility,
 * enabled state, font and colours in step when the control reports a change. The peer owns the
 * window and a cached solid brush, and releases both in its destructor.
 */
#include <stdexcept>

#include "forms/form.h"
#include "state.h"
#include "window_names.h"

namespace forms::win32 {
namespace {
constexpr const char* kPeerProperty = "FormsPeer";
}

COLORREF colorRef(Color c) {
    if (isSystemColor(c)) return ::GetSysColor(systemColorIndex(c));
    // Plain colours keep only the low 24 bits, the COLORREF layout; for example 0x12345678 becomes
    // 0x345678.
    return static_cast<COLORREF>(c & 0xFFFFFF);
}

WindowPeer* peerOf(HWND window) {
    return window ? static_cast<WindowPeer*>(::GetPropA(window, kPeerProperty)) : nullptr;
}

WindowPeer::WindowPeer(Control& control) : control_(control) {}

WindowPeer::~WindowPeer() {
    // The peer is taken out of the shared dirty set first, so that set never keeps a pointer to a
    // destroyed peer.
    state().dirty.erase(this);
    if (hwnd_) {
        ::RemovePropA(hwnd_, kPeerProperty);
        clearWindowName(hwnd_);
        ::DestroyWindow(hwnd_);
    }
    if (brush_) ::DeleteObject(brush_);
}

void WindowPeer::adopt(HWND window) {
    // A null handle from CreateWindowExA ends here with an exception naming the control, before
    // any property is set on the window.
    if (!window) throw std::runtime_error("cannot create the window of " + control_.name());
    hwnd_ = window;
    ::SetPropA(hwnd_, kPeerProperty, this);
    setWindowName(hwnd_, control_.name());
    ::SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(state().font(control_.font())), FALSE);
}

HWND WindowPeer::parentWindow() const {
    const Control* parent = control_.parent();
    auto* peer = parent ? static_cast<WindowPeer*>(parent->peer()) : nullptr;
    return peer ? peer->hwnd() : nullptr;
}

void WindowPeer::create(const char* className, DWORD style, DWORD exStyle, const std::string& text) {
    const Bounds& b = control_.bounds();
    style |= WS_CHILD | WS_CLIPSIBLINGS;
    if (control_.tabStop()) style |= WS_TABSTOP;
    if (control_.visible()) style |= WS_VISIBLE;
    if (!control_.enabled()) style |= WS_DISABLED;
    // Each window gets a fresh child ID from the shared counter, passed in the HMENU argument as
    // Win32 expects for child windows.
    const auto id = static_cast<INT_PTR>(state().nextControlId++);
    // syncing_ is true during CreateWindowExA and during update(), the two places where the peer
    // itself drives the window.
    syncing_ = true;
    HWND w = ::CreateWindowExA(exStyle, className, text.c_str(), style, b.left, b.top, b.width,
                               b.height + extraHeight(), parentWindow(), reinterpret_cast<HMENU>(id),
                               state().instance, nullptr);
    syncing_ = false;
    adopt(w);
}

void WindowPeer::place() {
    const Bounds& b = control_.bounds();
    ::SetWindowPos(hwnd_, nullptr, b.left, b.top, b.width, b.height + extraHeight(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowPeer::changed(Change what, int index) {
    if (!hwnd_) return;
    switch (what) {
    case Change::Bounds:
        place();
        break;
    case Change::Visible:
        ::ShowWindow(hwnd_, control_.visible() ? SW_SHOWNA : SW_HIDE);
        break;
    case Change::Enabled: {
        // A window that is disabled loses the focus; its form's window takes it, so that the keys
        // (Tab) still reach the form.
        HWND focus = ::GetFocus();
        if (!control_.enabled() && focus && (focus == hwnd_ || ::IsChild(hwnd_, focus))) {
            ::SetFocus(::GetAncestor(hwnd_, GA_ROOT));
        }
        ::EnableWindow(hwnd_, control_.enabled());
        ::InvalidateRect(hwnd_, nullptr, TRUE);
        break;
    }
    case Change::Font:
        ::SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(state().font(control_.font())), TRUE);
        break;
    case Change::Color:
        ::InvalidateRect(hwnd_, nullptr, TRUE);
        break;
    default:
        break;
    }
    // The previous value is restored rather than cleared, so a change handled while syncing_ is
    // already true leaves it true.
    const bool was = syncing_;
    syncing_ = true;
    update(what, index);
    syncing_ = was;
}

HBRUSH WindowPeer::brush() {
    const COLORREF c = background();
    // The brush is rebuilt only when the background colour differs from the cached one, and the
    // old brush is deleted first, so each peer holds at most one brush.
    if (!brush_ || brushColor_ != c) {
        if (brush_) ::DeleteObject(brush_);
        brush_ = ::CreateSolidBrush(c);
        brushColor_ = c;
    }
    return brush_;
}

COLORREF WindowPeer::parentBackground() const {
    const Control* parent = control_.parent();
    return parent ? colorRef(parent->color()) : ::GetSysColor(COLOR_BTNFACE);
}

HBRUSH WindowPeer::parentBrush() const {
    const Control* parent = control_.parent();
    auto* peer = parent ? static_cast<WindowPeer*>(parent->peer()) : nullptr;
    // Without a parent peer the system button-face brush is used; brushes from GetSysColorBrush
    // are shared system objects and are not deleted.
    return peer ? peer->brush() : ::GetSysColorBrush(COLOR_BTNFACE);
}

HBRUSH WindowPeer::ctlColor(HDC dc) {
    ::SetTextColor(dc, colorRef(control_.font().color));
    ::SetBkColor(dc, background());
    return brush();
}

}  // namespace forms::win32
