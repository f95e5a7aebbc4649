// CAN frames on the simulated board: the driver's and the board's receive counts, receiving,
// sending with its result poll, and the frames the board sends cyclically.
#include <algorithm>

#include "can_bus.h"
#include "driver/byte_order.h"
#include "driver/can_layouts.h"
#include "driver/ioctl_codes.h"
#include "requests.h"
#include "sim_board.h"
#include "sim_clock.h"
#include "sim_status.h"
#include "simulated_driver.h"

namespace boardsim {
namespace {

using namespace tarvik;

// Answer codes of the board-side count poll.
constexpr uint8_t kCountFramesWaiting = 2;
// Any other poll status passes through the same byte unchanged.
constexpr uint8_t kCountNoneWaiting = 3;

// The port named by the request's first byte; null when there is none such.
SimPort* portOf(HandlerContext& ctx, const Request& r) {
    // The port number is taken from the first byte as it stands, and any byte that board.port does
    // not recognise gives null.
    return r.input.empty() ? nullptr : ctx.board.port(r.input[0]);
}

// Brings the bus up to now before the host looks at or changes it.
uint32_t catchUp(HandlerContext& ctx) {
    // Every handler that reads the receive queues or changes a cyclic slot calls this first, so
    // frames due up to this moment are accounted for beforehand; it returns that moment for the
    // schedule.
    const uint32_t now = simNowMs();
    catchUpCyclicFrames(ctx.driver, now);
    return now;
}

Answer bytes(std::initializer_list<uint8_t> b) { return Answer{std::vector<uint8_t>(b), true}; }

// The cyclic commands take effect at once; their completion poll reports the outcome.
void cyclicCommand(HandlerContext& ctx, SimPort& port, uint8_t index, uint32_t code, uint32_t now) {
    // An index past the slot array or an unused slot changes nothing and makes the completion poll
    // report no slot.
    if (index >= kCyclicSlots || !port.can.cyclic[index].used) {
        ctx.board.completions.start(DONE_CMD_CYCLIC_TX, kSimStatusCyclicNoSlot);
        return;
    }
    SimCyclicSlot& slot = port.can.cyclic[index];
    if (code == IOCTL_BOARD_ENABLE_CYCLIC_TX) {
        // The first enable schedules the next frame one period ahead: at now 1000 with a period of
        // 50 it is due at 1050. Enabling an enabled slot keeps its schedule.
        if (!slot.enabled) slot.nextDueMs = now + slot.periodMs;
        slot.enabled = true;
    } else if (code == IOCTL_BOARD_DISABLE_CYCLIC_TX) {
        slot.enabled = false;
    } else {
        // Any other code, which is only the delete here, empties the slot so that a later add can
        // reuse it.
        slot = SimCyclicSlot{};
    }
    ctx.board.completions.start(DONE_CMD_CYCLIC_TX, STATUS_DONE);
}

}  // namespace

void registerCanHandlers(HandlerTable& table) {
    table[IOCTL_BOARD_RX_COUNT] = [](HandlerContext& ctx, const Request& r) {
        SimPort* port = portOf(ctx, r);
        if (!port) return Answer::failed();
        catchUp(ctx);
        Answer a;
        a.bytes.resize(2);
        // Counts only the driver's queue, as two little-endian bytes, and moves no frames from the
        // board.
        putLe16(a.bytes.data(), static_cast<uint16_t>(port->can.driverRx.size()));
        return a;
    };
    table[IOCTL_BOARD_START_RX_COUNT_QUERY] = [](HandlerContext& ctx, const Request& r) {
        SimPort* port = portOf(ctx, r);
        if (!port) return Answer::failed();
        port->can.countQueryRunning = true;
        port->can.countQuery.start(STATUS_DONE);
        return bytes({0, 0});
    };
    // While the query runs the poll answers busy; then the board hands its frames to the driver
    // and answers how many there are.
    table[IOCTL_BOARD_POLL_RX_COUNT] = [](HandlerContext& ctx, const Request& r) {
        SimPort* port = portOf(ctx, r);
        if (!port) return Answer::failed();
        SimCanPort& can = port->can;
        // Busy is answered only while a started query still reports busy, and then both bytes are
        // sent with the count byte at 0.
        if (can.countQueryRunning && can.countQuery.answer() == STATUS_BUSY)
            return bytes({STATUS_BUSY, 0});
        can.countQueryRunning = false;
        catchUp(ctx);
        // Frames move oldest first until the driver's queue reaches kDriverRxCapacity; the rest
        // wait on the board for a later poll.
        while (!can.boardRx.empty() && can.driverRx.size() < kDriverRxCapacity) {
            can.driverRx.push_back(can.boardRx.front());
            can.boardRx.pop_front();
        }
        // The count is capped to fit its byte: 300 waiting frames answer 255.
        const size_t waiting = std::min<size_t>(can.driverRx.size(), 255);
        if (waiting == 0) return bytes({kCountNoneWaiting, 0});
        return bytes({kCountFramesWaiting, static_cast<uint8_t>(waiting)});
    };
    table[IOCTL_BOARD_RECEIVE_FRAME] = [](HandlerContext& ctx, const Request& r) {
        SimPort* port = portOf(ctx, r);
        if (!port) return Answer::failed();
        catchUp(ctx);
        std::deque<SimCanFrame>& waiting = port->can.driverRx;
        // An empty driver queue answers one status byte instead of a full CanFrameAnswer.
        if (waiting.empty()) return Answer::status(STATUS_NO_MESSAGE);
        CanFrameAnswer answer{};
        answer.status = STATUS_DONE;
        answer.frame = waiting.front().frame;
        answer.timeStampHigh = waiting.front().timeStampHigh;
        answer.timeStampLow = waiting.front().timeStampLow;
        waiting.pop_front();
        Answer a;
        a.bytes.resize(CanFrameAnswer::kSize);
        answer.encode(a.bytes.data());
        return a;
    };
    table[IOCTL_BOARD_SEND_FRAME] = [](HandlerContext& ctx, const Request& r) {
        CanFrameRequest frame{};
        // Input that does not decode as a frame request fails before any port is looked up.
        if (!CanFrameRequest::decode(r.input.data(), static_cast<uint32_t>(r.input.size()), frame))
            return Answer::failed();
        SimPort* port = ctx.board.port(frame.port);
        if (!port) return Answer::failed();
        const uint32_t now = catchUp(ctx);
        // With the controller off, the frame is dropped and only the send-result poll reports it.
        if (!port->can.controllerOn()) {
            ctx.board.sendResult.start(kSimStatusControllerOff);
        } else {
            transmitFrame(ctx.driver, *port, frame.frame, now);
            ctx.board.sendResult.start(STATUS_DONE);
        }
        // The immediate answer is always 0; the outcome of the send is read with the send-result
        // poll.
        return Answer::status(0);
    };
    table[IOCTL_BOARD_POLL_SEND_RESULT] = [](HandlerContext& ctx, const Request&) {
        return Answer::status(ctx.board.sendResult.answer());
    };
    table[IOCTL_BOARD_ADD_CYCLIC_TX] = [](HandlerContext& ctx, const Request& r) {
        if (r.input.size() != CyclicTxRequest::kSize) return Answer::failed();
        const CyclicTxRequest request = CyclicTxRequest::decode(r.input.data());
        SimPort* port = ctx.board.port(request.port);
        if (!port) return Answer::failed();
        SimCanPort& can = port->can;
        // Takes the first unused slot, so the slots fill from index 0 upward.
        auto free = std::find_if(can.cyclic.begin(), can.cyclic.end(),
                                 [](const SimCyclicSlot& s) { return !s.used; });
        // Reset first so that a failed add reports index 0 in its poll.
        can.addCyclicIndex = 0;
        // The period is checked before free space, so a zero period on a full port reports a bad
        // period.
        if (request.value1 == 0) {
            can.addCyclic.start(kSimStatusCyclicBadPeriod);
        } else if (free == can.cyclic.end()) {
            can.addCyclic.start(kSimStatusCyclicFull);
        } else {
            // value1 is the period in milliseconds; a new frame waits to be enabled.
            *free = SimCyclicSlot{true, false, request.frame, request.value1, request.value2, 0};
            can.addCyclicIndex = static_cast<uint8_t>(free - can.cyclic.begin());
            can.addCyclic.start(STATUS_DONE);
        }
        return bytes({0, 0});
    };
    table[IOCTL_BOARD_POLL_ADD_CYCLIC_TX] = [](HandlerContext& ctx, const Request& r) {
        SimPort* port = portOf(ctx, r);
        if (!port) return Answer::failed();
        return bytes({port->can.addCyclic.answer(), port->can.addCyclicIndex});
    };
    // Answers the outcome that cyclicCommand recorded for the last delete, enable or disable.
    table[completionKey(DONE_CMD_CYCLIC_TX.command, DONE_CMD_CYCLIC_TX.subCode)] =
        [](HandlerContext& ctx, const Request&) {
            return Answer::status(ctx.board.completions.answer(DONE_CMD_CYCLIC_TX));
        };
    for (uint32_t code : {IOCTL_BOARD_DELETE_CYCLIC_TX, IOCTL_BOARD_ENABLE_CYCLIC_TX,
                          IOCTL_BOARD_DISABLE_CYCLIC_TX}) {
        // Each lambda keeps its own code, so one body serves the three cyclic commands.
        table[code] = [code](HandlerContext& ctx, const Request& r) {
            SimPort* port = portOf(ctx, r);
            // The second byte is the slot index.
            if (!port || r.input.size() < 2) return Answer::failed();
            // Frames due before the change are sent as they were.
            const uint32_t now = catchUp(ctx);
            cyclicCommand(ctx, *port, r.input[1], code, now);
            return Answer::status(0);
        };
    }
}

}  // namespace boardsim
