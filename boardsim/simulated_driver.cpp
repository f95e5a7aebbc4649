/*
 * Keeps each device with its board, hands out numeric handles that map to device indices, and
 * answers each ioctl in a fixed order: a configured info failure first, then a test override, then
 * the handler table. Every method that touches shared state takes the recursive mutex, so handlers
 * and scenario code can call back in. Answers are cut to the caller's buffer. The event helpers
 * queue bytes under the lock and signal the named event after releasing it.
 */
#include "simulated_driver.h"

#include "driver/ioctl_codes.h"
#include "platform.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace boardsim {

// Only countDevices applies this cap; openInterface accepts any index below the device count.
constexpr size_t kMaxDevices = 16;

SimulatedDriver::SimulatedDriver(const Scenario& scenario) : unobtainable_(scenario.deviceSetUnobtainable) {
    for (const SimDeviceConfig& d : scenario.devices) addDevice(d);
}

SimulatedDriver::~SimulatedDriver() = default;

void SimulatedDriver::addDevice(const SimDeviceConfig& device) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    devices_.push_back(Device{device, std::make_unique<SimBoard>(device.board)});
}

void SimulatedDriver::setDeviceSetUnobtainable(bool unobtainable) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    unobtainable_ = unobtainable;
}

bool SimulatedDriver::countDevices(uint8_t& count) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Zeroed first, so a failing count reports 0.
    count = 0;
    if (unobtainable_) return false;
    // With 20 devices the count reports 16.
    count = static_cast<uint8_t>(std::min(devices_.size(), kMaxDevices));
    return true;
}

tarvik::DeviceHandle SimulatedDriver::openInterface(uint8_t interfaceIndex) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (unobtainable_ || interfaceIndex >= devices_.size()) return nullptr;
    if (devices_[interfaceIndex].config.failOpen) return nullptr;
    // The first handle is 4 and the next 8; lastHandle_ only grows, so a closed handle's number is
    // not handed out again.
    lastHandle_ += 4;  // nonzero and aligned, as kernel handles are
    const auto handle = reinterpret_cast<tarvik::DeviceHandle>(lastHandle_);
    // One device can have several open handles, each mapped to the same index.
    handles_.emplace(handle, interfaceIndex);
    return handle;
}

SimulatedDriver::Device* SimulatedDriver::deviceOf(tarvik::DeviceHandle handle) {
    auto h = handles_.find(handle);
    // devices_ only ever grows, so a stored index stays valid.
    return h == handles_.end() ? nullptr : &devices_[h->second];
}

void SimulatedDriver::close(tarvik::DeviceHandle device) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Device* d = deviceOf(device);
    if (!d) return;
    // A second close of the same handle finds nothing and returns.
    handles_.erase(device);
    // Closing the handle that activated a board ends that activation, as the driver's clean-up does.
    SimBoardState& s = d->board->state;
    // Other handles of the same device leave the activation alone.
    if (s.activatedBy == device) s.endActivation();
}

bool SimulatedDriver::ioctl(tarvik::DeviceHandle device, uint32_t code, const void* in,
                            uint32_t inLength, void* out, uint32_t outLength, uint32_t* answered) {
    // Cleared before any early return, so a failing call reports 0 bytes.
    if (answered) *answered = 0;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Device* open = deviceOf(device);
    if (!open) return false;
    Device& d = *open;

    // answerCapacity carries outLength, so handlers can see the caller's buffer size.
    Request request{code, {}, outLength};
    if (in && inLength) {
        const auto* bytes = static_cast<const uint8_t*>(in);
        request.input.assign(bytes, bytes + inLength);
    }
    // Recorded before any fault is applied, so failed requests are recorded too.
    if (recording_) received_.add(Received{d.board->switchNo(), request});

    std::optional<Answer> answer;
    // This comes before the overrides, so an override on the info code cannot make a failInfo
    // device answer.
    if (code == tarvik::IOCTL_BOARD_GET_INFO && d.config.failInfo) answer = Answer::failed();
    if (!answer) {
        auto o = overrides_.find(code);
        // An override that returns nullopt falls through to the handler table.
        if (o != overrides_.end()) answer = o->second(*d.board, request);
    }
    if (!answer) {
        const HandlerTable& table = handlerTable();
        auto h = table.find(code);
        // A code with no handler fails, as the driver does for an ioctl it does not know.
        if (h == table.end()) {
            answer = Answer::failed();
        } else {
            // The context carries the handle, so handlers can compare it with activatedBy.
            HandlerContext ctx{*this, *d.board, device};
            answer = h->second(ctx, request);
        }
    }
    if (!answer->ok) return false;
    // A 10-byte answer into a 4-byte buffer copies 4 bytes and reports 4. With a null out nothing
    // is copied and 0 is reported, yet the call succeeds.
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(answer->bytes.size(), outLength));
    if (n && out) std::memcpy(out, answer->bytes.data(), n);
    if (answered) *answered = out ? n : 0;
    return true;
}

