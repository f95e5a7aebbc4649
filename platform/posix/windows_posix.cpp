/*
 * Keeps the windows that tests register in a list guarded by one mutex; a window's handle is the
 * address of its list element, which std::list keeps valid while other windows are added or
 * removed. findTopLevelWindow returns the first registered window whose title matches exactly.
 */
#include <atomic>
#include <list>
#include <mutex>
#include <string>

#include "platform.h"
#include "posix_hooks.h"

namespace plat {
namespace {

struct Window {
    std::string title;
    posix::CopyDataReceiver receiver;
};

std::mutex windowsMutex;
std::list<Window> windows;
std::atomic<uint16_t> languageId{0x0409};

}  // namespace

WindowHandle findTopLevelWindow(const char* title) {
    std::lock_guard<std::mutex> lock(windowsMutex);
    for (Window& w : windows)
        if (w.title == title) return &w;
    return nullptr;
}

void sendCopyData(WindowHandle window, const void* data, uint32_t size) {
    // The receiver is copied under the mutex and called only after the mutex is released, so a
    // receiver may itself find or register windows without deadlocking; a handle that is no longer
    // registered calls nothing.
    posix::CopyDataReceiver receiver;
    {
        std::lock_guard<std::mutex> lock(windowsMutex);
        for (Window& w : windows)
            if (&w == window) receiver = w.receiver;
    }
    if (!receiver) return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    receiver(std::vector<uint8_t>(bytes, bytes + size));
}

uint16_t systemDefaultLanguageId() { return languageId.load(); }

namespace posix {

void setSystemDefaultLanguageId(uint16_t id) { languageId.store(id); }

WindowHandle registerWindow(const char* title, CopyDataReceiver receiver) {
    std::lock_guard<std::mutex> lock(windowsMutex);
    windows.push_back(Window{title, std::move(receiver)});
    return &windows.back();
}

void unregisterWindow(WindowHandle window) {
    std::lock_guard<std::mutex> lock(windowsMutex);
    windows.remove_if([&](const Window& w) { return &w == window; });
}

}  // namespace posix
}  // namespace plat
