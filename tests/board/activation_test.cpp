// Activation, close and the in-use query, with exact requests over the scripted driver and the
// board's life over the simulated board.
#include <gtest/gtest.h>

#include "board_fixture.h"

using namespace tarvik;
using boardtest::ScriptedBoard;
using testsupport::ScriptedDriver;

namespace {

using Activation = ScriptedBoard;

// The bits above the low byte are not part of the switch number, so 0x103 activates switch 3.
// Activation sends three requests in a fixed order: an in-use query with no input and a one-byte
// answer, then activate and link on, each carrying the switch byte. Link on's answer size is not
// checked here.
TEST_F(Activation, SendsInUseQueryActivateAndLinkOnThenStartsTheThread) {
    // Discovery runs first, so clearCalls drops its board-information request and only
    // activation's own requests are counted.
    ASSERT_EQ(lib.totalBoard(), 1);
    driver.clearCalls();
    const uint32_t start = clock.now();
    ASSERT_EQ(lib.activeBoard(0x100 | kSwitch), BRD_OK);

    const auto calls = driver.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].code, IOCTL_BOARD_QUERY_IN_USE);
    EXPECT_TRUE(calls[0].input.empty());
    EXPECT_EQ(calls[0].answerSize, 1u);
    EXPECT_EQ(calls[1].code, IOCTL_BOARD_ACTIVATE);
    EXPECT_EQ(calls[1].input, std::vector<uint8_t>{kSwitch});
    EXPECT_EQ(calls[1].answerSize, 1u);
    EXPECT_EQ(calls[2].code, IOCTL_BOARD_LINK_ON);
    EXPECT_EQ(calls[2].input, std::vector<uint8_t>{kSwitch});
    EXPECT_EQ(clock.now() - start, 10u);  // the pause between opening the device and the events

    EXPECT_TRUE(boardSlot().active);
    EXPECT_TRUE(boardSlot().linked);
    EXPECT_EQ(driver.openHandles(), 1);  // the query's own handle was closed
    EXPECT_TRUE(boardtest::eventExists(BOARD_MSG_EVENT, kSwitch));
    EXPECT_TRUE(boardtest::eventExists(BOARD_USER_ISR_EVENT, kSwitch));
    EXPECT_TRUE(boardtest::eventExists(BOARD_DEBUG_EVENT, kSwitch));
    // The thread count is process-wide and checked through the class, not through this instance.
    EXPECT_EQ(BoardAccess::runningEventThreads(), 1);
    // On Windows openEvents gives -1 and this count is skipped.
    if (boardtest::openEvents() >= 0) {
        EXPECT_EQ(boardtest::openEvents(), 4);  // three named, one private
    }
}

// The device pointer is captured beforehand, so the last check proves the slot's handle was not
// replaced by a second open.
TEST_F(Activation, ActiveBoardActivatedAgainChangesNothing) {
    activate();
    const void* device = boardSlot().device;
    EXPECT_EQ(lib.activeBoard(kSwitch), BRD_OK);
    EXPECT_TRUE(driver.calls().empty());
    EXPECT_EQ(driver.openHandles(), 1);
    EXPECT_EQ(BoardAccess::runningEventThreads(), 1);
    EXPECT_EQ(boardSlot().device, device);
}

// A non-zero activate status comes back unchanged (0x35 here) rather than mapped to an error code,
// and link on is never sent. The second half shows the failure leaves nothing that blocks a later
// complete activation.
TEST_F(Activation, NonZeroActivationStatusIsReturnedWithNothingLeftOpen) {
    driver.queueStatus(IOCTL_BOARD_ACTIVATE, 0x35);
    EXPECT_EQ(lib.activeBoard(kSwitch), 0x35);
    EXPECT_FALSE(boardSlot().active);
    EXPECT_EQ(driver.count(IOCTL_BOARD_LINK_ON), 0u);
    expectNothingOpen();

    driver.clearCalls();
    EXPECT_EQ(lib.activeBoard(kSwitch), BRD_OK);
    EXPECT_EQ(driver.count(IOCTL_BOARD_QUERY_IN_USE), 1u);
    EXPECT_EQ(driver.count(IOCTL_BOARD_ACTIVATE), 1u);
    EXPECT_EQ(driver.count(IOCTL_BOARD_LINK_ON), 1u);
}

