// What a simulated set-up holds: the driver's devices, each with the board behind it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace boardsim {

class PortFirmware;
// Makes the firmware of a port each time a board is built from its configuration.
using PortFirmwareFactory = std::function<std::unique_ptr<PortFirmware>()>;

struct SimBoardConfig {
    uint16_t typeCode = 0xC101;
    uint8_t switchNo = 0;
    uint8_t portCount = 2;
    uint16_t infoWord2 = 0;
    uint16_t infoWord4 = 0;
    uint16_t infoWord8 = 0;
    uint16_t infoWord10 = 0;
    uint8_t infoByte12 = 0;
    PortFirmwareFactory port1Firmware;  // empty: port 1 runs no firmware
};

struct SimDeviceConfig {
    SimBoardConfig board;
    bool failOpen = false;   // the device cannot be opened
    bool failInfo = false;   // the board-information request fails
};

struct Scenario {
    std::vector<SimDeviceConfig> devices;
    bool deviceSetUnobtainable = false;  // the device information set cannot be had
};

// The demo's set-up: boards of the three kinds, a gateway with a handful of meters behind the
// first Tarvik board, one of them offline.
Scenario defaultScenario();

}  // namespace boardsim
