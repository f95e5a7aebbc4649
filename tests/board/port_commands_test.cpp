// Port state and reset commands on the virtual clock: exact requests, poll counts, pauses,
// results and the port's pending-frame count.
#include <gtest/gtest.h>

#include <functional>

#include "board_fixture.h"
#include "driver/system_time_layout.h"

using namespace tarvik;
using boardtest::ScriptedBoard;
using testsupport::ScriptedDriver;

namespace {

using Bytes = std::vector<uint8_t>;

// Checks BoardAccess's port and reset commands over a scripted driver on the virtual clock. The
// fixture answers every code listed here with status 0, activates the board and starts timing only
// after activation. Each command's table row gives its exact requests and elapsed time. Shared
// tests check that a failed first request or a failed poll ends the command with an access error.
// The tests then cover poll limits, pauses, pass-through results and when the port's pending-frame
// count is cleared. The last test repeats the main commands against the simulated board.
const uint32_t kPortCodes[] = {
    IOCTL_BOARD_SET_DATE_TIME,         IOCTL_BOARD_SET_SYSTEM_MSG,         IOCTL_BOARD_TX_TIMEOUT_STATE,
    IOCTL_BOARD_RESET_PORT,            IOCTL_BOARD_START_PORT_INIT,        IOCTL_BOARD_START_HW_RESET,
    IOCTL_BOARD_POLL_HW_RESET_1,       IOCTL_BOARD_POLL_HW_RESET_2,        IOCTL_BOARD_START_MODE_CHECK,
    IOCTL_BOARD_POLL_STEP,             IOCTL_BOARD_PORT_STATUS,            IOCTL_BOARD_START_CLEAR_BUFFER_STATUS,
    IOCTL_BOARD_POLL_CLEAR_BUFFER_STATUS, IOCTL_BOARD_START_CLEAR_SOFT_BUFFER, IOCTL_BOARD_POLL_CLEAR_SOFT_BUFFER,
    IOCTL_BOARD_CLEAR_DATA_OVERRUN,    IOCTL_BOARD_POLL_COMPLETION};

class PortCommands : public ScriptedBoard {
protected:
    PortCommands() {
        for (uint32_t code : kPortCodes) driver.setDefaultStatus(code, 0);
        activate();
        start = clock.now();
    }
    // The board may already be closed by the test, so the result is ignored.
    ~PortCommands() override { lib.closeBoard(kSwitch); }

    // The received-frame count that the CAN frame exports keep; set here as they would.
    uint8_t& pendingRx(uint8_t port) {
        // The library's table is read-only, so a const_cast lets tests seed a port's count; ports
        // are 1-based here.
        return const_cast<BoardSlot&>(lib.table().slots[kSwitch]).pendingRx[port - 1];
    }
    uint32_t elapsed() const { return clock.now() - start; }

