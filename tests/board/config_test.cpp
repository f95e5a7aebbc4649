// Port configuration and the controller commands over the scripted driver: the request layouts,
// the baud table, the acknowledge and done stages, the completion polls and the byte registers.
#include <gtest/gtest.h>

#include <vector>

#include "board_fixture.h"

using namespace tarvik;
using boardtest::ScriptedBoard;
using testsupport::ScriptedDriver;
using Bytes = std::vector<uint8_t>;

namespace {

// The port request carries kCode most significant byte first and the controller request carries it
// least significant byte first, as the baud test checks.
constexpr uint32_t kCode = 0xA1B2C3D4;  // A B C D from most to least significant
constexpr uint32_t kMask = 0x11223344;

// Activates the board, then makes every configuration and controller stage answer status 0 by
// default, so each test scripts only the stage it varies.
class Config : public ScriptedBoard {
protected:
    void SetUp() override {
        activate();
        driver.setDefaultStatus(IOCTL_BOARD_SUBMIT_CONFIG, 0);
        driver.setDefaultStatus(IOCTL_BOARD_POLL_CONFIG_ACK, 0);
        driver.setDefaultStatus(IOCTL_BOARD_POLL_CONFIG_DONE, 0);
        driver.setDefaultStatus(IOCTL_BOARD_SUBMIT_CONTROLLER_CONFIG, 0);
        driver.setDefaultStatus(IOCTL_BOARD_CONTROLLER_ON_OFF, 0);
        driver.setDefaultStatus(IOCTL_BOARD_POLL_COMPLETION, 0);
    }
    // Input of the first port-configuration request recorded since the last clearCalls; at(0)
    // throws if none was sent, which fails the test.
    Bytes submitted() const { return driver.callsOf(IOCTL_BOARD_SUBMIT_CONFIG).at(0).input; }
    Bytes controller() const {
        return driver.callsOf(IOCTL_BOARD_SUBMIT_CONTROLLER_CONFIG).at(0).input;
    }
};

// One baud table row: the index passed as the baud argument and the three bytes expected right
// after the port number.
struct Baud {
    uint32_t index;
    Bytes sent;  // baud code, bus-timing bytes
};

class BaudTable : public Config, public ::testing::WithParamInterface<Baud> {};

// The port request comes from configWithoutStruct and the controller request from sja1000Config,
// because submitted() and controller() each read only the first call of their code.
TEST_P(BaudTable, BothConfigurationsMapTheIndexAlike) {
    const Baud& b = GetParam();
    ASSERT_EQ(lib.configWithoutStruct(kSwitch, 2, kCode, kMask, b.index, 0x5A, 0x6B), BRD_OK);
    ASSERT_EQ(lib.sja1000Config(kSwitch, 2, kCode, kMask, b.index, 0x5A, 0x6B), BRD_OK);
    const Bytes port = submitted();
    ASSERT_EQ(port.size(), 20u);
    // Port request layout: port, baud code, two bus-timing bytes, then code and mask, both most
    // significant byte first.
    EXPECT_EQ(Bytes(port.begin(), port.begin() + 12),
              (Bytes{0x02, b.sent[0], b.sent[1], b.sent[2], 0xA1, 0xB2, 0xC3, 0xD4, 0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(Bytes(port.begin() + 12, port.end()), Bytes(8, 0));  // reserved, sent as 0
    // Controller request layout: port, code and mask least significant byte first, then the same
    // three baud bytes.
    EXPECT_EQ(controller(), (Bytes{0x02, 0xD4, 0xC3, 0xB2, 0xA1, 0x44, 0x33, 0x22, 0x11, b.sent[0],
                                   b.sent[1], b.sent[2]}));
}

// Indexes 1 to 8 give codes 1, 2, 4, 6, 8, 9, 10 and 11 with zero timing bytes. Indexes outside
// the table (0, 9, 255) give code 12 with the caller's timing bytes 0x5A 0x6B. 0x103 maps like 3,
// so only the low byte of the index counts.
INSTANTIATE_TEST_SUITE_P(
    Indexes, BaudTable,
    ::testing::Values(Baud{1, {1, 0, 0}}, Baud{2, {2, 0, 0}}, Baud{3, {4, 0, 0}}, Baud{4, {6, 0, 0}},
                      Baud{5, {8, 0, 0}}, Baud{6, {9, 0, 0}}, Baud{7, {10, 0, 0}}, Baud{8, {11, 0, 0}},
                      Baud{0, {12, 0x5A, 0x6B}}, Baud{9, {12, 0x5A, 0x6B}}, Baud{255, {12, 0x5A, 0x6B}},
                      Baud{0x103, {4, 0, 0}}));

// Reading the count leaves pendingRx for port 2 at 5, so the test can see a successful
// configuration clear it.
TEST_F(Config, AcknowledgeThenDoneWithTheSameBytesAndDoneEmptiesThePort) {
    driver.queue(IOCTL_BOARD_RX_COUNT, {true, {5, 0}});
    ASSERT_EQ(lib.rxMsgCount(kSwitch, 2), 5);
    driver.clearCalls();
    // The acknowledge stage answers busy 499 times and then falls back to the default 0, giving
    // 500 acknowledge polls. The done stage answers busy 99 times, giving 100 done polls.
    driver.queueStatus(IOCTL_BOARD_POLL_CONFIG_ACK, STATUS_BUSY, 499);
    driver.queueStatus(IOCTL_BOARD_POLL_CONFIG_DONE, STATUS_BUSY, 99);
    // 10 + 20 + 100 done polls × 1 ms = 130 ms; the 500 acknowledge polls add no time.
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.configWithoutStruct(kSwitch, 2, kCode, kMask, 1, 0, 0), BRD_OK);
    // 10 ms before the request, 20 ms after it, acknowledge polls back to back, 1 ms before each
    // done poll.
    EXPECT_EQ(clock.now() - start, 130u);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_CONFIG_ACK), 500u);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_CONFIG_DONE), 100u);
    // After clearCalls the recorded calls are only the submit, the acknowledge polls and the done
    // polls, and every one of them carries the submitted bytes.
    for (const auto& c : driver.calls()) EXPECT_EQ(c.input, submitted()) << ioctlName(c.code);
    // pendingRx[1] belongs to port 2; done succeeding empties it.
    EXPECT_EQ(boardSlot().pendingRx[1], 0);
}

