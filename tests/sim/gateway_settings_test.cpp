// Stored settings, taken into use by a hardware reset; the automatic response; the CAN status.
#include "gateway_fixture.h"

namespace simtest {
namespace {

// Set commands store a value and answer at once, and reads return what is stored. The active
// settings and the dual-port RAM list change only on the hardware reset.
TEST_F(GatewayTest, SettingsAreKeptAtOnceAndTakenIntoUseByTheReset) {
    EXPECT_EQ(dpramList(), (std::vector<uint8_t>{0x01, 0x05, 0x09}));

    EXPECT_EQ(resultOf(GW_CMD_SET_BAUD_RATE, {GW_BAUD_500K}), 0);
    // 100 ms as a four-byte little-endian value.
    EXPECT_EQ(resultOf(GW_CMD_SET_AUTO_RESP_TIME, {0x64, 0x00, 0x00, 0x00}), 0);
    // 0xFF is accepted as a list entry although no meter has it.
    EXPECT_EQ(resultOf(GW_CMD_SET_METER_LIST, {0x05, 0xFF}), 0);

    // The reads give what is stored ...
    EXPECT_EQ(transact(GW_CMD_GET_BAUD_RATE).payload, std::vector<uint8_t>{GW_BAUD_500K});
    EXPECT_EQ(transact(GW_CMD_GET_AUTO_RESP_TIME).payload, (std::vector<uint8_t>{0x64, 0, 0, 0}));
    EXPECT_EQ(transact(GW_CMD_GET_METER_LIST).payload, (std::vector<uint8_t>{0x05, 0xFF}));
    // ... while the gateway still works with the old list.
    advance(5000);
    EXPECT_EQ(dpramList(), (std::vector<uint8_t>{0x01, 0x05, 0x09}));
    EXPECT_EQ(gw->activeSettings().autoRespTimeMs, 1000u);
    EXPECT_EQ(gw->activeSettings().baudCode, GW_BAUD_250K);

    reset();
    EXPECT_EQ(dpramList(), (std::vector<uint8_t>{0x05, 0xFF}));
    EXPECT_EQ(status(0), GW_METER_OK);                 // 0x05 answers
    EXPECT_EQ(status(1), GW_METER_NO_ANSWER);          // no meter has 0xFF
    EXPECT_EQ(dp(GatewayDpram::block(2) + 144), 0);    // past the list: cleared
    EXPECT_EQ(gw->activeSettings().autoRespTimeMs, 100u);
    EXPECT_EQ(gw->activeSettings().baudCode, GW_BAUD_500K);
    EXPECT_EQ(transact(GW_CMD_GET_METER_LIST).payload, (std::vector<uint8_t>{0x05, 0xFF}));
}

TEST_F(GatewayTest, ListOfNoneAndOfFortyFiveAfterReset) {
    // An empty list is accepted; after the reset the count byte is 0 and the list read returns no
    // bytes.
    EXPECT_EQ(resultOf(GW_CMD_SET_METER_LIST, {}), 0);
    reset();
    EXPECT_EQ(dp(GatewayDpram::kCountOffset), 0);
    EXPECT_TRUE(transact(GW_CMD_GET_METER_LIST).payload.empty());

    std::vector<uint8_t> ids;
    // 45 IDs: 0x10 through 0x3B and, last, 0x05, the only one of them that an existing meter has.
    for (int i = 0; i < 45; ++i) ids.push_back(static_cast<uint8_t>(0x10 + i));
    ids[44] = 0x05;
    EXPECT_EQ(resultOf(GW_CMD_SET_METER_LIST, ids), 0);
    reset();
    EXPECT_EQ(dpramList(), ids);
    EXPECT_EQ(status(44), GW_METER_OK);
    EXPECT_NEAR(reading(44, 0), 230.0f, 6.0f);
    for (size_t slot = 0; slot < 45; ++slot) EXPECT_EQ(dp(GatewayDpram::block(slot) + 149), 0xFF);
}

TEST_F(GatewayTest, ReadingsStandStillWhileTheAutomaticResponseIsStopped) {
    const auto before = block(0);
    // While stopped, the gateway neither refreshes blocks nor polls meters, so a meter going
    // offline goes unseen.
    EXPECT_EQ(resultOf(GW_CMD_STOP_AUTO_RESP), 0);
    advance(10000);
    gw->setMeterOnline(0x01, false);   // not polled, so not noticed either
    advance(10000);
    EXPECT_EQ(block(0), before);
    EXPECT_EQ(status(0), GW_METER_OK);

    EXPECT_EQ(resultOf(GW_CMD_START_AUTO_RESP), 0);
    // Starting again polls at once: the offline meter shows no answer with no clock move beyond
    // the transaction's own.
    EXPECT_EQ(status(0), GW_METER_NO_ANSWER);
    gw->setMeterOnline(0x01, true);
    advance(1000);
    EXPECT_NE(block(0), before);
    EXPECT_EQ(status(0), GW_METER_OK);
}

// A reset drops replies still in flight, restarts the automatic response and forgets pending meter
// requests, so the earlier ratio request can no longer be fetched.
TEST_F(GatewayTest, ResetRestartsTheFirmware) {
    EXPECT_EQ(resultOf(GW_CMD_STOP_AUTO_RESP), 0);
    EXPECT_EQ(resultOf(GW_CMD_REQUEST_RATIO, {0x01}), 0);
    // A 50 ms delay keeps the next reply in flight when the reset comes.
    gw->setReplyDelay(50);
    port.firmware->onCommand(port, frame(GW_CMD_GET_BAUD_RATE));
    EXPECT_EQ(gw->repliesInFlight(), 1u);

    reset();
    EXPECT_EQ(gw->repliesInFlight(), 0u);
    advance(100);
    EXPECT_TRUE(port.mailboxReplies.empty());
    EXPECT_TRUE(gw->autoResponseRunning());
    gw->setReplyDelay(3);
    EXPECT_EQ(resultOf(GW_CMD_FETCH_RATIO, {0x01}), GW_ERR_NO_REQUEST);
}

// Breaking the bus marks every meter as not answering right away, and a ratio request made before
// the break ends in an offline error. breakCanBus with an argument sets the status byte the
// gateway reports, and mending restores OK statuses.
TEST_F(GatewayTest, BrokenCanBusSilencesEveryMeter) {
    EXPECT_EQ(transact(GW_CMD_GET_CAN_STATUS).payload, std::vector<uint8_t>{GW_CAN_OK});
    EXPECT_EQ(resultOf(GW_CMD_REQUEST_RATIO, {0x01}), 0);
    gw->breakCanBus();
    EXPECT_EQ(transact(GW_CMD_GET_CAN_STATUS).payload, std::vector<uint8_t>{GW_CAN_BUS_OFF});
    EXPECT_EQ(status(0), GW_METER_NO_ANSWER);
    EXPECT_EQ(status(1), GW_METER_NO_ANSWER);
    advance(500);
    EXPECT_EQ(resultOf(GW_CMD_FETCH_RATIO, {0x01}), GW_ERR_METER_OFFLINE);

    gw->breakCanBus(0x42);
    EXPECT_EQ(transact(GW_CMD_GET_CAN_STATUS).payload, std::vector<uint8_t>{0x42});
    gw->mendCanBus();
    EXPECT_EQ(transact(GW_CMD_GET_CAN_STATUS).payload, std::vector<uint8_t>{GW_CAN_OK});
    EXPECT_EQ(status(0), GW_METER_OK);
}

}  // namespace
}  // namespace simtest
