#include <chrono>
#include <ctime>
#include <thread>

#include "platform.h"

namespace plat {
namespace {

uint32_t millisecondsSinceStart() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

class PosixClock : public Clock {
public:
    void sleep(uint32_t ms) override {
        if (ms == 0)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    uint32_t tickCount() override { return millisecondsSinceStart(); }
    uint32_t multimediaTime() override { return millisecondsSinceStart(); }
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
