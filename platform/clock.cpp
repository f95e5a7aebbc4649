/*
 * Keeps the installed clock in an atomic pointer read by every time call, falling back to the
 * system clock when none is installed, and advances the virtual clock when it sleeps.
 */
#include <atomic>
#include <thread>

#include "platform.h"
#include "virtual_clock.h"

namespace plat {
namespace {
std::atomic<Clock*> installed{nullptr};
}

void installClock(Clock* clock) { installed.store(clock); }

Clock& currentClock() {
    Clock* c = installed.load();
    return c ? *c : systemClock();
}

void VirtualClock::sleep(uint32_t ms) {
    sleepCalls_.fetch_add(1);
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    now_.fetch_add(ms);
}

}  // namespace plat
