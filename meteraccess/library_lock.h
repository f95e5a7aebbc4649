// The library lock: one process-wide lock (a critical section on Windows) that serialises every
// gateway transaction, measurement read and meter-map reset. It also knows which thread holds it,
// so the trace path can be checked to run under it.
#pragma once

#include <atomic>

#include "platform.h"

namespace merrowin {

class LibraryLock {
public:
    void lock() {
        lock_.lock();
        owner_.store(threadMark(), std::memory_order_relaxed);
    }
    void unlock() {
        owner_.store(nullptr, std::memory_order_relaxed);
        lock_.unlock();
    }
    bool heldByCurrentThread() const {
        return owner_.load(std::memory_order_relaxed) == threadMark();
    }

private:
    // The address of a thread-local object names the calling thread while it lives.
    static const void* threadMark() {
        static thread_local char mark;
        return &mark;
    }

    plat::Lock lock_;
    std::atomic<const void*> owner_{nullptr};
};

class LibraryLockGuard {
public:
    explicit LibraryLockGuard(LibraryLock& lock) : lock_(lock) { lock_.lock(); }
    ~LibraryLockGuard() { lock_.unlock(); }
    LibraryLockGuard(const LibraryLockGuard&) = delete;
    LibraryLockGuard& operator=(const LibraryLockGuard&) = delete;

private:
    LibraryLock& lock_;
};

}  // namespace merrowin
