/*
 * Installs gateway firmware on a scenario's board and builds the demo configuration with five
 * meters.
 */
#include "gateway_scenario.h"

#include <memory>

#include "gateway_firmware.h"

namespace boardsim {

// The board type code a board must have to receive the gateway.
constexpr uint16_t kTarvikType = 0xC101;

// The first board with a matching type and switch number wins. The factory captures its own copy
// of config, so later changes to the caller's config do not reach it, and each call builds a new
// gateway.
bool putGateway(Scenario& scenario, uint8_t switchNo, const GatewayConfig& config) {
    for (SimDeviceConfig& device : scenario.devices) {
        SimBoardConfig& board = device.board;
        if (board.typeCode != kTarvikType || board.switchNo != switchNo) continue;
        board.port1Firmware = [config]() -> std::unique_ptr<PortFirmware> {
            return std::make_unique<GatewayFirmware>(config);
        };
        return true;
    }
    return false;
}

GatewayConfig demoGatewayConfig() {
    GatewayConfig g;
    // One config is refilled for each meter. Fields the table does not set, such as status, keep
    // their SimMeterConfig defaults.
    SimMeterConfig m;
    const struct {
        uint8_t id;
        uint16_t meterRatio, ptRatio, ctRatio;
        uint8_t p0, p1;
        uint32_t delayMs;
        bool online;
        double loadAmps;
    } meters[] = {
        {0x01, 1, 1, 100, 1, 5, 120, true, 32.0},
        {0x02, 1, 1, 200, 1, 5, 150, true, 61.0},
        {0x05, 1, 20, 50, 1, 3, 200, true, 12.5},
        {0x1F, 1, 1, 100, 1, 2, 150, false, 20.0},
        {0xA0, 1, 1, 400, 2, 0, 800, true, 150.0},  // answers after the GUI's first fetch
    };
    for (const auto& d : meters) {
        m.id = d.id;
        m.meterRatio = d.meterRatio;
        m.ptRatio = d.ptRatio;
        m.ctRatio = d.ctRatio;
        m.versionP0 = d.p0;
        m.versionP1 = d.p1;
        m.answerDelayMs = d.delayMs;
        m.online = d.online;
        m.loadAmps = d.loadAmps;
        g.meters.push_back(m);
    }
    return g;
}

}  // namespace boardsim
