/*
 * Runs the simulated gateway behind a board port. Each hook call takes the one mutex and moves the
 * gateway clock on from the board clock, which also finishes meter operations that have fallen
 * due. It then boots on first use, hands replies whose time has come to the port's mailbox in
 * arrival order, and rewrites the meters' blocks in dual-port RAM. A command is recorded, turned
 * into reply bytes by runCommand with any test faults applied, and queued with a due time. The
 * test controls and inspectors take the same mutex, so the state, faults, queue and record are
 * only changed under it.
 */
#include "gateway_firmware.h"

#include <algorithm>

#include "gateway_dpram.h"
#include "gateway_frames.h"
#include "sim_clock.h"

namespace boardsim {

// The gateway keeps its own clock, which starts at 0, so the state and the meter feeds start at 0
// too. lastClockMs_ anchors that clock to the board's.
GatewayFirmware::GatewayFirmware(const GatewayConfig& config)
    : config_(config), lastClockMs_(simNowMs()), state_(config, 0) {
    // The delay is kept among the faults so that setReplyDelay can change it; clearFaults puts the
    // configured value back.
    faults_.replyDelayMs = config.replyDelayMs;
}

// nowMs_ grows by the difference of two 32-bit board readings, and unsigned subtraction keeps that
// difference right across a wrap. For example, 0xFFFFFF00 followed by 0x10 adds 0x110 = 272 ms.
uint64_t GatewayFirmware::now() {
    const uint32_t clockMs = simNowMs();
    nowMs_ += static_cast<uint32_t>(clockMs - lastClockMs_);
    lastClockMs_ = clockMs;
    // Any caller of now() therefore sees the meter operations that were due by then already
    // finished.
    state_.bus.advanceTo(nowMs_);
    return nowMs_;
}

// Sets booted_ first, so a later catchUp does not boot again; a hardware reset calls this directly
// to boot anew.
void GatewayFirmware::boot(SimPort& port) {
    booted_ = true;
    GatewayDpram::writeList(port.dpram.data(), state_.active.meterList);
    // Only the first kMaxMeters list entries get a slot. Each slot starts unset, so the first
    // publish writes readings for every answering slot at once.
    slotWritten_.assign(std::min(state_.active.meterList.size(), GatewayDpram::kMaxMeters), std::nullopt);
}

// Status bytes are rewritten on each call; readings are written at most once per autoRespTimeMs
// per slot. With a period of 1000 and a last write at 5000, a call at 5600 skips the slot and a
// call at 6000 writes it. A period of 0 writes on every call.
void GatewayFirmware::publish(SimPort& port) {
    if (!state_.autoRespRunning) return;  // nothing is polled: the blocks stand still
    uint8_t* dpram = port.dpram.data();
    const uint32_t period = state_.active.autoRespTimeMs;
    for (size_t slot = 0; slot < slotWritten_.size(); ++slot) {
        // The slot is looked up by the ID the meter has now, so after an ID change the old slot
        // finds no meter and shows GW_METER_NO_ANSWER.
        SimMeter* m = state_.bus.find(state_.active.meterList[slot]);
        const bool answers = m && state_.bus.answers(*m);
        GatewayDpram::writeStatus(dpram, slot, answers ? m->settings.status : GW_METER_NO_ANSWER);
        // While the host holds a slot, neither its readings nor its write time change, so the next
        // call tries again.
        if (!answers || GatewayDpram::hostReading(dpram, slot)) continue;
        std::optional<uint64_t>& written = slotWritten_[slot];
        if (written && nowMs_ - *written < period) continue;
        // The feed is only moved on when its readings are written; advanceTo sums the energy for
        // the whole gap since the last write.
        m->feed.advanceTo(nowMs_);
        GatewayDpram::writeReadings(dpram, slot, m->feed.readings());
        written = nowMs_;
    }
}

// The clock is read first so due times are judged against the current time. The boot comes before
// anything touches dual-port RAM.
void GatewayFirmware::catchUp(SimPort& port) {
    const uint64_t t = now();
    if (!booted_) boot(port);
    // One command at a time: a reply never overtakes the one before it.
    while (!replies_.empty() && replies_.front().dueMs <= t) {
        port.mailboxReplies.push_back(std::move(replies_.front().bytes));
        replies_.pop_front();
    }
    publish(port);
}

// An undecodable command gets code 0 in a failure reply. A failure fault wins over all others and
// the command is not run. failNext is used before failEvery and is consumed; failEvery stays set.
std::vector<uint8_t> GatewayFirmware::replyTo(const std::vector<uint8_t>& command) {
    GatewayCommandFrame frame;
    const uint16_t code = GatewayCommandFrame::decode(command, frame) ? frame.code : 0;
    if (faults_.failNext || faults_.failEvery) {
        const uint16_t error = faults_.failNext ? *faults_.failNext : *faults_.failEvery;
        faults_.failNext.reset();
        return GatewayReplyFrame::failed(code, error).encode();
    }
    // The command runs against nowMs_ as catchUp just set it.
    std::vector<uint8_t> reply = runCommand(state_, command, nowMs_).encode();
    // A replaced reply skips any cut; the command has still been carried out.
    if (faults_.replaceNext) {
        reply = std::move(*faults_.replaceNext);
        faults_.replaceNext.reset();
        return reply;
    }
    if (faults_.cutNext || faults_.cutEvery) {
        const size_t length = faults_.cutNext ? *faults_.cutNext : *faults_.cutEvery;
        faults_.cutNext.reset();
        // Replies already at or under the length are left whole. cutNext is consumed even when the
        // reply was short enough.
        if (reply.size() > length) reply.resize(length);
    }
    return reply;
}

// The first catchUp delivers earlier due replies before this one is queued, and makes its due time
// count from the current clock. A silent gateway still records the command.
void GatewayFirmware::onCommand(SimPort& port, const std::vector<uint8_t>& command) {
    std::lock_guard<std::mutex> lock(mutex_);
    catchUp(port);
    received_.add(command);
    if (faults_.silent) return;
    // With a delay of 0 the reply is due at nowMs_, so the second catchUp puts it into the mailbox
    // within this same call.
    replies_.push_back(PendingReply{nowMs_ + faults_.replyDelayMs, replyTo(command)});
    catchUp(port);
}

void GatewayFirmware::onHostAccess(SimPort& port) {
    std::lock_guard<std::mutex> lock(mutex_);
    catchUp(port);
}

// The clock is moved on first, so operations due before the reset finish before they are dropped.
// Faults are kept. boot resets every slot's write time, so publish writes fresh readings straight
// away.
void GatewayFirmware::onHardwareReset(SimPort& port) {
    std::lock_guard<std::mutex> lock(mutex_);
    now();
    replies_.clear();
    state_.bus.clearOperations();
    state_.active = state_.stored;
    state_.autoRespRunning = config_.autoRespAtStart;
    boot(port);
    publish(port);
}

// ---- Test controls ----

void GatewayFirmware::setReplyDelay(uint32_t ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.replyDelayMs = ms;
}

void GatewayFirmware::setSilent(bool silent) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.silent = silent;
}