    uint32_t start = 0;
};

// ---- Requests of each command when the board answers 0 at once ----

struct Sent {
    uint32_t code;
    Bytes input;
};

struct Command {
    const char* name;
    std::function<int(BoardAccess&)> call;
    // Every request, command or poll, is answered into a one-byte buffer.
    std::vector<Sent> requests;  // each answered into a one-byte buffer
    uint32_t elapsedMs;
};

// Lets gtest print a row by its name instead of by its bytes.
void PrintTo(const Command& c, std::ostream* os) { *os << c.name; }

// A shared out-parameter for the exports that need one.
uint8_t outByte;

const Command kCommands[] = {
    {"SetSystemMsg", [](BoardAccess& l) { return l.setSystemMsg(3, 2, 0x1A5); },
     {{IOCTL_BOARD_SET_SYSTEM_MSG, {2, 0xA5}}, {IOCTL_BOARD_POLL_COMPLETION, {0xEE, 0x17}}}, 1},
    {"IsTxTimeout", [](BoardAccess& l) { return l.isTxTimeout(3, 2, &outByte); },
     {{IOCTL_BOARD_TX_TIMEOUT_STATE, {2}}}, 0},
    {"Reset", [](BoardAccess& l) { return l.resetPort(3, 2); }, {{IOCTL_BOARD_RESET_PORT, {2}}}, 2},
    {"Init", [](BoardAccess& l) { return l.initPort(3, 2); },
     {{IOCTL_BOARD_START_PORT_INIT, {2}},
      {IOCTL_BOARD_POLL_STEP, {1}},
      {IOCTL_BOARD_START_HW_RESET, {2}},
      {IOCTL_BOARD_POLL_HW_RESET_1, {2}},
      {IOCTL_BOARD_POLL_HW_RESET_2, {2}}},
     2 + 100 + 10},
    {"HardwareReset", [](BoardAccess& l) { return l.hardwareReset(3, 2); },
     {{IOCTL_BOARD_START_HW_RESET, {2}}, {IOCTL_BOARD_POLL_HW_RESET_1, {2}}, {IOCTL_BOARD_POLL_HW_RESET_2, {2}}},
     100 + 10},
    {"Check186Mode", [](BoardAccess& l) { return l.check186Mode(3, &outByte); },
     {{IOCTL_BOARD_START_MODE_CHECK, {}}, {IOCTL_BOARD_POLL_STEP, {1}}}, 2},
    {"Status", [](BoardAccess& l) { return l.portStatus(3, 2, &outByte); }, {{IOCTL_BOARD_PORT_STATUS, {2}}}, 0},
    {"ClearBufferStatus", [](BoardAccess& l) { return l.clearBufferStatus(3, 2); },
     {{IOCTL_BOARD_START_CLEAR_BUFFER_STATUS, {2}}, {IOCTL_BOARD_POLL_CLEAR_BUFFER_STATUS, {2}}}, 0},
    {"ClearSoftBuffer", [](BoardAccess& l) { return l.clearSoftBuffer(3, 2); },
     {{IOCTL_BOARD_START_CLEAR_SOFT_BUFFER, {2}},
      {IOCTL_BOARD_POLL_CLEAR_SOFT_BUFFER, {2}},
      {IOCTL_BOARD_START_CLEAR_BUFFER_STATUS, {2}},
      {IOCTL_BOARD_POLL_CLEAR_BUFFER_STATUS, {2}}},
     0},
    {"ClearDataOverrun", [](BoardAccess& l) { return l.clearDataOverrun(3, 2); },
     {{IOCTL_BOARD_CLEAR_DATA_OVERRUN, {2}}}, 0},
};

class EachCommand : public PortCommands, public ::testing::WithParamInterface<Command> {};

TEST_P(EachCommand, SendsItsRequestsAndSucceeds) {
    const Command& c = GetParam();
    EXPECT_EQ(c.call(lib), BRD_OK);
    const auto calls = driver.calls();
    ASSERT_EQ(calls.size(), c.requests.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].code, c.requests[i].code) << ioctlName(calls[i].code);
        EXPECT_EQ(calls[i].input, c.requests[i].input) << ioctlName(calls[i].code);
        EXPECT_EQ(calls[i].answerSize, 1u);
    }
    EXPECT_EQ(elapsed(), c.elapsedMs);
}