// One failing step: the request whose reply is replaced, the reply itself, and the code
// activeBoard must return.
struct FailedActivation {
    const char* name;
    uint32_t code;
    ScriptedDriver::Reply reply;
    int expected;
};

class ActivationFailure : public ScriptedBoard, public ::testing::WithParamInterface<FailedActivation> {};

// Whichever step fails, cleanup goes far enough that closeBoard then sees an inactive board and
// sends no request.
TEST_P(ActivationFailure, LeavesTheBoardInactiveWithNothingOpen) {
    driver.queue(GetParam().code, GetParam().reply);
    EXPECT_EQ(lib.activeBoard(kSwitch), GetParam().expected);
    EXPECT_FALSE(boardSlot().active);
    EXPECT_FALSE(boardSlot().linked);
    expectNothingOpen();
    // A close afterwards has nothing to do.
    driver.clearCalls();
    EXPECT_EQ(lib.closeBoard(kSwitch), BRD_OK);
    EXPECT_TRUE(driver.calls().empty());
}

// An in-use answer of 1 and a link-on status of 9 both become BRD_ERR_ACCESS, unlike the activate
// status, which passes through. A failed request at any step also gives BRD_ERR_ACCESS. The lambda
// turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActivationFailure,
    ::testing::Values(
        FailedActivation{"InUseElsewhere", IOCTL_BOARD_QUERY_IN_USE, {true, {1}}, BRD_ERR_ACCESS},
        FailedActivation{"InUseQueryFails", IOCTL_BOARD_QUERY_IN_USE, ScriptedDriver::fail(), BRD_ERR_ACCESS},
        FailedActivation{"ActivateFails", IOCTL_BOARD_ACTIVATE, ScriptedDriver::fail(), BRD_ERR_ACCESS},
        FailedActivation{"LinkOnFails", IOCTL_BOARD_LINK_ON, ScriptedDriver::fail(), BRD_ERR_ACCESS},
        FailedActivation{"LinkOnStatus", IOCTL_BOARD_LINK_ON, {true, {9}}, BRD_ERR_ACCESS}),
    [](const auto& info) { return std::string(info.param.name); });

// Traced guards: with no board at all, each call gives BRD_ERR_NO_DEVICE and counts devices anew,
// so a failed discovery is not remembered. Switch 4 has no board and 16 is out of range, and both
// give BRD_ERR_NO_SUCH_BOARD. When the open is made to fail, the in-use query cannot reach the
// device, and activation stops with BRD_ERR_ACCESS before the activate request.
TEST_F(Activation, GuardsBeforeAnyRequest) {
    ScriptedDriver none;
    BoardAccess empty(none);
    EXPECT_EQ(empty.activeBoard(0), BRD_ERR_NO_DEVICE);
    EXPECT_EQ(none.countDevicesCalls(), 1);
    EXPECT_EQ(empty.activeBoard(0), BRD_ERR_NO_DEVICE);
    EXPECT_EQ(none.countDevicesCalls(), 2);  // discovery is tried again

    EXPECT_EQ(lib.activeBoard(4), BRD_ERR_NO_SUCH_BOARD);
    EXPECT_EQ(lib.activeBoard(16), BRD_ERR_NO_SUCH_BOARD);
    driver.failOpen.insert(0);
    EXPECT_EQ(lib.activeBoard(kSwitch), BRD_ERR_ACCESS);  // the in-use query cannot open it
    EXPECT_EQ(driver.count(IOCTL_BOARD_ACTIVATE), 0u);
    expectNothingOpen();
}

