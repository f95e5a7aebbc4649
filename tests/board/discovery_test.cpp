// Board discovery and the board table, through the library object over the scripted driver and
// the simulated board.
#include <gtest/gtest.h>

#include <thread>

#include "board_access.h"
#include "driver/ioctl_codes.h"
#include "scripted_driver.h"
#include "simulated_driver.h"

using tarvik::BoardAccess;
using testsupport::ScriptedDriver;

namespace {

// Board totals: all boards, then each kind.
struct Counts {
    int total, tarvik, osmire, quendal;
};

Counts counts(BoardAccess& lib) {
    return {lib.totalBoard(), lib.totalTarvikBoard(), lib.totalOsmireBoard(), lib.totalQuendalBoard()};
}

// With no device, each call enumerates again and leaves the output untouched. Once a device
// appears, the next call files it, and later calls use the table without enumerating (the count
// stays at 3). Every handle is closed afterwards.
TEST(Discovery, NoDeviceThenDeviceAppearsAndNextCallEnumerates) {
    ScriptedDriver driver;
    BoardAccess lib(driver);
    uint8_t ports = 0xEE;
    EXPECT_EQ(lib.totalBoard(), 0);
    EXPECT_EQ(lib.getCardPortNum(5, &ports), BRD_ERR_NO_DEVICE);
    EXPECT_EQ(ports, 0xEE);
    EXPECT_EQ(driver.countDevicesCalls(), 2);  // each call tried again

    driver.addBoard(0xC101, 5, 3);
    EXPECT_EQ(lib.getCardPortNum(5, &ports), BRD_OK);
    EXPECT_EQ(ports, 3);
    EXPECT_EQ(lib.totalBoard(), 1);
    EXPECT_EQ(driver.countDevicesCalls(), 3);
    EXPECT_EQ(driver.openHandles(), 0);
}

// An unobtainable device set counts as no device, and a later call tries again.
TEST(Discovery, UnobtainableDeviceSetCountsNothing) {
    ScriptedDriver driver;
    driver.addBoard(0xC101, 1);
    driver.setUnobtainable = true;
    BoardAccess lib(driver);
    uint8_t sw = 0;
    EXPECT_EQ(lib.totalTarvikBoard(), 0);
    EXPECT_EQ(lib.getTarvikBoardSwitchNo(0, &sw), BRD_ERR_NO_DEVICE);
    driver.setUnobtainable = false;
    EXPECT_EQ(lib.getTarvikBoardSwitchNo(0, &sw), BRD_OK);
    EXPECT_EQ(sw, 1);
}

// 0xC101 is filed as a Tarvik board and 0xC104 as an Osmire board. Ordinals count within each
// kind, and a missing ordinal leaves the output untouched.
TEST(Discovery, TarvikOnFiveAndOsmireOnTwo) {
    ScriptedDriver driver;
    driver.addBoard(0xC101, 5);
    driver.addBoard(0xC104, 2);
    BoardAccess lib(driver);
    const Counts c = counts(lib);
    EXPECT_EQ(c.total, 2);
    EXPECT_EQ(c.tarvik, 1);
    EXPECT_EQ(c.osmire, 1);
    EXPECT_EQ(c.quendal, 0);
    uint8_t sw = 0xEE;
    EXPECT_EQ(lib.getOsmireBoardSwitchNo(0, &sw), BRD_OK);
    EXPECT_EQ(sw, 2);
    sw = 0xEE;
    EXPECT_EQ(lib.getOsmireBoardSwitchNo(1, &sw), BRD_ERR_NO_SUCH_BOARD);
    EXPECT_EQ(sw, 0xEE);
    EXPECT_EQ(lib.getQuendalBoardSwitchNo(0, &sw), BRD_ERR_NO_SUCH_BOARD);
    EXPECT_EQ(lib.getTarvikBoardSwitchNo(0, &sw), BRD_OK);
    EXPECT_EQ(sw, 5);
}

// An information answer that stops before the switch number leaves its device out, as one that
// does not open; the unused last byte need not come.
TEST(Discovery, AShortInformationAnswerLeavesItsDeviceOut) {
    ScriptedDriver driver;
    driver.addBoard(0xC101, 3);
    driver.addBoard(0xC101, 5);
    driver.addBoard(0xC104, 7);
    driver.deviceInfo[0].bytes.resize(8);
    driver.deviceInfo[2].bytes.resize(15);
    BoardAccess lib(driver);
    EXPECT_EQ(lib.totalBoard(), 2);
    uint8_t sw = 0xEE;
    EXPECT_EQ(lib.getTarvikBoardSwitchNo(0, &sw), BRD_OK);
    EXPECT_EQ(sw, 5);
    EXPECT_EQ(lib.getTarvikBoardSwitchNo(1, &sw), BRD_ERR_NO_SUCH_BOARD);
    EXPECT_EQ(lib.getOsmireBoardSwitchNo(0, &sw), BRD_OK);
    EXPECT_EQ(sw, 7);
    uint8_t ports = 0xEE;
    EXPECT_EQ(lib.getCardPortNum(3, &ports), BRD_ERR_NO_SUCH_BOARD);
    EXPECT_EQ(lib.getCardPortNum(0, &ports), BRD_ERR_NO_SUCH_BOARD);
    EXPECT_EQ(ports, 0xEE);
    EXPECT_EQ(driver.openHandles(), 0);
}

// Tarvik ordinals follow enumeration order: 0 gives switch 9 and 1 gives switch 4. The 0xC108
// device in between takes no Tarvik ordinal.
TEST(Discovery, KindOrdinalsFollowEnumerationOrder) {
    ScriptedDriver driver;
    driver.addBoard(0xC101, 9);
    driver.addBoard(0xC108, 1);
    driver.addBoard(0xC101, 4);
    BoardAccess lib(driver);
    uint8_t first = 0, second = 0;
    EXPECT_EQ(lib.getTarvikBoardSwitchNo(0, &first), BRD_OK);
    EXPECT_EQ(lib.getTarvikBoardSwitchNo(1, &second), BRD_OK);
    EXPECT_EQ(first, 9);
    EXPECT_EQ(second, 4);
    // Only the low byte of n counts.
    EXPECT_EQ(lib.getTarvikBoardSwitchNo(0x101, &first), BRD_OK);
    EXPECT_EQ(first, 4);
}

// Raw information layout: port count at byte 0, little-endian words at 2, 4, 6 (type), 8 and 10, a
// byte at 12, and the switch number at 14. Type 0xC1F1 counts as Tarvik, yet getBoardInf reports
// it unmasked.
TEST(Discovery, TypeCodeIsComparedUnderTheKindMask) {
    ScriptedDriver driver;
    ScriptedDriver::Reply info;
    info.bytes = {4, 0, 0x22, 0x11, 0x44, 0x33, 0xF1, 0xC1, 0x66, 0x55, 0x88, 0x77, 0x99, 0, 7, 0};
    driver.deviceInfo.push_back(info);
    BoardAccess lib(driver);
    EXPECT_EQ(lib.totalTarvikBoard(), 1);
    uint32_t out[6] = {};
    ASSERT_EQ(lib.getBoardInf(7, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5]), BRD_OK);
    EXPECT_EQ(out[0], 0x3344u);  // infoWord4
    EXPECT_EQ(out[1], 0x1122u);  // infoWord2
    EXPECT_EQ(out[2], 0x5566u);  // infoWord8
    EXPECT_EQ(out[3], 0xC1F1u);  // type code as reported
    EXPECT_EQ(out[4], 0x7788u);  // infoWord10
    EXPECT_EQ(out[5], 0x99u);    // infoByte12
    uint8_t ports = 0;
    EXPECT_EQ(lib.getCardPortNum(7, &ports), BRD_OK);
    EXPECT_EQ(ports, 4);
}

