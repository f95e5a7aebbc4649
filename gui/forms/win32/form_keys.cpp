// The keys a form takes before the window with the focus: Enter presses a button, Tab moves the
// focus through the form's tab order and Ctrl+Tab turns pages, as the form library has it; the
// rest of the dialog keys go through the window system's dialog handling.
#include <windows.h>

#include "forms/form.h"
#include "forms/tab_keys.h"
#include "state.h"

namespace forms::win32 {
namespace {

// The form whose window holds a message, if any.
Form* formOf(HWND top) {
    WindowPeer* peer = peerOf(top);
    return peer ? dynamic_cast<Form*>(&peer->control()) : nullptr;
}

bool isComboBox(HWND window) {
    char name[16] = {};
    ::GetClassNameA(window, name, sizeof name);
    return lstrcmpiA(name, "ComboBox") == 0;
}

// Whether the window a key goes to takes the Enter key itself: a dropped-down combo box picks its
// item and closes its list (the key may go to the edit of an editable one); a multi-line edit, or
// any other control, asks for the key through its dialog code.
bool takesEnter(MSG& msg) {
    HWND combo = isComboBox(msg.hwnd) ? msg.hwnd : ::GetParent(msg.hwnd);
    if (combo && isComboBox(combo) && ::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0)) return true;
    const LRESULT code = ::SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
    return (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0;
}

// The push button (or glyph button) that has the focus; speed buttons never take it.
Button* focusedButton(HWND window) {
    WindowPeer* peer = peerOf(window);
    return peer ? dynamic_cast<Button*>(&peer->control()) : nullptr;
}

// Enter presses a push button that has the focus, else the form's default button; false when
// there is none.
bool enterKey(Form& form, MSG& msg) {
    if (Button* focused = focusedButton(msg.hwnd)) {
        guarded([&] { focused->click(); });
        return true;
    }
    for (const auto& c : form.components()) {
        auto* button = dynamic_cast<Button*>(c.get());
        if (button && button->isDefault() && button->enabled() && button->showing()) {
            guarded([&] { button->click(); });
            return true;
        }
    }
    return false;
}

// The form's control whose window (or a window inside it) has the focus; the form itself when
// none has.
Control* focusedControl(Form& form) {
    for (HWND w = ::GetFocus(); w; w = ::GetParent(w)) {
        WindowPeer* peer = peerOf(w);
        if (peer && peer->control().owner() == &form) return &peer->control();
    }
    return &form;
}

// Tab belongs to the form, whatever control has the focus (a memo's window would keep it). The
// text of an edit that the focus comes to is selected, as the window system's dialogs do.
void tabKey(Form& form) {
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    Control* target = forms::pressTab(form, focusedControl(form), shift, ctrl);
    auto* peer = target ? static_cast<WindowPeer*>(target->peer()) : nullptr;
    if (!peer) return;
    if (::GetFocus() != peer->hwnd() && (::SendMessageA(peer->hwnd(), WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) {
        ::SendMessageA(peer->hwnd(), EM_SETSEL, 0, -1);
    }
    ::SetFocus(peer->hwnd());
}

}  // namespace

bool preTranslate(MSG& msg) {
    HWND top = ::GetAncestor(msg.hwnd, GA_ROOT);
    if (!top) return false;
    Form* form = formOf(top);
    if (form && msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
        // The control that takes Enter itself gets it.
        if (takesEnter(msg)) return false;
        if (enterKey(*form, msg)) return true;
    }
    if (form && msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) {
        tabKey(*form);
        return true;
    }
    char name[32] = {};
    ::GetClassNameA(top, name, sizeof name);
    if (form || lstrcmpA(name, kMessageClass) == 0) return ::IsDialogMessageA(top, &msg) != 0;
    return false;
}

}  // namespace forms::win32