// The default reply keeps pendingRx[0] (port 1) at 5 for every case.
TEST_F(Config, AStageThatDoesNotEndWellLeavesTheWaitingCount) {
    driver.setDefault(IOCTL_BOARD_RX_COUNT, {true, {5, 0}});
    ASSERT_EQ(lib.rxMsgCount(kSwitch, 1), 5);
    // Each case makes one stage answer the same way every time. A status that stays busy ends in a
    // timeout; any other nonzero status is returned as the result; a failed call gives
    // BRD_ERR_ACCESS. Done is polled only after acknowledge ends with 0.
    struct Case {
        uint32_t code;
        ScriptedDriver::Reply reply;
        int expected;
        size_t donePolls;
    } cases[] = {{IOCTL_BOARD_POLL_CONFIG_ACK, {true, {STATUS_BUSY}}, BRD_ERR_TIMEOUT, 0},
                 {IOCTL_BOARD_POLL_CONFIG_ACK, {true, {6}}, 6, 0},
                 {IOCTL_BOARD_POLL_CONFIG_ACK, ScriptedDriver::fail(), BRD_ERR_ACCESS, 0},
                 {IOCTL_BOARD_POLL_CONFIG_DONE, {true, {STATUS_BUSY}}, BRD_ERR_TIMEOUT, 100},
                 {IOCTL_BOARD_POLL_CONFIG_DONE, {true, {9}}, 9, 1},
                 {IOCTL_BOARD_POLL_CONFIG_DONE, ScriptedDriver::fail(), BRD_ERR_ACCESS, 1},
                 {IOCTL_BOARD_SUBMIT_CONFIG, ScriptedDriver::fail(), BRD_ERR_ACCESS, 0}};
    for (const auto& c : cases) {
        driver.clearCalls();
        driver.setDefault(c.code, c.reply);
        EXPECT_EQ(lib.configWithoutStruct(kSwitch, 1, kCode, kMask, 1, 0, 0), c.expected);
        EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_CONFIG_DONE), c.donePolls);
        // None of these endings clears the waiting count.
        EXPECT_EQ(boardSlot().pendingRx[0], 5);
        // Restores the stage to status 0 so the next case varies only its own stage.
        driver.setDefaultStatus(c.code, 0);
    }
    // Port 3 is refused with BRD_ERR_BAD_PORT.
    EXPECT_EQ(lib.configWithoutStruct(kSwitch, 3, kCode, kMask, 1, 0, 0), BRD_ERR_BAD_PORT);
}

