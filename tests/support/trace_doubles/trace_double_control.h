// The control channel of the trace library doubles (Lumivex.DLL, Sorrent.DLL): tests load a double
// themselves, tell it what to answer and receive every call it gets.
#pragma once

#if defined(_WIN32)
#define TRACE_DOUBLE_EXPORT __declspec(dllexport)
#define TRACE_DOUBLE_STDCALL __stdcall
#else
#define TRACE_DOUBLE_EXPORT __attribute__((visibility("default")))
#define TRACE_DOUBLE_STDCALL
#endif

extern "C" {

// Receives each call of an entry point: its name, its int argument or result, its text.
typedef void (*TraceDoubleSink)(void* context, const char* entryPoint, int number,
                                const char* text);

// Both doubles: where calls go (null: nowhere).
typedef void (*TraceDoubleSetSinkFn)(TraceDoubleSink sink, void* context);
// Lumivex.DLL: what StartTraceOutput returns (1 unless told).
typedef void (*TraceDoubleSetStartResultFn)(int result);
// Sorrent.DLL: what Get_SorrentEnable answers for one message id, and for ids not named (0).
typedef void (*TraceDoubleSetEnabledFn)(int messageId, int enabled);
typedef void (*TraceDoubleSetEnabledByDefaultFn)(int enabled);

}  // extern "C"