TEST_P(EachCommand, FailedFirstRequestIsAnAccessError) {
    const Command& c = GetParam();
    // Failing the first request must stop the command with no further calls.
    driver.queue(c.requests.front().code, ScriptedDriver::fail());
    EXPECT_EQ(c.call(lib), BRD_ERR_ACCESS);
    EXPECT_EQ(driver.calls().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Exports, EachCommand, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PortCommands, FailedPollIsAnAccessErrorAtOnce) {
    for (const Command& c : kCommands) {
        // Only commands with at least a request and a poll are checked; a failed poll ends the
        // command after exactly two calls.
        if (c.requests.size() < 2) continue;
        driver.clearCalls();
        driver.queue(c.requests[1].code, ScriptedDriver::fail());
        EXPECT_EQ(c.call(lib), BRD_ERR_ACCESS) << c.name;
        EXPECT_EQ(driver.calls().size(), 2u) << c.name;
    }
}

TEST_F(PortCommands, GuardWithAndWithoutPort) {
    const std::function<int(uint32_t port)> withPort[] = {
        [&](uint32_t p) { return lib.setSystemMsg(kSwitch, p, 0); },
        [&](uint32_t p) { return lib.isTxTimeout(kSwitch, p, &outByte); },
        [&](uint32_t p) { return lib.resetPort(kSwitch, p); },
        [&](uint32_t p) { return lib.initPort(kSwitch, p); },
        [&](uint32_t p) { return lib.hardwareReset(kSwitch, p); },
        [&](uint32_t p) { return lib.portStatus(kSwitch, p, &outByte); },
        [&](uint32_t p) { return lib.clearBufferStatus(kSwitch, p); },
        [&](uint32_t p) { return lib.clearSoftBuffer(kSwitch, p); },
        [&](uint32_t p) { return lib.clearDataOverrun(kSwitch, p); },
    };
    outByte = 0x77;
    for (const auto& call : withPort) {
        // With port 0 or 3, these commands return BRD_ERR_BAD_PORT before any call, and outByte is
        // not written.
        EXPECT_EQ(call(0), BRD_ERR_BAD_PORT);
        EXPECT_EQ(call(3), BRD_ERR_BAD_PORT);
    }
    EXPECT_EQ(outByte, 0x77);
    EXPECT_TRUE(driver.calls().empty());
    // A switch value with bits set above the low byte still reaches the board.
    EXPECT_EQ(lib.adjustDateTime(0x300 | kSwitch), BRD_OK);
    EXPECT_EQ(lib.check186Mode(kSwitch, &outByte), BRD_OK);

    ASSERT_EQ(lib.closeBoard(kSwitch), BRD_OK);
    driver.clearCalls();
    // Once the board is closed, even port 0 gives BRD_ERR_ACCESS, so the board check comes before
    // the port check. A switch with no board gives BRD_ERR_NO_SUCH_BOARD.
    for (const auto& call : withPort) EXPECT_EQ(call(0), BRD_ERR_ACCESS);
    EXPECT_EQ(lib.adjustDateTime(kSwitch), BRD_ERR_ACCESS);
    EXPECT_EQ(lib.check186Mode(kSwitch, &outByte), BRD_ERR_ACCESS);
    EXPECT_EQ(lib.adjustDateTime(9), BRD_ERR_NO_SUCH_BOARD);
    EXPECT_TRUE(driver.calls().empty());
}

// ---- Hardware reset and init ----

TEST_F(PortCommands, HardwareResetFirstStageThatNeverFinishesTimesOutAfterTenSeconds) {
    pendingRx(2) = 5;
    driver.queueStatus(IOCTL_BOARD_POLL_HW_RESET_1, 5, 50);  // any non-zero status means not yet
    driver.setDefaultStatus(IOCTL_BOARD_POLL_HW_RESET_1, 23);
    // Stage 1 polls 100 times, 100 ms apart, which makes 10 s. It then times out without starting
    // stage 2 and leaves the pending count as it was.
    EXPECT_EQ(lib.hardwareReset(kSwitch, 2), BRD_ERR_TIMEOUT);
    EXPECT_EQ(elapsed(), 10000u);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_HW_RESET_1), 100u);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_HW_RESET_2), 0u);
    EXPECT_EQ(pendingRx(2), 5);
}

TEST_F(PortCommands, HardwareResetSecondStage) {
    pendingRx(1) = 4;
    // Stage 1 done at its third poll; stage 2 busy twice, then 5: returned at once.
    driver.queueStatus(IOCTL_BOARD_POLL_HW_RESET_1, 23, 2);
    driver.queueStatus(IOCTL_BOARD_POLL_HW_RESET_2, 23, 2);
    driver.queueStatus(IOCTL_BOARD_POLL_HW_RESET_2, 5);
    EXPECT_EQ(lib.hardwareReset(kSwitch, 1), 5);
    // Three stage-1 polls at 100 ms and three stage-2 polls at 10 ms. A non-busy error from stage
    // 2 returns at once and keeps the pending count.
    EXPECT_EQ(elapsed(), 300u + 30u);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_HW_RESET_2), 3u);
    EXPECT_EQ(pendingRx(1), 4);

    // Busy a hundred times: time-out after one more second.
    start = clock.now();
    driver.setDefaultStatus(IOCTL_BOARD_POLL_HW_RESET_2, 23);
    EXPECT_EQ(lib.hardwareReset(kSwitch, 1), BRD_ERR_TIMEOUT);
    // The first stage succeeds at once here (100 ms); stage 2 then times out after 100 polls of 10
    // ms.
    EXPECT_EQ(elapsed(), 100u + 1000u);
    EXPECT_EQ(pendingRx(1), 4);

    driver.setDefaultStatus(IOCTL_BOARD_POLL_HW_RESET_2, 0);
    EXPECT_EQ(lib.hardwareReset(kSwitch, 1), BRD_OK);
    // Only a successful reset clears the port's pending count.
    EXPECT_EQ(pendingRx(1), 0);
}