// The record at an odd address holds the code and mask least significant byte first, baud index 0
// and the timing bytes. It must yield the same request as the unpacked call with index 0, which
// selects code 12.
TEST_F(Config, ARecordAtAnyAddressGivesTheSameRequest) {
    uint8_t raw[16] = {};
    const Bytes record{0xD4, 0xC3, 0xB2, 0xA1, 0x44, 0x33, 0x22, 0x11, 0, 0x5A, 0x6B};
    std::copy(record.begin(), record.end(), raw + 1);  // misaligned
    EXPECT_EQ(lib.config(kSwitch, 1, reinterpret_cast<const ConfigRecord*>(raw + 1)), BRD_OK);
    const Bytes viaRecord = submitted();
    driver.clearCalls();
    EXPECT_EQ(lib.configWithoutStruct(kSwitch, 1, kCode, kMask, 0, 0x5A, 0x6B), BRD_OK);
    EXPECT_EQ(submitted(), viaRecord);

    // An acknowledge status is returned through config just as through configWithoutStruct.
    driver.setDefaultStatus(IOCTL_BOARD_POLL_CONFIG_ACK, 0x0B);
    EXPECT_EQ(lib.config(kSwitch, 1, reinterpret_cast<const ConfigRecord*>(raw + 1)), 0x0B);
}

// The completion poll answers 9 every time, and the result is that last status after 100 polls 2
// ms apart (200 ms). This path never touches the acknowledge stage.
TEST_F(Config, ControllerConfigurationReturnsAStatusOnlyAfterTheHundredthPoll) {
    driver.setDefaultStatus(IOCTL_BOARD_POLL_COMPLETION, 9);
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.sja1000Config(kSwitch, 1, kCode, kMask, 1, 0, 0), 9);
    EXPECT_EQ(clock.now() - start, 200u);
    const auto polls = driver.callsOf(IOCTL_BOARD_POLL_COMPLETION);
    ASSERT_EQ(polls.size(), 100u);
    EXPECT_EQ(polls[0].input, (Bytes{0xF7, 0x07}));
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_CONFIG_ACK), 0u);
}

// Completion answers 23 twice and then 0, so enabling takes three polls 1 ms apart (3 ms).
// Disabling then ends on its first poll.
TEST_F(Config, EnableAndDisableDifferOnlyInTheirSecondByte) {
    driver.queueStatus(IOCTL_BOARD_POLL_COMPLETION, 23, 2);
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.enableSJA1000(kSwitch, 2), BRD_OK);
    EXPECT_EQ(clock.now() - start, 3u);
    EXPECT_EQ(lib.disableSJA1000(kSwitch, 2), BRD_OK);
    const auto sent = driver.callsOf(IOCTL_BOARD_CONTROLLER_ON_OFF);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].input, (Bytes{0x02, 0x01}));
    EXPECT_EQ(sent[1].input, (Bytes{0x02, 0x00}));
    // Both commands poll with the same two fixed bytes.
    for (const auto& p : driver.callsOf(IOCTL_BOARD_POLL_COMPLETION)) EXPECT_EQ(p.input, (Bytes{0xEB, 0x07}));

    // A final nonzero status becomes the result, and a failed poll gives BRD_ERR_ACCESS.
    driver.setDefaultStatus(IOCTL_BOARD_POLL_COMPLETION, 0x12);
    EXPECT_EQ(lib.disableSJA1000(kSwitch, 2), 0x12);
    driver.setDefault(IOCTL_BOARD_POLL_COMPLETION, ScriptedDriver::fail());
    EXPECT_EQ(lib.enableSJA1000(kSwitch, 2), BRD_ERR_ACCESS);
}

