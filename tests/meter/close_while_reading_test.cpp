// One thread reads a meter while another closes the board and activates it again. A read that
// meets a closed board fails with the library's usual codes; nothing reaches a closed handle's
// memory (AddressSanitizer runs this too), and the board works once the closing stops.
//
// The board library keeps its board table in plain variables, so this is no ThreadSanitizer test.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "stack_fixture.h"

using namespace metertest;

namespace {

using CloseWhileReading = StackFixture;

TEST_F(CloseWhileReading, ReadsFailCleanlyWhileTheBoardIsClosedAndWorkAfterwards) {
    ASSERT_EQ(lib.activeBoard(kSwitch), PM_OK);
    clock.advance(1500);

    constexpr int kCycles = 300;
    std::atomic<bool> closing{true};
    std::atomic<int> reads{0}, failedReads{0};
    std::set<int> unexpected;
    // What a read may answer while the board comes and goes: not active, no meter list yet, or no
    // reply to a command whose board closed under it.
    const std::set<int> allowed = {PM_OK,
                                   BRD_ERR_ACCESS,
                                   PM_ERR_METER_NOT_LISTED,
                                   PM_ERR_BOARD_BASE + BRD_ERR_ACCESS,
                                   PM_ERR_NO_REPLY};
    std::thread reader([&] {
        while (closing.load()) {
            uint8_t status = 0, can = 0, byte = 0;
            float block[36] = {};
            uint16_t count = 0;
            const int results[] = {lib.getPowerMeterStatus(kSwitch, 0x01, &status),
                                   lib.readAllDataFloat(kSwitch, 0x01, &count, block),
                                   lib.getCANStatus(kSwitch, &can),
                                   boards.dpramReadByte(kSwitch, 1, 6750, &byte)};
            for (int rc : results) {
                ++reads;
                if (rc != PM_OK) ++failedReads;
                if (!allowed.count(rc)) unexpected.insert(rc);
            }
        }
    });
    int failedCycles = 0;
    for (int i = 0; i < kCycles; ++i) {
        if (lib.closeBoard(kSwitch) != PM_OK || lib.activeBoard(kSwitch) != PM_OK) ++failedCycles;
        std::this_thread::yield();
    }
    closing.store(false);
    reader.join();

    EXPECT_EQ(failedCycles, 0);
    EXPECT_TRUE(unexpected.empty()) << "first unexpected result: " << *unexpected.begin();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(driver.openHandles(), 1);  // the active board's, and no other

    // Replies to commands whose board closed under them may wait in the mailbox, and a
    // reply is matched to no command (the next command would take the oldest), so they go first.
    clock.advance(1500);
    uint8_t reply[512];
    uint16_t replyLength = 0;
    while (boards.receiveCmd(kSwitch, 1, reply, &replyLength) == BRD_OK) {
    }
    uint8_t status = 0xEE, can = 0xEE;
    float block[36] = {};
    uint16_t count = 0;
    EXPECT_EQ(lib.getPowerMeterStatus(kSwitch, 0x01, &status), PM_OK);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(lib.readAllDataFloat(kSwitch, 0x01, &count, block), PM_OK);
    EXPECT_TRUE(consistentBlock(block));
    EXPECT_EQ(lib.getCANStatus(kSwitch, &can), PM_OK);
    EXPECT_EQ(can, 0);
}

}  // namespace