TEST_F(PortCommands, InitWaitsForTheApplicationThenResetsTheHardware) {
    driver.setDefaultStatus(IOCTL_BOARD_POLL_STEP, 9);
    // An application that never answers 0 is polled 100 times, 2 ms apart, and init times out
    // without starting the hardware reset.
    EXPECT_EQ(lib.initPort(kSwitch, 1), BRD_ERR_TIMEOUT);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_STEP), 100u);
    EXPECT_EQ(elapsed(), 200u);
    EXPECT_EQ(driver.count(IOCTL_BOARD_START_HW_RESET), 0u);

    // Once the application answers, the result is the hardware reset's, whatever it is.
    driver.setDefaultStatus(IOCTL_BOARD_POLL_STEP, 0);
    // The stage-2 answers 0x30, a failed call and 0 come back as the result unchanged.
    for (const auto& [stage2, expected] : std::vector<std::pair<ScriptedDriver::Reply, int>>{
             {{true, {0x30}}, 0x30}, {ScriptedDriver::fail(), BRD_ERR_ACCESS}, {{true, {0}}, BRD_OK}}) {
        driver.queue(IOCTL_BOARD_POLL_HW_RESET_2, stage2);
        EXPECT_EQ(lib.initPort(kSwitch, 1), expected);
    }
    driver.setDefaultStatus(IOCTL_BOARD_POLL_HW_RESET_1, 23);
    // A stage 1 that stays busy makes init time out too.
    EXPECT_EQ(lib.initPort(kSwitch, 1), BRD_ERR_TIMEOUT);
}

// ---- Mode check ----

TEST_F(PortCommands, Check186Mode) {
    struct Case {
        std::vector<uint8_t> answers;  // step polls in order
        int result;
        uint8_t mode;
        size_t polls;
        uint32_t elapsedMs;
    };
    // Each pass polls step 1 (application), then step 2 (loader), with a 2 ms pause per pass. Mode
    // 1 means application and 0 means loader; when neither answers, mode is not written.
    const Case cases[] = {
        {{0}, BRD_OK, 1, 1, 2},                   // both would answer: the application is asked first
        {{23, 0}, BRD_OK, 0, 2, 2},               // only the loader answers
        {{23, 23, 23, 23, 0}, BRD_OK, 1, 5, 6},   // the application, in the third pass
        {{}, BRD_ERR_NOT_READY, 0xEE, 200, 200},  // neither, in 100 passes
    };
    // Once the queued answers run out, every poll answers busy.
    driver.setDefaultStatus(IOCTL_BOARD_POLL_STEP, 23);
    for (const Case& c : cases) {
        driver.clearCalls();
        for (uint8_t a : c.answers) driver.queueStatus(IOCTL_BOARD_POLL_STEP, a);
        start = clock.now();
        uint8_t mode = 0xEE;
        EXPECT_EQ(lib.check186Mode(kSwitch, &mode), c.result);
        EXPECT_EQ(mode, c.mode);
        const auto polls = driver.callsOf(IOCTL_BOARD_POLL_STEP);
        ASSERT_EQ(polls.size(), c.polls);
        // Even polls ask for step 1 and odd polls ask for step 2.
        for (size_t i = 0; i < polls.size(); ++i) EXPECT_EQ(polls[i].input, Bytes{uint8_t(i % 2 ? 2 : 1)});
        EXPECT_EQ(elapsed(), c.elapsedMs);
    }
}

// ---- Completion polls ----