TEST_F(Activation, DeviceThatCannotBeOpenedAfterTheQuery) {
    // The in-use query opens the device once; the failure comes with the second open.
    struct OpenOnce : ScriptedDriver {
        int opens = 0;
        DeviceHandle openInterface(uint8_t i) override {
            // Only the first open after each reset of opens succeeds.
            return ++opens == 1 ? ScriptedDriver::openInterface(i) : nullptr;
        }
    } once;
    once.addBoard(0xC101, 1);
    once.setDefaultStatus(IOCTL_BOARD_QUERY_IN_USE, 0);
    BoardAccess l(once);
    ASSERT_EQ(l.totalBoard(), 1);  // discovery takes the first open
    // Resetting the count makes the in-use query's open the first one again, so activation's own
    // open is the one that returns null.
    once.opens = 0;
    // An open that fails during activation gives BRD_ERR_NO_DEVICE, whereas an open that fails
    // during the in-use query gives BRD_ERR_ACCESS.
    EXPECT_EQ(l.activeBoard(1), BRD_ERR_NO_DEVICE);
    EXPECT_EQ(once.count(IOCTL_BOARD_ACTIVATE), 0u);
    EXPECT_EQ(once.openHandles(), 0);
    EXPECT_FALSE(boardtest::anyBoardEventExists(1));
}

// Switch 10 appears in the event names as two lower-case hex digits, so the upper-case spelling
// must not exist.
TEST_F(Activation, SwitchTenNamesItsEventsWithLowerCaseHex) {
    ScriptedDriver d;
    d.addBoard(0xC104, 10);
    d.setDefaultStatus(IOCTL_BOARD_QUERY_IN_USE, 0);
    d.setDefaultStatus(IOCTL_BOARD_ACTIVATE, 0);
    d.setDefaultStatus(IOCTL_BOARD_LINK_ON, 0);
    BoardAccess l(d);
    ASSERT_EQ(l.activeBoard(10), BRD_OK);
    EXPECT_TRUE(boardsim::SimulatedDriver::eventExists("TarvikEvent0a"));
    EXPECT_TRUE(boardsim::SimulatedDriver::eventExists("TarvikUserI0a"));
    EXPECT_TRUE(boardsim::SimulatedDriver::eventExists("TarvikDebug0a"));
    EXPECT_FALSE(boardsim::SimulatedDriver::eventExists("TarvikEvent0A"));
}

// ---- In-use query ----

using InUseQuery = ScriptedBoard;

// Traced: the first query returns the driver's byte 0x07 as is. The second has nothing queued and
// gets the default status 0. A failed request and a failed open both give BRD_ERR_TIMEOUT and
// leave no handle open, and switch 5 has no board. Once the board is active here, the answer is 1
// and the driver is not asked.
TEST_F(InUseQuery, AnswersFromTheDriverUnlessActiveHere) {
    driver.queue(IOCTL_BOARD_QUERY_IN_USE, {true, {0x07}});
    EXPECT_EQ(lib.boardIsActive(kSwitch), 0x07);
    EXPECT_EQ(lib.boardIsActive(kSwitch), 0);
    driver.queue(IOCTL_BOARD_QUERY_IN_USE, ScriptedDriver::fail());
    EXPECT_EQ(lib.boardIsActive(kSwitch), BRD_ERR_TIMEOUT);
    EXPECT_EQ(driver.openHandles(), 0);
    driver.failOpen.insert(0);
    EXPECT_EQ(lib.boardIsActive(kSwitch), BRD_ERR_TIMEOUT);
    driver.failOpen.clear();
    EXPECT_EQ(lib.boardIsActive(5), BRD_ERR_NO_SUCH_BOARD);

    activate();
    EXPECT_EQ(lib.boardIsActive(kSwitch), 1);
    EXPECT_TRUE(driver.calls().empty());
}

// With no device, no range or device error is reported: the answer is 0 even for switch 16.
TEST(InUseQueryWithoutDevice, IsZero) {
    ScriptedDriver none;
    BoardAccess lib(none);
    EXPECT_EQ(lib.boardIsActive(0), 0);
    EXPECT_EQ(lib.boardIsActive(16), 0);
}

// ---- Close ----

using Close = ScriptedBoard;

