// The simulated board behind the driver seam: it answers every request in the forms the board
// access library sends, for the devices and boards of a scenario. Tests drive it: they inject
// faults per request code and, when they switch recording on, read what the boards received.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "board_events.h"
#include "bounded_record.h"
#include "driver/board_driver.h"
#include "requests.h"
#include "scenario.h"
#include "sim_board.h"

namespace boardsim {

class SimulatedDriver : public tarvik::BoardDriver {
public:
    explicit SimulatedDriver(const Scenario& scenario);
    ~SimulatedDriver() override;

    bool countDevices(uint8_t& count) override;
    tarvik::DeviceHandle openInterface(uint8_t interfaceIndex) override;
    bool ioctl(tarvik::DeviceHandle device, uint32_t code, const void* in, uint32_t inLength,
               void* out, uint32_t outLength, uint32_t* answered) override;
    void close(tarvik::DeviceHandle device) override;

    // ---- For tests and scenarios ----

    // The board of the n-th device.
    SimBoard& boardAt(size_t deviceIndex) { return *devices_[deviceIndex].board; }
    size_t deviceCount() const { return devices_.size(); }
    // The first board that reports this switch number; null if none.
    SimBoard* boardBySwitch(uint8_t switchNo);

    // Devices can appear after the library looked for them.
    void addDevice(const SimDeviceConfig& device);
    void setDeviceSetUnobtainable(bool unobtainable);

    // Fault injection. An override sees each request of its code first and may answer it;
    // returning nullopt lets the board answer as usual.
    using Override = std::function<std::optional<Answer>(SimBoard& board, const Request& request)>;
    void setOverride(uint32_t code, Override override);
    void failRequest(uint32_t code);                  // every request of this code fails
    void answerStatus(uint32_t code, uint8_t status);  // every request of this code answers status
    void clearFaults();

    // The requests the boards received while recording was on, the latest kRecordedAtMost of
    // them, oldest first. Recording is off until a test switches it on, so a long run keeps
    // nothing per request. Reading while not recording throws std::logic_error: "none received"
    // would be a wrong answer.
    struct Received {
        uint8_t switchNo;
        Request request;
    };
    void setRecording(bool on);
    std::vector<Received> received() const;
    size_t countReceived(uint32_t code) const;
    void clearReceived();

    // Device handles open now (leak checks).
    int openHandles() const;
    // Whether any handle of the named event is open anywhere (leak checks).
    static bool eventExists(const char* name);

    // ---- Board events ----
    // Signals the board's named event by name, as the driver does; nothing when no one holds it.
    static void signalBoardEvent(uint8_t switchNo, tarvik::BoardEvent event);
    // Event bytes for the board's event fetches, then the event signalled. Like debug data, they
    // are dropped while the board is not active.
    void queueEventBytes(uint8_t switchNo, const std::vector<uint8_t>& bytes,
                         tarvik::BoardEvent event = tarvik::BOARD_MSG_EVENT);
    // One answer of the debug-data fetch, then the debug event signalled.
    void queueDebugData(uint8_t switchNo, const std::vector<uint8_t>& data);
    // Another process holds the board: the in-use query answers 1 and activation is refused.
    void setInUseElsewhere(uint8_t switchNo, bool inUse);
    // How many close polls answer "not yet" after a close has started.
    void setClosePollsBeforeDone(int polls);
    int closePollsBeforeDone() const { return closePollsBeforeDone_; }

    // Serialises requests; scenario code that changes a board from outside a request holds it.
    std::recursive_mutex& mutex() const { return mutex_; }

private:
    void expectRecording() const;

    struct Device {
        SimDeviceConfig config;
        std::unique_ptr<SimBoard> board;
    };
    // The device of an open handle; null for a handle that is closed or was never handed out.
    Device* deviceOf(tarvik::DeviceHandle handle);

    mutable std::recursive_mutex mutex_;
    std::vector<Device> devices_;
    bool unobtainable_ = false;
    std::map<uint32_t, Override> overrides_;
    BoundedRecord<Received> received_;
    bool recording_ = false;
    // Handles are numbers, never pointers to what they name, and no number is handed out twice:
    // a request on a closed handle fails as it does on Windows, whichever thread closed it.
    std::map<tarvik::DeviceHandle, size_t> handles_;  // open handle -> device index
    uintptr_t lastHandle_ = 0;
    int closePollsBeforeDone_ = 2;
};

}  // namespace boardsim