TEST_F(PortCommands, AdjustDateTimeSendsTheLocalTimeAndReturnsTheLastStatus) {
    const plat::LocalTime before = plat::localTime();
    EXPECT_EQ(lib.adjustDateTime(kSwitch), BRD_OK);
    const auto set = driver.callsOf(IOCTL_BOARD_SET_DATE_TIME);
    ASSERT_EQ(set.size(), 1u);
    ASSERT_EQ(set[0].input.size(), 16u);
    // The request carries the local time in a 16-byte layout. The year may be one later if the
    // test runs across a year change.
    const plat::LocalTime sent = SystemTimeLayout::decode(set[0].input.data());
    EXPECT_GE(sent.year, before.year);
    EXPECT_LE(sent.year, before.year + 1);
    EXPECT_GE(sent.month, 1);
    EXPECT_LE(sent.month, 12);
    EXPECT_LE(sent.dayOfWeek, 6);
    EXPECT_LE(sent.hour, 23);
    EXPECT_LE(sent.milliseconds, 999);
    const auto poll = driver.callsOf(IOCTL_BOARD_POLL_COMPLETION);
    ASSERT_EQ(poll.size(), 1u);
    EXPECT_EQ(poll[0].input, (Bytes{0xFB, 0x24}));

    // An error status does not end the poll: the answer to the 100th poll is the result.
    driver.clearCalls();
    // With no queued 0, 99 answers of 9 plus a final 9 give 100 polls 2 ms apart, and the last 9
    // is returned.
    driver.queueStatus(IOCTL_BOARD_POLL_COMPLETION, 9, 99);
    driver.queueStatus(IOCTL_BOARD_POLL_COMPLETION, 9);
    start = clock.now();
    EXPECT_EQ(lib.adjustDateTime(kSwitch), 9);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_COMPLETION), 100u);
    EXPECT_EQ(elapsed(), 200u);

    // A 0 on the 100th poll still counts as success.
    driver.queueStatus(IOCTL_BOARD_POLL_COMPLETION, 9, 99);
    driver.queueStatus(IOCTL_BOARD_POLL_COMPLETION, 0);
    EXPECT_EQ(lib.adjustDateTime(kSwitch), BRD_OK);

    driver.queue(IOCTL_BOARD_SET_DATE_TIME, ScriptedDriver::fail());
    EXPECT_EQ(lib.adjustDateTime(kSwitch), BRD_ERR_ACCESS);
    driver.queue(IOCTL_BOARD_POLL_COMPLETION, ScriptedDriver::fail());
    EXPECT_EQ(lib.adjustDateTime(kSwitch), BRD_ERR_ACCESS);
}

TEST_F(PortCommands, SetSystemMsgPollsAHundredTimesAMillisecondApart) {
    // Busy on every poll: 100 polls 1 ms apart.
    driver.setDefaultStatus(IOCTL_BOARD_POLL_COMPLETION, 23);
    EXPECT_EQ(lib.setSystemMsg(kSwitch, 1, 7), BRD_ERR_TIMEOUT);  // the last status, 23
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_COMPLETION), 100u);
    EXPECT_EQ(elapsed(), 100u);
}

// ---- Status, time-out state, reset ----

TEST_F(PortCommands, IsTxTimeoutWritesTheStateOrLeavesFF) {
    uint8_t state = 0;
    // Busy 23 is retried 100 times with no pause. On time-out or a failed call, the state is set
    // to 0xFF.
    driver.setDefaultStatus(IOCTL_BOARD_TX_TIMEOUT_STATE, 23);
    EXPECT_EQ(lib.isTxTimeout(kSwitch, 1, &state), BRD_ERR_TIMEOUT);
    EXPECT_EQ(state, 0xFF);
    EXPECT_EQ(driver.count(IOCTL_BOARD_TX_TIMEOUT_STATE), 100u);
    EXPECT_EQ(elapsed(), 0u);

    state = 0;
    driver.queue(IOCTL_BOARD_TX_TIMEOUT_STATE, ScriptedDriver::fail());
    EXPECT_EQ(lib.isTxTimeout(kSwitch, 1, &state), BRD_ERR_ACCESS);
    EXPECT_EQ(state, 0xFF);

    driver.queueStatus(IOCTL_BOARD_TX_TIMEOUT_STATE, 23, 3);
    driver.queueStatus(IOCTL_BOARD_TX_TIMEOUT_STATE, 0);
    EXPECT_EQ(lib.isTxTimeout(kSwitch, 1, &state), BRD_OK);
    EXPECT_EQ(state, 0);
    driver.queueStatus(IOCTL_BOARD_TX_TIMEOUT_STATE, 0x81);  // any value but 23 is the state
    EXPECT_EQ(lib.isTxTimeout(kSwitch, 1, &state), BRD_OK);
    EXPECT_EQ(state, 0x81);
}