// As with activation, 0x200 | kSwitch closes switch 3. Close sends start, then polls after a 2 ms
// pause until the answer is 0, then sends link off; here the first poll already answers 0.
TEST_F(Close, SendsStartPollAndLinkOffThenReleasesEverything) {
    activate();
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.closeBoard(0x200 | kSwitch), BRD_OK);
    const auto calls = driver.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].code, IOCTL_BOARD_START_CLOSE);
    EXPECT_TRUE(calls[0].input.empty());
    EXPECT_EQ(calls[0].answerSize, 1u);
    EXPECT_EQ(calls[1].code, IOCTL_BOARD_POLL_CLOSE);
    EXPECT_TRUE(calls[1].input.empty());
    EXPECT_EQ(calls[2].code, IOCTL_BOARD_LINK_OFF);
    EXPECT_TRUE(calls[2].input.empty());
    EXPECT_EQ(clock.now() - start, 2u);  // one poll after its pause
    EXPECT_FALSE(boardSlot().active);
    EXPECT_FALSE(boardSlot().linked);
    expectNothingOpen();
}

// Before discovery, closing any switch from 0 to 15 gives BRD_OK with no request, even switch 3
// where this driver has a board; 16 is out of range. After discovery, switch 2, which has no
// board, gives BRD_ERR_NO_SUCH_BOARD.
TEST_F(Close, NotActiveOrUnknownBoards) {
    ScriptedDriver none;
    none.addBoard(0xC101, 3);
    BoardAccess fresh(none);
    for (uint32_t b = 0; b < 16; ++b) EXPECT_EQ(fresh.closeBoard(b), BRD_OK) << b;
    EXPECT_EQ(fresh.closeBoard(16), BRD_ERR_NO_SUCH_BOARD);
    EXPECT_EQ(none.countDevicesCalls(), 0);  // close runs no discovery
    EXPECT_TRUE(none.calls().empty());

    ASSERT_EQ(lib.totalBoard(), 1);
    driver.clearCalls();
    EXPECT_EQ(lib.closeBoard(kSwitch), BRD_OK);
    EXPECT_EQ(lib.closeBoard(2), BRD_ERR_NO_SUCH_BOARD);
    EXPECT_TRUE(driver.calls().empty());
}

// The poll is tried 100 times with a 2 ms pause before each, 200 ms on the virtual clock. If every
// answer is non-zero, the last answer is returned, link off is not sent, and the board keeps its
// thread.
TEST_F(Close, PollStillBusyAfterAHundredAnswersKeepsTheBoardActive) {
    activate();
    driver.setDefaultStatus(IOCTL_BOARD_POLL_CLOSE, 23);
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.closeBoard(kSwitch), 23);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_CLOSE), 100u);
    EXPECT_EQ(clock.now() - start, 200u);
    EXPECT_EQ(driver.count(IOCTL_BOARD_LINK_OFF), 0u);
    EXPECT_TRUE(boardSlot().active);
    EXPECT_EQ(BoardAccess::runningEventThreads(), 1);

    // Any non-zero answer means not yet; the last one is the result.
    driver.clearCalls();
    // Ninety-nine answers of 9 and then 0x44 fill the hundred tries exactly, so 0x44 is the
    // result.
    driver.queueStatus(IOCTL_BOARD_POLL_CLOSE, 9, 99);
    driver.queueStatus(IOCTL_BOARD_POLL_CLOSE, 0x44);
    EXPECT_EQ(lib.closeBoard(kSwitch), 0x44);
    EXPECT_EQ(driver.count(IOCTL_BOARD_START_CLOSE), 1u);  // a repeated close starts again

    driver.setDefaultStatus(IOCTL_BOARD_POLL_CLOSE, 0);
    EXPECT_EQ(lib.closeBoard(kSwitch), BRD_OK);
    expectNothingOpen();
}

struct FailedClose {
    const char* name;
    uint32_t code;
    ScriptedDriver::Reply reply;
    int expected;
};

class CloseFailure : public ScriptedBoard, public ::testing::WithParamInterface<FailedClose> {};