SimBoard* SimulatedDriver::boardBySwitch(uint8_t switchNo) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Devices are searched in order, so a later board with the same switch number is never found.
    for (Device& d : devices_)
        if (d.board->switchNo() == switchNo) return d.board.get();
    return nullptr;
}

void SimulatedDriver::setOverride(uint32_t code, Override override) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Holds one override per code; a new one replaces the old.
    overrides_[code] = std::move(override);
}

void SimulatedDriver::failRequest(uint32_t code) {
    setOverride(code, [](SimBoard&, const Request&) { return std::optional<Answer>(Answer::failed()); });
}

void SimulatedDriver::answerStatus(uint32_t code, uint8_t status) {
    setOverride(code, [status](SimBoard&, const Request&) {
        return std::optional<Answer>(Answer::status(status));
    });
}

void SimulatedDriver::clearFaults() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    overrides_.clear();
}

void SimulatedDriver::expectRecording() const {
    if (!recording_) throw std::logic_error("the simulated driver records requests only after setRecording(true)");
}

std::vector<SimulatedDriver::Received> SimulatedDriver::received() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The throw happens under the lock; lock_guard releases it as the stack unwinds.
    expectRecording();
    return received_.items();
}

size_t SimulatedDriver::countReceived(uint32_t code) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    expectRecording();
    return received_.count([code](const Received& r) { return r.request.code == code; });
}

void SimulatedDriver::clearReceived() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Unlike reading, clearing does not need recording on.
    received_.clear();
}

void SimulatedDriver::setRecording(bool on) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    recording_ = on;
}

bool SimulatedDriver::eventExists(const char* name) {
    plat::EventHandle e = plat::openEvent(name);
    if (!e) return false;
    // The probe's own handle is closed at once, so it does not keep the event alive for a later
    // check.
    plat::closeEvent(e);
    return true;
}

void SimulatedDriver::signalBoardEvent(uint8_t switchNo, tarvik::BoardEvent event) {
    tarvik::BoardEventName name;
    tarvik::boardEventName(event, switchNo, name);
    // Opened by name and not created, so nothing is signalled when no one holds the event.
    plat::EventHandle e = plat::openEvent(name);
    if (!e) return;
    plat::setEvent(e);
    plat::closeEvent(e);
}

void SimulatedDriver::queueEventBytes(uint8_t switchNo, const std::vector<uint8_t>& bytes,
                                      tarvik::BoardEvent event) {
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        SimBoard* b = boardBySwitch(switchNo);
        // boardBySwitch takes the recursive mutex again, which is allowed.
        if (!b || !b->state.activatedBy) return;  // the driver raises events for active boards only
        // Appended after bytes not yet fetched; nothing is replaced.
        b->state.eventBytes.insert(b->state.eventBytes.end(), bytes.begin(), bytes.end());
    }
    // Signalled after the lock is released, so a thread woken by the event does not have to wait
    // on this mutex.
    signalBoardEvent(switchNo, event);
}

void SimulatedDriver::queueDebugData(uint8_t switchNo, const std::vector<uint8_t>& data) {
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        SimBoard* b = boardBySwitch(switchNo);
        if (!b || !b->state.activatedBy) return;
        // Each call queues one separate answer for the debug fetch.
        b->state.debugData.push_back(data);
    }
    signalBoardEvent(switchNo, tarvik::BOARD_DEBUG_EVENT);
}

void SimulatedDriver::setInUseElsewhere(uint8_t switchNo, bool inUse) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // An unknown switch number is ignored.
    if (SimBoard* b = boardBySwitch(switchNo)) b->state.inUseElsewhere = inUse ? 1 : 0;
}

void SimulatedDriver::setClosePollsBeforeDone(int polls) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    closePollsBeforeDone_ = polls;
}

int SimulatedDriver::openHandles() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Counts the open handles of all devices together.
    return static_cast<int>(handles_.size());
}

}  // namespace boardsim
