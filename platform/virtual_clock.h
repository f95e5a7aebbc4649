// A clock for tests: sleeping advances the time at once, so a poll that would wait seconds ends
// in microseconds and a test can assert exactly how long an operation took.
#pragma once

#include <atomic>

#include "platform.h"

namespace plat {

class VirtualClock : public Clock {
public:
    explicit VirtualClock(uint32_t startMs = 1000) : now_(startMs) {}

    void sleep(uint32_t ms) override;
    uint32_t tickCount() override { return now_.load(); }
    uint32_t multimediaTime() override { return now_.load(); }

    uint32_t now() const { return now_.load(); }
    void advance(uint32_t ms) { now_.fetch_add(ms); }
    void set(uint32_t ms) { now_.store(ms); }
    uint64_t sleepCalls() const { return sleepCalls_.load(); }

private:
    std::atomic<uint32_t> now_;
    std::atomic<uint64_t> sleepCalls_{0};
};

// Installs a clock for the lifetime of the object.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) { installClock(&clock); }
    ~ScopedClock() { installClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace plat
