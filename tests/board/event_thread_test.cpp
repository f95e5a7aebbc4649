// The event thread: event bytes to the installed callback, install and remove, debug data to the
// debug-monitor window, and closing the board around a running callback.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "board_fixture.h"
#include "callback_recorder.h"
#if !defined(_WIN32)
#include "posix/posix_hooks.h"
#endif

using namespace tarvik;
using boardtest::Gate;
using boardtest::recorderA;
using boardtest::recorderB;
using testsupport::ScriptedDriver;

namespace {

// Signals one of the board's events by name, as the driver does.
void signal(BoardEvent event, uint8_t switchNo) {
    boardsim::SimulatedDriver::signalBoardEvent(switchNo, event);
}

// Waits until the event thread has taken the board's event: a signal still pending is taken
// here, put back, and looked at again.
bool waitUntilTaken(BoardEvent event, uint8_t switchNo) {
    BoardEventName name;
    boardEventName(event, switchNo, name);
    // Opened as its creator would, with the right to wait on it (the driver's handle may only set).
    plat::EventHandle own = plat::createEvent(name);
    const bool taken = boardtest::eventually([&] {
        if (plat::waitForAny(&own, 1, 0) != 0) return true;
        plat::setEvent(own);
        std::this_thread::yield();
        return false;
    });
    plat::closeEvent(own);
    return taken;
}

class EventThread : public boardtest::ScriptedBoard {
protected:
    EventThread() {
        recorderA().reset();
        recorderB().reset();
    }
    ~EventThread() override {
        lib.closeBoard(kSwitch);
        recorderA().reset();
        recorderB().reset();
    }

    // Returns once the thread has served every event signalled so far: the debug event, with no
    // monitor window a no-op, is served after them.
    void drain() {
        signal(BOARD_DEBUG_EVENT, kSwitch);
        ASSERT_TRUE(waitUntilTaken(BOARD_DEBUG_EVENT, kSwitch));
    }