// 0x103 names switch 3. Switch 16 and 0x110 (low byte 16) name no slot.
TEST(Discovery, BoardArgumentUsesTheLowByteOnly) {
    ScriptedDriver driver;
    driver.addBoard(0xC104, 3, 2);
    BoardAccess lib(driver);
    uint8_t ports = 0;
    EXPECT_EQ(lib.getCardPortNum(0x103, &ports), BRD_OK);
    EXPECT_EQ(ports, 2);
    EXPECT_EQ(lib.getCardPortNum(16, &ports), BRD_ERR_NO_SUCH_BOARD);
    EXPECT_EQ(lib.getCardPortNum(4, &ports), BRD_ERR_NO_SUCH_BOARD);
    uint32_t o = 0;
    EXPECT_EQ(lib.getBoardInf(0x110, &o, &o, &o, &o, &o, &o), BRD_ERR_NO_SUCH_BOARD);
}

// Devices of no known kind fill no slot. The table is still marked enumerated, so unlike the
// no-device case no later call enumerates again. Each device's information is asked once.
TEST(Discovery, DevicesOfNoKnownKindAreEnumeratedOnce) {
    ScriptedDriver driver;
    driver.addBoard(0xC102, 1);
    driver.addBoard(0x1234, 2);
    BoardAccess lib(driver);
    EXPECT_EQ(counts(lib).total, 0);
    EXPECT_EQ(counts(lib).tarvik, 0);
    uint8_t sw = 0;
    EXPECT_EQ(lib.getTarvikBoardSwitchNo(0, &sw), BRD_ERR_NO_SUCH_BOARD);
    EXPECT_EQ(driver.countDevicesCalls(), 1);
    EXPECT_EQ(driver.count(tarvik::IOCTL_BOARD_GET_INFO), 2u);
    EXPECT_TRUE(lib.table().enumerated);
    for (const auto& s : lib.table().slots) EXPECT_EQ(s.kindOrdinal, tarvik::kNoBoard);
}

