// A test double of the board driver: it records every request and answers from a script.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "board_table.h"
#include "driver/board_driver.h"

namespace testsupport {

class ScriptedDriver : public tarvik::BoardDriver {
public:
    struct Reply {
        bool ok = true;
        std::vector<uint8_t> bytes;
    };
    struct Call {
        uint8_t device;  // interface index of the handle the request went to
        uint32_t code;
        std::vector<uint8_t> input;
        uint32_t answerSize;
    };

    // ---- Devices ----
    bool setUnobtainable = false;
    std::vector<Reply> deviceInfo;  // one GET_INFO reply per device; its size is the device count
    std::set<uint8_t> failOpen;     // interface indexes whose open fails

    // Adds a device that answers GET_INFO with this block.
    void addBoard(uint16_t typeCode, uint8_t switchNo, uint8_t portCount = 2);

    // ---- Script ----
    // Replies given once each, in order, before the default of the code.
    void queue(uint32_t code, Reply reply);
    void queueStatus(uint32_t code, uint8_t status, int times = 1);
    // The reply when the queue of the code is empty; without one the request fails.
    void setDefault(uint32_t code, Reply reply);
    void setDefaultStatus(uint32_t code, uint8_t status);
    static Reply fail() { return Reply{false, {}}; }
    // After `skip` more requests of the code, the next one answers the reply it would have given
    // (queued or default) cut to its first `length` bytes.
    void cutReply(uint32_t code, uint32_t length, int skip = 0);

    // ---- Record ----
    std::vector<Call> calls() const;
    std::vector<Call> callsOf(uint32_t code) const;
    size_t count(uint32_t code) const;
    void clearCalls();
    int countDevicesCalls() const { return countDevicesCalls_; }
    int openHandles() const { return openHandles_; }

    // BoardDriver
    bool countDevices(uint8_t& count) override;
    tarvik::DeviceHandle openInterface(uint8_t interfaceIndex) override;
    bool ioctl(tarvik::DeviceHandle device, uint32_t code, const void* in, uint32_t inLength,
               void* out, uint32_t outLength, uint32_t* answered) override;
    void close(tarvik::DeviceHandle device) override;

private:
    mutable std::mutex mutex_;
    std::map<uint32_t, std::deque<Reply>> queued_;
    std::map<uint32_t, Reply> defaults_;
    struct Cut {
        int skip;
        uint32_t length;
    };
    std::map<uint32_t, Cut> cuts_;
    std::vector<Call> calls_;
    int countDevicesCalls_ = 0;
    int openHandles_ = 0;
};

}  // namespace testsupport