    // Queues one fetch answer and signals the message event.
    void deliver(std::vector<uint8_t> bytes, BoardEvent event = BOARD_MSG_EVENT) {
        driver.queue(IOCTL_BOARD_FETCH_EVENTS, {true, std::move(bytes)});
        signal(event, kSwitch);
    }
};

TEST_F(EventThread, FetchOfTwoHundredFiftySixBytesGivesOneCallPerByteInOrder) {
    activate();
    ASSERT_EQ(lib.installUserISR(kSwitch, boardtest::callbackA), BRD_OK);
    const auto install = driver.callsOf(IOCTL_BOARD_INSTALL_ISR);
    ASSERT_EQ(install.size(), 1u);
    EXPECT_EQ(install[0].input, std::vector<uint8_t>{kSwitch});
    EXPECT_EQ(install[0].answerSize, 1u);

    std::vector<uint8_t> bytes(256);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((i * 7 + 3) & 0xFF);
    deliver(bytes);
    ASSERT_TRUE(recorderA().waitFor(256));
    const auto calls = recorderA().calls();
    for (size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(calls[i].first, kSwitch);
        EXPECT_EQ(calls[i].second, bytes[i]) << i;
    }
    const auto fetches = driver.callsOf(IOCTL_BOARD_FETCH_EVENTS);
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_TRUE(fetches[0].input.empty());
    EXPECT_EQ(fetches[0].answerSize, 256u);

    // The user-interrupt event is served the same way.
    deliver({0x42}, BOARD_USER_ISR_EVENT);
    ASSERT_TRUE(recorderA().waitFor(257));
    EXPECT_EQ(recorderA().bytes().back(), 0x42u);
}

// Looks, at every event fetch, whether the user-interrupt event is still waiting (and leaves it so).
struct ProbingDriver : ScriptedDriver {
    std::vector<bool> userWaitingAtFetch;
    bool ioctl(DeviceHandle device, uint32_t code, const void* in, uint32_t inLength, void* out,
               uint32_t outLength, uint32_t* answered) override {
        if (code == IOCTL_BOARD_FETCH_EVENTS) {
            BoardEventName name;
            boardEventName(BOARD_USER_ISR_EVENT, 3, name);
            plat::EventHandle user = plat::createEvent(name);
            const bool waiting = plat::waitForAny(&user, 1, 0) == 0;
            if (waiting) plat::setEvent(user);
            plat::closeEvent(user);
            userWaitingAtFetch.push_back(waiting);
        }
        return ScriptedDriver::ioctl(device, code, in, inLength, out, outLength, answered);
    }
};

TEST(EventOrder, MessageAndUserEventsSignalledTogetherGiveTwoFetchesMessageFirst) {
    recorderA().reset();
    ProbingDriver driver;
    driver.addBoard(0xC101, 3);
    for (uint32_t code : {IOCTL_BOARD_QUERY_IN_USE, IOCTL_BOARD_ACTIVATE, IOCTL_BOARD_LINK_ON, IOCTL_BOARD_INSTALL_ISR})
        driver.setDefaultStatus(code, 0);
    BoardAccess lib(driver);
    ASSERT_EQ(lib.activeBoard(3), BRD_OK);
    ASSERT_EQ(lib.installUserISR(3, boardtest::callbackA), BRD_OK);
    Gate gate;
    recorderA().setHook([&](unsigned byte) {
        if (byte == 1) gate.hold();
    });
    driver.queue(IOCTL_BOARD_FETCH_EVENTS, {true, {1}});
    driver.queue(IOCTL_BOARD_FETCH_EVENTS, {true, {2}});
    driver.queue(IOCTL_BOARD_FETCH_EVENTS, {true, {3}});
    signal(BOARD_MSG_EVENT, 3);
    ASSERT_TRUE(gate.waitReached());
    // Both signalled while the thread is held, the user event first.
    signal(BOARD_USER_ISR_EVENT, 3);
    signal(BOARD_MSG_EVENT, 3);
    gate.open();
    ASSERT_TRUE(recorderA().waitFor(3));
    EXPECT_EQ(recorderA().bytes(), (std::vector<unsigned>{1, 2, 3}));
    // The second fetch served the message event while the user event still waited.
    EXPECT_EQ(driver.userWaitingAtFetch, (std::vector<bool>{false, true, false}));
    recorderA().reset();
}

TEST_F(EventThread, SecondInstallKeepsTheFirstCallback) {
    activate();
    ASSERT_EQ(lib.installUserISR(kSwitch, boardtest::callbackA), BRD_OK);
    EXPECT_EQ(lib.installUserISR(kSwitch, boardtest::callbackB), BRD_OK);
    EXPECT_EQ(driver.count(IOCTL_BOARD_INSTALL_ISR), 1u);
    deliver({9, 8});
    ASSERT_TRUE(recorderA().waitFor(2));
    EXPECT_EQ(recorderB().size(), 0u);
}

TEST_F(EventThread, RefusedInstallDropsTheBytes) {
    for (const ScriptedDriver::Reply& refusal : {ScriptedDriver::Reply{true, {4}}, ScriptedDriver::fail()}) {
        activate();
        driver.queue(IOCTL_BOARD_INSTALL_ISR, refusal);
        EXPECT_EQ(lib.installUserISR(kSwitch, boardtest::callbackB), refusal.ok ? BRD_OK : BRD_ERR_ACCESS);
        deliver({0x10});
        drain();
        // The next install is sent again, since the entry stayed empty; its bytes come after
        // the dropped ones.
        ASSERT_EQ(lib.installUserISR(kSwitch, boardtest::callbackA), BRD_OK);
        EXPECT_EQ(driver.count(IOCTL_BOARD_INSTALL_ISR), 2u);
        deliver({0x11});
        ASSERT_TRUE(recorderA().waitFor(1));
        EXPECT_EQ(recorderA().bytes(), std::vector<unsigned>{0x11});
        EXPECT_EQ(recorderB().size(), 0u);
        EXPECT_EQ(lib.closeBoard(kSwitch), BRD_OK);
        recorderA().reset();
    }
}

TEST_F(EventThread, RemoveSendsItsRequestWithOrWithoutACallback) {
    activate();
    EXPECT_EQ(lib.removeUserISR(kSwitch), BRD_OK);
    auto removes = driver.callsOf(IOCTL_BOARD_REMOVE_ISR);
    ASSERT_EQ(removes.size(), 1u);
    EXPECT_EQ(removes[0].input, std::vector<uint8_t>{kSwitch});
    EXPECT_EQ(removes[0].answerSize, 1u);

    // A failed remove leaves the callback in place; a remove answering any status takes it away.
    ASSERT_EQ(lib.installUserISR(kSwitch, boardtest::callbackA), BRD_OK);
    driver.queue(IOCTL_BOARD_REMOVE_ISR, ScriptedDriver::fail());
    EXPECT_EQ(lib.removeUserISR(kSwitch), BRD_ERR_ACCESS);
    deliver({1});
    ASSERT_TRUE(recorderA().waitFor(1));
    driver.queueStatus(IOCTL_BOARD_REMOVE_ISR, 0x33);
    EXPECT_EQ(lib.removeUserISR(kSwitch), BRD_OK);
    deliver({2});
    drain();
    ASSERT_EQ(lib.installUserISR(kSwitch, boardtest::callbackA), BRD_OK);
    deliver({3});
    ASSERT_TRUE(recorderA().waitFor(2));
    EXPECT_EQ(recorderA().bytes(), (std::vector<unsigned>{1, 3}));
}

TEST_F(EventThread, InstallAndRemoveGuards) {
    ScriptedDriver none;
    none.addBoard(0xC101, 3);
    BoardAccess fresh(none);
    EXPECT_EQ(fresh.installUserISR(kSwitch, boardtest::callbackA), BRD_ERR_NO_DEVICE);
    EXPECT_EQ(fresh.removeUserISR(kSwitch), BRD_ERR_NO_DEVICE);
    EXPECT_EQ(none.countDevicesCalls(), 0);  // neither runs discovery

    ASSERT_EQ(lib.totalBoard(), 1);
    driver.clearCalls();
    EXPECT_EQ(lib.installUserISR(7, boardtest::callbackA), BRD_ERR_NO_SUCH_BOARD);
    EXPECT_EQ(lib.installUserISR(kSwitch, boardtest::callbackA), BRD_ERR_ACCESS);
    EXPECT_EQ(lib.removeUserISR(kSwitch), BRD_ERR_ACCESS);
    EXPECT_TRUE(driver.calls().empty());
    EXPECT_EQ(lib.inttForDebugMonitor(0xFFFFFFFFu), 0);
}

TEST_F(EventThread, CloseFromTheCallbackEndsTheThreadWhenTheCallbackReturns) {
    activate();
    ASSERT_EQ(lib.installUserISR(kSwitch, boardtest::callbackA), BRD_OK);
    std::atomic<int> closeResult{-1};
    recorderA().setHook([&](unsigned byte) {
        if (byte == 2) closeResult = lib.closeBoard(kSwitch);
    });
    deliver({1, 2, 3, 4});
    ASSERT_TRUE(boardtest::eventually([] { return BoardAccess::runningEventThreads() == 0; }));
    EXPECT_EQ(closeResult.load(), BRD_OK);
    EXPECT_EQ(recorderA().bytes(), (std::vector<unsigned>{1, 2}));
    expectNothingOpen();

    // The board can be activated again and delivers to a new callback.
    recorderA().reset();
    activate();
    ASSERT_EQ(lib.installUserISR(kSwitch, boardtest::callbackA), BRD_OK);
    deliver({5});
    ASSERT_TRUE(recorderA().waitFor(1));
}

TEST_F(EventThread, RemoveFromTheCallbackStopsTheRestOfTheFetch) {
    activate();
    ASSERT_EQ(lib.installUserISR(kSwitch, boardtest::callbackA), BRD_OK);
    std::atomic<int> removeResult{-1};
    recorderA().setHook([&](unsigned byte) {
        if (byte == 1) removeResult = lib.removeUserISR(kSwitch);
    });
    deliver({1, 2, 3});
    ASSERT_TRUE(boardtest::eventually([&] { return removeResult.load() != -1; }));
    EXPECT_EQ(removeResult.load(), BRD_OK);
    // A second fetch after the dropped bytes shows the thread is done with the first.
    recorderA().setHook(nullptr);
    ASSERT_EQ(lib.installUserISR(kSwitch, boardtest::callbackB), BRD_OK);
    deliver({4});
    ASSERT_TRUE(recorderB().waitFor(1));
    EXPECT_EQ(recorderA().bytes(), std::vector<unsigned>{1});
}

TEST_F(EventThread, CloseWaitsForARunningCallback) {
    activate();
    ASSERT_EQ(lib.installUserISR(kSwitch, boardtest::callbackA), BRD_OK);
    Gate gate;
    std::atomic<bool> callbackDone{false};
    recorderA().setHook([&](unsigned) {
        gate.hold();
        callbackDone = true;
    });
    deliver({1, 2});
    ASSERT_TRUE(gate.waitReached());
    std::atomic<bool> doneWhenCloseReturned{false};
    std::thread closer([&] {
        EXPECT_EQ(lib.closeBoard(kSwitch), BRD_OK);
        doneWhenCloseReturned = callbackDone.load();
    });
    for (int i = 0; i < 1000; ++i) std::this_thread::yield();  // give close a chance to return early
    gate.open();
    closer.join();
    EXPECT_TRUE(doneWhenCloseReturned.load());
    // Byte 2 is delivered only if the callback returned before close asked the thread to stop.
    EXPECT_EQ(recorderA().bytes().front(), 1u);
    EXPECT_LE(recorderA().size(), 2u);
    expectNothingOpen();
}

TEST_F(EventThread, DebugEventWithoutAMonitorFetchesNothing) {
    activate();
    ASSERT_EQ(lib.installUserISR(kSwitch, boardtest::callbackA), BRD_OK);
    signal(BOARD_DEBUG_EVENT, kSwitch);
    ASSERT_TRUE(waitUntilTaken(BOARD_DEBUG_EVENT, kSwitch));
    deliver({1});  // served after the debug event, by the same thread
    ASSERT_TRUE(recorderA().waitFor(1));
    EXPECT_EQ(driver.count(IOCTL_BOARD_FETCH_DEBUG_DATA), 0u);
}

#if !defined(_WIN32)
// With a monitor window: every answer goes to it as WM_COPYDATA, an empty one too.
TEST_F(EventThread, DebugDataGoesToTheMonitorWindow) {
    std::mutex mutex;
    std::vector<std::vector<uint8_t>> received;
    plat::WindowHandle other = plat::posix::registerWindow("Tarvik_DEBUG", [](const auto&) {});
    plat::WindowHandle monitor = plat::posix::registerWindow(kDebugMonitorTitle, [&](const auto& data) {
        std::lock_guard<std::mutex> lock(mutex);
        received.push_back(data);
    });
    auto count = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return received.size();
    };
    activate();
    std::vector<uint8_t> full(102);
    for (size_t i = 0; i < full.size(); ++i) full[i] = static_cast<uint8_t>(i + 1);
    driver.queue(IOCTL_BOARD_FETCH_DEBUG_DATA, {true, full});
    signal(BOARD_DEBUG_EVENT, kSwitch);
    ASSERT_TRUE(boardtest::eventually([&] { return count() == 1; }));
    driver.queue(IOCTL_BOARD_FETCH_DEBUG_DATA, {true, {}});
    signal(BOARD_DEBUG_EVENT, kSwitch);
    ASSERT_TRUE(boardtest::eventually([&] { return count() == 2; }));
    // A failed fetch sends nothing; the next answer arrives as the third message.
    driver.queue(IOCTL_BOARD_FETCH_DEBUG_DATA, ScriptedDriver::fail());
    signal(BOARD_DEBUG_EVENT, kSwitch);
    ASSERT_TRUE(waitUntilTaken(BOARD_DEBUG_EVENT, kSwitch));
    driver.queue(IOCTL_BOARD_FETCH_DEBUG_DATA, {true, {0xEE}});
    signal(BOARD_DEBUG_EVENT, kSwitch);
    ASSERT_TRUE(boardtest::eventually([&] { return count() == 3; }));

