// The command mailbox of each port: command bytes to the board's firmware, replies back. Buffers
// live on the stack; nothing is allocated per call.
#include <cstring>

#include "board_access.h"
#include "driver/dpram_layout.h"
#include "driver/ioctl_codes.h"

namespace tarvik {

int BoardAccess::sendCmd(uint32_t boardArg, uint32_t portArg, const uint8_t* src, uint32_t lengthArg) {
    const uint8_t board = argByte(boardArg), port = argByte(portArg);
    const uint16_t length = argWord(lengthArg);
    if (int rc = checkPort(board, port)) return rc;
    if (length == 0 || length > kMailboxMaxCommand) return BRD_ERR_RANGE;
    uint8_t in[1 + kMailboxMaxCommand];
    in[0] = port;
    std::memcpy(in + 1, src, length);
    if (!request(board, IOCTL_BOARD_MAILBOX_SEND, in, 1u + length, nullptr, 0, 0)) return BRD_ERR_ACCESS;
    return BRD_OK;
}

int BoardAccess::receiveCmd(uint32_t boardArg, uint32_t portArg, uint8_t* dst, uint16_t* length) {
    const uint8_t board = argByte(boardArg), port = argByte(portArg);
    if (int rc = checkPort(board, port)) return rc;
    uint8_t answer[kMailboxAnswerSize];
    uint32_t answered = 0;
    // At least the status byte; the reply is as long as the driver answered.
    if (!request(board, IOCTL_BOARD_MAILBOX_RECEIVE, &port, 1, answer, sizeof answer, 1, &answered))
        return BRD_ERR_ACCESS;
    const uint16_t replyLength = static_cast<uint16_t>(answered - 1);
    *length = replyLength;
    if (replyLength == 0) return answer[0];
    std::memcpy(dst, answer + 1, replyLength);
    return BRD_OK;
}

int BoardAccess::clearReceiveCmd(uint32_t, uint32_t) { return BRD_OK; }

}  // namespace tarvik
