// The power-meter library over the real board access library and a scripted driver: what the
// driver's failed requests become.
#include <gtest/gtest.h>

#include "board_access.h"
#include "board_access_binding.h"
#include "driver/ioctl_codes.h"
#include "power_meter_access.h"
#include "scripted_driver.h"
#include "virtual_clock.h"

namespace {

using testsupport::ScriptedDriver;
using namespace tarvik;

class OverScriptedDriver : public ::testing::Test {
protected:
    static constexpr uint8_t kSwitch = 3;

    OverScriptedDriver() {
        driver.addBoard(0xC101, kSwitch, 2);
        for (uint32_t code : {IOCTL_BOARD_QUERY_IN_USE, IOCTL_BOARD_ACTIVATE, IOCTL_BOARD_LINK_ON,
                              IOCTL_BOARD_START_CLOSE, IOCTL_BOARD_POLL_CLOSE, IOCTL_BOARD_LINK_OFF})
            driver.setDefaultStatus(code, 0);
        driver.setDefault(IOCTL_BOARD_FETCH_EVENTS, ScriptedDriver::Reply{true, {}});
        driver.setDefault(IOCTL_BOARD_FETCH_DEBUG_DATA, ScriptedDriver::Reply{true, {}});
        EXPECT_EQ(boards.activeBoard(kSwitch), BRD_OK);
        driver.setDefault(IOCTL_BOARD_DPRAM_WRITE_BYTE, ScriptedDriver::Reply{true, {}});
        driver.setDefault(IOCTL_BOARD_DPRAM_READ_BLOCK, ScriptedDriver::Reply{true, std::vector<uint8_t>(144, 0x11)});
    }
    ~OverScriptedDriver() override { boards.closeBoard(kSwitch); }

    // The gateway's list as three byte reads answer it: count, then IDs; `failAt` fails that read.
    void scriptList(const std::vector<uint8_t>& values, size_t failAt) {
        for (size_t i = 0; i < values.size(); ++i)
            driver.queue(IOCTL_BOARD_DPRAM_READ_BYTE,
                         i == failAt ? ScriptedDriver::fail() : ScriptedDriver::Reply{true, {values[i]}});
    }

    plat::VirtualClock clock;
    plat::ScopedClock useClock{clock};
    ScriptedDriver driver;
    BoardAccess boards{driver};
    merrowin::PowerMeterAccess lib{merrowin::boardApiFor(boards)};
};

// A failed read request of the count (read 0) or of one ID (read 2) leaves the map not loaded;
// nothing read before the failure, nor any value left over in the library, is taken.
class FailedListRead : public OverScriptedDriver, public ::testing::WithParamInterface<size_t> {};

TEST_P(FailedListRead, LeavesTheMapNotLoadedUntilAWholeListIsRead) {
    const std::vector<uint8_t> list{3, 21, 22, 23};
    scriptList(std::vector<uint8_t>(list.begin(), list.begin() + GetParam() + 1), GetParam());
    uint16_t count = 0;
    uint8_t buffer[144] = {};
    EXPECT_EQ(lib.readAllDataByte(kSwitch, 21, &count, buffer), PM_ERR_METER_NOT_LISTED);
    EXPECT_FALSE(lib.meterSlotMap().loaded);
    EXPECT_EQ(lib.meterSlotMap().slot[21], 0xFF);
    EXPECT_EQ(buffer[0], 0);

    scriptList(list, 99);
    EXPECT_EQ(lib.readAllDataByte(kSwitch, 22, &count, buffer), PM_OK);
    EXPECT_EQ(buffer[0], 0x11);
    EXPECT_TRUE(lib.meterSlotMap().loaded);
}

INSTANTIATE_TEST_SUITE_P(CountOrId, FailedListRead, ::testing::Values(size_t{0}, size_t{2}));

TEST_F(OverScriptedDriver, FailedBlockReadGivesAccessErrorAndTheAccessByteIsWrittenAround) {
    scriptList({1, 5}, 99);
    driver.queue(IOCTL_BOARD_DPRAM_READ_BLOCK, ScriptedDriver::fail());
    driver.clearCalls();
    uint16_t count = 0;
    uint8_t buffer[144] = {};
    EXPECT_EQ(lib.readAllDataByte(kSwitch, 5, &count, buffer), BRD_ERR_ACCESS);
    EXPECT_EQ(count, 144);
    const auto writes = driver.callsOf(IOCTL_BOARD_DPRAM_WRITE_BYTE);
    ASSERT_EQ(writes.size(), 2u);
    // u16 port, u16 offset 149, u16 value
    EXPECT_EQ(writes[0].input, (std::vector<uint8_t>{1, 0, 149, 0, 0x00, 0}));
    EXPECT_EQ(writes[1].input, (std::vector<uint8_t>{1, 0, 149, 0, 0xFF, 0}));
}

TEST_F(OverScriptedDriver, ClosedBoardRefusesTheSendAtOnce) {
    boards.closeBoard(kSwitch);
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.startAutoResp(kSwitch), PM_ERR_BOARD_BASE + BRD_ERR_ACCESS);
    EXPECT_EQ(clock.now(), start);
    EXPECT_EQ(driver.count(IOCTL_BOARD_MAILBOX_SEND), 0u);
}

}  // namespace
