// The test controls may be used while the board's request thread drives the gateway.
#include <atomic>
#include <mutex>
#include <thread>

#include "gateway_fixture.h"

namespace simtest {
namespace {

TEST(GatewayConcurrency, ControlsWhileTheHostWorks) {
    plat::VirtualClock clock;
    plat::ScopedClock scoped(clock);
    GatewayConfig c;
    c.meters = {meterCfg(0x01, 5), meterCfg(0x02, 5)};
    c.autoRespTimeMs = 0;
    SimPort port;
    port.firmware = std::make_unique<GatewayFirmware>(c);
    auto* gw = static_cast<GatewayFirmware*>(port.firmware.get());

    std::atomic<bool> done{false};
    size_t replies = 0;
    std::thread host([&] {
        // As the board does: one request at a time on the port.
        for (int i = 0; i < 2000; ++i) {
            port.firmware->onCommand(port, frame(i % 2 ? GW_CMD_REQUEST_RATIO : GW_CMD_FETCH_RATIO, {0x01}));
            clock.advance(5);
            port.firmware->onHostAccess(port);
            replies += port.mailboxReplies.size();
            port.mailboxReplies.clear();
        }
        done = true;
    });
    int toggles = 0;
    while (!done) {
        gw->setMeterOnline(0x01, toggles % 2 == 0);
        gw->setMeterStatus(0x02, static_cast<uint8_t>(toggles));
        gw->setReplyDelay(toggles % 3);
        if (toggles % 7 == 0) gw->breakCanBus(); else gw->mendCanBus();
        (void)gw->storedSettings();
        ++toggles;
    }
    host.join();
    EXPECT_EQ(replies, 2000u);
    EXPECT_EQ(gw->receivedCommands().size(), 2000u);
}

}  // namespace
}  // namespace simtest
