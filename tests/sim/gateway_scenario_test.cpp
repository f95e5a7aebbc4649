// Gateways put on the boards of a scenario, and the default scenario's gateway.
#include "gateway/gateway_scenario.h"
#include "gateway_fixture.h"
#include "simulated_driver.h"

namespace simtest {
namespace {

// boardBySwitch finds boards by switch number; only switch 1 carries a gateway, on port 1.
TEST(GatewayScenario, DefaultScenarioHasAGatewayOnTheFirstTarvikBoardOnly) {
    plat::VirtualClock clock;
    plat::ScopedClock scoped(clock);
    SimulatedDriver driver(defaultScenario());
    SimBoard* first = driver.boardBySwitch(1);
    ASSERT_TRUE(first);
    GatewayFirmware* gw = gatewayOf(*first);
    ASSERT_TRUE(gw);
    EXPECT_FALSE(gatewayOf(*driver.boardBySwitch(5)));
    EXPECT_FALSE(gatewayOf(*driver.boardBySwitch(2)));

    SimPort& port = *first->port(1);
    // One access makes the gateway lay out the count, IDs and statuses in dual-port RAM.
    port.firmware->onHostAccess(port);
    const std::vector<uint8_t> ids = {0x01, 0x02, 0x05, 0x1F, 0xA0};
    ASSERT_EQ(port.dpram[GatewayDpram::kCountOffset], ids.size());
    for (size_t slot = 0; slot < ids.size(); ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(port.dpram[GatewayDpram::kIdsOffset + slot], ids[slot]);
        // In the default scenario meter 0x1F is offline, so its slot is the only one showing no
        // answer.
        const uint8_t expected = ids[slot] == 0x1F ? GW_METER_NO_ANSWER : GW_METER_OK;
        EXPECT_EQ(port.dpram[GatewayDpram::block(slot) + GatewayDpram::kStatusOffset], expected);
    }
    EXPECT_FALSE(gw->meter(0x1F)->online);
}

TEST(GatewayScenario, EachDriverGetsAGatewayOfItsOwn) {
    Scenario s;
    SimDeviceConfig tarvik;
    tarvik.board = SimBoardConfig{0xC101, 3, 2};
    SimDeviceConfig osmire;
    osmire.board = SimBoardConfig{0xC104, 4, 4};
    s.devices = {tarvik, osmire};
    GatewayConfig g;
    g.meters = {meterCfg(0x11)};
    // putGateway refuses boards that are not Tarvik boards and switch numbers no device has, and
    // gives no gateway there.
    EXPECT_FALSE(putGateway(s, 4, g));   // not a Tarvik board
    EXPECT_FALSE(putGateway(s, 7, g));   // no such board
    ASSERT_TRUE(putGateway(s, 3, g));

    // Two drivers built from the same scenario each get their own gateway, so a status set in one
    // is not seen in the other.
    SimulatedDriver a(s), b(s);
    GatewayFirmware* ga = gatewayOf(*a.boardBySwitch(3));
    GatewayFirmware* gb = gatewayOf(*b.boardBySwitch(3));
    ASSERT_TRUE(ga && gb);
    EXPECT_NE(ga, gb);
    ga->setMeterStatus(0x11, 9);
    EXPECT_EQ(ga->meter(0x11)->status, 9);
    EXPECT_EQ(gb->meter(0x11)->status, 0);
    // The refused putGateway left port 1 of switch 4 without firmware.
    EXPECT_FALSE(a.boardBySwitch(4)->port(1)->firmware);
}

}  // namespace
}  // namespace simtest
