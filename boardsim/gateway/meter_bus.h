// The CAN bus behind the gateway: the meters on it and the operations the gateway has started on
// them. A request starts an operation that the meter finishes after its own delay; a fetch reads
// what the gateway has by then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gateway_config.h"
#include "readings_model.h"

namespace boardsim {

struct MeterRatios {
    uint16_t meter = 0, pt = 0, ct = 0;
};

struct SimMeter {
    SimMeterConfig settings;  // id, ratios, version, delay, online, status: as the meter has them now
    ThreePhaseFeed feed;
};

enum class MeterOperation { ReadRatio, WriteRatio, ReadVersion, ChangeId };

// What a fetch gets: an error code (0 when the operation succeeded) and the meter's data.
struct FetchAnswer {
    uint16_t error = 0;
    MeterRatios ratios;
    uint8_t versionP0 = 0, versionP1 = 0;
};

class MeterBus {
public:
    MeterBus(const std::vector<SimMeterConfig>& meters, uint64_t nowMs);

    // The meter that has this ID now; null when none has.
    SimMeter* find(uint8_t id);
    const SimMeter* find(uint8_t id) const;
    // True when the meter answers on the bus: it is online and the bus is healthy.
    bool answers(const SimMeter& meter) const;

    uint8_t canStatus() const { return canStatus_; }
    void setCanStatus(uint8_t status) { canStatus_ = status; }

    // Requests; each replaces an earlier one of its kind for the same ID. The ID change is filed
    // under the new ID, which its fetch names.
    void requestReadRatio(uint8_t id, uint64_t nowMs);
    void requestWriteRatio(uint8_t id, MeterRatios ratios, uint64_t nowMs);
    void requestReadVersion(uint8_t id, uint64_t nowMs);
    void requestChangeId(uint8_t oldId, uint8_t newId, uint64_t nowMs);

    // Finishes the operations that are due by `nowMs`, in the order they fall due.
    void advanceTo(uint64_t nowMs);
    // GW_ERR_NO_REQUEST, GW_ERR_NOT_READY, or the finished operation's answer.
    FetchAnswer fetch(MeterOperation kind, uint8_t id) const;
    // Forgets every operation (the gateway restarts).
    void clearOperations() { operations_.clear(); }

    std::vector<SimMeter>& meters() { return meters_; }
    const std::vector<SimMeter>& meters() const { return meters_; }

private:
    static constexpr size_t kNoMeter = static_cast<size_t>(-1);
    struct Operation {
        MeterOperation kind;
        uint8_t key;       // the ID its fetch names
        size_t meter;      // index in meters_, kNoMeter when no meter answered the request
        uint64_t dueMs;
        bool done = false;
        FetchAnswer answer;
        MeterRatios newRatios;
        uint8_t newId = 0;
    };
    void start(Operation op, uint8_t addressedId, uint64_t nowMs);
    void finish(Operation& op);
    size_t indexOf(uint8_t id) const;

    std::vector<SimMeter> meters_;
    std::vector<Operation> operations_;
    uint8_t canStatus_ = GW_CAN_OK;
};

}  // namespace boardsim