TEST_F(PortCommands, StatusWritesTheByteOnSuccessOnly) {
    uint8_t status = 0xEE;
    driver.queueStatus(IOCTL_BOARD_PORT_STATUS, 0x42);
    EXPECT_EQ(lib.portStatus(kSwitch, 2, &status), BRD_OK);
    EXPECT_EQ(status, 0x42);
    status = 0xEE;
    // A successful call that answers no byte is still an access error, and the status is left
    // unwritten.
    driver.queue(IOCTL_BOARD_PORT_STATUS, {true, {}});  // no byte answered
    EXPECT_EQ(lib.portStatus(kSwitch, 2, &status), BRD_ERR_ACCESS);
    EXPECT_EQ(status, 0xEE);
    driver.queue(IOCTL_BOARD_PORT_STATUS, ScriptedDriver::fail());
    EXPECT_EQ(lib.portStatus(kSwitch, 2, &status), BRD_ERR_ACCESS);
    EXPECT_EQ(status, 0xEE);
}

TEST_F(PortCommands, ResetAndDataOverrunPassTheirStatusOn) {
    pendingRx(2) = 3;
    // A non-zero status returns at once with no pause and keeps the pending count. Success costs a
    // 2 ms pause and clears the count.
    driver.queueStatus(IOCTL_BOARD_RESET_PORT, 0x0B);
    EXPECT_EQ(lib.resetPort(kSwitch, 2), 0x0B);
    EXPECT_EQ(elapsed(), 0u);  // no pause
    EXPECT_EQ(pendingRx(2), 3);
    EXPECT_EQ(lib.resetPort(kSwitch, 2), BRD_OK);
    EXPECT_EQ(elapsed(), 2u);
    EXPECT_EQ(pendingRx(2), 0);

    driver.queueStatus(IOCTL_BOARD_CLEAR_DATA_OVERRUN, 0x23);
    EXPECT_EQ(lib.clearDataOverrun(kSwitch, 2), 0x23);
}

// ---- Buffer clearing ----

TEST_F(PortCommands, ClearBufferStatusEndsOnAnyStatusButBusy) {
    pendingRx(1) = 7;
    // Ten busy answers and then 9 make 11 polls; any status other than busy ends the poll and
    // clears the count.
    driver.queueStatus(IOCTL_BOARD_POLL_CLEAR_BUFFER_STATUS, 23, 10);
    driver.queueStatus(IOCTL_BOARD_POLL_CLEAR_BUFFER_STATUS, 9);
    EXPECT_EQ(lib.clearBufferStatus(kSwitch, 1), 9);
    EXPECT_EQ(pendingRx(1), 0);  // an error status clears it too
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_CLEAR_BUFFER_STATUS), 11u);

    pendingRx(1) = 7;
    driver.clearCalls();
    driver.setDefaultStatus(IOCTL_BOARD_POLL_CLEAR_BUFFER_STATUS, 23);
    // Busy throughout: 1000 polls with no pause, then a time-out that keeps the count.
    EXPECT_EQ(lib.clearBufferStatus(kSwitch, 1), BRD_ERR_TIMEOUT);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_CLEAR_BUFFER_STATUS), 1000u);
    EXPECT_EQ(elapsed(), 0u);
    EXPECT_EQ(pendingRx(1), 7);
}

TEST_F(PortCommands, ClearSoftBufferChainsToTheBufferStatusClear) {
    pendingRx(2) = 7;
    // A non-zero soft-buffer result clears the count but does not start the buffer status clear.
    driver.queueStatus(IOCTL_BOARD_POLL_CLEAR_SOFT_BUFFER, 0x0C);
    EXPECT_EQ(lib.clearSoftBuffer(kSwitch, 2), 0x0C);
    EXPECT_EQ(pendingRx(2), 0);
    EXPECT_EQ(driver.count(IOCTL_BOARD_START_CLEAR_BUFFER_STATUS), 0u);

    // On a 0 from the soft clear, the buffer status clear runs and its status becomes the result.
    driver.queueStatus(IOCTL_BOARD_POLL_CLEAR_BUFFER_STATUS, 0x0D);
    EXPECT_EQ(lib.clearSoftBuffer(kSwitch, 2), 0x0D);  // the buffer status clear's result
    EXPECT_EQ(driver.count(IOCTL_BOARD_START_CLEAR_BUFFER_STATUS), 1u);

    driver.clearCalls();
    driver.setDefaultStatus(IOCTL_BOARD_POLL_CLEAR_SOFT_BUFFER, 23);
    EXPECT_EQ(lib.clearSoftBuffer(kSwitch, 2), BRD_ERR_TIMEOUT);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_CLEAR_SOFT_BUFFER), 1000u);
}

