// Port state and reset commands: one request, then a bounded poll of the board's status with a
// fixed pause before each poll (driver/poll.h). Each command has its own tries, pause and results.
#include "board_access.h"
#include "driver/ioctl_codes.h"
#include "driver/poll.h"
#include "driver/system_time_layout.h"

namespace tarvik {

namespace {
// The constants below set the tries, pause and result of each command's poll, named after the
// command or stage that runs it.
constexpr PollSpec kDateTimePoll = completionPoll(100, 2);
constexpr PollSpec kSystemMsgPoll = completionPoll(100, 1);
constexpr PollSpec kTxTimeoutPoll = busyPoll(100, kNoPause);
constexpr PollSpec kAppAlivePoll = completionPoll(100, 2, BRD_ERR_TIMEOUT);
constexpr PollSpec kHwResetStage1 = completionPoll(100, 100, BRD_ERR_TIMEOUT);
constexpr PollSpec kHwResetStage2 = busyPoll(100, 10);
constexpr PollSpec kModeCheckPoll = completionPoll(100, 2, BRD_ERR_NOT_READY);
constexpr PollSpec kClearBufferPoll = busyPoll(1000, kNoPause);
constexpr uint32_t kPauseAfterResetMs = 2;
}  // namespace

// Only ports 1..kPortsWithState have a pending count, kept at index port - 1; port 0 or a higher
// port is ignored.
void BoardAccess::zeroPendingRx(uint8_t board, uint8_t port) {
    if (port >= 1 && port <= kPortsWithState) slot(board).pendingRx[port - 1] = 0;
}

// Takes the host's local time when called, encodes it in the board's layout, then waits for the
// board to report the date-time command done.
int BoardAccess::adjustDateTime(uint32_t boardArg) {
    const uint8_t board = argByte(boardArg);
    if (int rc = checkActive(board)) return rc;
    uint8_t time[SystemTimeLayout::kSize];
    SystemTimeLayout::encode(plat::localTime(), time);
    if (!sendIgnoringAnswer(board, IOCTL_BOARD_SET_DATE_TIME, time, sizeof time)) return BRD_ERR_ACCESS;
    return pollCompletion(board, DONE_CMD_DATE_TIME, kDateTimePoll);
}

// Sends the port and one value byte as a two-byte request, then polls for the system-message done
// state.
int BoardAccess::setSystemMsg(uint32_t boardArg, uint32_t portArg, uint32_t valueArg) {
    const uint8_t board = argByte(boardArg), port = argByte(portArg);
    if (int rc = checkPort(board, port)) return rc;
    const uint8_t in[2] = {port, argByte(valueArg)};
    if (!sendIgnoringAnswer(board, IOCTL_BOARD_SET_SYSTEM_MSG, in, sizeof in)) return BRD_ERR_ACCESS;
    return pollCompletion(board, DONE_CMD_SYSTEM_MSG, kSystemMsgPoll);
}

int BoardAccess::isTxTimeout(uint32_t boardArg, uint32_t portArg, uint8_t* state) {
    const uint8_t board = argByte(boardArg), port = argByte(portArg);
    if (int rc = checkPort(board, port)) return rc;
    *state = 0xFF;
    uint8_t answered = 0;
    // Every answer but "not ready yet" is the state.
    const int rc = runPoll(kTxTimeoutPoll, [&](uint8_t& status) {
        if (!readStatus(board, IOCTL_BOARD_TX_TIMEOUT_STATE, &port, 1, answered)) return false;
        // Any answer other than busy is mapped to done so the poll stops on it, while the raw byte
        // stays in answered.
        status = answered == STATUS_BUSY ? STATUS_BUSY : STATUS_DONE;
        return true;
    });
    if (rc == BRD_OK) *state = answered;
    return rc;
}

// One request with no poll: the board's answer byte is the result when it is not STATUS_DONE,
// returned as it is.
int BoardAccess::resetPort(uint32_t boardArg, uint32_t portArg) {
    const uint8_t board = argByte(boardArg), port = argByte(portArg);
    if (int rc = checkPort(board, port)) return rc;
    uint8_t status = 0;
    if (!readStatus(board, IOCTL_BOARD_RESET_PORT, &port, 1, status)) return BRD_ERR_ACCESS;
    if (status != STATUS_DONE) return status;
    zeroPendingRx(board, port);
    // The pending count is cleared before the pause, so a caller asking right after the reset sees
    // 0.
    plat::sleep(kPauseAfterResetMs);
    return BRD_OK;
}

// Starts the port's initialisation, waits for the application to report alive, then runs the full
// two-stage hardware reset on the same port.
int BoardAccess::initPort(uint32_t boardArg, uint32_t portArg) {
    const uint8_t board = argByte(boardArg), port = argByte(portArg);
    if (int rc = checkPort(board, port)) return rc;
    if (!sendIgnoringAnswer(board, IOCTL_BOARD_START_PORT_INIT, &port, 1)) return BRD_ERR_ACCESS;
    const int alive = runPoll(kAppAlivePoll, [&](uint8_t& status) {
        return pollStep(board, STEP_APP_ALIVE, status);
    });
    if (alive != BRD_OK) return alive;
    // Passing the byte values back through hardwareReset repeats the port check, which cannot fail
    // differently here.
    return hardwareReset(board, port);
}

// Two polls in order: the second stage is only polled after the first reports done, and the
// pending count is cleared only when both succeed.
int BoardAccess::hardwareReset(uint32_t boardArg, uint32_t portArg) {
    const uint8_t board = argByte(boardArg), port = argByte(portArg);
    if (int rc = checkPort(board, port)) return rc;
    if (!sendIgnoringAnswer(board, IOCTL_BOARD_START_HW_RESET, &port, 1)) return BRD_ERR_ACCESS;
    const int first = runPoll(kHwResetStage1, [&](uint8_t& status) {
        return readStatus(board, IOCTL_BOARD_POLL_HW_RESET_1, &port, 1, status);
    });
    if (first != BRD_OK) return first;
    const int second = runPoll(kHwResetStage2, [&](uint8_t& status) {
        return readStatus(board, IOCTL_BOARD_POLL_HW_RESET_2, &port, 1, status);
    });
    if (second == BRD_OK) zeroPendingRx(board, port);
    return second;
}

// In each pass an application answer of STATUS_DONE gives mode 1; otherwise the loader's answer
// decides whether the poll ends, with mode 0.
int BoardAccess::check186Mode(uint32_t boardArg, uint8_t* mode) {
    const uint8_t board = argByte(boardArg);
    if (int rc = checkActive(board)) return rc;
    if (!sendIgnoringAnswer(board, IOCTL_BOARD_START_MODE_CHECK, nullptr, 0)) return BRD_ERR_ACCESS;
    uint8_t found = 0;
    // One pass asks the application first, then at once the loader.
    const int rc = runPoll(kModeCheckPoll, [&](uint8_t& status) {
        if (!pollStep(board, STEP_APP_ALIVE, status)) return false;
        if (status == STATUS_DONE) {
            found = 1;
            return true;
        }
        if (!pollStep(board, STEP_LOADER_ALIVE, status)) return false;
        found = 0;
        return true;
    });
    // The mode is written only on success; on error the caller's value is left as it was.
    if (rc == BRD_OK) *mode = found;
    return rc;
}

// A single read; any answer byte, error values included, is passed out with BRD_OK.
int BoardAccess::portStatus(uint32_t boardArg, uint32_t portArg, uint8_t* status) {
    const uint8_t board = argByte(boardArg), port = argByte(portArg);
    if (int rc = checkPort(board, port)) return rc;
    uint8_t answer = 0;
    if (!readStatus(board, IOCTL_BOARD_PORT_STATUS, &port, 1, answer)) return BRD_ERR_ACCESS;
    *status = answer;
    return BRD_OK;
}

// Shared by both buffer clears: start and poll are the request codes of the buffer to clear.
int BoardAccess::clearBuffer(uint8_t board, uint8_t port, uint32_t start, uint32_t poll) {
    if (!sendIgnoringAnswer(board, start, &port, 1)) return BRD_ERR_ACCESS;
    bool ended = false;
    const int rc = runPoll(kClearBufferPoll, [&](uint8_t& status) {
        if (!readStatus(board, poll, &port, 1, status)) return false;
        // Records that some answer other than busy arrived, since runPoll may still return an
        // error for it.
        ended = status != STATUS_BUSY;
        return true;
    });
    // Any answer that ends the poll, an error status too, leaves no frame pending.
    if (ended) zeroPendingRx(board, port);
    return rc;
}

int BoardAccess::clearBufferStatus(uint32_t boardArg, uint32_t portArg) {
    const uint8_t board = argByte(boardArg), port = argByte(portArg);
    if (int rc = checkPort(board, port)) return rc;
    return clearBuffer(board, port, IOCTL_BOARD_START_CLEAR_BUFFER_STATUS, IOCTL_BOARD_POLL_CLEAR_BUFFER_STATUS);
}

// Clears the soft buffer first and, only when that succeeds, the buffer status as well.
int BoardAccess::clearSoftBuffer(uint32_t boardArg, uint32_t portArg) {
    const uint8_t board = argByte(boardArg), port = argByte(portArg);
    if (int rc = checkPort(board, port)) return rc;
    const int rc = clearBuffer(board, port, IOCTL_BOARD_START_CLEAR_SOFT_BUFFER, IOCTL_BOARD_POLL_CLEAR_SOFT_BUFFER);
    if (rc != BRD_OK) return rc;
    return clearBufferStatus(board, port);
}

// The board's answer byte is returned as the result, so STATUS_DONE comes back unchanged rather
// than as BRD_OK.
int BoardAccess::clearDataOverrun(uint32_t boardArg, uint32_t portArg) {
    const uint8_t board = argByte(boardArg), port = argByte(portArg);
    if (int rc = checkPort(board, port)) return rc;
    uint8_t status = 0;
    if (!readStatus(board, IOCTL_BOARD_CLEAR_DATA_OVERRUN, &port, 1, status)) return BRD_ERR_ACCESS;
    return status;
}

}  // namespace tarvik
