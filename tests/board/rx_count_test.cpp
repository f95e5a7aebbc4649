// The receive count: the driver's count, and the board-side query that runs at most once per
// board within an interval that adapts to the board's answers, on the virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "board_fixture.h"

using namespace tarvik;
using boardtest::ScriptedBoard;
using testsupport::ScriptedDriver;
using Bytes = std::vector<uint8_t>;

namespace {

class RxCount : public ScriptedBoard {
protected:
    void SetUp() override {
        activate();
        driver.setDefault(IOCTL_BOARD_RX_COUNT, {true, {0, 0}});
        driver.setDefault(IOCTL_BOARD_START_RX_COUNT_QUERY, {true, {0, 0}});
        driver.setDefault(IOCTL_BOARD_POLL_RX_COUNT, {true, {STATUS_BUSY, 0}});
    }
    // Calls the count and tells whether the board-side query ran.
    bool queried(uint8_t port, uint8_t& count) {
        driver.clearCalls();
        count = lib.rxMsgCount(kSwitch, port);
        return driver.count(IOCTL_BOARD_START_RX_COUNT_QUERY) == 1;
    }
};

TEST_F(RxCount, TheDriversCountComesFirstAndAboveByteSizeReadsAs255) {
    struct {
        Bytes answer;
        uint8_t expected;
    } cases[] = {{{5, 0}, 5}, {{0xFF, 0}, 255}, {{0x00, 0x01}, 255}, {{0x2C, 0x01}, 255}};
    for (const auto& c : cases) {
        driver.clearCalls();
        driver.queue(IOCTL_BOARD_RX_COUNT, {true, c.answer});
        EXPECT_EQ(lib.rxMsgCount(kSwitch, 2), c.expected);
        EXPECT_EQ(boardSlot().pendingRx[1], c.expected);
        EXPECT_EQ(driver.calls().size(), 1u);
        EXPECT_EQ(driver.calls()[0].input, Bytes{2});
        EXPECT_EQ(driver.calls()[0].answerSize, 2u);
    }
}

// Each query that ends with code 2 halves the interval down to 2 ms, each that ends with 0 or 3
// doubles it up to 16 ms; a call within the interval sends only the driver's count request.
TEST_F(RxCount, TheIntervalAdaptsToTheBoardsAnswers) {
    struct Step {
        uint8_t code, count;
        uint32_t intervalAfter;
    };
    const Step steps[] = {{2, 9, 8}, {2, 1, 4}, {2, 1, 2}, {2, 1, 2},
                          {3, 5, 4}, {0, 0, 8}, {3, 5, 16}, {3, 5, 16}};
    for (const Step& s : steps) {
        driver.queue(IOCTL_BOARD_POLL_RX_COUNT, {true, {STATUS_BUSY, 0}});
        driver.queue(IOCTL_BOARD_POLL_RX_COUNT, {true, {s.code, s.count}});
        uint8_t count = 0xEE;
        ASSERT_TRUE(queried(1, count));
        EXPECT_EQ(count, s.count);
        EXPECT_EQ(boardSlot().pendingRx[0], s.count);
        EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_RX_COUNT), 2u);

        clock.advance(s.intervalAfter - 1);
        EXPECT_FALSE(queried(2, count)) << "interval " << s.intervalAfter;  // any port of the board
        EXPECT_EQ(count, 0);
        EXPECT_EQ(driver.calls().size(), 1u);
        clock.advance(1);
    }
}

TEST_F(RxCount, UnendedQueriesGiveZeroAndOnlyAnsweredPollsRestartTheInterval) {
    uint8_t count = 0xEE;
    // 500 answers of a code that does not end the query.
    ASSERT_TRUE(queried(1, count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_RX_COUNT), 500u);
    EXPECT_FALSE(queried(1, count));

    // 500 failed polls: every one is a try, none was answered, so the next call asks again.
    clock.advance(16);
    driver.setDefault(IOCTL_BOARD_POLL_RX_COUNT, ScriptedDriver::fail());
    ASSERT_TRUE(queried(1, count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_RX_COUNT), 500u);
    EXPECT_TRUE(queried(1, count));
}

