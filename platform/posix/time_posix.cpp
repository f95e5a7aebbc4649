#include <time.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "platform.h"

namespace plat {
namespace {

// Milliseconds since the system started, wrapping at 2^32, as the Windows tick counts count them:
// a time stamp of 0 then lies as long ago as the system has run, and code relies on that.
uint32_t millisecondsSinceBoot() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

class PosixClock : public Clock {
public:
    void sleep(uint32_t ms) override {
        if (ms == 0)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    uint32_t tickCount() override { return millisecondsSinceBoot(); }
    uint32_t multimediaTime() override { return millisecondsSinceBoot(); }
};

}  // namespace

Clock& systemClock() {
    static PosixClock clock;
    return clock;
}

void requestMillisecondTimerResolution() {}

LocalTime localTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return LocalTime{static_cast<uint16_t>(tm.tm_year + 1900), static_cast<uint16_t>(tm.tm_mon + 1),
                     static_cast<uint16_t>(tm.tm_wday),        static_cast<uint16_t>(tm.tm_mday),
                     static_cast<uint16_t>(tm.tm_hour),        static_cast<uint16_t>(tm.tm_min),
                     static_cast<uint16_t>(tm.tm_sec),         static_cast<uint16_t>(ms)};
}

}  // namespace plat
