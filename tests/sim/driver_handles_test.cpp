// Device handles of the simulated driver behave as kernel handles do: a request on a handle that
// was closed, or never opened, fails without an answer, and the device's other handles go on.
#include <gtest/gtest.h>

#include "driver/ioctl_codes.h"
#include "simulated_driver.h"

namespace {

using boardsim::Scenario;
using boardsim::SimBoardConfig;
using boardsim::SimDeviceConfig;
using boardsim::SimulatedDriver;

Scenario oneBoard() {
    Scenario s;
    s.devices.push_back(SimDeviceConfig{SimBoardConfig{0xC101, 2, 2}});
    return s;
}

// A port-status request of port 1; its answer byte, or 0xEE where nothing was answered.
struct Outcome {
    bool ok;
    uint32_t answered;
    uint8_t status;
};
Outcome portStatus(SimulatedDriver& driver, tarvik::DeviceHandle device) {
    const uint8_t port = 1;
    Outcome o{false, 0xDEAD, 0xEE};
    o.ok = driver.ioctl(device, tarvik::IOCTL_BOARD_PORT_STATUS, &port, 1, &o.status, 1, &o.answered);
    return o;
}

TEST(SimulatedDriverHandles, AClosedHandleFailsEveryRequestAndTheOtherHandleStillAnswers) {
    SimulatedDriver driver{oneBoard()};
    tarvik::DeviceHandle first = driver.openInterface(0);
    tarvik::DeviceHandle second = driver.openInterface(0);
    ASSERT_TRUE(first && second);
    ASSERT_NE(first, second);
    ASSERT_TRUE(portStatus(driver, first).ok);

    driver.close(first);
    const Outcome closed = portStatus(driver, first);
    EXPECT_FALSE(closed.ok);
    EXPECT_EQ(closed.answered, 0u);
    EXPECT_EQ(closed.status, 0xEE);
    const Outcome open = portStatus(driver, second);
    EXPECT_TRUE(open.ok);
    EXPECT_EQ(open.answered, 1u);

    // A handle opened later is a new one: the closed handle does not come back to life.
    tarvik::DeviceHandle third = driver.openInterface(0);
    EXPECT_NE(third, first);
    EXPECT_FALSE(portStatus(driver, first).ok);

    driver.close(first);  // closing it again changes nothing
    EXPECT_EQ(driver.openHandles(), 2);
    driver.close(second);
    driver.close(third);
    EXPECT_EQ(driver.openHandles(), 0);
}

TEST(SimulatedDriverHandles, AHandleNeverOpenedFails) {
    SimulatedDriver driver{oneBoard()};
    uint8_t unrelated = 0;
    for (tarvik::DeviceHandle h : {tarvik::DeviceHandle{nullptr}, tarvik::DeviceHandle{&unrelated}}) {
        const Outcome o = portStatus(driver, h);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.answered, 0u);
        driver.close(h);
    }
    EXPECT_EQ(driver.openHandles(), 0);
}

}  // namespace
