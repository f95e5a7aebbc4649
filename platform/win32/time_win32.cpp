/*
 * A process-wide Clock built on Sleep, GetTickCount and timeGetTime, a request for 1 ms multimedia
 * timer resolution, and the local calendar time copied field by field from SYSTEMTIME.
 */
#include <windows.h>
#include <mmsystem.h>

#include "platform.h"

namespace plat {
namespace {

class WindowsClock : public Clock {
public:
    void sleep(uint32_t ms) override { ::Sleep(ms); }
    uint32_t tickCount() override { return ::GetTickCount(); }
    uint32_t multimediaTime() override { return ::timeGetTime(); }
};

}  // namespace

Clock& systemClock() {
    static WindowsClock clock;
    return clock;
}

void requestMillisecondTimerResolution() { ::timeBeginPeriod(1); }

LocalTime localTime() {
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    return LocalTime{st.wYear, st.wMonth,  st.wDayOfWeek, st.wDay,
                     st.wHour, st.wMinute, st.wSecond,    st.wMilliseconds};
}

}  // namespace plat
