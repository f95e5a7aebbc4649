// A stand-in for the message-id library Sorrent.DLL that records every call. Built in variants
// that leave out one entry point (SORRENT_WITHOUT_<name>).
#include <map>

#include "trace_double_control.h"

namespace {
TraceDoubleSink sink = nullptr;
void* sinkContext = nullptr;
// Per-id answers, which take precedence over enabledByDefault for the ids they name.
std::map<int, int> enabled;
int enabledByDefault = 0;

void record(const char* entryPoint, int number, const char* text) {
    if (sink) sink(sinkContext, entryPoint, number, text);
}
}  // namespace

extern "C" {

TRACE_DOUBLE_EXPORT void TraceDouble_SetSink(TraceDoubleSink s, void* context) {
    sink = s;
    sinkContext = context;
}
TRACE_DOUBLE_EXPORT void TraceDouble_SetEnabled(int messageId, int on) { enabled[messageId] = on; }
TRACE_DOUBLE_EXPORT void TraceDouble_SetEnabledByDefault(int on) {
    // Clearing drops every per-id answer, so set the default before any TraceDouble_SetEnabled
    // calls.
    enabled.clear();
    enabledByDefault = on;
}

TRACE_DOUBLE_EXPORT int TRACE_DOUBLE_STDCALL Get_SorrentEnable(int messageId) {
    const auto it = enabled.find(messageId);
    // The answer is fixed before the call is recorded. An id with no entry gets enabledByDefault,
    // which is 0 unless set.
    const int answer = it == enabled.end() ? enabledByDefault : it->second;
    record("Get_SorrentEnable", messageId, nullptr);
    return answer;
}

// Never writes to ids and always returns 0, recording the capacity it was asked for.
TRACE_DOUBLE_EXPORT int Get_SorrentList(int* ids, int capacity) {
    (void)ids;
    record("Get_SorrentList", capacity, nullptr);
    return 0;
}

#ifndef SORRENT_WITHOUT_Set_SorrentEnable
// Returns on unchanged and leaves the enabled map alone, so a later Get_SorrentEnable still
// answers from what the test set.
TRACE_DOUBLE_EXPORT int Set_SorrentEnable(int messageId, int on) {
    record("Set_SorrentEnable", messageId, nullptr);
    return on;
}
#endif

}  // extern "C"
