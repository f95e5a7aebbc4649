// The number of CAN frames waiting on a port: the driver's count, or when it holds none the
// board's own, asked at most once per board within an interval that adapts to the answers.
#include "board_access.h"
#include "driver/byte_order.h"
#include "driver/ioctl_codes.h"

namespace tarvik {
namespace {
constexpr uint32_t kMinRxQueryInterval = 2;
constexpr uint32_t kMaxRxQueryInterval = 16;
constexpr int kRxQueryPolls = 500;
// Answer codes of the board-side count poll that end it.
constexpr uint8_t kRxCountBusy = 2;  // frames keep coming: ask more often
constexpr uint8_t kRxCountDone = 0;
constexpr uint8_t kRxCountIdle = 3;
}  // namespace

uint8_t* BoardAccess::pendingRx(uint8_t board, uint8_t port) {
    if (port == 0 || port > kPortsWithState) return nullptr;
    return &slot(board).pendingRx[port - 1];
}

uint8_t BoardAccess::rxMsgCount(uint32_t boardArg, uint32_t portArg) {
    const uint8_t board = argByte(boardArg);
    const uint8_t port = argByte(portArg);
    if (checkPort(board, port) != BRD_OK) return 0;

    uint8_t answer[2];
    if (!request(board, IOCTL_BOARD_RX_COUNT, &port, 1, answer, sizeof answer, sizeof answer))
        return 0;
    const uint16_t driverCount = getLe16(answer);
    // The count is one byte wide from here on; more than 255 waiting reads as 255.
    const uint8_t count = driverCount != 0
                              ? static_cast<uint8_t>(driverCount > 255 ? 255 : driverCount)
                              : pollBoardRxCount(board, port);
    if (uint8_t* pending = pendingRx(board, port)) *pending = count;
    return count;
}

uint8_t BoardAccess::pollBoardRxCount(uint8_t board, uint8_t port) {
    const uint32_t now = plat::multimediaTime();
    rxQueryCallTime_[board] = now;
    if (now - rxQueryTime_[board] < rxQueryInterval_[board]) return 0;

    uint8_t* pending = pendingRx(board, port);
    if (pending) *pending = 0;

    uint8_t started[2];  // byte 0 = 0: the query started; byte 1 is not used
    if (!request(board, IOCTL_BOARD_START_RX_COUNT_QUERY, &port, 1, started, sizeof started, 1) ||
        started[0] != 0)
        return 0;

    uint32_t& interval = rxQueryInterval_[board];
    for (int i = 0; i < kRxQueryPolls; ++i) {
        uint8_t answer[2];  // answer code, count
        if (!request(board, IOCTL_BOARD_POLL_RX_COUNT, &port, 1, answer, sizeof answer, sizeof answer))
            continue;
        rxQueryTime_[board] = rxQueryCallTime_[board];
        const uint8_t code = answer[0];
        const uint8_t count = answer[1];
        if (code == kRxCountBusy) {
            if (interval > kMinRxQueryInterval) interval /= 2;
        } else if (code == kRxCountDone || code == kRxCountIdle) {
            if (interval < kMaxRxQueryInterval) interval *= 2;
        } else {
            continue;
        }
        if (pending) *pending = count;
        return count;
    }
    return 0;
}

}  // namespace tarvik
