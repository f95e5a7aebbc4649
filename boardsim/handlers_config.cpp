// Port configuration with its acknowledge and done stages, and the port's SJA1000 controller:
// configuration, switching on and off, and its byte registers.
#include "driver/byte_order.h"
#include "driver/config_layouts.h"
#include "driver/ioctl_codes.h"
#include "requests.h"
#include "sim_board.h"

namespace boardsim {
namespace {

using namespace tarvik;

// Input shorter than minSize gives null, so later reads of r.input up to minSize stay within the
// request.
SimPort* portOf(HandlerContext& ctx, const Request& r, size_t minSize) {
    return r.input.size() < minSize ? nullptr : ctx.board.port(r.input[0]);
}

Answer bytes(std::initializer_list<uint8_t> b) { return Answer{std::vector<uint8_t>(b), true}; }

// The controller takes the settings into its registers as the SJA1000 holds them in PeliCAN
// mode: bus timing, and acceptance code and mask with the first identifier byte in the first
// register.
void applySettings(SimCanPort& can, const PortSettings& settings) {
    can.settings = settings;
    can.registers[kRegBusTiming0] = settings.baud.timing0;
    can.registers[kRegBusTiming1] = settings.baud.timing1;
    // putBe32 stores the most significant byte first: a code of 0x12345678 fills the four
    // registers with 12, 34, 56, 78.
    putBe32(&can.registers[kRegAcceptanceCode], settings.acceptanceCode);
    putBe32(&can.registers[kRegAcceptanceMask], settings.acceptanceMask);
}

}  // namespace

void registerConfigHandlers(HandlerTable& table) {
    table[IOCTL_BOARD_SUBMIT_CONFIG] = [](HandlerContext& ctx, const Request& r) {
        SimPort* port = portOf(ctx, r, PortConfigRequest::kSize);
        if (!port) return Answer::failed();
        SimCanPort& can = port->can;
        // Submitting only records the configuration; the done poll applies it to the controller.
        can.submittedConfig = PortConfigRequest::decode(r.input.data());
        can.configSubmitted = true;
        can.configAck.start(STATUS_DONE);
        // Both stages start together, so the ack poll and the done poll each run down their own
        // status.
        can.configDone.start(STATUS_DONE);
        return Answer::status(0);
    };
    // Nothing under way answers 0 in both stages.
    table[IOCTL_BOARD_POLL_CONFIG_ACK] = [](HandlerContext& ctx, const Request& r) {
        SimPort* port = portOf(ctx, r, PortConfigRequest::kSize);
        if (!port) return Answer::failed();
        // Like the other two config entries, the ack poll needs input of the full
        // PortConfigRequest size, not just the port byte.
        if (!port->can.configSubmitted) return Answer::status(STATUS_DONE);
        return Answer::status(port->can.configAck.answer());
    };
    table[IOCTL_BOARD_POLL_CONFIG_DONE] = [](HandlerContext& ctx, const Request& r) {
        SimPort* port = portOf(ctx, r, PortConfigRequest::kSize);
        if (!port) return Answer::failed();
        SimCanPort& can = port->can;
        if (!can.configSubmitted) return Answer::status(STATUS_DONE);
        // The done stage cannot finish while the ack stage is still busy.
        if (can.configAck.busy()) return Answer::status(STATUS_BUSY);
        const uint8_t status = can.configDone.answer();
        // On a status other than done, nothing is applied and the submission stays pending for the
        // next poll.
        if (status == STATUS_DONE) {
            // A configured port starts with empty receive buffers.
            applySettings(can, can.submittedConfig.settings);
            can.boardRx.clear();
            can.driverRx.clear();
            can.countQueryRunning = false;
            // Cleared so that later polls answer done until another configuration is submitted.
            can.configSubmitted = false;
        }
        return Answer::status(status);
    };
    table[IOCTL_BOARD_SUBMIT_CONTROLLER_CONFIG] = [](HandlerContext& ctx, const Request& r) {
        SimPort* port = portOf(ctx, r, ControllerConfigRequest::kSize);
        if (!port) return Answer::failed();
        // Unlike a port configuration, this takes effect at once and leaves the receive buffers as
        // they are.
        applySettings(port->can, ControllerConfigRequest::decode(r.input.data()).settings);
        ctx.board.completions.start(DONE_CMD_CONTROLLER_CONFIG, STATUS_DONE);
        return Answer::status(0);
    };
    table[IOCTL_BOARD_CONTROLLER_ON_OFF] = [](HandlerContext& ctx, const Request& r) {
        SimPort* port = portOf(ctx, r, 2);
        if (!port) return Answer::failed();
        uint8_t& mode = port->can.registers[kRegMode];
        // A nonzero second byte clears the reset bit, which switches the controller on, and zero
        // sets it; the other mode bits are kept.
        mode = static_cast<uint8_t>(r.input[1] ? mode & ~kModeResetBit : mode | kModeResetBit);
        ctx.board.completions.start(DONE_CMD_CONTROLLER_ON_OFF, STATUS_DONE);
        return Answer::status(0);
    };
    // Each entry keeps its own pair, so the completion poll reads the record started by that
    // command.
    for (CompletionPollRequest pair : {DONE_CMD_CONTROLLER_CONFIG, DONE_CMD_CONTROLLER_ON_OFF}) {
        table[completionKey(pair.command, pair.subCode)] = [pair](HandlerContext& ctx, const Request&) {
            return Answer::status(ctx.board.completions.answer(pair));
        };
    }
    table[IOCTL_BOARD_START_BYTE_READ] = [](HandlerContext& ctx, const Request& r) {
        SimPort* port = portOf(ctx, r, 2);
        if (!port) return Answer::failed();
        port->can.byteRead.start(STATUS_DONE);
        return bytes({0, 0});
    };
    table[IOCTL_BOARD_POLL_BYTE_READ] = [](HandlerContext& ctx, const Request& r) {
        SimPort* port = portOf(ctx, r, 2);
        if (!port) return Answer::failed();
        const uint8_t status = port->can.byteRead.answer();
        // The register value is sent only once the read reports done; while busy, the second byte
        // is 0.
        return bytes({status, status == STATUS_DONE ? port->can.registers[r.input[1]] : uint8_t{0}});
    };
    table[IOCTL_BOARD_BYTE_WRITE] = [](HandlerContext& ctx, const Request& r) {
        SimPort* port = portOf(ctx, r, 3);
        if (!port) return Answer::failed();
        // The write takes effect at once and answers no bytes.
        port->can.registers[r.input[1]] = r.input[2];
        return Answer{};
    };
}

}  // namespace boardsim
