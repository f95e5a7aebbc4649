/*
 * Delivers CAN frames between the ports of a simulated driver. transmitFrame copies one frame into
 * the board receive buffer of every matching port, and catchUpCyclicFrames turns each port's
 * enabled cyclic slots into the frames that fell due since the last look. It then sends them
 * oldest first through transmitFrame. Both walk the same port set: ports 1..portCount of every
 * board the driver holds.
 */
#include "can_bus.h"

#include <algorithm>
#include <vector>

#include "simulated_driver.h"

namespace boardsim {
namespace {

template <typename Fn>
void forEachPort(SimulatedDriver& driver, Fn&& fn) {
    for (size_t d = 0; d < driver.deviceCount(); ++d) {
        SimBoard& board = driver.boardAt(d);
        for (uint8_t p = 1; p <= board.config().portCount; ++p)
            if (SimPort* port = board.port(p)) fn(*port);
    }
}

// Compares through the signed difference so the 32-bit clock may wrap: due 0xFFFFFFF0 and now 0x10
// differ by 32, which counts as due.
bool dueBy(uint32_t dueMs, uint32_t nowMs) { return static_cast<int32_t>(nowMs - dueMs) >= 0; }

}  // namespace

void transmitFrame(SimulatedDriver& driver, const SimPort& from, const tarvik::CanFrame& frame,
                   uint32_t timeMs) {
    if (!from.can.controllerOn()) return;
    forEachPort(driver, [&](SimPort& to) {
        if (&to == &from || !to.can.controllerOn() || !to.can.sameBitRate(from.can)) return;
        // Each receiver is checked on its own, so one full buffer does not stop delivery to the
        // others.
        if (to.can.boardRx.size() >= kBoardRxCapacity) return;  // overrun: the frame is lost
        // The time stamp counts milliseconds of the multimedia clock; its high half stays 0.
        to.can.boardRx.push_back(SimCanFrame{frame, 0, timeMs});
    });
}

void catchUpCyclicFrames(SimulatedDriver& driver, uint32_t nowMs) {
    struct Due {
        uint32_t timeMs;
        const SimPort* from;
        tarvik::CanFrame frame;
    };
    std::vector<Due> due;
    forEachPort(driver, [&](SimPort& port) {
        for (SimCyclicSlot& slot : port.can.cyclic) {
            if (!slot.used || !slot.enabled || slot.periodMs == 0) continue;
            // No receiver holds more than its buffer, so older sends beyond that are skipped.
            size_t sent = 0;
            // Caps the frames queued per slot at one receive buffer's worth, since more could not
            // all be held.
            while (dueBy(slot.nextDueMs, nowMs) && sent < kBoardRxCapacity) {
                due.push_back(Due{slot.nextDueMs, &port, slot.frame});
                slot.nextDueMs += slot.periodMs;
                ++sent;
            }
            // Moves the slot past now in whole periods: due 100, period 10, now 125 gives (25 / 10
            // + 1) * 10 = 30, so the next due time is 130.
            if (dueBy(slot.nextDueMs, nowMs))
                slot.nextDueMs += ((nowMs - slot.nextDueMs) / slot.periodMs + 1) * slot.periodMs;
        }
    });
    // Ordered by age, which stays right across a clock wrap; the stable sort keeps port and slot
    // order among frames due at the same time.
    std::stable_sort(due.begin(), due.end(), [nowMs](const Due& a, const Due& b) {
        return nowMs - a.timeMs > nowMs - b.timeMs;  // the longest ago first
    });
    for (const Due& d : due) transmitFrame(driver, *d.from, d.frame, d.timeMs);
}

}  // namespace boardsim
