// The board's side of a status poll: a command under way answers "not yet" for a few polls, then
// its outcome. A poll carries no request identifier, so it concerns whatever command of its kind
// ran last.
#pragma once

#include <cstdint>
#include <map>

#include "driver/ioctl_codes.h"

namespace boardsim {

// Polls that answer "not yet" before the outcome of a command, so the host's poll loops run.
constexpr int kSimBusyPolls = 1;

struct PendingStatus {
    int busyPolls = 0;
    uint8_t notYet = tarvik::STATUS_BUSY;
    uint8_t outcome = tarvik::STATUS_DONE;

    void start(uint8_t result, int busy = kSimBusyPolls, uint8_t notYetStatus = tarvik::STATUS_BUSY) {
        busyPolls = busy;
        notYet = notYetStatus;
        outcome = result;
    }
    bool busy() const { return busyPolls > 0; }
    uint8_t answer() {
        if (busyPolls > 0) {
            --busyPolls;
            return notYet;
        }
        return outcome;
    }
};

// The commands that the completion poll follows, by command code and sub-code. A pair with
// nothing under way answers 0.
class SimCompletions {
public:
    void start(tarvik::CompletionPollRequest pair, uint8_t result, int busy = kSimBusyPolls) {
        pending_[key(pair)].start(result, busy);
    }
    uint8_t answer(tarvik::CompletionPollRequest pair) {
        auto it = pending_.find(key(pair));
        if (it == pending_.end()) return tarvik::STATUS_DONE;
        return it->second.answer();
    }

private:
    static uint16_t key(tarvik::CompletionPollRequest p) {
        return static_cast<uint16_t>((p.command << 8) | p.subCode);
    }
    std::map<uint16_t, PendingStatus> pending_;
};

}  // namespace boardsim
