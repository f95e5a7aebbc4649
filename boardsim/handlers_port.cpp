// Port state and reset commands: the board clock, system messages, the application- and
// loader-alive steps, the port's reset and its two-stage hardware reset, which takes time on the
// clock, and the port's status and buffers.
#include "driver/ioctl_codes.h"
#include "driver/system_time_layout.h"
#include "requests.h"
#include "sim_board.h"
#include "sim_clock.h"

namespace boardsim {

namespace {

using namespace tarvik;

// How long the two stages of a hardware reset take.
constexpr uint32_t kHardwareResetStage1Ms = 300;
constexpr uint32_t kHardwareResetStage2Ms = 30;

// The port named by the request's first input byte, or null.
SimPort* portOf(HandlerContext& ctx, const Request& r) {
    return r.input.empty() ? nullptr : ctx.board.port(r.input[0]);
}

// A request on a port, answered with a status byte.
template <typename Action>
Handler onPort(Action action) {
    return [action](HandlerContext& ctx, const Request& r) {
        SimPort* port = portOf(ctx, r);
        if (!port) return Answer::failed();
        return Answer::status(action(*port, r));
    };
}

uint32_t elapsedSince(uint32_t startMs) { return simNowMs() - startMs; }

}  // namespace

void registerPortHandlers(HandlerTable& table) {
    table[IOCTL_BOARD_SET_DATE_TIME] = [](HandlerContext& ctx, const Request& r) {
        if (r.input.size() < SystemTimeLayout::kSize) return Answer::failed();
        std::copy(r.input.begin(), r.input.begin() + SystemTimeLayout::kSize, ctx.board.state.clock);
        ctx.board.state.clockSet = true;
        return Answer::status(STATUS_DONE);
    };
    table[completionKey(DONE_CMD_DATE_TIME.command, DONE_CMD_DATE_TIME.subCode)] =
        [](HandlerContext&, const Request&) { return Answer::status(STATUS_DONE); };

    table[IOCTL_BOARD_SET_SYSTEM_MSG] = onPort([](SimPort& port, const Request& r) {
        port.commands.systemMsg = r.input.size() > 1 ? r.input[1] : 0;
        return STATUS_DONE;
    });
    table[completionKey(DONE_CMD_SYSTEM_MSG.command, DONE_CMD_SYSTEM_MSG.subCode)] =
        [](HandlerContext&, const Request&) { return Answer::status(STATUS_DONE); };

    table[IOCTL_BOARD_TX_TIMEOUT_STATE] =
        onPort([](SimPort& port, const Request&) { return port.commands.txTimeoutState; });
    table[IOCTL_BOARD_PORT_STATUS] = onPort([](SimPort& port, const Request&) { return port.commands.status; });

    table[IOCTL_BOARD_RESET_PORT] = onPort([](SimPort& port, const Request&) {
        ++port.commands.resets;
        return STATUS_DONE;
    });
    table[IOCTL_BOARD_START_PORT_INIT] = onPort([](SimPort& port, const Request&) {
        ++port.commands.initsStarted;
        return STATUS_DONE;
    });

    table[IOCTL_BOARD_START_MODE_CHECK] = [](HandlerContext&, const Request&) { return Answer::status(STATUS_DONE); };
    table[stepKey(STEP_APP_ALIVE)] = [](HandlerContext& ctx, const Request&) {
        return Answer::status(ctx.board.state.applicationRunning ? STATUS_DONE : STATUS_BUSY);
    };
    // STEP_LOADER_ALIVE: with the boot loader (handlers_loader.cpp).

    // The hardware reset: the first stage is done after a while, the second a little later; the
    // second stage's first "done" completes the reset on the port's firmware too.
    table[IOCTL_BOARD_START_HW_RESET] = onPort([](SimPort& port, const Request&) {
        port.commands.hardwareResetRunning = true;
        port.commands.hardwareResetStartMs = simNowMs();
        return STATUS_DONE;
    });
    table[IOCTL_BOARD_POLL_HW_RESET_1] = onPort([](SimPort& port, const Request&) {
        const SimPortCommands& c = port.commands;
        if (c.hardwareResetRunning && elapsedSince(c.hardwareResetStartMs) < kHardwareResetStage1Ms)
            return STATUS_BUSY;
        return STATUS_DONE;
    });
    table[IOCTL_BOARD_POLL_HW_RESET_2] = onPort([](SimPort& port, const Request&) {
        SimPortCommands& c = port.commands;
        if (!c.hardwareResetRunning) return STATUS_DONE;
        if (elapsedSince(c.hardwareResetStartMs) < kHardwareResetStage1Ms + kHardwareResetStage2Ms)
            return STATUS_BUSY;
        c.hardwareResetRunning = false;
        ++c.hardwareResets;
        if (port.firmware) port.firmware->onHardwareReset(port);
        return STATUS_DONE;
    });

    // Buffer clearing is done by the first poll.
    table[IOCTL_BOARD_START_CLEAR_BUFFER_STATUS] = onPort([](SimPort& port, const Request&) {
        port.commands.bufferStatus = 0;
        return STATUS_DONE;
    });
    table[IOCTL_BOARD_POLL_CLEAR_BUFFER_STATUS] = onPort([](SimPort&, const Request&) { return STATUS_DONE; });
    table[IOCTL_BOARD_START_CLEAR_SOFT_BUFFER] = onPort([](SimPort& port, const Request&) {
        ++port.commands.softBufferClears;
        return STATUS_DONE;
    });
    table[IOCTL_BOARD_POLL_CLEAR_SOFT_BUFFER] = onPort([](SimPort&, const Request&) { return STATUS_DONE; });
    table[IOCTL_BOARD_CLEAR_DATA_OVERRUN] = onPort([](SimPort& port, const Request&) {
        port.commands.dataOverrun = false;
        return STATUS_DONE;
    });
}

}  // namespace boardsim
