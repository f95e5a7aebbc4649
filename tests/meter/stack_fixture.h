// The whole stack in one process: the power-meter library over the board access library over the
// simulated board, whose port 1 runs the simulated gateway, on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "board_access.h"
#include "board_access_binding.h"
#include "gateway/gateway_firmware.h"
#include "gateway/gateway_scenario.h"
#include "power_meter_access.h"
#include "simulated_driver.h"
#include "virtual_clock.h"

namespace metertest {

inline boardsim::SimMeterConfig simMeter(uint8_t id, uint32_t delayMs, bool online = true) {
    boardsim::SimMeterConfig m;
    m.id = id;
    m.answerDelayMs = delayMs;
    m.online = online;
    m.meterRatio = 1;
    m.ptRatio = 20;
    m.ctRatio = 50;
    m.versionP0 = 1;
    m.versionP1 = 3;
    return m;
}

// Meters 0x01 and 0x05 answer, 0x09 is offline, 0x30 takes longer than the first fetch waits.
inline boardsim::GatewayConfig stackGateway() {
    boardsim::GatewayConfig g;
    g.meters = {simMeter(0x01, 120), simMeter(0x05, 300), simMeter(0x09, 200, false),
                simMeter(0x30, 800)};
    g.firmwareVersion = {0x05, 0x01, 0x02, 0x00};
    return g;
}

class StackFixture : public ::testing::Test {
protected:
    static constexpr uint8_t kSwitch = 4;

    static boardsim::Scenario scenario() {
        boardsim::Scenario s;
        boardsim::SimDeviceConfig device;
        device.board.typeCode = 0xC101;
        device.board.switchNo = kSwitch;
        device.board.portCount = 2;
        s.devices = {device};
        boardsim::putGateway(s, kSwitch, stackGateway());
        return s;
    }

    boardsim::GatewayFirmware& gateway() {
        return *boardsim::gatewayOf(*driver.boardBySwitch(kSwitch));
    }

    ~StackFixture() override { boards.closeBoard(kSwitch); }

    plat::VirtualClock clock;
    plat::ScopedClock useClock{clock};
    boardsim::SimulatedDriver driver{scenario()};
    tarvik::BoardAccess boards{driver};
    merrowin::PowerMeterAccess lib{merrowin::boardApiFor(boards)};
};

// A block agrees with itself: voltages near 230 V, and per phase kVA = V * I / 1000,
// kW = kVA * PF, kVA^2 = kW^2 + kvar^2.
inline ::testing::AssertionResult consistentBlock(const float* r) {
    for (int g = 0; g < 4; ++g) {
        const float* p = r + 9 * g;
        if (p[0] < 200.0f || p[0] > 260.0f)
            return ::testing::AssertionFailure() << "group " << g << " voltage " << p[0];
        if (std::fabs(p[5]) > 1.0001f)
            return ::testing::AssertionFailure() << "group " << g << " power factor " << p[5];
        const double kva = p[4];
        if (std::fabs(p[2] - kva * p[5]) > 0.01 * kva + 1e-3)
            return ::testing::AssertionFailure() << "group " << g << " kW " << p[2] << " vs kVA*PF";
        if (g < 3 && std::fabs(kva * kva - (double(p[2]) * p[2] + double(p[3]) * p[3])) > 0.02 * kva * kva + 1e-3)
            return ::testing::AssertionFailure() << "group " << g << " power triangle";
        if (g < 3 && std::fabs(kva - double(p[0]) * p[1] / 1000.0) > 0.01 * kva + 1e-3)
            return ::testing::AssertionFailure() << "group " << g << " kVA " << kva << " vs V*I";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace metertest
