// Timers tick through the message loop: SetTimer on the backend's hidden window. Switching a timer
// off and on (SetTimer again) starts its interval afresh, also inside its own tick.
#include "state.h"

namespace forms::win32 {
namespace {

class TimerPeer : public Peer {
public:
    explicit TimerPeer(Timer& timer) : timer_(timer), id_(state().nextTimerId++) {
        state().timers[id_] = &timer_;
        apply();
    }
    ~TimerPeer() override {
        ::KillTimer(state().timerWindow, id_);
        state().timers.erase(id_);
    }
    void changed(Change what, int) override {
        if (what == Change::Timer) apply();
    }

private:
    void apply() {
        if (timer_.running()) {
            ::SetTimer(state().timerWindow, id_, timer_.interval(), nullptr);
        } else {
            ::KillTimer(state().timerWindow, id_);
        }
    }
    Timer& timer_;
    UINT_PTR id_;
};

}  // namespace

std::unique_ptr<Peer> makeTimerPeer(Timer& timer) { return std::make_unique<TimerPeer>(timer); }

}  // namespace forms::win32
