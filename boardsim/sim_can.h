// A port's CAN side on the simulated board: its settings and SJA1000 registers, the frames it has
// received, the frames it sends cyclically, and the commands under way on it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "driver/can_layouts.h"
#include "driver/config_layouts.h"
#include "sim_polls.h"

namespace boardsim {

// SJA1000 registers (PeliCAN mode) that the simulated controller keeps in step with its state.
constexpr uint8_t kRegMode = 0;        // bit 0: reset mode, the controller takes no part in the bus
constexpr uint8_t kRegBusTiming0 = 6;
constexpr uint8_t kRegBusTiming1 = 7;
constexpr uint8_t kRegAcceptanceCode = 16;  // 16..19
constexpr uint8_t kRegAcceptanceMask = 20;  // 20..23
constexpr uint8_t kModeResetBit = 0x01;

constexpr size_t kBoardRxCapacity = 255;    // frames the board buffers for the driver
constexpr size_t kDriverRxCapacity = 1000;  // frames the driver holds for the host
constexpr size_t kCyclicSlots = 16;         // cyclic frames per port

struct SimCanFrame {
    tarvik::CanFrame frame;
    uint32_t timeStampHigh;
    uint32_t timeStampLow;
};

struct SimCyclicSlot {
    bool used = false;
    bool enabled = false;
    tarvik::CanFrame frame{};
    uint32_t periodMs = 0;     // value1 of the request
    uint32_t value2 = 0;       // kept, not used
    uint32_t nextDueMs = 0;    // multimedia-clock time of the next send while enabled
};

struct SimCanPort {
    // Settings of the last configuration; the bit rate is the baud code and, with code 12, the
    // bus-timing bytes. Ports talk to each other only at the same bit rate.
    tarvik::PortSettings settings{};
    std::array<uint8_t, 256> registers{};

    std::deque<SimCanFrame> boardRx;   // received by the board, not yet handed to the driver
    std::deque<SimCanFrame> driverRx;  // handed to the driver, waiting for the host

    PendingStatus countQuery;          // the board-side count query; busy until it answers
    bool countQueryRunning = false;

    std::array<SimCyclicSlot, kCyclicSlots> cyclic{};
    PendingStatus addCyclic;           // the last add: its status, and the slot index
    uint8_t addCyclicIndex = 0;

    bool configSubmitted = false;
    tarvik::PortConfigRequest submittedConfig{};
    PendingStatus configAck;
    PendingStatus configDone;

    PendingStatus byteRead;            // the register read under way

    bool controllerOn() const { return (registers[kRegMode] & kModeResetBit) == 0; }
    bool sameBitRate(const SimCanPort& other) const {
        const tarvik::BaudSetting& a = settings.baud;
        const tarvik::BaudSetting& b = other.settings.baud;
        return a.code == b.code && a.timing0 == b.timing0 && a.timing1 == b.timing1;
    }
};

}  // namespace boardsim
