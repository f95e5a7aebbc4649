// The power-meter library over the simulated board and gateway: activation, readings, settings
// across a firmware reset, and the per-meter request, pause, fetch pattern.
#include <gtest/gtest.h>

#include <algorithm>

#include "driver/ioctl_codes.h"
#include "gateway/gateway_codes.h"
#include "stack_fixture.h"

using namespace metertest;

namespace {

using FullStack = StackFixture;

std::vector<uint8_t> readMeterList(merrowin::PowerMeterAccess& lib, uint8_t board) {
    uint8_t count = 0;
    uint8_t ids[MAX_METERS] = {};
    EXPECT_EQ(lib.getPMIDs(board, &count, ids), PM_OK);
    return {ids, ids + count};
}

// As the GUI does it: the request, 500 ms, the fetch, and after a failed fetch 500 ms and the
// fetch once more.
template <typename Fetch>
int requestPauseFetch(int requestResult, Fetch fetch) {
    if (requestResult != PM_OK) return requestResult;
    plat::sleep(500);
    int rc = fetch();
    if (rc != PM_OK) {
        plat::sleep(500);
        rc = fetch();
    }
    return rc;
}

TEST_F(FullStack, ActivateReadVersionAndEveryListedMetersStatusAndReadings) {
    driver.setRecording(true);
    ASSERT_EQ(lib.activeBoard(kSwitch), PM_OK);
    EXPECT_EQ(driver.countReceived(tarvik::IOCTL_BOARD_START_PORT_INIT), 0u);
    EXPECT_EQ(lib.getFirmwareVersion(kSwitch), 0x215);

    const std::vector<uint8_t> list = readMeterList(lib, kSwitch);
    EXPECT_EQ(list, (std::vector<uint8_t>{0x01, 0x05, 0x09, 0x30}));
    clock.advance(1500);  // the gateway has polled its meters

    for (uint8_t id : list) {
        uint8_t status = 0xEE;
        ASSERT_EQ(lib.getPowerMeterStatus(kSwitch, id, &status), PM_OK);
        EXPECT_EQ(status, id == 0x09 ? boardsim::GW_METER_NO_ANSWER : boardsim::GW_METER_OK) << int(id);
        float readings[36] = {};
        uint16_t count = 0;
        ASSERT_EQ(lib.readAllDataFloat(kSwitch, id, &count, readings), PM_OK);
        EXPECT_EQ(count, 36);
        if (id != 0x09) {
            EXPECT_TRUE(consistentBlock(readings)) << int(id);
        }
        float one = 0;
        EXPECT_EQ(lib.readData(kSwitch, id, 0, &one), PM_OK);
        EXPECT_EQ(one, readings[0]);
    }

    // The readings move over time (the gateway writes a block while the host is not reading it;
    // the status polls give it the moments to do so, as the GUI's refresh does).
    uint8_t before[144], after[144];
    uint16_t count = 0;
    ASSERT_EQ(lib.readAllDataByte(kSwitch, 0x01, &count, before), PM_OK);
    clock.advance(5000);
    uint8_t status = 0;
    ASSERT_EQ(lib.getPowerMeterStatus(kSwitch, 0x01, &status), PM_OK);
    ASSERT_EQ(lib.readAllDataByte(kSwitch, 0x01, &count, after), PM_OK);
    EXPECT_FALSE(std::equal(before, before + 144, after));
}

TEST_F(FullStack, ActivatingOnASilentGatewayInitialisesPort1) {
    gateway().setSilent(true);
    driver.setRecording(true);
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.activeBoard(kSwitch), PM_OK);
    EXPECT_GE(clock.now() - start, 1000u);
    EXPECT_EQ(driver.countReceived(tarvik::IOCTL_BOARD_START_PORT_INIT), 1u);
}