void GatewayFirmware::failNextCommand(uint16_t errorCode) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.failNext = errorCode;
}

void GatewayFirmware::failEveryCommand(uint16_t errorCode) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.failEvery = errorCode;
}

void GatewayFirmware::cutNextReply(size_t length) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.cutNext = length;
}

void GatewayFirmware::cutEveryReply(size_t length) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.cutEvery = length;
}

void GatewayFirmware::replaceNextReply(std::vector<uint8_t> reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.replaceNext = std::move(reply);
}

// Every fault is cleared, but the reply delay returns to the configured value rather than 0.
void GatewayFirmware::clearFaults() {
    std::lock_guard<std::mutex> lock(mutex_);
    const uint32_t delay = config_.replyDelayMs;
    faults_ = Faults{};
    faults_.replyDelayMs = delay;
}

// now() runs first so operations due before the change finish with the old settings. For example,
// a request due before the meter is set offline still succeeds, because finish checks the meter's
// state at its due time.
bool GatewayFirmware::setMeterOnline(uint8_t id, bool online) {
    std::lock_guard<std::mutex> lock(mutex_);
    now();
    SimMeter* m = state_.bus.find(id);
    if (!m) return false;
    m->settings.online = online;
    return true;
}

bool GatewayFirmware::setMeterStatus(uint8_t id, uint8_t status) {
    std::lock_guard<std::mutex> lock(mutex_);
    now();
    SimMeter* m = state_.bus.find(id);
    if (!m) return false;
    m->settings.status = status;
    return true;
}

bool GatewayFirmware::setMeterAnswerDelay(uint8_t id, uint32_t ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    now();
    SimMeter* m = state_.bus.find(id);
    if (!m) return false;
    m->settings.answerDelayMs = ms;
    return true;
}

void GatewayFirmware::breakCanBus(uint8_t canStatus) {
    std::lock_guard<std::mutex> lock(mutex_);
    now();
    // Passing GW_CAN_OK still breaks the bus, as GW_CAN_BUS_OFF, so the bus is left with a non-OK
    // status.
    state_.bus.setCanStatus(canStatus == GW_CAN_OK ? GW_CAN_BUS_OFF : canStatus);
}

void GatewayFirmware::mendCanBus() {
    std::lock_guard<std::mutex> lock(mutex_);
    now();
    state_.bus.setCanStatus(GW_CAN_OK);
}

void GatewayFirmware::setFirmwareVersion(uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.firmwareVersion = {p0, p1, p2, p3};
}

// ---- Inspection ----

std::vector<std::vector<uint8_t>> GatewayFirmware::receivedCommands() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_.items();
}

void GatewayFirmware::clearReceivedCommands() {
    std::lock_guard<std::mutex> lock(mutex_);
    received_.clear();
}

GatewaySettings GatewayFirmware::storedSettings() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_.stored;
}

GatewaySettings GatewayFirmware::activeSettings() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_.active;
}

bool GatewayFirmware::autoResponseRunning() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_.autoRespRunning;
}

// Returns a copy of the settings, taken after now() has applied any ID or ratio change that fell
// due.
std::optional<SimMeterConfig> GatewayFirmware::meter(uint8_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    now();
    const SimMeter* m = state_.bus.find(id);
    if (!m) return std::nullopt;
    return m->settings;
}

size_t GatewayFirmware::repliesInFlight() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return replies_.size();
}

GatewayFirmware* gatewayOf(SimBoard& board) {
    SimPort* port = board.port(1);
    // dynamic_cast gives null when port 1 runs firmware of another type.
    return port ? dynamic_cast<GatewayFirmware*>(port->firmware.get()) : nullptr;
}

}  // namespace boardsim
