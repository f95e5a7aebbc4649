// The simulated driver over one Tarvik board with two ports, with one handle open on it.
#pragma once

#include <gtest/gtest.h>

#include "simulated_driver.h"

namespace simtest {

class OneBoardDriver : public ::testing::Test {
protected:
    static constexpr uint8_t kSwitch = 3;

    static boardsim::Scenario oneBoard() {
        boardsim::Scenario s;
        s.devices.push_back(boardsim::SimDeviceConfig{boardsim::SimBoardConfig{0xC101, kSwitch, 2}});
        return s;
    }
    ~OneBoardDriver() override { driver.close(device); }

    boardsim::SimulatedDriver driver{oneBoard()};
    tarvik::DeviceHandle device = driver.openInterface(0);
};

}  // namespace simtest