TEST_F(FullStack, ChangedSettingsTakeEffectAfterAFirmwareReset) {
    ASSERT_EQ(lib.activeBoard(kSwitch), PM_OK);
    const std::vector<uint8_t> newList{0x05, 0x30, 0x01};
    EXPECT_EQ(lib.setBaudRate(kSwitch, PM_BAUD_125K), PM_OK);
    EXPECT_EQ(lib.setAutoRespTime(kSwitch, 500), PM_OK);
    EXPECT_EQ(lib.setPMIDs(kSwitch, static_cast<uint8_t>(newList.size()), newList.data()), PM_OK);

    // Until the reset the gateway keeps its old list in dual-port RAM: 0x09 is still listed.
    uint8_t status = 0;
    EXPECT_EQ(lib.getPowerMeterStatus(kSwitch, 0x09, &status), PM_OK);

    EXPECT_EQ(lib.resetFirmware(kSwitch), PM_OK);
    plat::sleep(1000);
    uint8_t baud = 0xEE;
    EXPECT_EQ(lib.getBaudRate(kSwitch, &baud), PM_OK);
    EXPECT_EQ(baud, PM_BAUD_125K);
    uint32_t ms = 0;
    EXPECT_EQ(lib.getAutoRespTime(kSwitch, &ms), PM_OK);
    EXPECT_EQ(ms, 500u);
    EXPECT_EQ(readMeterList(lib, kSwitch), newList);

    EXPECT_EQ(lib.getPowerMeterStatus(kSwitch, 0x09, &status), PM_ERR_METER_NOT_LISTED);
    EXPECT_EQ(lib.getPowerMeterStatus(kSwitch, 0x30, &status), PM_OK);
    EXPECT_EQ(lib.meterSlotMap().slot[0x05], 0);
    EXPECT_EQ(lib.meterSlotMap().slot[0x01], 2);
}

TEST_F(FullStack, RatiosVersionAndIdChangeWithRequestPauseFetch) {
    ASSERT_EQ(lib.activeBoard(kSwitch), PM_OK);
    uint16_t meter = 0, pt = 0, ct = 0;
    EXPECT_EQ(requestPauseFetch(lib.getRatioCMD(kSwitch, 0x05),
                                [&] { return lib.getRatioValue(kSwitch, 0x05, &meter, &pt, &ct); }),
              PM_OK);
    EXPECT_EQ(std::vector<uint16_t>({meter, pt, ct}), std::vector<uint16_t>({1, 20, 50}));

    int32_t result = -1;
    EXPECT_EQ(requestPauseFetch(lib.setRatioCMD(kSwitch, 0x05, 65535, 100, 5),
                                [&] { return lib.setRatioResp(kSwitch, 0x05, &result); }),
              PM_OK);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(requestPauseFetch(lib.getRatioCMD(kSwitch, 0x05),
                                [&] { return lib.getRatioValue(kSwitch, 0x05, &meter, &pt, &ct); }),
              PM_OK);
    EXPECT_EQ(std::vector<uint16_t>({meter, pt, ct}), std::vector<uint16_t>({65535, 100, 5}));

    // The slow meter is not ready at the first fetch; the second one finds its answer.
    uint16_t version = 0xAAAA;
    EXPECT_EQ(lib.getPMFirmVerCMD(kSwitch, 0x30), PM_OK);
    plat::sleep(500);
    EXPECT_EQ(lib.getPMFirmVerValue(kSwitch, 0x30, &version), boardsim::GW_ERR_NOT_READY);
    EXPECT_EQ(version, 0);
    plat::sleep(500);
    EXPECT_EQ(lib.getPMFirmVerValue(kSwitch, 0x30, &version), PM_OK);
    EXPECT_EQ(version, 1 * 16 + 3);

    // The ID change: the meter answers to its new ID at once; the gateway's list and the
    // library's map keep the old one until the list is written again.
    EXPECT_EQ(requestPauseFetch(lib.setNewPMIDCMD(kSwitch, 0x01, 0x21),
                                [&] { return lib.setNewPMIDResp(kSwitch, 0x21, &result); }),
              PM_OK);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(gateway().meter(0x21).has_value());
    EXPECT_FALSE(gateway().meter(0x01).has_value());
    EXPECT_EQ(lib.getRatioCMD(kSwitch, 0x21), PM_ERR_METER_NOT_LISTED);
    EXPECT_NE(lib.getRatioCMD(kSwitch, 0x01), PM_ERR_METER_NOT_LISTED);
    EXPECT_EQ(readMeterList(lib, kSwitch), (std::vector<uint8_t>{0x01, 0x05, 0x09, 0x30}));
}

TEST_F(FullStack, GatewayFaultsComeBackAsCodes) {
    ASSERT_EQ(lib.activeBoard(kSwitch), PM_OK);
    gateway().failNextCommand(4321);
    EXPECT_EQ(lib.startAutoResp(kSwitch), 4321);
    gateway().cutNextReply(4);
    uint8_t can = 0xEE;
    EXPECT_EQ(lib.getCANStatus(kSwitch, &can), PM_ERR_SHORT_REPLY);
    EXPECT_EQ(can, 0xEE);
    gateway().setSilent(true);
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.stopAutoResp(kSwitch), PM_ERR_NO_REPLY);
    EXPECT_EQ(clock.now() - start, 1000u);
    gateway().setSilent(false);
    EXPECT_EQ(lib.getCANStatus(kSwitch, &can), PM_OK);
    EXPECT_EQ(can, boardsim::GW_CAN_OK);
}

}  // namespace
