// The board's status-poll convention: after a request the library polls a status a fixed number
// of times, with a fixed pause before every poll (the first included) or none, until the status
// is 0. Three families differ in which statuses mean "not yet" and what running out of tries
// returns.
#pragma once

#include <cstdint>

#include "Tarvik.h"
#include "driver/ioctl_codes.h"
#include "platform.h"

namespace tarvik {

enum class PollFamily {
    BusyIsNotYet,        // only 23 means not yet; any other non-zero status is returned at once
    LoaderNotReadyIsNotYet,  // only 7 means not yet; otherwise as BusyIsNotYet
    AnyNonZeroIsNotYet,  // every non-zero status means not yet
};

constexpr int kNoPause = -1;     // polls back to back
constexpr int kLastStatus = -1;  // tries exhausted: the last status answered

struct PollSpec {
    int tries;
    int pauseMs;          // before every poll; kNoPause for none, 0 yields
    PollFamily family;
    int whenExhausted;    // result when the tries run out, or kLastStatus
};

constexpr PollSpec busyPoll(int tries, int pauseMs) {
    return {tries, pauseMs, PollFamily::BusyIsNotYet, BRD_ERR_TIMEOUT};
}
constexpr PollSpec loaderReadyPoll(int tries, int pauseMs) {
    return {tries, pauseMs, PollFamily::LoaderNotReadyIsNotYet, BRD_ERR_NOT_READY};
}
constexpr PollSpec completionPoll(int tries, int pauseMs, int whenExhausted = kLastStatus) {
    return {tries, pauseMs, PollFamily::AnyNonZeroIsNotYet, whenExhausted};
}

// Runs the poll. `pollOnce(uint8_t& status)` sends one poll request and returns false when the
// driver call fails, which ends the poll with BRD_ERR_ACCESS. Returns BRD_OK when a poll answered
// 0, else the status or exhaustion result of the family.
template <typename PollOnce>
int runPoll(const PollSpec& spec, PollOnce&& pollOnce) {
    int last = BRD_OK;
    for (int i = 0; i < spec.tries; ++i) {
        if (spec.pauseMs != kNoPause) plat::sleep(static_cast<uint32_t>(spec.pauseMs));
        uint8_t status = 0;
        if (!pollOnce(status)) return BRD_ERR_ACCESS;
        if (status == STATUS_DONE) return BRD_OK;
        last = status;
        const bool notYet = spec.family == PollFamily::AnyNonZeroIsNotYet ||
                            (spec.family == PollFamily::BusyIsNotYet && status == STATUS_BUSY) ||
                            (spec.family == PollFamily::LoaderNotReadyIsNotYet &&
                             status == STATUS_LOADER_NOT_READY);
        if (!notYet) return status;
    }
    return spec.whenExhausted == kLastStatus ? last : spec.whenExhausted;
}

}  // namespace tarvik
