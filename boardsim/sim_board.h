// One simulated board: the state that the board's firmware and the driver keep for it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "scenario.h"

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

struct SimPort {
    std::array<uint8_t, kDpramSize> dpram{};
    std::deque<std::vector<uint8_t>> mailboxReplies;  // replies waiting for the host, oldest first
    std::unique_ptr<PortFirmware> firmware;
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
};

class SimBoard {
public:
    explicit SimBoard(const SimBoardConfig& config);

    SimBoardState state;

    const SimBoardConfig& config() const { return config_; }
    uint8_t switchNo() const { return config_.switchNo; }

    // Port 1..portCount; null for any other.
    SimPort* port(uint8_t number);

private:
    SimBoardConfig config_;
    std::vector<SimPort> ports_;
};

}  // namespace boardsim
