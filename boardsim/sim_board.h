// One simulated board: the state that the board's firmware and the driver keep for it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "scenario.h"
#include "sim_can.h"
#include "sim_loader.h"
#include "sim_polls.h"

namespace boardsim {

constexpr uint32_t kDpramSize = 7000;

struct SimPort;

// Firmware running on one port (the gateway on port 1 of a Tarvik board). It sees the commands
// that the host puts into the port's mailbox and shares the port's dual-port RAM with the host.
class PortFirmware {
public:
    virtual ~PortFirmware() = default;
    // A command the host put into the mailbox.
    virtual void onCommand(SimPort& port, const std::vector<uint8_t>& command) = 0;
    // Called before the host looks at the port (mailbox or dual-port RAM), so time-driven work
    // (delayed replies, moving readings) catches up with the clock.
    virtual void onHostAccess(SimPort& /*port*/) {}
    // The port's hardware reset has completed.
    virtual void onHardwareReset(SimPort& /*port*/) {}
};

// What the board keeps per port for the port commands. Changed under the driver's mutex.
struct SimPortCommands {
    bool hardwareResetRunning = false;
    uint32_t hardwareResetStartMs = 0;  // board clock when the reset started
    int hardwareResets = 0;             // completed
    int resets = 0;
    int initsStarted = 0;
    uint8_t systemMsg = 0;
    uint8_t txTimeoutState = 0;         // answered to the transmit time-out query
    uint8_t status = 0;                 // the port status byte
    uint8_t bufferStatus = 0;           // cleared by a buffer status clearing
    bool dataOverrun = false;
    int softBufferClears = 0;
};

struct SimPort {
    std::array<uint8_t, kDpramSize> dpram{};
    std::deque<std::vector<uint8_t>> mailboxReplies;  // replies waiting for the host, oldest first
    std::unique_ptr<PortFirmware> firmware;
    SimPortCommands commands;

    SimCanPort can;
};

// What the driver keeps for the board between requests. Read and changed under the driver's mutex.
struct SimBoardState {
    uint8_t inUseElsewhere = 0;             // another process has the board (set by tests)
    const void* activatedBy = nullptr;      // the device handle that activated the board
    bool linked = false;
    bool closing = false;                   // a close was started and has not completed
    int closePollsPending = 0;              // close polls still answering "not yet"
    bool isrInstalled = false;
    std::deque<uint8_t> eventBytes;         // waiting for an event fetch
    std::deque<std::vector<uint8_t>> debugData;  // waiting for a debug fetch, oldest first
    // The board's programs: the application answers the application-alive step, the boot loader
    // the loader-alive step.
    bool applicationRunning = true;
    bool loaderRunning = false;
    bool clockSet = false;
    uint8_t clock[16] = {};                 // the last date and time set, as sent

    // The activation is over: the board is free, and events not yet fetched are dropped.
    void endActivation() {
        activatedBy = nullptr;
        linked = false;
        closing = false;
        isrInstalled = false;
        eventBytes.clear();
        debugData.clear();
    }
};

class SimBoard {
public:
    explicit SimBoard(const SimBoardConfig& config);

    SimBoardState state;

    // The firmware's side of the CAN ports, the boot loader and the completion polls.
    SimLoader loader;
    SimCompletions completions;
    PendingStatus sendResult;  // the last frame sent, for the send-result poll (which has no port)

    const SimBoardConfig& config() const { return config_; }
    uint8_t switchNo() const { return config_.switchNo; }

    // Port 1..portCount; null for any other.
    SimPort* port(uint8_t number);

private:
    SimBoardConfig config_;
    std::vector<SimPort> ports_;
};

}  // namespace boardsim
