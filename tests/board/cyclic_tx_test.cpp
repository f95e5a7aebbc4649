// Cyclic transmission: the add request's bytes, its poll with the slot index, and the delete,
// enable and disable commands with their completion poll.
#include <gtest/gtest.h>

#include <vector>

#include "board_fixture.h"

using namespace tarvik;
using boardtest::ScriptedBoard;
using testsupport::ScriptedDriver;
using Bytes = std::vector<uint8_t>;

namespace {

// Eight distinct bytes, so the add request shows exactly how many of them are copied.
const uint8_t kData[8] = {0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7};

// The add request answers two zero bytes; delete, enable and disable answer status 0.
class Cyclic : public ScriptedBoard {
protected:
    void SetUp() override {
        activate();
        driver.setDefault(IOCTL_BOARD_ADD_CYCLIC_TX, {true, {0, 0}});
        for (uint32_t code : {IOCTL_BOARD_DELETE_CYCLIC_TX, IOCTL_BOARD_ENABLE_CYCLIC_TX,
                              IOCTL_BOARD_DISABLE_CYCLIC_TX})
            driver.setDefaultStatus(code, 0);
    }
};

// Identifier 0x123 shifted left by five gives 0x2460, sent as 24 60 after the port and length.
// Three data bytes follow, zeros pad to offset 14, and the two values follow least significant
// byte first, ending in three zero bytes of the 25.
TEST_F(Cyclic, AddSendsTheFrameAndBothValuesAndGivesTheSlotIndex) {
    driver.queue(IOCTL_BOARD_POLL_ADD_CYCLIC_TX, {true, {STATUS_BUSY, 0}});
    driver.queue(IOCTL_BOARD_POLL_ADD_CYCLIC_TX, {true, {STATUS_DONE, 6}});
    uint8_t index = 0xEE;
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.addCyclicTxMsg(kSwitch, 2, 0, 0x123, 0, 3, kData, 0x11223344, 0xA1B2C3D4, &index),
              BRD_OK);
    EXPECT_EQ(index, 6);
    EXPECT_EQ(clock.now() - start, 4u);  // 2 ms before each poll
    const auto add = driver.callsOf(IOCTL_BOARD_ADD_CYCLIC_TX);
    ASSERT_EQ(add.size(), 1u);
    Bytes expected(25, 0);
    const Bytes head{0x02, 0x03, 0x24, 0x60, 0xD0, 0xD1, 0xD2};
    std::copy(head.begin(), head.end(), expected.begin());
    const Bytes values{0x44, 0x33, 0x22, 0x11, 0xD4, 0xC3, 0xB2, 0xA1};
    std::copy(values.begin(), values.end(), expected.begin() + 14);
    EXPECT_EQ(add[0].input, expected);
    EXPECT_EQ(add[0].answerSize, 2u);
    // The add poll carries only the port.
    EXPECT_EQ(driver.callsOf(IOCTL_BOARD_POLL_ADD_CYCLIC_TX).at(0).input, Bytes{2});
}

// With the third argument 1, the identifier takes four bytes shifted left by three (0x3FF gives 00
// 00 1F F8) instead of two shifted by five. The data bytes stay zero.
TEST_F(Cyclic, ARemoteFrameCarriesNoDataAndNoRemoteBit) {
    driver.setDefault(IOCTL_BOARD_POLL_ADD_CYCLIC_TX, {true, {0, 1}});
    uint8_t index = 0;
    // The data of a remote frame are not read.
    EXPECT_EQ(lib.addCyclicTxMsg(kSwitch, 1, 1, 0x3FF, 1, 12, nullptr, 1, 2, &index), BRD_OK);
    const Bytes sent = driver.callsOf(IOCTL_BOARD_ADD_CYCLIC_TX).at(0).input;
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 14),
              (Bytes{0x01, 0xC8, 0x00, 0x00, 0x1F, 0xF8, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// None of the 100 answers is STATUS_DONE, so the add stops after 100 polls 2 ms apart. It returns
// the last status and writes the last index.
TEST_F(Cyclic, AddThatIsNeverConfirmedGivesTheLastStatusAndIndex) {
    for (int i = 0; i < 99; ++i) driver.queue(IOCTL_BOARD_POLL_ADD_CYCLIC_TX, {true, {9, 1}});
    driver.queue(IOCTL_BOARD_POLL_ADD_CYCLIC_TX, {true, {STATUS_BUSY, 4}});
    uint8_t index = 0xEE;
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.addCyclicTxMsg(kSwitch, 1, 0, 1, 0, 0, kData, 10, 0, &index), STATUS_BUSY);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_ADD_CYCLIC_TX), 100u);
    EXPECT_EQ(clock.now() - start, 200u);
}

