// Operating-system services used by the libraries and the program, behind one interface.
// The win32 backend calls the Windows services of the same names; the posix backend stands in for
// them on Linux, where the logic is tested.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// ---- Time --------------------------------------------------------------------------------------

// The clock seam: every pause and every time reading of the system goes through the installed
// clock, so tests can install a virtual one (see virtual_clock.h).
class Clock {
public:
    virtual ~Clock() = default;
    virtual void sleep(uint32_t ms) = 0;        // Sleep; 0 gives up the rest of the time slice
    virtual uint32_t tickCount() = 0;           // GetTickCount, milliseconds, wraps at 2^32
    virtual uint32_t multimediaTime() = 0;      // timeGetTime, milliseconds, wraps at 2^32
};

Clock& systemClock();
void installClock(Clock* clock);   // nullptr puts the system clock back
Clock& currentClock();

inline void sleep(uint32_t ms) { currentClock().sleep(ms); }
inline uint32_t tickCount() { return currentClock().tickCount(); }
inline uint32_t multimediaTime() { return currentClock().multimediaTime(); }

// timeBeginPeriod(1); never released by its callers.
void requestMillisecondTimerResolution();

// The local time in the layout of a Windows SYSTEMTIME.
struct LocalTime {
    uint16_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};
LocalTime localTime();

// ---- Named auto-reset events -------------------------------------------------------------------

using EventHandle = void*;
constexpr uint32_t kInfinite = 0xFFFFFFFFu;
constexpr int kWaitFailed = -1;

// Creates an auto-reset, unsignalled event, or opens the one of that name that exists already.
// A null name gives a private event that nothing else can open.
EventHandle createEvent(const char* name);
// Opens an existing event by name; null when there is none.
EventHandle openEvent(const char* name);
void setEvent(EventHandle event);
void closeEvent(EventHandle event);
// Waits until one of the events is signalled and resets it; the first signalled one in array order
// wins. Returns its index, or kWaitFailed on a time-out or failure.
int waitForAny(const EventHandle* events, int count, uint32_t timeoutMs);

// ---- Threads and locks -------------------------------------------------------------------------

using ThreadHandle = void*;
using ThreadFunction = void (*)(void* argument);

// Starts a thread with the default stack size; null when it cannot be started.
ThreadHandle startThread(ThreadFunction function, void* argument);
// Waits for the thread to end and releases its handle.
void joinThread(ThreadHandle thread);
// Releases the handle of a thread without waiting; the thread runs on and ends by itself.
void releaseThread(ThreadHandle thread);
// True when called on the thread that the handle names.
bool isCurrentThread(ThreadHandle thread);

// A non-recursive lock (a critical section on Windows).
class Lock {
public:
    Lock();
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    void lock();
    void unlock();

private:
    void* impl_;
};

class LockGuard {
public:
    explicit LockGuard(Lock& lock) : lock_(lock) { lock_.lock(); }
    ~LockGuard() { lock_.unlock(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    Lock& lock_;
};

// ---- Dynamic libraries -------------------------------------------------------------------------

using LibraryHandle = void*;

// Loads a library by its full path, trying in order the program's own folder, the folder of the
// module that contains `anchor` (an address inside the calling library), then the system folder;
// never from the current directory or PATH.
LibraryHandle loadLibraryBeside(const void* anchor, const char* fileName);
void* findSymbol(LibraryHandle library, const char* name);
void freeLibrary(LibraryHandle library);

// ---- Windows and locale ------------------------------------------------------------------------

using WindowHandle = void*;

// The top-level window with this exact title, of any class; null when none exists.
WindowHandle findTopLevelWindow(const char* title);
// Sends WM_COPYDATA (wParam 0, dwData 0) and waits until the window has handled it.
void sendCopyData(WindowHandle window, const void* data, uint32_t size);

// GetSystemDefaultLangID.
uint16_t systemDefaultLanguageId();

}  // namespace plat
