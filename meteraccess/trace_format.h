// printf-style trace lines, built on the stack; nothing is formatted while tracing is off.
#pragma once

#include <cstdio>

#include "power_meter_access.h"

namespace merrowin {

constexpr size_t kTraceLineSize = 512;

template <typename... Args>
void PowerMeterAccess::traceAlwaysf(const char* format, Args... args) {
    if (!trace_.on()) return;
    char line[kTraceLineSize];
    std::snprintf(line, sizeof line, format, args...);
    TraceAlways(line, kTraceLevel);
}

template <typename... Args>
void PowerMeterAccess::traceIfEnabledf(int messageId, const char* format, Args... args) {
    if (!trace_.on()) return;
    char line[kTraceLineSize];
    std::snprintf(line, sizeof line, format, args...);
    TraceIfEnabled(messageId, line, kTraceLevel);
}

}  // namespace merrowin
