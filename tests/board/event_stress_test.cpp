// Activation, event delivery at full rate, install and remove, and close, over and over, with
// threads racing: no byte lost or repeated while a callback is installed, nothing left open.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "board_fixture.h"
#include "callback_recorder.h"

using namespace tarvik;
using boardtest::recorderA;

namespace {

constexpr uint8_t kSwitch = 4;
constexpr int kRounds = 100;
constexpr size_t kStrictBytes = 3000;

// Feeds the board event bytes numbered from `next`, alternating the two events, until stopped
// or `limit` bytes are out.
class Producer {
public:
    Producer(boardsim::SimulatedDriver& sim, uint32_t first, size_t limit)
        : sim_(sim), next_(first), limit_(limit), thread_([this] { run(); }) {}
    ~Producer() { stop(); }
    void stop() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
    }

private:
    void run() {
        size_t sent = 0;
        for (int round = 0; !stopping_ && sent < limit_; ++round) {
            const size_t n = std::min<size_t>(1 + (round * 37) % 300, limit_ - sent);
            std::vector<uint8_t> bytes(n);
            for (uint8_t& b : bytes) b = static_cast<uint8_t>(next_++);
            sim_.queueEventBytes(kSwitch, bytes, round % 2 ? BOARD_USER_ISR_EVENT : BOARD_MSG_EVENT);
            sent += n;
        }
    }

    boardsim::SimulatedDriver& sim_;
    uint32_t next_;
    size_t limit_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

TEST(EventStress, ActivateDeliverInstallRemoveClose) {
    plat::VirtualClock clock;
    plat::ScopedClock scoped(clock);
    boardsim::Scenario scenario;
    scenario.devices.push_back({boardsim::SimBoardConfig{0xC101, kSwitch, 2}});
    boardsim::SimulatedDriver sim(scenario);
    sim.setRecording(false);
    sim.setClosePollsBeforeDone(1);
    BoardAccess lib(sim);

    for (int round = 0; round < kRounds; ++round) {
        recorderA().reset();
        ASSERT_EQ(lib.activeBoard(kSwitch), BRD_OK);
        ASSERT_EQ(lib.installUserISR(kSwitch, boardtest::callbackA), BRD_OK);

        // A callback installed throughout: every byte, once, in order.
        {
            Producer producer(sim, static_cast<uint32_t>(round), kStrictBytes);
            ASSERT_TRUE(recorderA().waitFor(kStrictBytes)) << "round " << round;
        }
        const auto calls = recorderA().calls();
        ASSERT_EQ(calls.size(), kStrictBytes);
        for (size_t i = 0; i < calls.size(); ++i) {
            ASSERT_EQ(calls[i].first, kSwitch);
            ASSERT_EQ(calls[i].second, static_cast<uint8_t>(round + i)) << "round " << round << " byte " << i;
        }

        // Install and remove while bytes keep coming, then close in the middle of it.
        {
            Producer producer(sim, 0, SIZE_MAX);
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(lib.removeUserISR(kSwitch), BRD_OK);
                std::this_thread::yield();
                EXPECT_EQ(lib.installUserISR(kSwitch, boardtest::callbackA), BRD_OK);
                std::this_thread::yield();
            }
            ASSERT_EQ(lib.closeBoard(kSwitch), BRD_OK);
        }
        EXPECT_EQ(sim.openHandles(), 0);
        EXPECT_FALSE(boardtest::anyBoardEventExists(kSwitch));
        EXPECT_EQ(BoardAccess::runningEventThreads(), 0);
        if (boardtest::openEvents() >= 0) {
            EXPECT_EQ(boardtest::openEvents(), 0);
        }
        // Nothing arrives after close has returned.
        const size_t delivered = recorderA().size();
        std::this_thread::yield();
        EXPECT_EQ(recorderA().size(), delivered);
    }
    recorderA().reset();
}

}  // namespace