// The read is started and polled with the port and the low byte of the address (0x110 gives 0x10).
// A busy answer means poll again; status 0 ends the poll after 2 polls at 1 ms each.
TEST_F(Config, InputByteFoldsFailuresIntoItsValue) {
    driver.setDefault(IOCTL_BOARD_START_BYTE_READ, {true, {0, 0}});
    driver.queue(IOCTL_BOARD_POLL_BYTE_READ, {true, {STATUS_BUSY, 0x77}});
    driver.queue(IOCTL_BOARD_POLL_BYTE_READ, {true, {0, 0x2A}});
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.inputByte(kSwitch, 2, 0x110), 0x2A);
    EXPECT_EQ(clock.now() - start, 2u);
    EXPECT_EQ(driver.callsOf(IOCTL_BOARD_START_BYTE_READ).at(0).input, (Bytes{0x02, 0x10}));
    EXPECT_EQ(driver.callsOf(IOCTL_BOARD_POLL_BYTE_READ).at(1).input, (Bytes{0x02, 0x10}));

    // Each call consumes the queue in order. Call one gets status 0 and returns 0x2A. Call two
    // hits the failed poll and returns 2. Call three sees status 9, polls again, hits the failure
    // and also returns 2.
    driver.queue(IOCTL_BOARD_POLL_BYTE_READ, {true, {0, 0x2A}});
    driver.queue(IOCTL_BOARD_POLL_BYTE_READ, ScriptedDriver::fail());
    driver.queue(IOCTL_BOARD_POLL_BYTE_READ, {true, {0x09, 0x33}});
    driver.queue(IOCTL_BOARD_POLL_BYTE_READ, ScriptedDriver::fail());
    EXPECT_EQ(lib.inputByte(kSwitch, 2, 1), 0x2A);
    EXPECT_EQ(lib.inputByte(kSwitch, 2, 1), 2);
    EXPECT_EQ(lib.inputByte(kSwitch, 2, 1), 2);

    driver.clearCalls();
    // Status 9 never ends the poll, so the call stops after 100 polls and returns the byte of the
    // last answer.
    driver.setDefault(IOCTL_BOARD_POLL_BYTE_READ, {true, {0x09, 0x61}});
    EXPECT_EQ(lib.inputByte(kSwitch, 2, 1), 0x61);  // the value of the 100th answer
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_BYTE_READ), 100u);

    // A failed start and port 3 both give 0.
    driver.setDefault(IOCTL_BOARD_START_BYTE_READ, ScriptedDriver::fail());
    EXPECT_EQ(lib.inputByte(kSwitch, 2, 1), 0);
    EXPECT_EQ(lib.inputByte(kSwitch, 3, 1), 0);
}

// Only the low bytes of the address (0x106 gives 06) and of the value (0x1AB gives AB) are sent.
// No answer is asked for, and the failed write is not reported.
TEST_F(Config, OutputByteSendsOneRequestAndReportsNothing) {
    driver.setDefault(IOCTL_BOARD_BYTE_WRITE, ScriptedDriver::fail());
    lib.outputByte(kSwitch, 1, 0x106, 0x1AB);
    const auto sent = driver.callsOf(IOCTL_BOARD_BYTE_WRITE);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].input, (Bytes{0x01, 0x06, 0xAB}));
    EXPECT_EQ(sent[0].answerSize, 0u);
    // Port 0 sends nothing.
    lib.outputByte(kSwitch, 0, 6, 1);
    EXPECT_EQ(driver.calls().size(), 1u);
}

// The board is enumerated but never activated, so each call on switch 3 returns without a driver
// call (0 from inputByte, BRD_ERR_ACCESS from the rest). Switch 4 has no board and gives
// BRD_ERR_NO_SUCH_BOARD.
TEST(ConfigOnAnInactiveBoard, SendsNothing) {
    ScriptedDriver driver;
    driver.addBoard(0xC101, 3, 2);
    BoardAccess lib(driver);
    ASSERT_EQ(lib.totalBoard(), 1);
    driver.clearCalls();
    lib.outputByte(3, 1, 6, 1);
    EXPECT_EQ(lib.inputByte(3, 1, 6), 0);
    EXPECT_EQ(lib.configWithoutStruct(3, 0, 0, 0, 1, 0, 0), BRD_ERR_ACCESS);
    EXPECT_EQ(lib.sja1000Config(3, 1, 0, 0, 1, 0, 0), BRD_ERR_ACCESS);
    EXPECT_EQ(lib.enableSJA1000(3, 1), BRD_ERR_ACCESS);
    EXPECT_EQ(lib.disableSJA1000(4, 1), BRD_ERR_NO_SUCH_BOARD);
    EXPECT_TRUE(driver.calls().empty());
}

}  // namespace
