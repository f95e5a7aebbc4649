// The library's application object: one static instance whose construction and destruction are
// the library's load and unload hooks. It owns the process-wide library object.
#pragma once

#include "power_meter_access.h"

namespace merrowin {

class CPowerMeterApp {
public:
    CPowerMeterApp();   // load: the library object with its lock, then the trace binding
    ~CPowerMeterApp();  // unload: trace output stopped and the trace libraries freed
    CPowerMeterApp(const CPowerMeterApp&) = delete;
    CPowerMeterApp& operator=(const CPowerMeterApp&) = delete;

    PowerMeterAccess& library() { return library_; }

private:
    PowerMeterAccess library_;
};

extern CPowerMeterApp theApp;

}  // namespace merrowin
