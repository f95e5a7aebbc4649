// Putting a gateway with its meters on a board of a scenario.
#pragma once

#include <cstdint>

#include "gateway_config.h"
#include "scenario.h"

namespace boardsim {

// Port 1 of the first Tarvik board with this switch number runs a gateway made from `config`
// (a fresh one for each driver built from the scenario). False when the scenario has no such
// board.
bool putGateway(Scenario& scenario, uint8_t switchNo, const GatewayConfig& config);

// The gateway of the default scenario: meters 0x01, 0x02, 0x05, 0x1F and 0xA0, with 0x1F offline
// and 0xA0 slow to answer.
GatewayConfig demoGatewayConfig();

}  // namespace boardsim
