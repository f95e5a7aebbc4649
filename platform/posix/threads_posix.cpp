/*
 * Backs each thread handle with a heap-allocated std::thread and each lock with a heap-allocated
 * std::mutex; joinThread and releaseThread each delete the handle they are given.
 */
#include <mutex>
#include <thread>

#include "platform.h"

namespace plat {

ThreadHandle startThread(ThreadFunction function, void* argument) {
    try {
        // std::thread throws when the thread cannot be started, and the exception becomes a null
        // handle.
        return new std::thread(function, argument);
    } catch (...) {
        return nullptr;
    }
}

void joinThread(ThreadHandle thread) {
    auto* t = static_cast<std::thread*>(thread);
    if (!t) return;
    if (t->joinable()) t->join();
    delete t;
}

void releaseThread(ThreadHandle thread) {
    auto* t = static_cast<std::thread*>(thread);
    if (!t) return;
    if (t->joinable()) t->detach();
    delete t;
}

bool isCurrentThread(ThreadHandle thread) {
    auto* t = static_cast<std::thread*>(thread);
    return t && t->get_id() == std::this_thread::get_id();
}

Lock::Lock() : impl_(new std::mutex) {}
Lock::~Lock() { delete static_cast<std::mutex*>(impl_); }
void Lock::lock() { static_cast<std::mutex*>(impl_)->lock(); }
void Lock::unlock() { static_cast<std::mutex*>(impl_)->unlock(); }

}  // namespace plat
