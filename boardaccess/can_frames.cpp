// Sending and receiving one CAN frame on a port.
#include <cstring>

#include "board_access.h"
#include "driver/can_layouts.h"
#include "driver/ioctl_codes.h"

namespace tarvik {
namespace {
// Tries allowed for the send result before sendWithoutStruct returns BRD_ERR_TIMEOUT.
constexpr int kSendResultPolls = 800;
}

int BoardAccess::sendWithoutStruct(uint32_t boardArg, uint32_t portArg, uint32_t mode,
                                   uint32_t id, uint32_t rtr, uint32_t dlc, const uint8_t* data) {
    const uint8_t board = argByte(boardArg);
    const uint8_t port = argByte(portArg);
    // Each argument is reduced to a byte by argByte, and a non-zero checkPort code is returned
    // unchanged.
    if (int rc = checkPort(board, port)) return rc;

    CanFrameRequest frame{};
    frame.port = port;
    frame.frame.extended = argByte(mode) != 0;
    frame.frame.remote = argByte(rtr) != 0;
    frame.frame.id = id;
    frame.frame.dlc = clampDlc(argByte(dlc));
    // clampDlc bounds the length copied from data; with a length of 0, data is not read at all.
    if (frame.frame.dlc) std::memcpy(frame.frame.data, data, frame.frame.dlc);

    uint8_t bytes[CanFrameRequest::kMaxSize];
    const uint32_t length = frame.encode(bytes);
    // The send request's own answer is not examined; the board's verdict comes from the polls
    // below.
    if (!sendIgnoringAnswer(board, IOCTL_BOARD_SEND_FRAME, bytes, length)) return BRD_ERR_ACCESS;

    // Yields between tries so a send returns as soon as the board reports; a failed poll request
    // counts as a try.
    for (int i = 0; i < kSendResultPolls; ++i) {
        uint8_t status = 0;
        // A busy status goes round again; the first other status, success or error, is the send's
        // result.
        if (readStatus(board, IOCTL_BOARD_POLL_SEND_RESULT, nullptr, 0, status) && status != STATUS_BUSY)
            return status;
        // No yield after the last try, so the timeout is returned at once.
        if (i + 1 < kSendResultPolls) plat::sleep(0);
    }
    return BRD_ERR_TIMEOUT;
}

int BoardAccess::sendMsg(uint32_t board, uint32_t port, const CanMsg* msg) {
    return sendWithoutStruct(board, port, msg->mode, msg->id, msg->rtr, msg->dlc, msg->data);
}

int BoardAccess::receiveFrame(uint8_t board, uint8_t port, CanFrameAnswer& frame,
                              bool& gotFrame) {
    gotFrame = false;
    if (int rc = checkPort(board, port)) return rc;
    // A receive request goes out only when rxMsgCount reports a waiting frame.
    if (rxMsgCount(board, port) == 0) return BRD_ERR_NO_MESSAGE;

    uint8_t bytes[CanFrameAnswer::kSize];
    bool whole = false;
    // whole says whether the full frame came back or only a status byte in bytes[0].
    if (!readStatusOrWhole(board, IOCTL_BOARD_RECEIVE_FRAME, &port, 1, bytes, sizeof bytes, whole))
        return BRD_ERR_ACCESS;
    // pending may be null, and then no waiting count is kept for the port.
    uint8_t* pending = pendingRx(board, port);

    if (!whole) {
        // A no-message status zeroes the waiting count; other short statuses leave it as it was.
        if (bytes[0] == STATUS_NO_MESSAGE && pending) *pending = 0;
        return bytes[0];
    }

    frame = CanFrameAnswer::decode(bytes);
    gotFrame = true;
    // Taking a frame lowers the waiting count by one, never below 0.
    if (pending && *pending > 0) --*pending;
    return frame.status;
}

int BoardAccess::receiveWithoutStruct(uint32_t board, uint32_t port, uint8_t* mode, uint32_t* id,
                                      uint8_t* rtr, uint8_t* dlc, uint8_t* data, uint32_t* tsHigh,
                                      uint32_t* tsLow) {
    CanFrameAnswer frame{};
    bool gotFrame = false;
    const int rc = receiveFrame(argByte(board), argByte(port), frame, gotFrame);
    // Without a frame the outputs keep their values and only the code comes back.
    if (!gotFrame) return rc;
    *mode = frame.frame.extended ? 1 : 0;
    *id = frame.frame.id;
    *rtr = frame.frame.remote ? 1 : 0;
    // A data frame's bytes beyond its length arrive as 0; a remote frame leaves data as it was.
    if (!frame.frame.remote) std::memcpy(data, frame.frame.data, kMaxCanData);
    *dlc = frame.frame.dlc;
    *tsHigh = frame.timeStampHigh;
    *tsLow = frame.timeStampLow;
    return rc;
}

int BoardAccess::receiveMsg(uint32_t board, uint32_t port, CanMsg* msg) {
    CanFrameAnswer frame{};
    bool gotFrame = false;
    const int rc = receiveFrame(argByte(board), argByte(port), frame, gotFrame);
    if (!gotFrame) return rc;
    msg->mode = frame.frame.extended ? 1 : 0;
    msg->id = frame.frame.id;
    msg->rtr = frame.frame.remote ? 1 : 0;
    if (!frame.frame.remote) std::memcpy(msg->data, frame.frame.data, kMaxCanData);
    msg->dlc = frame.frame.dlc;
    // The two 32-bit halves join into one value; e.g. high 1 and low 5 give 0x100000005.
    msg->timeStamp = (static_cast<uint64_t>(frame.timeStampHigh) << 32) | frame.timeStampLow;
    return rc;
}

}  // namespace tarvik
