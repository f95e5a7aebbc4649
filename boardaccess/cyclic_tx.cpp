// Frames that the board firmware sends cyclically: add, delete, enable, disable. The board keeps
// them; the slot index that add returns is the caller's handle for the others.
#include <cstring>

#include "board_access.h"
#include "driver/can_layouts.h"
#include "driver/ioctl_codes.h"

namespace tarvik {
namespace {
// Adding polls its own request, which also returns the slot index; delete, enable and disable use
// the shared completion poll.
constexpr PollSpec kAddPoll = completionPoll(100, 2);
constexpr PollSpec kCommandPoll = completionPoll(100, 1);
}  // namespace

int BoardAccess::addCyclicTxMsg(uint32_t boardArg, uint32_t portArg, uint32_t mode, uint32_t id,
                                uint32_t rtr, uint32_t dlc, const uint8_t* data, uint32_t value1,
                                uint32_t value2, uint8_t* index) {
    // Arguments become bytes, and a non-zero checkPort code is returned unchanged.
    const uint8_t board = argByte(boardArg);
    const uint8_t port = argByte(portArg);
    if (int rc = checkPort(board, port)) return rc;

    CyclicTxRequest cyclic{};
    cyclic.port = port;
    cyclic.frame.extended = argByte(mode) != 0;
    cyclic.frame.remote = argByte(rtr) != 0;
    cyclic.frame.id = id;
    cyclic.frame.dlc = clampDlc(argByte(dlc));
    // A remote frame carries no data, so bytes are copied only for a data frame, and at most the
    // clamped length.
    if (!cyclic.frame.remote && cyclic.frame.dlc)
        std::memcpy(cyclic.frame.data, data, cyclic.frame.dlc);
    cyclic.value1 = value1;
    cyclic.value2 = value2;

    uint8_t bytes[CyclicTxRequest::kSize];
    cyclic.encode(bytes);
    // The add request's answer is ignored; status and slot index come from the polls.
    if (!sendIgnoringAnswer(board, IOCTL_BOARD_ADD_CYCLIC_TX, bytes, sizeof bytes, 2))
        return BRD_ERR_ACCESS;

    uint8_t lastIndex = 0;
    bool failed = false;
    const int rc = runPoll(kAddPoll, [&](uint8_t& status) {
        uint8_t answer[2];  // status, slot index
        // Each try sends the port alone and expects a two-byte answer; a failed request marks the
        // whole add as failed.
        if (!request(board, IOCTL_BOARD_POLL_ADD_CYCLIC_TX, &port, 1, answer, sizeof answer,
                     sizeof answer)) {
            failed = true;
            return false;
        }
        status = answer[0];
        lastIndex = answer[1];
        return true;
    });
    // The slot index stands in the last answer, whether the board confirmed the frame or not.
    if (!failed) *index = lastIndex;
    return rc;
}

int BoardAccess::cyclicCommand(uint32_t code, uint32_t boardArg, uint32_t portArg,
                               uint32_t index) {
    const uint8_t board = argByte(boardArg);
    const uint8_t port = argByte(portArg);
    if (int rc = checkPort(board, port)) return rc;

    // The slot index reaches the board as one byte, after the port.
    const uint8_t input[2] = {port, argByte(index)};
    if (!sendIgnoringAnswer(board, code, input, sizeof input)) return BRD_ERR_ACCESS;

    // All three commands share the DONE_CMD_CYCLIC_TX completion code, so the poll answers for
    // whichever of them is under way.
    return pollCompletion(board, DONE_CMD_CYCLIC_TX, kCommandPoll);
}

int BoardAccess::deleteCyclicTxMsg(uint32_t board, uint32_t port, uint32_t index) {
    return cyclicCommand(IOCTL_BOARD_DELETE_CYCLIC_TX, board, port, index);
}
int BoardAccess::enableCyclicTxMsg(uint32_t board, uint32_t port, uint32_t index) {
    return cyclicCommand(IOCTL_BOARD_ENABLE_CYCLIC_TX, board, port, index);
}
int BoardAccess::disableCyclicTxMsg(uint32_t board, uint32_t port, uint32_t index) {
    return cyclicCommand(IOCTL_BOARD_DISABLE_CYCLIC_TX, board, port, index);
}

}  // namespace tarvik
