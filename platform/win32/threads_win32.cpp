/*
 * Win32 threads, a critical-section lock and a check for which thread is running. startThread puts
 * the function and its argument on the heap for threadEntry. joinThread waits for the thread and
 * then closes its handle; releaseThread closes the handle without waiting.
 */
#include <windows.h>

#include "platform.h"

namespace plat {
namespace {

struct Start {
    ThreadFunction function;
    void* argument;
};

DWORD WINAPI threadEntry(LPVOID p) {
    // The record is copied out and freed before the function runs, so it is freed even if the
    // function never returns; when CreateThread fails, startThread frees it instead.
    Start start = *static_cast<Start*>(p);
    delete static_cast<Start*>(p);
    start.function(start.argument);
    return 0;
}

}  // namespace

ThreadHandle startThread(ThreadFunction function, void* argument) {
    auto* start = new Start{function, argument};
    HANDLE h = ::CreateThread(nullptr, 0, threadEntry, start, 0, nullptr);
    if (!h) delete start;
    return h;
}

void joinThread(ThreadHandle thread) {
    if (!thread) return;
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
}

void releaseThread(ThreadHandle thread) {
    if (thread) ::CloseHandle(thread);
}

bool isCurrentThread(ThreadHandle thread) {
    // A null handle is never the current thread.
    return thread && ::GetThreadId(thread) == ::GetCurrentThreadId();
}

Lock::Lock() : impl_(new CRITICAL_SECTION) {
    ::InitializeCriticalSection(static_cast<CRITICAL_SECTION*>(impl_));
}
// The section is deleted before its storage is freed; the reverse order would pass freed memory to
// DeleteCriticalSection.
Lock::~Lock() {
    ::DeleteCriticalSection(static_cast<CRITICAL_SECTION*>(impl_));
    delete static_cast<CRITICAL_SECTION*>(impl_);
}
void Lock::lock() { ::EnterCriticalSection(static_cast<CRITICAL_SECTION*>(impl_)); }
void Lock::unlock() { ::LeaveCriticalSection(static_cast<CRITICAL_SECTION*>(impl_)); }

}  // namespace plat
