// Inside the Win32 backend: its state (fonts, timers, the hidden window that carries the timers)
// and the base of every component's peer, a window that mirrors the component's properties.
#pragma once

#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "forms/component.h"
#include "forms/controls.h"
#include "forms/win32/win32_backend.h"

namespace forms::win32 {

class WindowPeer;

// Window classes of the backend.
constexpr const char* kFormClass = "FormsForm";
constexpr const char* kPanelClass = "FormsPanel";
constexpr const char* kMessageClass = "FormsMessage";
constexpr const char* kTimerClass = "FormsTimers";

// Posted to the timer window to bring deferred window texts up to date.
constexpr UINT kFlushMessage = WM_APP + 1;

COLORREF colorRef(Color c);

}  // namespace forms::win32

struct forms::win32::Win32Backend::State {
    HINSTANCE instance = nullptr;
    HWND timerWindow = nullptr;
    std::map<std::tuple<std::string, int, bool>, HFONT> fonts;
    std::map<UINT_PTR, Timer*> timers;
    UINT_PTR nextTimerId = 1;
    int nextControlId = 100;
    std::set<WindowPeer*> dirty;
    bool quit = false;

    HFONT font(const Font& f);
    // A peer whose window text is to be written once the current handler has finished.
    void markDirty(WindowPeer* peer);
    void flush();
};

namespace forms::win32 {

using State = Win32Backend::State;
State& state();   // the one backend's state

// Runs backend code called from a window procedure: nothing may unwind through the window system.
template <class F>
void guarded(F&& f);

class WindowPeer : public Peer {
public:
    explicit WindowPeer(Control& control);
    ~WindowPeer() override;

    HWND hwnd() const { return hwnd_; }
    Control& control() const { return control_; }

    void changed(Change what, int index) override;

    // Notifications from the window, routed by the parent's window procedure.
    virtual void command(WORD) {}
    virtual LRESULT notify(NMHDR*) { return 0; }
    virtual HBRUSH ctlColor(HDC dc);
    virtual void drawItem(const DRAWITEMSTRUCT&) {}
    virtual void flush() {}
    // Messages to the peer's own window, for the backend's own window classes.
    virtual bool handle(UINT, WPARAM, LPARAM, LRESULT*) { return false; }

    // The brush of the control's own colour.
    HBRUSH brush();
    COLORREF background() const { return colorRef(control_.color()); }
    // The colour a transparent control shows: its parent's.
    COLORREF parentBackground() const;
    HBRUSH parentBrush() const;

protected:
    // What a subclass mirrors besides place, visibility, enabled state, font and colour.
    virtual void update(Change, int) {}
    void create(const char* className, DWORD style, DWORD exStyle, const std::string& text);
    void adopt(HWND window);   // a window made by the subclass itself
    HWND parentWindow() const;
    virtual void place();
    // Extra height of the window beyond the control's (a combo box's drop-down list).
    virtual int extraHeight() const { return 0; }

    bool syncing_ = false;   // set while the peer itself writes to the window

private:
    Control& control_;
    HWND hwnd_ = nullptr;
    HBRUSH brush_ = nullptr;
    COLORREF brushColor_ = 0;
};

WindowPeer* peerOf(HWND window);

// The window procedure shared by forms and panels: routes the children's notifications.
LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool routeToChild(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

std::unique_ptr<Peer> makeFormPeer(Form& form);
HWND formTooltip(Form& form);   // the form's tooltip window for hints, made on first use
SIZE textSize(const std::string& text, const Font& font);
std::unique_ptr<Peer> makeControlPeer(Component& component);
std::unique_ptr<Peer> makeTimerPeer(Timer& timer);
void showMessageWindow(const std::string& caption, const std::string& text);
// Runs messages until `done` says so or the application quits.
template <class Done>
void runMessagesUntil(Done done);
bool pumpOne();   // one message; false once WM_QUIT came
// Handles the keys a form takes itself before the window with the focus sees them; false for a
// message that is to be translated and dispatched as usual.
bool preTranslate(MSG& msg);

}  // namespace forms::win32

#include "forms/application.h"

namespace forms::win32 {

template <class F>
void guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        if (Application::exists()) Application::current().showException(e.what());
    } catch (...) {
        if (Application::exists()) Application::current().showException("");
    }
}

template <class Done>
void runMessagesUntil(Done done) {
    while (!done()) {
        if (!pumpOne()) break;
    }
}

}  // namespace forms::win32
