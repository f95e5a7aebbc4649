/*
 * Holds the meters and the operations started on them. A request files an operation with a due
 * time. advanceTo finishes due operations in due-time order and applies their effects to the
 * meters. fetch reads an operation's state by kind and by the ID it is filed under.
 */
#include "meter_bus.h"

#include <algorithm>

#include "gateway_codes.h"

namespace boardsim {
namespace {
// Gives a load between 8 and 47 A that differs from meter to meter. For example, ID 5 gives 8 + 35
// % 40 = 43 A and ID 0x1F gives 8 + 217 % 40 = 25 A.
double defaultLoad(uint8_t id) { return 8.0 + (id * 7) % 40; }
}  // namespace

MeterBus::MeterBus(const std::vector<SimMeterConfig>& meters, uint64_t nowMs) {
    for (const SimMeterConfig& m : meters) {
        // A load of zero or below means none was configured.
        const double load = m.loadAmps > 0 ? m.loadAmps : defaultLoad(m.id);
        meters_.push_back(SimMeter{m, ThreePhaseFeed(m.id, load, nowMs)});
    }
}

size_t MeterBus::indexOf(uint8_t id) const {
    for (size_t i = 0; i < meters_.size(); ++i)
        if (meters_[i].settings.id == id) return i;
    return kNoMeter;
}

SimMeter* MeterBus::find(uint8_t id) {
    const size_t i = indexOf(id);
    return i == kNoMeter ? nullptr : &meters_[i];
}

const SimMeter* MeterBus::find(uint8_t id) const {
    const size_t i = indexOf(id);
    return i == kNoMeter ? nullptr : &meters_[i];
}

bool MeterBus::answers(const SimMeter& meter) const {
    return meter.settings.online && canStatus_ == GW_CAN_OK;
}

// An unknown or unanswering meter yields an operation that is finished at once with
// GW_ERR_METER_OFFLINE and no meter index. Any earlier operation of the same kind and key is
// removed, finished or not, so each kind and key has at most one entry.
void MeterBus::start(Operation op, uint8_t addressedId, uint64_t nowMs) {
    op.meter = indexOf(addressedId);
    if (op.meter == kNoMeter || !answers(meters_[op.meter])) {
        // Nobody takes the request: the gateway knows at once that no answer will come.
        op.meter = kNoMeter;
        op.dueMs = nowMs;
        op.done = true;
        op.answer.error = GW_ERR_METER_OFFLINE;
    } else {
        op.dueMs = nowMs + meters_[op.meter].settings.answerDelayMs;
    }
    operations_.erase(std::remove_if(operations_.begin(), operations_.end(),
                                     [&op](const Operation& o) { return o.kind == op.kind && o.key == op.key; }),
                      operations_.end());
    operations_.push_back(op);
}

void MeterBus::requestReadRatio(uint8_t id, uint64_t nowMs) {
    start(Operation{MeterOperation::ReadRatio, id}, id, nowMs);
}

void MeterBus::requestWriteRatio(uint8_t id, MeterRatios ratios, uint64_t nowMs) {
    Operation op{MeterOperation::WriteRatio, id};
    op.newRatios = ratios;
    start(op, id, nowMs);
}

void MeterBus::requestReadVersion(uint8_t id, uint64_t nowMs) {
    start(Operation{MeterOperation::ReadVersion, id}, id, nowMs);
}

void MeterBus::requestChangeId(uint8_t oldId, uint8_t newId, uint64_t nowMs) {
    // Filed under the new ID but addressed to the meter that has the old one.
    Operation op{MeterOperation::ChangeId, newId};
    op.newId = newId;
    start(op, oldId, nowMs);
}

// Only unfinished operations reach here, and those always have a meter index. Whether the meter
// answers is checked again at the due time, so a meter that went offline, or a bus that broke,
// after the request yields the offline error.
void MeterBus::finish(Operation& op) {
    op.done = true;
    SimMeter& m = meters_[op.meter];
    if (!answers(m)) {
        op.answer.error = GW_ERR_METER_OFFLINE;
        return;
    }
    switch (op.kind) {
    case MeterOperation::ReadRatio:
        op.answer.ratios = {m.settings.meterRatio, m.settings.ptRatio, m.settings.ctRatio};
        break;
    case MeterOperation::WriteRatio:
        m.settings.meterRatio = op.newRatios.meter;
        m.settings.ptRatio = op.newRatios.pt;
        m.settings.ctRatio = op.newRatios.ct;
        break;
    case MeterOperation::ReadVersion:
        op.answer.versionP0 = m.settings.versionP0;
        op.answer.versionP1 = m.settings.versionP1;
        break;
    case MeterOperation::ChangeId: {
        const size_t holder = indexOf(op.newId);
        // Taking the ID the meter already has is allowed. The meter keeps its index, so other
        // pending operations still reach it.
        if (holder != kNoMeter && holder != op.meter)
            op.answer.error = GW_ERR_ID_IN_USE;
        else
            m.settings.id = op.newId;
        break;
    }
    }
}

// Each pass finishes the earliest unfinished due operation; on equal due times the one filed first
// wins. The order matters: a write due at 100 and a read due at 150 make the read see the new
// ratios.
void MeterBus::advanceTo(uint64_t nowMs) {
    for (;;) {
        Operation* next = nullptr;
        for (Operation& op : operations_)
            if (!op.done && op.dueMs <= nowMs && (!next || op.dueMs < next->dueMs)) next = &op;
        if (!next) return;
        finish(*next);
    }
}

// Requests replace earlier ones, so the first match is the only one.
FetchAnswer MeterBus::fetch(MeterOperation kind, uint8_t id) const {
    for (const Operation& op : operations_) {
        if (op.kind != kind || op.key != id) continue;
        if (!op.done) {
            FetchAnswer a;
            a.error = GW_ERR_NOT_READY;
            return a;
        }
        return op.answer;
    }
    FetchAnswer a;
    a.error = GW_ERR_NO_REQUEST;
    return a;
}

}  // namespace boardsim