// A close that fails at any step leaves the device, events and thread in place, so a second close
// starts again from the start request and completes.
TEST_P(CloseFailure, LeavesTheBoardActiveAndLinked) {
    activate();
    driver.queue(GetParam().code, GetParam().reply);
    EXPECT_EQ(lib.closeBoard(kSwitch), GetParam().expected);
    EXPECT_TRUE(boardSlot().active);
    EXPECT_TRUE(boardSlot().linked);
    EXPECT_NE(boardSlot().device, nullptr);
    EXPECT_TRUE(boardtest::eventExists(BOARD_MSG_EVENT, kSwitch));
    EXPECT_EQ(BoardAccess::runningEventThreads(), 1);
    EXPECT_EQ(lib.closeBoard(kSwitch), BRD_OK);
    EXPECT_EQ(driver.count(IOCTL_BOARD_START_CLOSE), 2u);
    expectNothingOpen();
}

// Failed requests become BRD_ERR_ACCESS, but a non-zero link-off status (5) is returned as is,
// unlike a link-on status during activation.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloseFailure,
    ::testing::Values(FailedClose{"StartFails", IOCTL_BOARD_START_CLOSE, ScriptedDriver::fail(), BRD_ERR_ACCESS},
                      FailedClose{"PollFails", IOCTL_BOARD_POLL_CLOSE, ScriptedDriver::fail(), BRD_ERR_ACCESS},
                      FailedClose{"LinkOffFails", IOCTL_BOARD_LINK_OFF, ScriptedDriver::fail(), BRD_ERR_ACCESS},
                      FailedClose{"LinkOffStatus", IOCTL_BOARD_LINK_OFF, {true, {5}}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The simulated board ----

TEST(SimulatedActivation, TheBoardIsInUseWhileActiveAndFreeAfterClose) {
    plat::VirtualClock clock;
    plat::ScopedClock scoped(clock);
    boardsim::Scenario scenario;
    // One board on switch 6 with two ports.
    scenario.devices.push_back({boardsim::SimBoardConfig{0xC101, 6, 2}});
    boardsim::SimulatedDriver sim(scenario);
    sim.setRecording(true);
    BoardAccess here(sim);
    BoardAccess elsewhere(sim);  // another process on the same driver

    ASSERT_EQ(here.activeBoard(6), BRD_OK);
    EXPECT_EQ(here.boardIsActive(6), 1);
    EXPECT_EQ(elsewhere.boardIsActive(6), 1);
    // The second library sees the board in use through the shared driver and is refused. The one
    // open handle belongs to the first library.
    EXPECT_EQ(elsewhere.activeBoard(6), BRD_ERR_ACCESS);
    EXPECT_EQ(sim.openHandles(), 1);

    // With five busy polls before done, the sixth poll answers 0, so six polls are received.
    sim.setClosePollsBeforeDone(5);
    sim.clearReceived();
    EXPECT_EQ(here.closeBoard(6), BRD_OK);
    EXPECT_EQ(sim.countReceived(IOCTL_BOARD_POLL_CLOSE), 6u);
    EXPECT_EQ(sim.openHandles(), 0);
    EXPECT_FALSE(boardtest::anyBoardEventExists(6));
    EXPECT_EQ(BoardAccess::runningEventThreads(), 0);
    EXPECT_EQ(elsewhere.boardIsActive(6), 0);

    sim.setInUseElsewhere(6, true);
    EXPECT_EQ(here.activeBoard(6), BRD_ERR_ACCESS);
    sim.setInUseElsewhere(6, false);
    // An activate status from the simulated driver passes through just as the scripted one does,
    // and the failed activation leaves no handle open.
    sim.answerStatus(IOCTL_BOARD_ACTIVATE, 0x12);
    EXPECT_EQ(here.activeBoard(6), 0x12);
    EXPECT_EQ(sim.openHandles(), 0);
    sim.clearFaults();
    sim.failRequest(IOCTL_BOARD_LINK_ON);
    EXPECT_EQ(here.activeBoard(6), BRD_ERR_ACCESS);
    EXPECT_EQ(sim.openHandles(), 0);
    EXPECT_FALSE(boardtest::anyBoardEventExists(6));
    EXPECT_EQ(elsewhere.boardIsActive(6), 0);  // closing the handle ended the driver's activation
}

}  // namespace