TEST_F(RxCount, AQueryThatDoesNotStartPollsNothing) {
    uint8_t count = 0xEE;
    driver.queue(IOCTL_BOARD_START_RX_COUNT_QUERY, {true, {1, 0}});
    EXPECT_TRUE(queried(1, count));
    EXPECT_EQ(count, 0);
    driver.queue(IOCTL_BOARD_START_RX_COUNT_QUERY, ScriptedDriver::fail());
    EXPECT_TRUE(queried(1, count));
    driver.queue(IOCTL_BOARD_START_RX_COUNT_QUERY, {true, {}});  // no byte 0 to say it started
    EXPECT_TRUE(queried(1, count));
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_RX_COUNT), 0u);
    EXPECT_EQ(driver.callsOf(IOCTL_BOARD_START_RX_COUNT_QUERY).at(0).input, Bytes{1});
}

TEST_F(RxCount, TheIntervalCountsAcrossTheClocksWrap) {
    uint8_t count = 0;
    clock.set(0xFFFFFFF8u);
    driver.queue(IOCTL_BOARD_POLL_RX_COUNT, {true, {3, 1}});
    ASSERT_TRUE(queried(1, count));
    clock.set(0x00000007u);  // 15 ms later
    EXPECT_FALSE(queried(1, count));
    clock.set(0x00000008u);
    EXPECT_TRUE(queried(1, count));
}

// On the system's own clock, which counts from the system's start as Windows' does: the times
// that the enumeration zeroes lie long past, so the first query after activation goes out, and
// the interval holds back the one right after it.
TEST(RxCountOnTheSystemClock, TheFirstQueryAfterActivationIsSentAndAnImmediateSecondIsHeldBack) {
    constexpr uint8_t kSwitch = 3;
    ScriptedDriver driver;
    boardtest::scriptTarvikBoard(driver, kSwitch);
    driver.setDefault(IOCTL_BOARD_RX_COUNT, {true, {0, 0}});
    driver.setDefault(IOCTL_BOARD_START_RX_COUNT_QUERY, {true, {0, 0}});
    driver.setDefault(IOCTL_BOARD_POLL_RX_COUNT, {true, {3, 4}});  // 4 waiting: the interval stays 16
    tarvik::BoardAccess lib{driver};
    ASSERT_EQ(lib.activeBoard(kSwitch), BRD_OK);

    const uint32_t first = plat::multimediaTime();
    EXPECT_EQ(lib.rxMsgCount(kSwitch, 1), 4);
    EXPECT_EQ(driver.count(IOCTL_BOARD_START_RX_COUNT_QUERY), 1u);
    EXPECT_EQ(lib.rxMsgCount(kSwitch, 1), 0);
    const uint32_t elapsed = plat::multimediaTime() - first;
    if (elapsed < 16) {
        EXPECT_EQ(driver.count(IOCTL_BOARD_START_RX_COUNT_QUERY), 1u);
    }
    EXPECT_EQ(lib.closeBoard(kSwitch), BRD_OK);
}

TEST_F(RxCount, RefusedBoardOrPortGivesZeroWithoutARequest) {
    driver.clearCalls();
    EXPECT_EQ(lib.rxMsgCount(kSwitch, 0), 0);
    EXPECT_EQ(lib.rxMsgCount(kSwitch, 3), 0);
    EXPECT_EQ(lib.rxMsgCount(kSwitch + 1, 1), 0);
    driver.setDefault(IOCTL_BOARD_RX_COUNT, ScriptedDriver::fail());
    EXPECT_EQ(lib.rxMsgCount(kSwitch, 1), 0);
    EXPECT_EQ(driver.calls().size(), 1u);
}

}  // namespace
