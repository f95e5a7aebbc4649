// A stand-in for the trace-line library Lumivex.DLL that records every call. Built in variants
// that leave out one entry point (LUMIVEX_WITHOUT_<name>).
#include "trace_double_control.h"

namespace {
TraceDoubleSink sink = nullptr;
void* sinkContext = nullptr;
// StartTraceOutput returns 1 until TraceDouble_SetStartResult changes it.
int startResult = 1;

// With no sink set, a call is dropped and leaves no trace.
void record(const char* entryPoint, int number, const char* text) {
    if (sink) sink(sinkContext, entryPoint, number, text);
}
}  // namespace

extern "C" {

TRACE_DOUBLE_EXPORT void TraceDouble_SetSink(TraceDoubleSink s, void* context) {
    sink = s;
    sinkContext = context;
}
TRACE_DOUBLE_EXPORT void TraceDouble_SetStartResult(int result) { startResult = result; }

TRACE_DOUBLE_EXPORT void Lumivex(int level, const char* text) { record("Lumivex", level, text); }

TRACE_DOUBLE_EXPORT int StartTraceOutput() {
    // The sink sees the same value that is returned, so a test can match the log against what the
    // caller got.
    record("StartTraceOutput", startResult, nullptr);
    return startResult;
}

#ifndef LUMIVEX_WITHOUT_StopTraceOutput
TRACE_DOUBLE_EXPORT int StopTraceOutput() {
    record("StopTraceOutput", 0, nullptr);
    return 1;
}
#endif

// Only the id is recorded; the color comes back unchanged as the result, so a test checks it
// through the return value.
TRACE_DOUBLE_EXPORT int SetTraceIDColor(int id, int color) {
    record("SetTraceIDColor", id, nullptr);
    return color;
}
TRACE_DOUBLE_EXPORT int SetTraceIDMedium(int id, int medium) {
    record("SetTraceIDMedium", id, nullptr);
    return medium;
}
#ifndef LUMIVEX_WITHOUT_SetTraceIDFile
// The file name goes to the sink as the text argument.
TRACE_DOUBLE_EXPORT int SetTraceIDFile(int id, const char* file) {
    record("SetTraceIDFile", id, file);
    return 1;
}
#endif

}  // extern "C"