    EXPECT_EQ(received[0], full);
    EXPECT_TRUE(received[1].empty());
    EXPECT_EQ(received[2], std::vector<uint8_t>{0xEE});
    const auto fetches = driver.callsOf(IOCTL_BOARD_FETCH_DEBUG_DATA);
    ASSERT_EQ(fetches.size(), 4u);
    EXPECT_TRUE(fetches[0].input.empty());
    EXPECT_EQ(fetches[0].answerSize, 102u);
    EXPECT_EQ(lib.closeBoard(kSwitch), BRD_OK);
    plat::posix::unregisterWindow(monitor);
    plat::posix::unregisterWindow(other);
}
#endif

// ---- Over the simulated board ----

TEST(SimulatedEvents, QueuedBytesBeyondOneFetchArriveInOrder) {
    recorderA().reset();
    boardsim::Scenario scenario;
    scenario.devices.push_back({boardsim::SimBoardConfig{0xC101, 10, 2}});
    boardsim::SimulatedDriver sim(scenario);
    sim.setRecording(true);
    BoardAccess lib(sim);
    ASSERT_EQ(lib.activeBoard(10), BRD_OK);
    ASSERT_EQ(lib.installUserISR(10, boardtest::callbackA), BRD_OK);
    std::vector<uint8_t> bytes(600);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i % 251);
    sim.queueEventBytes(10, bytes);
    ASSERT_TRUE(recorderA().waitFor(600));
    const auto got = recorderA().bytes();
    EXPECT_EQ(std::vector<unsigned>(bytes.begin(), bytes.end()), got);
    EXPECT_GE(sim.countReceived(IOCTL_BOARD_FETCH_EVENTS), 3u);
    for (const auto& c : recorderA().calls()) ASSERT_EQ(c.first, 10u);
    EXPECT_EQ(lib.closeBoard(10), BRD_OK);
    EXPECT_EQ(sim.openHandles(), 0);
    EXPECT_FALSE(boardtest::anyBoardEventExists(10));
    recorderA().reset();
}

}  // namespace
