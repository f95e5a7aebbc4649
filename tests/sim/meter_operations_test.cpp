// Per-meter requests, finished after the meter's delay, and the fetches that read them.
#include "gateway_fixture.h"

namespace simtest {
namespace {

class MeterOperationTest : public GatewayTest {
protected:
    void SetUp() override {
        GatewayConfig c;
        SimMeterConfig a = meterCfg(0x01, 200);
        a.meterRatio = 0x01F4;
        a.ptRatio = 0x0064;
        a.ctRatio = 0x0005;
        a.versionP0 = 0x01;
        a.versionP1 = 0x05;
        c.meters = {a, meterCfg(0x05, 700), meterCfg(0x09, 200, false)};
        install(c);
    }
};

struct OperationCase {
    const char* what;
    uint16_t request;
    std::vector<uint8_t> requestPayload;
    uint16_t fetch;
    std::vector<uint8_t> answer;   // payload of the fetch's reply once the meter is done
};

TEST_F(MeterOperationTest, FetchIsNotReadyUntilTheMeterIsDone) {
    const OperationCase cases[] = {
        {"ratio read", GW_CMD_REQUEST_RATIO, {0x01}, GW_CMD_FETCH_RATIO, {0xF4, 0x01, 0x64, 0x00, 0x05, 0x00}},
        {"version read", GW_CMD_REQUEST_METER_VERSION, {0x01}, GW_CMD_FETCH_METER_VERSION, {0x01, 0x05}},
        {"ratio write", GW_CMD_REQUEST_SET_RATIO, {0x01, 0xF4, 0x01, 0x64, 0x00, 0x05, 0x00},
         GW_CMD_FETCH_SET_RATIO_RESULT, {}},
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(resultOf(c.fetch, {0x01}), GW_ERR_NO_REQUEST);
        const GatewayReplyFrame req = transact(c.request, c.requestPayload);
        EXPECT_FALSE(req.error);
        EXPECT_TRUE(req.payload.empty());
        EXPECT_EQ(resultOf(c.fetch, {0x01}), GW_ERR_NOT_READY);
        // Each transaction takes the 3 ms of the reply delay: the request went at R, this fetch
        // goes at R + 199, the next at R + 202.
        advance(193);
        EXPECT_EQ(resultOf(c.fetch, {0x01}), GW_ERR_NOT_READY);
        const GatewayReplyFrame done = transact(c.fetch, {0x01});
        EXPECT_FALSE(done.error);
        EXPECT_EQ(done.payload, c.answer);
        // The answer stays until the next request of its kind.
        EXPECT_EQ(transact(c.fetch, {0x01}).payload, c.answer);
    }
}

TEST_F(MeterOperationTest, RatioWriteTakesEffectWhenTheMeterIsDone) {
    EXPECT_EQ(resultOf(GW_CMD_REQUEST_SET_RATIO, {0x05, 0xFF, 0xFF, 0x64, 0x00, 0x05, 0x00}), 0);
    advance(500);
    EXPECT_EQ(gw->meter(0x05)->meterRatio, 1);  // its delay is 700 ms
    EXPECT_EQ(resultOf(GW_CMD_FETCH_SET_RATIO_RESULT, {0x05}), GW_ERR_NOT_READY);
    advance(500);
    EXPECT_EQ(resultOf(GW_CMD_FETCH_SET_RATIO_RESULT, {0x05}), 0);
    const SimMeterConfig m = *gw->meter(0x05);
    EXPECT_EQ(m.meterRatio, 65535);
    EXPECT_EQ(m.ptRatio, 100);
    EXPECT_EQ(m.ctRatio, 5);

    EXPECT_EQ(resultOf(GW_CMD_REQUEST_RATIO, {0x05}), 0);
    advance(700);
    EXPECT_EQ(transact(GW_CMD_FETCH_RATIO, {0x05}).payload, (std::vector<uint8_t>{0xFF, 0xFF, 0x64, 0, 5, 0}));
}

TEST_F(MeterOperationTest, MeterThatDoesNotAnswer) {
    // Offline, no meter with the ID, and a meter that goes offline before it is done.
    EXPECT_EQ(resultOf(GW_CMD_REQUEST_METER_VERSION, {0x09}), 0);
    EXPECT_EQ(resultOf(GW_CMD_FETCH_METER_VERSION, {0x09}), GW_ERR_METER_OFFLINE);
    EXPECT_EQ(resultOf(GW_CMD_REQUEST_RATIO, {0x77}), 0);
    EXPECT_EQ(resultOf(GW_CMD_FETCH_RATIO, {0x77}), GW_ERR_METER_OFFLINE);

    EXPECT_EQ(resultOf(GW_CMD_REQUEST_RATIO, {0x05}), 0);
    advance(300);
    gw->setMeterOnline(0x05, false);
    advance(500);
    EXPECT_EQ(resultOf(GW_CMD_FETCH_RATIO, {0x05}), GW_ERR_METER_OFFLINE);

    // Once finished, the answer does not change when the meter goes away.
    EXPECT_EQ(resultOf(GW_CMD_REQUEST_METER_VERSION, {0x01}), 0);
    advance(300);
    gw->setMeterOnline(0x01, false);
    EXPECT_EQ(transact(GW_CMD_FETCH_METER_VERSION, {0x01}).payload, (std::vector<uint8_t>{1, 5}));
}

TEST_F(MeterOperationTest, IdChangeMovesTheMeterButNotTheGatewaysList) {
    EXPECT_EQ(status(1), GW_METER_OK);  // 0x05 in slot 1
    EXPECT_EQ(resultOf(GW_CMD_REQUEST_CHANGE_ID, {0x05, 0x06}), 0);
    EXPECT_EQ(resultOf(GW_CMD_FETCH_CHANGE_ID_RESULT, {0x06}), GW_ERR_NOT_READY);
    EXPECT_EQ(resultOf(GW_CMD_FETCH_CHANGE_ID_RESULT, {0x05}), GW_ERR_NO_REQUEST);  // filed under the new ID
    advance(700);
    EXPECT_EQ(resultOf(GW_CMD_FETCH_CHANGE_ID_RESULT, {0x06}), 0);
    EXPECT_TRUE(gw->meter(0x06));
    EXPECT_FALSE(gw->meter(0x05));

    // The list still names 0x05, which nobody answers now: its block stands still.
    EXPECT_EQ(transact(GW_CMD_GET_METER_LIST).payload, (std::vector<uint8_t>{0x01, 0x05, 0x09}));
    EXPECT_EQ(dpramList(), (std::vector<uint8_t>{0x01, 0x05, 0x09}));
    EXPECT_EQ(status(1), GW_METER_NO_ANSWER);
    const auto frozen = block(1);
    advance(3000);
    EXPECT_EQ(block(1), frozen);
    reset();  // a reset alone keeps the old list
    EXPECT_EQ(dpramList(), (std::vector<uint8_t>{0x01, 0x05, 0x09}));

    EXPECT_EQ(resultOf(GW_CMD_SET_METER_LIST, {0x01, 0x06}), 0);
    reset();
    EXPECT_EQ(dpramList(), (std::vector<uint8_t>{0x01, 0x06}));
    EXPECT_EQ(status(1), GW_METER_OK);
}

TEST_F(MeterOperationTest, IdChangeToAnIdInUseIsRefusedToItsOwnIdAccepted) {
    EXPECT_EQ(resultOf(GW_CMD_REQUEST_CHANGE_ID, {0x05, 0x01}), 0);
    advance(700);
    EXPECT_EQ(resultOf(GW_CMD_FETCH_CHANGE_ID_RESULT, {0x01}), GW_ERR_ID_IN_USE);
    EXPECT_TRUE(gw->meter(0x05));

    EXPECT_EQ(resultOf(GW_CMD_REQUEST_CHANGE_ID, {0x05, 0x05}), 0);
    advance(700);
    EXPECT_EQ(resultOf(GW_CMD_FETCH_CHANGE_ID_RESULT, {0x05}), 0);
    EXPECT_TRUE(gw->meter(0x05));
}

TEST_F(MeterOperationTest, MeterFinishesWithoutBeingFetched) {
    EXPECT_EQ(resultOf(GW_CMD_REQUEST_CHANGE_ID, {0x01, 0x02}), 0);
    clock.advance(250);
    EXPECT_TRUE(gw->meter(0x02));
    EXPECT_EQ(status(0), GW_METER_OK);  // not yet looked at by the host
    access();
    EXPECT_EQ(status(0), GW_METER_NO_ANSWER);
}

}  // namespace
}  // namespace simtest
