/*
 * Owns the state of the single Win32 backend and drives its message loops. The constructor
 * registers the window classes and creates a message-only window whose procedure delivers timer
 * ticks and deferred text flushes. state() hands the current state to the rest of the backend and
 * throws when there is none. pumpOne handles one message, and the main loop, modal forms and the
 * message window all run on it through runMessagesUntil. Each loop ends on its own condition or
 * once WM_QUIT has set quit. Fonts are cached per name, height and boldness and deleted with the
 * backend.
 */
#include "forms/win32/win32_backend.h"

#include <windows.h>

#include <commctrl.h>

#include <stdexcept>
#include <vector>

#include "forms/form.h"
#include "state.h"

namespace forms::win32 {

std::vector<HWND> disableWindows(HWND except);
void enableWindows(const std::vector<HWND>& windows);
LRESULT CALLBACK messageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

State* currentState = nullptr;

LRESULT CALLBACK timerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        // wParam is the timer's id, and an id not in the map is ignored.
        auto it = state().timers.find(wParam);
        if (it != state().timers.end()) {
            Timer* timer = it->second;
            guarded([&] { timer->tick(); });
        }
        return 0;
    }
    if (message == kFlushMessage) {
        guarded([] { state().flush(); });
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

void registerClass(HINSTANCE instance, const char* name, WNDPROC proc) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // CS_DBLCLKS lets windows of these classes receive double clicks. A class that is already
    // registered is accepted rather than treated as an error.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hIcon = ::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = name;
    if (!::RegisterClassExA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throw std::runtime_error(std::string("cannot register the window class ") + name);
    }
}

}  // namespace

State& state() {
    if (!currentState) throw std::logic_error("no Win32 backend");
    return *currentState;
}

bool pumpOne() {
    MSG msg;
    const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    // 0 means WM_QUIT and -1 an error. Both set quit, so every nested loop that waits on quit ends
    // too, not only this one.
    if (got == 0 || got == -1) {
        state().quit = true;
        return false;
    }
    // Keys that a form handles itself are neither translated nor dispatched.
    if (!preTranslate(msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return true;
}

}  // namespace forms::win32

namespace forms::win32 {

HFONT State::font(const Font& f) {
    // Fonts are shared by name, height and boldness, so asking twice for the same font gives the
    // same handle. The backend's destructor deletes it, not the caller.
    const auto key = std::make_tuple(f.name, f.height, f.bold);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    // DEFAULT_CHARSET: the system's code page, so ANSI texts of that code page show as written.
    HFONT font = ::CreateFontA(-f.height, 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                               DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, f.name.c_str());
    fonts.emplace(key, font);
    return font;
}

void State::markDirty(WindowPeer* peer) {
    // Only the first peer of a batch posts the message. Later peers, and the same peer marked
    // twice, collect in the set and are handled by that one flush.
    if (dirty.empty()) ::PostMessageA(timerWindow, kFlushMessage, 0, 0);
    dirty.insert(peer);
}

void State::flush() {
    std::set<WindowPeer*> now;
    // The set is swapped out first, so a peer marked during the flush lands in a fresh set and
    // posts a message of its own.
    now.swap(dirty);
    for (WindowPeer* peer : now) peer->flush();
}

Win32Backend::Win32Backend() : state_(std::make_unique<State>()) {
    // Only one backend may exist at a time. currentState is set only at the end, so a throw while
    // registering or creating leaves no backend current.
    if (currentState) throw std::logic_error("a Win32 backend exists already");
    state_->instance = ::GetModuleHandleA(nullptr);
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    registerClass(state_->instance, kFormClass, hostProc);
    registerClass(state_->instance, kPanelClass, hostProc);
    registerClass(state_->instance, kMessageClass, messageProc);
    registerClass(state_->instance, kTimerClass, timerProc);
    // HWND_MESSAGE makes the window message-only: it is never shown and only carries timers and
    // flush messages.
    state_->timerWindow = ::CreateWindowExA(0, kTimerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                            state_->instance, nullptr);
    if (!state_->timerWindow) throw std::runtime_error("cannot create the timer window");
    currentState = state_.get();
}

Win32Backend::~Win32Backend() {
    ::DestroyWindow(state_->timerWindow);
    for (auto& entry : state_->fonts) ::DeleteObject(entry.second);
    currentState = nullptr;
}

std::string Win32Backend::programPath() {
    char path[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameA(nullptr, path, sizeof path);
    // A path that fills the whole buffer may be cut short, so n == MAX_PATH gives an empty string.
    return std::string(path, n < sizeof path ? n : 0);
}

void Win32Backend::attach(Form& form) {
    form.setPeer(makeFormPeer(form));
    for (const auto& c : form.components()) c->setPeer(makeControlPeer(*c));
}

void Win32Backend::runMainLoop(Form& mainForm) {
    // quit is cleared so that the end of an earlier loop does not end this one at once.
    state_->quit = false;
    mainForm.show();
    runMessagesUntil([this] { return state_->quit; });
}

void Win32Backend::terminate() { ::PostQuitMessage(0); }

void Win32Backend::runModal(Form& form) {
    HWND before = ::GetActiveWindow();
    auto* peer = static_cast<WindowPeer*>(form.peer());
    const std::vector<HWND> disabled = disableWindows(peer->hwnd());
    form.show();
    runMessagesUntil([&] { return form.modalResult() != mrNone || state_->quit; });
    // A loop ended by quit leaves the form's result as mrCancel.
    if (form.modalResult() == mrNone) form.setModalResult(mrCancel);
    // The other windows come back before the form goes, so the activation returns to them.
    enableWindows(disabled);
    form.finishModalRun();
    if (before && ::IsWindow(before)) ::SetActiveWindow(before);
}

void Win32Backend::showMessage(const std::string& caption, const std::string& text) {
    showMessageWindow(caption, text);
}

int Win32Backend::messageBox(Form* owner, const std::string& text, const std::string& caption,
                             unsigned flags) {
    // Without an owner, or without its peer, the box gets no owner window.
    HWND window = owner && owner->peer() ? static_cast<WindowPeer*>(owner->peer())->hwnd() : nullptr;
    return ::MessageBoxA(window, text.c_str(), caption.c_str(), flags);
}

void Win32Backend::showException(const std::string& caption, const std::string& message) {
    ::MessageBoxA(::GetActiveWindow(), message.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP);
}

}  // namespace forms::win32
