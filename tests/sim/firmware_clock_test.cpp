// The simulated firmware keeps time by the millisecond: a tick count that moves in coarse steps, as
// on Windows, does not stretch its short delays.
#include "driver/ioctl_codes.h"
#include "gateway_fixture.h"
#include "simulated_driver.h"

namespace simtest {
namespace {

// The virtual clock with a tick count that moves in 16 ms steps, as GetTickCount does under Wine;
// the multimedia clock moves by the millisecond.
class SteppedTickClock : public plat::VirtualClock {
public:
    uint32_t tickCount() override { return now() / 16 * 16; }
};

TEST(SimulatedFirmwareClock, GatewayRepliesAfterItsDelayToTheMillisecond) {
    for (uint32_t delay : {1u, 3u, 10u}) {
        SCOPED_TRACE(delay);
        SteppedTickClock clock;  // starts at 1000, inside a tick step
        plat::ScopedClock scoped(clock);
        GatewayConfig config;
        config.replyDelayMs = delay;
        SimPort port;
        port.firmware = std::make_unique<GatewayFirmware>(config);
        port.firmware->onCommand(port, frame(GW_CMD_GET_CAN_STATUS));
        clock.advance(delay - 1);
        port.firmware->onHostAccess(port);
        EXPECT_TRUE(port.mailboxReplies.empty());
        clock.advance(1);
        port.firmware->onHostAccess(port);
        EXPECT_EQ(port.mailboxReplies.size(), 1u);
    }
}

TEST(SimulatedFirmwareClock, HardwareResetStagesTakeTheirTimeToTheMillisecond) {
    using namespace tarvik;
    SteppedTickClock clock;
    plat::ScopedClock scoped(clock);
    Scenario scenario;
    scenario.devices.push_back(SimDeviceConfig{SimBoardConfig{0xC101, 3, 2}});
    SimulatedDriver driver(scenario);
    DeviceHandle device = driver.openInterface(0);
    ASSERT_TRUE(device);
    auto statusOf = [&](uint32_t code) {
        const uint8_t port = 1;
        uint8_t status = 0xEE;
        EXPECT_TRUE(driver.ioctl(device, code, &port, 1, &status, 1, nullptr));
        return status;
    };

    ASSERT_EQ(statusOf(IOCTL_BOARD_START_HW_RESET), STATUS_DONE);
    clock.advance(299);
    EXPECT_EQ(statusOf(IOCTL_BOARD_POLL_HW_RESET_1), STATUS_BUSY);
    clock.advance(1);
    EXPECT_EQ(statusOf(IOCTL_BOARD_POLL_HW_RESET_1), STATUS_DONE);
    clock.advance(29);
    EXPECT_EQ(statusOf(IOCTL_BOARD_POLL_HW_RESET_2), STATUS_BUSY);
    clock.advance(1);
    EXPECT_EQ(statusOf(IOCTL_BOARD_POLL_HW_RESET_2), STATUS_DONE);
    driver.close(device);
}

}  // namespace
}  // namespace simtest
