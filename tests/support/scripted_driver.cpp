/*
 * Answers board-driver requests from a script kept per request code and records each request.
 * ioctl records the call first, then takes the oldest queued reply of its code, else the device's
 * info block for GET_INFO, else the code's default, else fails; a pending cut may then shorten
 * that reply. Handles carry the interface index, so ioctl can map each request back to its device.
 * Queues, defaults, cuts and the call record sit behind one mutex.
 */
#include "scripted_driver.h"

#include <algorithm>
#include <cstring>

#include "driver/ioctl_codes.h"

namespace testsupport {

// The block is encoded into exactly kSize bytes and the reply stays ok, so GET_INFO on this device
// succeeds.
void ScriptedDriver::addBoard(uint16_t typeCode, uint8_t switchNo, uint8_t portCount) {
    tarvik::BoardInfoBlock info{};
    info.typeCode = typeCode;
    info.switchNo = switchNo;
    info.portCount = portCount;
    Reply r;
    r.bytes.resize(tarvik::BoardInfoBlock::kSize);
    info.encode(r.bytes.data());
    deviceInfo.push_back(r);
}

void ScriptedDriver::queue(uint32_t code, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_[code].push_back(std::move(reply));
}

// Each copy is a one-byte reply; a times of zero or less queues nothing.
void ScriptedDriver::queueStatus(uint32_t code, uint8_t status, int times) {
    for (int i = 0; i < times; ++i) queue(code, Reply{true, {status}});
}

void ScriptedDriver::setDefault(uint32_t code, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    defaults_[code] = std::move(reply);
}

void ScriptedDriver::setDefaultStatus(uint32_t code, uint8_t status) {
    setDefault(code, Reply{true, {status}});
}

// Replaces any cut still pending for the code. Example: skip 2 lets two requests through whole,
// cuts the third, and then the cut is gone.
void ScriptedDriver::cutReply(uint32_t code, uint32_t length, int skip) {
    std::lock_guard<std::mutex> lock(mutex_);
    cuts_[code] = Cut{skip, length};
}

std::vector<ScriptedDriver::Call> ScriptedDriver::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<ScriptedDriver::Call> ScriptedDriver::callsOf(uint32_t code) const {
    std::vector<Call> out;
    for (const Call& c : calls())
        if (c.code == code) out.push_back(c);
    return out;
}

size_t ScriptedDriver::count(uint32_t code) const { return callsOf(code).size(); }

void ScriptedDriver::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

bool ScriptedDriver::countDevices(uint8_t& count) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++countDevicesCalls_;
    count = 0;
    if (setUnobtainable) return false;
    // More than 16 devices are reported as 16; for example, 20 added boards give a count of 16.
    count = static_cast<uint8_t>(std::min<size_t>(deviceInfo.size(), 16));
    return true;
}

// Handles are the interface index plus one, so null never names a device.
tarvik::DeviceHandle ScriptedDriver::openInterface(uint8_t interfaceIndex) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (interfaceIndex >= deviceInfo.size() || failOpen.count(interfaceIndex)) return nullptr;
    ++openHandles_;
    return reinterpret_cast<tarvik::DeviceHandle>(static_cast<uintptr_t>(interfaceIndex) + 1);
}

void ScriptedDriver::close(tarvik::DeviceHandle device) {
    if (!device) return;
    std::lock_guard<std::mutex> lock(mutex_);
    --openHandles_;
}

bool ScriptedDriver::ioctl(tarvik::DeviceHandle device, uint32_t code, const void* in,
                           uint32_t inLength, void* out, uint32_t outLength, uint32_t* answered) {
    if (answered) *answered = 0;
    std::lock_guard<std::mutex> lock(mutex_);
    // Undoes the +1 of openInterface, so handle 1 maps back to interface 0.
    const auto index = static_cast<uint8_t>(reinterpret_cast<uintptr_t>(device) - 1);
    Call call{index, code, {}, outLength};
    if (in && inLength) {
        const auto* b = static_cast<const uint8_t*>(in);
        call.input.assign(b, b + inLength);
    }
    // The call is recorded before any reply is chosen, so requests that fail also show up in
    // calls().
    calls_.push_back(call);

    Reply reply;
    auto q = queued_.find(code);
    if (q != queued_.end() && !q->second.empty()) {
        reply = q->second.front();
        q->second.pop_front();
    } else if (code == tarvik::IOCTL_BOARD_GET_INFO && index < deviceInfo.size()) {
        reply = deviceInfo[index];
    } else {
        auto d = defaults_.find(code);
        // Without a default the request fails before any cut is counted down.
        if (d == defaults_.end()) return false;
        reply = d->second;
    }
    auto cut = cuts_.find(code);
    // The post-decrement counts skip down on every reply of the code, and the cut applies when
    // skip was already 0. The cut is used up even if the reply then fails.
    if (cut != cuts_.end() && cut->second.skip-- == 0) {
        if (reply.bytes.size() > cut->second.length) reply.bytes.resize(cut->second.length);
        cuts_.erase(cut);
    }
    if (!reply.ok) return false;
    // At most outLength bytes are copied; a longer reply is cut short and answered reports only
    // the copied count.
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(reply.bytes.size(), outLength));
    if (n && out) std::memcpy(out, reply.bytes.data(), n);
    if (answered) *answered = out ? n : 0;
    return true;
}

}  // namespace testsupport
