// Activation, link, close, the event callback's install and remove, and the event and debug-data
// fetches: the driver's side of a board's life while a process has it active.
#include <algorithm>

#include "board_events.h"
#include "driver/ioctl_codes.h"
#include "requests.h"
#include "sim_board.h"
#include "simulated_driver.h"

namespace boardsim {

namespace {

using namespace tarvik;

// The status the driver answers an activation of a board that another handle holds.
constexpr uint8_t kStatusHeldElsewhere = 0x41;

// Answers a single status byte of 0 for the close start and the callback removal, whatever the
// board state.
Answer ignoredByte() { return Answer::status(0); }

}  // namespace

void registerActivationHandlers(HandlerTable& table) {
    table[IOCTL_BOARD_QUERY_IN_USE] = [](HandlerContext& ctx, const Request&) {
        const SimBoardState& s = ctx.board.state;
        // Reports in use even when the caller's own handle holds the board.
        return Answer::status(s.activatedBy || s.inUseElsewhere ? 1 : 0);
    };
    table[IOCTL_BOARD_ACTIVATE] = [](HandlerContext& ctx, const Request&) {
        SimBoardState& s = ctx.board.state;
        // Activating again from the handle that already holds the board succeeds; inUseElsewhere
        // refuses every handle.
        if (s.inUseElsewhere || (s.activatedBy && s.activatedBy != ctx.handle))
            return Answer::status(kStatusHeldElsewhere);
        s.activatedBy = ctx.handle;
        // Activating clears any close left pending from an earlier start.
        s.closing = false;
        return Answer::status(STATUS_DONE);
    };
    table[IOCTL_BOARD_LINK_ON] = [](HandlerContext& ctx, const Request&) {
        ctx.board.state.linked = true;
        return Answer::status(STATUS_DONE);
    };
    table[IOCTL_BOARD_LINK_OFF] = [](HandlerContext& ctx, const Request&) {
        ctx.board.state.linked = false;
        return Answer::status(STATUS_DONE);
    };
    table[IOCTL_BOARD_START_CLOSE] = [](HandlerContext& ctx, const Request&) {
        SimBoardState& s = ctx.board.state;
        s.closing = true;
        // The driver decides how many busy answers the close poll gives before it finishes.
        s.closePollsPending = ctx.driver.closePollsBeforeDone();
        return ignoredByte();
    };
    table[IOCTL_BOARD_POLL_CLOSE] = [](HandlerContext& ctx, const Request&) {
        SimBoardState& s = ctx.board.state;
        // With closePollsBeforeDone at 2, the polls answer busy, busy, then done, and that third
        // poll ends the activation.
        if (s.closing && s.closePollsPending > 0) {
            --s.closePollsPending;
            return Answer::status(STATUS_BUSY);
        }
        // A close poll without a started close answers done and leaves the activation as it is.
        if (s.closing) s.endActivation();
        return Answer::status(STATUS_DONE);
    };
    table[IOCTL_BOARD_INSTALL_ISR] = [](HandlerContext& ctx, const Request&) {
        ctx.board.state.isrInstalled = true;
        return Answer::status(STATUS_DONE);
    };
    table[IOCTL_BOARD_REMOVE_ISR] = [](HandlerContext& ctx, const Request&) {
        ctx.board.state.isrInstalled = false;
        return ignoredByte();
    };
    table[IOCTL_BOARD_FETCH_EVENTS] = [](HandlerContext& ctx, const Request& r) {
        std::deque<uint8_t>& waiting = ctx.board.state.eventBytes;
        // For example, with 10 bytes waiting and a capacity of 4, the answer takes 4 bytes, 6
        // remain, and the event is signalled again.
        const size_t n = std::min<size_t>(waiting.size(), r.answerCapacity);
        Answer a;
        a.bytes.assign(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(n));
        waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(n));
        // More than one fetch holds: the driver signals again for the rest.
        if (!waiting.empty()) SimulatedDriver::signalBoardEvent(ctx.board.switchNo(), BOARD_MSG_EVENT);
        return a;
    };
    table[IOCTL_BOARD_FETCH_DEBUG_DATA] = [](HandlerContext& ctx, const Request& r) {
        std::deque<std::vector<uint8_t>>& waiting = ctx.board.state.debugData;
        Answer a;
        // With nothing queued, the answer carries no bytes.
        if (waiting.empty()) return a;
        a.bytes = std::move(waiting.front());
        waiting.pop_front();
        // A record longer than the capacity is cut, and the cut bytes are lost because the record
        // was already removed from the queue.
        if (a.bytes.size() > r.answerCapacity) a.bytes.resize(r.answerCapacity);
        if (!waiting.empty()) SimulatedDriver::signalBoardEvent(ctx.board.switchNo(), BOARD_DEBUG_EVENT);
        return a;
    };
}

}  // namespace boardsim
