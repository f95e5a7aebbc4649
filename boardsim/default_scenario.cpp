/*
 * Builds the scenario the default driver runs: four simulated devices with their board settings,
 * plus a gateway placed by putGateway with the demo gateway configuration.
 */
#include "gateway/gateway_scenario.h"
#include "scenario.h"

namespace boardsim {

Scenario defaultScenario() {
    Scenario s;
    SimDeviceConfig tarvik1;
    tarvik1.board = SimBoardConfig{0xC101, 1, 2, 0x0100, 0x0001, 0, 0, 0};
    SimDeviceConfig osmire;
    osmire.board = SimBoardConfig{0xC104, 2, 4, 0x0100, 0x0002, 0, 0, 0};
    SimDeviceConfig tarvik2;
    tarvik2.board = SimBoardConfig{0xC101, 5, 2, 0x0100, 0x0003, 0, 0, 0};
    SimDeviceConfig quendal;
    quendal.board = SimBoardConfig{0xC108, 8, 1, 0x0100, 0x0004, 0, 0, 0};
    // The devices take the order of this list.
    s.devices = {tarvik1, osmire, tarvik2, quendal};
    putGateway(s, 1, demoGatewayConfig());
    return s;
}

}  // namespace boardsim