// ---- Over the simulated board ----

struct CountingFirmware : boardsim::PortFirmware {
    int resets = 0;
    void onCommand(boardsim::SimPort&, const std::vector<uint8_t>&) override {}
    void onHardwareReset(boardsim::SimPort&) override { ++resets; }
};

TEST(SimulatedPortCommands, HardwareResetTakesTimeAndReachesTheFirmware) {
    plat::VirtualClock clock;
    plat::ScopedClock scoped(clock);
    boardsim::Scenario scenario;
    scenario.devices.push_back({boardsim::SimBoardConfig{0xC101, 1, 2}});
    boardsim::SimulatedDriver sim(scenario);
    auto* firmware = new CountingFirmware;
    // The port takes ownership of the firmware; the raw pointer is kept only to read the count.
    sim.boardBySwitch(1)->port(1)->firmware.reset(firmware);
    BoardAccess lib(sim);
    ASSERT_EQ(lib.activeBoard(1), BRD_OK);

    uint32_t start = clock.now();
    EXPECT_EQ(lib.initPort(1, 1), BRD_OK);
    EXPECT_EQ(firmware->resets, 1);
    // The simulated board needs three polls for each reset stage: 2 ms for the application check,
    // 300 ms for stage 1 and 30 ms for stage 2.
    EXPECT_EQ(clock.now() - start, 2u + 300u + 30u);
    start = clock.now();
    EXPECT_EQ(lib.hardwareReset(1, 2), BRD_OK);  // port 2 has no firmware
    EXPECT_EQ(clock.now() - start, 300u + 30u);
    EXPECT_EQ(firmware->resets, 1);

    {
        // Board state is changed under the simulator's own mutex.
        std::lock_guard<std::recursive_mutex> lock(sim.mutex());
        sim.boardBySwitch(1)->state.applicationRunning = false;
    }
    start = clock.now();
    // Without a running application, init exhausts its 100 step polls (200 ms). With neither
    // program running, the mode check gives BRD_ERR_NOT_READY.
    EXPECT_EQ(lib.initPort(1, 1), BRD_ERR_TIMEOUT);
    EXPECT_EQ(clock.now() - start, 200u);
    uint8_t mode = 0xEE;
    EXPECT_EQ(lib.check186Mode(1, &mode), BRD_ERR_NOT_READY);
    {
        std::lock_guard<std::recursive_mutex> lock(sim.mutex());
        sim.boardBySwitch(1)->state.loaderRunning = true;
        sim.boardBySwitch(1)->port(2)->commands.txTimeoutState = 1;
        sim.boardBySwitch(1)->port(2)->commands.status = 0x10;
    }
    // With only the loader running, the mode reads 0.
    EXPECT_EQ(lib.check186Mode(1, &mode), BRD_OK);
    EXPECT_EQ(mode, 0);

    uint8_t state = 0, status = 0;
    EXPECT_EQ(lib.isTxTimeout(1, 2, &state), BRD_OK);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(lib.portStatus(1, 2, &status), BRD_OK);
    EXPECT_EQ(status, 0x10);
    EXPECT_EQ(lib.adjustDateTime(1), BRD_OK);
    EXPECT_TRUE(sim.boardBySwitch(1)->state.clockSet);
    EXPECT_EQ(lib.setSystemMsg(1, 2, 0x5C), BRD_OK);
    EXPECT_EQ(sim.boardBySwitch(1)->port(2)->commands.systemMsg, 0x5C);
    EXPECT_EQ(lib.resetPort(1, 2), BRD_OK);
    EXPECT_EQ(lib.clearSoftBuffer(1, 2), BRD_OK);
    EXPECT_EQ(lib.clearDataOverrun(1, 2), BRD_OK);
    // The soft buffer clear reaches the simulated port exactly once.
    EXPECT_EQ(sim.boardBySwitch(1)->port(2)->commands.softBufferClears, 1);
    EXPECT_EQ(lib.closeBoard(1), BRD_OK);
}

}  // namespace