// Only the fourth board is filed, and its interfaceIndex is its enumeration position, 3.
TEST(Discovery, SkipsBoardsThatCannotBeFiled) {
    ScriptedDriver driver;
    driver.addBoard(0xC101, 1);   // does not open
    driver.addBoard(0xC101, 2);   // information request fails
    driver.addBoard(0xC101, 16);  // switch number names no slot
    driver.addBoard(0xC101, 3);
    driver.failOpen.insert(0);
    driver.deviceInfo[1] = ScriptedDriver::fail();
    BoardAccess lib(driver);
    EXPECT_EQ(lib.totalTarvikBoard(), 1);
    uint8_t sw = 0;
    EXPECT_EQ(lib.getTarvikBoardSwitchNo(0, &sw), BRD_OK);
    EXPECT_EQ(sw, 3);
    EXPECT_EQ(lib.table().slots[3].interfaceIndex, 3);
    EXPECT_EQ(driver.openHandles(), 0);
}

// Both boards are counted, but the later one owns slot 6.
TEST(Discovery, TwoBoardsOnOneSwitchNumber) {
    ScriptedDriver driver;
    driver.addBoard(0xC101, 6, 1);
    driver.addBoard(0xC101, 6, 4);
    BoardAccess lib(driver);
    EXPECT_EQ(lib.totalBoard(), 2);
    EXPECT_EQ(lib.totalTarvikBoard(), 2);
    uint8_t ports = 0, sw = 0;
    EXPECT_EQ(lib.getCardPortNum(6, &ports), BRD_OK);
    EXPECT_EQ(ports, 4);  // the later board overwrote the slot
    // The earlier board's ordinal names no slot: 16 is written and the result is still OK.
    EXPECT_EQ(lib.getTarvikBoardSwitchNo(0, &sw), BRD_OK);
    EXPECT_EQ(sw, 16);
    EXPECT_EQ(lib.getTarvikBoardSwitchNo(1, &sw), BRD_OK);
    EXPECT_EQ(sw, 6);
}

// The version comes without any driver call.
TEST(Discovery, DllVersionNeverEnumerates) {
    ScriptedDriver driver;
    driver.addBoard(0xC101, 1);
    BoardAccess lib(driver);
    EXPECT_EQ(lib.getDllVersion(), 0x0202);
    EXPECT_EQ(driver.countDevicesCalls(), 0);
    EXPECT_TRUE(driver.calls().empty());
}

// Eight threads making the first call at once share a single enumeration, and each sees all 16
// boards on switches 0 to 15.
TEST(Discovery, ConcurrentFirstCallsEnumerateOnce) {
    ScriptedDriver driver;
    for (uint8_t sw = 0; sw < 16; ++sw) driver.addBoard(0xC101, sw);
    BoardAccess lib(driver);
    std::vector<std::thread> threads;
    std::vector<int> results(8);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] { results[t] = lib.totalTarvikBoard(); });
    for (auto& t : threads) t.join();
    for (int r : results) EXPECT_EQ(r, 16);
    EXPECT_EQ(driver.countDevicesCalls(), 1);
}

// The third device fails to open, so it is neither counted nor filed.
TEST(Discovery, SimulatedBoardsAreFiledByKind) {
    boardsim::Scenario scenario;
    scenario.devices.push_back({boardsim::SimBoardConfig{0xC101, 5, 2, 1, 2, 3, 4, 5}});
    scenario.devices.push_back({boardsim::SimBoardConfig{0xC104, 2, 4}});
    scenario.devices.push_back({boardsim::SimBoardConfig{0xC108, 11, 1}, true});  // fails to open
    boardsim::SimulatedDriver driver(scenario);
    BoardAccess lib(driver);
    const Counts c = counts(lib);
    EXPECT_EQ(c.total, 2);
    EXPECT_EQ(c.tarvik, 1);
    EXPECT_EQ(c.osmire, 1);
    EXPECT_EQ(c.quendal, 0);
    uint32_t o[6] = {};
    ASSERT_EQ(lib.getBoardInf(5, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5]), BRD_OK);
    EXPECT_EQ(o[0], 2u);
    EXPECT_EQ(o[1], 1u);
    EXPECT_EQ(o[2], 3u);
    EXPECT_EQ(o[3], 0xC101u);
    EXPECT_EQ(o[4], 4u);
    EXPECT_EQ(o[5], 5u);
    EXPECT_EQ(driver.openHandles(), 0);
}

// A device added after a no-device answer is found by the next call.
TEST(Discovery, SimulatedDeviceThatAppearsLater) {
    boardsim::SimulatedDriver driver(boardsim::Scenario{});
    BoardAccess lib(driver);
    uint8_t sw = 0;
    EXPECT_EQ(lib.getTarvikBoardSwitchNo(0, &sw), BRD_ERR_NO_DEVICE);
    driver.addDevice({boardsim::SimBoardConfig{0xC101, 12, 2}});
    EXPECT_EQ(lib.getTarvikBoardSwitchNo(0, &sw), BRD_OK);
    EXPECT_EQ(sw, 12);
}

}  // namespace
