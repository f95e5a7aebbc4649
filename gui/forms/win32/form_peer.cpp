// The window of a form, and the window procedure shared by forms and panels.
#include <windows.h>

#include <commctrl.h>

#include "forms/form.h"
#include "state.h"
#include "window_names.h"

namespace forms::win32 {
namespace {

// The top-level window of a form. The border style picks the window styles, which are kept so
// outerSize can turn a client size into a window size. Forms other than the main form are owned by
// the main form's window when it exists at creation.
class FormPeer : public WindowPeer {
public:
    explicit FormPeer(Form& form) : WindowPeer(form), form_(form) {
        DWORD style = WS_CLIPCHILDREN;
        DWORD exStyle = 0;
        switch (form.borderStyle()) {
        case BorderStyle::Dialog: style |= WS_CAPTION | WS_SYSMENU; break;
        case BorderStyle::ToolWindow: style |= WS_CAPTION; exStyle |= WS_EX_TOOLWINDOW; break;
        case BorderStyle::Sizeable: style |= WS_OVERLAPPEDWINDOW; break;
        }
        // outerSize reads these two fields, so they must be set before its first call just below.
        style_ = style, exStyle_ = exStyle;
        // Every other form stays above the main form, as the dialogs of the class library did.
        HWND owner = nullptr;
        Form* main = Application::current().mainForm();
        if (main && main != &form && main->peer()) owner = static_cast<WindowPeer*>(main->peer())->hwnd();
        const SIZE size = outerSize();
        HWND w = ::CreateWindowExA(exStyle, kFormClass, form.caption().c_str(), style, form.left(),
                                   form.top(), size.cx, size.cy, owner, nullptr, state().instance, nullptr);
        adopt(w);
    }

    ~FormPeer() override {
        if (tooltip_) ::DestroyWindow(tooltip_);
    }

    // Created on the first request as a topmost popup owned by the form's window. Speed buttons on
    // the form add their tools to it, and the peer's destructor destroys it.
    HWND tooltip() {
        if (!tooltip_) {
            tooltip_ = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                         WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd(), nullptr,
                                         state().instance, nullptr);
        }
        return tooltip_;
    }

    // WM_CLOSE is answered entirely by the model's close, so default handling never destroys the
    // window. Activation and size changes reach the model first and are then passed on to default
    // handling.
    bool handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        switch (message) {
        case WM_CLOSE:
            guarded([&] { form_.close(); });
            *result = 0;
            return true;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                guarded([&] { Application::current().formActivated(form_); });
            }
            return false;
        case WM_SIZE:
            // For WM_SIZE, the low and high words of lParam are the new client width and height.
            guarded([&] { fillParents(LOWORD(lParam), HIWORD(lParam)); });
            return false;
        default:
            return false;
        }
    }

protected:
    void place() override {
        const SIZE size = outerSize();
        ::SetWindowPos(hwnd(), nullptr, form_.left(), form_.top(), size.cx, size.cy,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void update(Change what, int) override {
        switch (what) {
        case Change::Text:
            ::SetWindowTextA(hwnd(), form_.caption().c_str());
            break;
        case Change::Visible:
            // Only becoming visible is acted on: the form is centred, shown, and brought to the
            // foreground.
            if (form_.visible()) {
                centre();
                ::ShowWindow(hwnd(), SW_SHOWNORMAL);
                ::SetForegroundWindow(hwnd());
            }
            break;
        default:
            break;
        }
    }

private:
    // For a client-sized form, the designed width and height describe the client area.
    // AdjustWindowRectEx grows {0, 0, w, h} outward by the frame and caption of the stored styles,
    // so right minus left gives the outer width.
    SIZE outerSize() const {
        if (!form_.clientSized()) return {form_.width(), form_.height()};
        RECT r{0, 0, form_.width(), form_.height()};
        ::AdjustWindowRectEx(&r, style_, FALSE, exStyle_);
        return {r.right - r.left, r.bottom - r.top};
    }

    // Centred places are taken each time the form is shown.
    void centre() {
        // The area is the screen by default. MainFormCenter uses the main form's window rectangle
        // when there is another main form with a window; otherwise it falls back to the screen.
        // Any other position leaves the form where it is. For example, a 300-wide form on a
        // 1024-wide screen gets x = (1024 - 300) / 2 = 362.
        RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        Form* main = Application::current().mainForm();
        if (form_.position() == FormPosition::MainFormCenter && main && main != &form_ && main->peer()) {
            ::GetWindowRect(static_cast<WindowPeer*>(main->peer())->hwnd(), &area);
        } else if (form_.position() != FormPosition::ScreenCenter &&
                   form_.position() != FormPosition::MainFormCenter) {
            return;
        }
        RECT me;
        ::GetWindowRect(hwnd(), &me);
        const int w = me.right - me.left, h = me.bottom - me.top;
        const int x = area.left + (area.right - area.left - w) / 2;
        const int y = area.top + (area.bottom - area.top - h) / 2;
        ::SetWindowPos(hwnd(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Controls that fill their parent follow the form's client area.
    void fillParents(int width, int height) {
        // Only direct children of the form with alignClient set are resized, each to the full
        // client area starting at 0, 0.
        for (const auto& c : form_.components()) {
            auto* control = dynamic_cast<Control*>(c.get());
            if (control && control->alignClient() && control->parent() == &form_) {
                control->setBounds({0, 0, width, height});
            }
        }
    }

    Form& form_;
    DWORD style_ = 0, exStyle_ = 0;
    HWND tooltip_ = nullptr;
};

}  // namespace

std::unique_ptr<Peer> makeFormPeer(Form& form) { return std::make_unique<FormPeer>(form); }

// Null when the form's peer is missing or is not a FormPeer.
HWND formTooltip(Form& form) {
    auto* peer = dynamic_cast<FormPeer*>(form.peer());
    return peer ? peer->tooltip() : nullptr;
}

// Notifications that reach a parent name the child window they came from, and they are handed to
// that child's peer. It returns false when the sender has no peer, so the caller goes on to its
// own handling.
bool routeToChild(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_COMMAND:
        if (WindowPeer* child = peerOf(reinterpret_cast<HWND>(lParam))) {
            guarded([&] { child->command(HIWORD(wParam)); });
            *result = 0;
            return true;
        }
        return false;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (WindowPeer* child = peerOf(header->hwndFrom)) {
            *result = 0;
            // The result is set to 0 first, so it stays 0 if guarded stops the child's notify
            // before it returns.
            guarded([&] { *result = child->notify(const_cast<NMHDR*>(header)); });
            return true;
        }
        return false;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
        if (WindowPeer* child = peerOf(reinterpret_cast<HWND>(lParam))) {
            *result = reinterpret_cast<LRESULT>(child->ctlColor(reinterpret_cast<HDC>(wParam)));
            return true;
        }
        return false;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (WindowPeer* child = peerOf(item->hwndItem)) {
            guarded([&] { child->drawItem(*item); });
            *result = TRUE;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// Tries the children's notifications first, then erases the background with the peer's brush, then
// the peer's own handle. Anything left over, or any window without a peer, goes to DefWindowProcA.
LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (routeToChild(window, message, wParam, lParam, &result)) return result;
    WindowPeer* self = peerOf(window);
    if (self) {
        if (message == WM_ERASEBKGND) {
            RECT r;
            ::GetClientRect(window, &r);
            ::FillRect(reinterpret_cast<HDC>(wParam), &r, self->brush());
            return 1;
        }
        if (self->handle(message, wParam, lParam, &result)) return result;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace forms::win32