// A failed poll after a status-9 answer gives BRD_ERR_ACCESS. A failed add request is never
// polled, so only the first call's 2 polls are counted. Neither failure writes the index.
TEST_F(Cyclic, AFailedRequestGivesAccessAndLeavesTheIndex) {
    uint8_t index = 0xEE;
    driver.queue(IOCTL_BOARD_POLL_ADD_CYCLIC_TX, {true, {9, 3}});
    driver.queue(IOCTL_BOARD_POLL_ADD_CYCLIC_TX, ScriptedDriver::fail());
    EXPECT_EQ(lib.addCyclicTxMsg(kSwitch, 1, 0, 1, 0, 0, kData, 10, 0, &index), BRD_ERR_ACCESS);
    EXPECT_EQ(index, 0xEE);
    driver.setDefault(IOCTL_BOARD_ADD_CYCLIC_TX, ScriptedDriver::fail());
    EXPECT_EQ(lib.addCyclicTxMsg(kSwitch, 1, 0, 1, 0, 0, kData, 10, 0, &index), BRD_ERR_ACCESS);
    EXPECT_EQ(index, 0xEE);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_ADD_CYCLIC_TX), 2u);
}

// One command under test: a name for the test suffix, its request code and the member that sends
// it.
struct Command {
    const char* name;
    uint32_t code;
    int (BoardAccess::*call)(uint32_t, uint32_t, uint32_t);
};

class CyclicCommand : public Cyclic, public ::testing::WithParamInterface<Command> {
protected:
    // Calls the parameter's member on the fixture's switch.
    int run(uint32_t port, uint32_t index) { return (lib.*GetParam().call)(kSwitch, port, index); }
};

// Index 0x107 is sent as its low byte 07. Completion answers 9, 9 and 0, giving three polls 1 ms
// apart, each with two fixed bytes distinct from the controller commands' ones.
TEST_P(CyclicCommand, SendsPortAndIndexThenPollsItsCompletion) {
    driver.queueStatus(IOCTL_BOARD_POLL_COMPLETION, 9, 2);
    driver.queueStatus(IOCTL_BOARD_POLL_COMPLETION, 0);
    const uint32_t start = clock.now();
    EXPECT_EQ(run(2, 0x107), BRD_OK);
    EXPECT_EQ(clock.now() - start, 3u);
    const auto sent = driver.callsOf(GetParam().code);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].input, (Bytes{0x02, 0x07}));
    const auto polls = driver.callsOf(IOCTL_BOARD_POLL_COMPLETION);
    ASSERT_EQ(polls.size(), 3u);
    EXPECT_EQ(polls[0].input, (Bytes{0xF4, 0x18}));
}

// After 99 answers of 9, the hundredth poll's status 0x44 becomes the result. A failed poll ends
// the wait at once. A failed command or port 3 sends no poll at all.
TEST_P(CyclicCommand, EndsWithTheLastStatusOrAccessOnAFailedPoll) {
    driver.queueStatus(IOCTL_BOARD_POLL_COMPLETION, 9, 99);
    driver.queueStatus(IOCTL_BOARD_POLL_COMPLETION, 0x44);
    EXPECT_EQ(run(1, 0), 0x44);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_COMPLETION), 100u);

    driver.clearCalls();
    driver.queueStatus(IOCTL_BOARD_POLL_COMPLETION, 9);
    driver.queue(IOCTL_BOARD_POLL_COMPLETION, ScriptedDriver::fail());
    EXPECT_EQ(run(1, 0), BRD_ERR_ACCESS);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_COMPLETION), 2u);

    driver.setDefault(GetParam().code, ScriptedDriver::fail());
    EXPECT_EQ(run(1, 0), BRD_ERR_ACCESS);
    EXPECT_EQ(run(3, 0), BRD_ERR_BAD_PORT);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_COMPLETION), 2u);
}

// The lambda names each instance Delete, Enable or Disable.
INSTANTIATE_TEST_SUITE_P(
    All, CyclicCommand,
    ::testing::Values(Command{"Delete", IOCTL_BOARD_DELETE_CYCLIC_TX, &BoardAccess::deleteCyclicTxMsg},
                      Command{"Enable", IOCTL_BOARD_ENABLE_CYCLIC_TX, &BoardAccess::enableCyclicTxMsg},
                      Command{"Disable", IOCTL_BOARD_DISABLE_CYCLIC_TX, &BoardAccess::disableCyclicTxMsg}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
