// The optional binding to the two outside trace libraries, Lumivex.DLL (writes lines) and
// Sorrent.DLL (says which message ids are enabled).
#pragma once

#include "platform.h"

#if defined(_WIN32)
#define TRACE_STDCALL __stdcall
#else
#define TRACE_STDCALL
#endif

namespace merrowin {

// Message ids: which lines of the library a trace library may enable.
enum TraceMessageId : int {
    TRACE_ID_VERSION = 0,     // gateway firmware version
    TRACE_ID_COMMAND = 3,     // set, start and stop commands; per-meter commands but the ratio fetch
    TRACE_ID_LIST_READ = 16,  // meter-list read
    TRACE_ID_LIST_WRITE = 17, // meter-list write
    TRACE_ID_QUERY = 45,      // baud, time and CAN-status reads, ratio fetch, meter map load
};

constexpr int kTraceLevel = 1;

// How the trace libraries are found. The default loads them from the program's folder, the
// power-meter library's own folder or the system folder, never from the current directory; tests
// may load other files.
class TraceLibraryLoader {
public:
    virtual ~TraceLibraryLoader() = default;
    virtual plat::LibraryHandle load(const char* fileName) = 0;
    virtual void* find(plat::LibraryHandle library, const char* name) = 0;
    virtual void free(plat::LibraryHandle library) = 0;
};

TraceLibraryLoader& defaultTraceLibraryLoader();

struct TraceBinding {
    using LumivexFn = void (*)(int level, const char* text);  // cdecl
    using StartTraceOutputFn = int (*)();
    using StopTraceOutputFn = int (*)();
    using GetSorrentEnableFn = int(TRACE_STDCALL*)(int messageId);

    TraceLibraryLoader* loader = nullptr;
    plat::LibraryHandle lumivex = nullptr;
    plat::LibraryHandle sorrent = nullptr;

    LumivexFn Lumivex = nullptr;
    void* SetTraceIDColor = nullptr;
    void* SetTraceIDMedium = nullptr;
    void* SetTraceIDFile = nullptr;
    StartTraceOutputFn StartTraceOutput = nullptr;
    StopTraceOutputFn StopTraceOutput = nullptr;
    GetSorrentEnableFn Get_SorrentEnable = nullptr;
    void* Get_SorrentList = nullptr;
    void* Set_SorrentEnable = nullptr;

    int state = 1;

    bool on() const { return lumivex && sorrent && state == 1; }
};

}  // namespace merrowin
