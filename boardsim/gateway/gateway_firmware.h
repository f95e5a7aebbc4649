// The gateway firmware on port 1 of a Tarvik board: it answers the host's commands through the
// command mailbox, keeps its meter list and the meters' blocks in the port's dual-port RAM, and
// polls the meters on its CAN bus. Tests drive it through the hooks of PortFirmware and its test
// controls; both may be used from different threads.
//
// It boots at its first hook call: it then writes its list and marks every block idle, so a test
// that writes dual-port RAM behind its back does so after a first host access. While the automatic
// response runs, each host access rewrites the listed meters' status bytes (change them with
// setMeterStatus) and, once per automatic-response time, their readings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "bounded_record.h"
#include "gateway_config.h"
#include "gateway_state.h"
#include "sim_board.h"

namespace boardsim {

class GatewayFirmware : public PortFirmware {
public:
    explicit GatewayFirmware(const GatewayConfig& config);

    // PortFirmware
    void onCommand(SimPort& port, const std::vector<uint8_t>& command) override;
    void onHostAccess(SimPort& port) override;
    // The restart takes the stored settings into use, forgets pending replies and meter
    // operations, writes the new list to dual-port RAM and resumes the automatic response as
    // configured for power-up.
    void onHardwareReset(SimPort& port) override;

    // ---- Test controls (faults stay until cleared; a hardware reset keeps them) ----

    // Time from a command to its reply in the mailbox.
    void setReplyDelay(uint32_t ms);
    // A silent gateway neither carries out nor answers commands.
    void setSilent(bool silent);
    // The next command, or every command, is refused with this error reply and not carried out.
    void failNextCommand(uint16_t errorCode);
    void failEveryCommand(uint16_t errorCode);
    // The next reply, or every reply, is cut to its first `length` bytes (0: an empty reply).
    void cutNextReply(size_t length);
    void cutEveryReply(size_t length);
    // The next command is carried out and answered with exactly these bytes.
    void replaceNextReply(std::vector<uint8_t> reply);
    void clearFaults();

    // Meters are named by the ID they have now. False when no meter has the ID.
    bool setMeterOnline(uint8_t id, bool online);
    bool setMeterStatus(uint8_t id, uint8_t status);
    bool setMeterAnswerDelay(uint8_t id, uint32_t ms);
    // A broken bus reports a non-zero CAN status and no meter answers.
    void breakCanBus(uint8_t canStatus = GW_CAN_BUS_OFF);
    void mendCanBus();
    void setFirmwareVersion(uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3);

    // ---- Inspection ----
    // The latest kRecordedAtMost commands, oldest first.
    std::vector<std::vector<uint8_t>> receivedCommands() const;
    void clearReceivedCommands();
    GatewaySettings storedSettings() const;
    GatewaySettings activeSettings() const;
    bool autoResponseRunning() const;
    // The meter that has this ID now, as it is (operations that fell due are finished first).
    std::optional<SimMeterConfig> meter(uint8_t id);
    // Replies made but not yet due for the mailbox.
    size_t repliesInFlight() const;

private:
    struct PendingReply {
        uint64_t dueMs;
        std::vector<uint8_t> bytes;
    };
    struct Faults {
        uint32_t replyDelayMs = 0;
        bool silent = false;
        std::optional<uint16_t> failNext, failEvery;
        std::optional<size_t> cutNext, cutEvery;
        std::optional<std::vector<uint8_t>> replaceNext;
    };

    uint64_t now();                      // the gateway's clock, caught up with the board's
    void catchUp(SimPort& port);         // boot, due replies, meter operations, dual-port RAM
    void boot(SimPort& port);
    void publish(SimPort& port);
    std::vector<uint8_t> replyTo(const std::vector<uint8_t>& command);

    mutable std::mutex mutex_;
    GatewayConfig config_;
    uint32_t lastClockMs_;
    uint64_t nowMs_ = 0;
    GatewayState state_;
    Faults faults_;
    bool booted_ = false;
    std::deque<PendingReply> replies_;
    BoundedRecord<std::vector<uint8_t>> received_;
    // Per slot, when its readings were last written; unset until the first time.
    std::vector<std::optional<uint64_t>> slotWritten_;
};

// The gateway on port 1 of a board; null when that port runs none.
GatewayFirmware* gatewayOf(SimBoard& board);

}  // namespace boardsim
