// What the event callbacks received, for tests: callbacks are plain cdecl functions, so each
// records into one of a few process-wide recorders.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "Tarvik.h"

namespace boardtest {

// A safety net against hanging on a broken build, never a timing assertion.
constexpr auto kPatience = std::chrono::seconds(20);

// Waits until the predicate holds; false if it never does.
inline bool eventually(const std::function<bool()>& holds) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

class Recorder {
public:
    void add(unsigned switchNo, unsigned byte) {
        std::function<void(unsigned)> hook;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            calls_.emplace_back(switchNo, byte);
            hook = hook_;
        }
        changed_.notify_all();
        if (hook) hook(byte);
    }
    bool waitFor(size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return calls_.size() >= count; });
    }
    std::vector<std::pair<unsigned, unsigned>> calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    std::vector<unsigned> bytes() {
        std::vector<unsigned> out;
        for (const auto& c : calls()) out.push_back(c.second);
        return out;
    }
    size_t size() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_.size();
    }
    // Runs on the event thread after each recorded byte.
    void setHook(std::function<void(unsigned)> hook) {
        std::lock_guard<std::mutex> lock(mutex_);
        hook_ = std::move(hook);
    }
    void reset() {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.clear();
        hook_ = nullptr;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<unsigned, unsigned>> calls_;
    std::function<void(unsigned)> hook_;
};

inline Recorder& recorderA() {
    static Recorder r;
    return r;
}
inline Recorder& recorderB() {
    static Recorder r;
    return r;
}
inline int TARVIK_CALLBACK callbackA(unsigned switchNo, unsigned byte) {
    recorderA().add(switchNo, byte);
    return 0;
}
inline int TARVIK_CALLBACK callbackB(unsigned switchNo, unsigned byte) {
    recorderB().add(switchNo, byte);
    return 0;
}

// A gate the event thread can be held at.
class Gate {
public:
    void hold() {
        std::unique_lock<std::mutex> lock(mutex_);
        reached_ = true;
        changed_.notify_all();
        changed_.wait_for(lock, kPatience, [&] { return open_; });
    }
    bool waitReached() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return reached_; });
    }
    void open() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool open_ = false;
};

}  // namespace boardtest
