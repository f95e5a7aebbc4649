// What the simulated board keeps of the requests and commands it receives: nothing until a test
// switches recording on, then the latest ones only, however long it runs.
#include <stdexcept>

#include "driver/ioctl_codes.h"
#include "gateway_fixture.h"
#include "one_board_driver.h"

namespace simtest {
namespace {

using tarvik::IOCTL_BOARD_PORT_STATUS;

class RecordingTest : public OneBoardDriver {
protected:
    // A port-status request of port 1 that carries its number in two more input bytes.
    void send(size_t n) {
        const uint8_t in[3] = {1, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
        uint8_t status = 0;
        ASSERT_TRUE(driver.ioctl(device, IOCTL_BOARD_PORT_STATUS, in, sizeof in, &status, 1, nullptr));
    }
    static size_t numberOf(const SimulatedDriver::Received& r) {
        return r.request.input[1] | static_cast<size_t>(r.request.input[2]) << 8;
    }
};

TEST_F(RecordingTest, ADriverNotRecordingKeepsNothingAndSaysSoWhenRead) {
    for (size_t n = 0; n < 2 * kRecordedAtMost; ++n) send(n);
    EXPECT_THROW(driver.received(), std::logic_error);
    EXPECT_THROW(driver.countReceived(IOCTL_BOARD_PORT_STATUS), std::logic_error);
    driver.setRecording(true);
    EXPECT_TRUE(driver.received().empty());
}

TEST_F(RecordingTest, ARecordingDriverKeepsTheLatestRequestsOldestFirst) {
    driver.setRecording(true);
    const size_t sent = kRecordedAtMost + 3;
    for (size_t n = 0; n < sent; ++n) send(n);
    const auto received = driver.received();
    ASSERT_EQ(received.size(), kRecordedAtMost);
    EXPECT_EQ(driver.countReceived(IOCTL_BOARD_PORT_STATUS), kRecordedAtMost);
    for (size_t i = 0; i < received.size(); ++i) ASSERT_EQ(numberOf(received[i]), i + 3) << i;
    EXPECT_EQ(received.front().switchNo, 3);

    driver.clearReceived();
    send(7);
    ASSERT_EQ(driver.received().size(), 1u);
    EXPECT_EQ(numberOf(driver.received()[0]), 7u);
}

TEST_F(GatewayTest, GatewayKeepsItsLatestCommandsOnly) {
    gw->setSilent(true);  // no replies pile up behind the commands
    const size_t sent = kRecordedAtMost + 1;
    for (size_t n = 0; n < sent; ++n)
        port.firmware->onCommand(port, frame(GW_CMD_SET_BAUD_RATE, {static_cast<uint8_t>(n % 3)}));
    const auto commands = gw->receivedCommands();
    ASSERT_EQ(commands.size(), kRecordedAtMost);
    EXPECT_EQ(commands.front(), frame(GW_CMD_SET_BAUD_RATE, {1}));
    EXPECT_EQ(commands.back(), frame(GW_CMD_SET_BAUD_RATE, {static_cast<uint8_t>((sent - 1) % 3)}));
}

}  // namespace
}  // namespace simtest
