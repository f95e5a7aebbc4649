// A process-wide registry of named auto-reset events, standing in for the kernel's.
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform.h"
#include "posix_hooks.h"

namespace plat {
namespace {

// references counts the handles from createEvent and openEvent; named false marks a private event
// that is never in byName, so closing it skips the map erase.
struct NamedEvent {
    std::string name;
    bool signalled = false;
    int references = 0;
    bool named = true;
};

struct Registry {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, NamedEvent*> byName;
    // Counts every open handle, private or named, for openEventCount.
    int open = 0;
};

// Never destroyed: an event thread of a board left active may still wait on it while the process
// runs its exit handlers, and destroying a condition variable that a thread waits on blocks.
Registry& registry() {
    static Registry& r = *new Registry;
    return r;
}

}  // namespace

EventHandle createEvent(const char* name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A private event starts with one reference and is never entered in byName, so openEvent
    // cannot find it.
    if (!name) {
        ++r.open;
        return new NamedEvent{std::string(), false, 1, false};
    }
    // operator[] inserts a null slot for a new name, so only the first create builds the event;
    // later creates share it with its signalled flag as it stands.
    NamedEvent*& e = r.byName[name];
    if (!e) e = new NamedEvent{name};
    ++e->references;
    ++r.open;
    return e;
}

EventHandle openEvent(const char* name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.byName.find(name);
    if (it == r.byName.end()) return nullptr;
    ++it->second->references;
    ++r.open;
    return it->second;
}

void setEvent(EventHandle event) {
    if (!event) return;
    Registry& r = registry();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        // The flag is set under the mutex and the notify follows the release; every waiter wakes,
        // and only the first to run its predicate takes the signal.
        static_cast<NamedEvent*>(event)->signalled = true;
    }
    r.changed.notify_all();
}

void closeEvent(EventHandle event) {
    if (!event) return;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto* e = static_cast<NamedEvent*>(event);
    --r.open;
    // The last close removes a named event from the map, so a later create of that name gets a
    // fresh, unsignalled event.
    if (--e->references == 0) {
        if (e->named) r.byName.erase(e->name);
        delete e;
    }
}

int waitForAny(const EventHandle* events, int count, uint32_t timeoutMs) {
    Registry& r = registry();
    std::unique_lock<std::mutex> lock(r.mutex);
    int taken = kWaitFailed;
    // Scans in array order, skipping null entries, and clears the first signalled event it finds:
    // this gives the auto-reset and lets the lowest index win.
    auto ready = [&] {
        for (int i = 0; i < count; ++i) {
            auto* e = static_cast<NamedEvent*>(events[i]);
            if (e && e->signalled) {
                e->signalled = false;
                taken = i;
                return true;
            }
        }
        return false;
    };
    // With a finite timeout, wait_for returns when it expires and taken stays kWaitFailed if
    // nothing was signalled; a timeout of 0 checks the events once.
    if (timeoutMs == kInfinite)
        r.changed.wait(lock, ready);
    else
        r.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    return taken;
}

namespace posix {
int openEventCount() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.open;
}
}  // namespace posix

}  // namespace plat
