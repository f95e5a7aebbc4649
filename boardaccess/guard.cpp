/*
 * Three guards, each built on the one before: the board list must be published, then the board
 * must be in range and filed, then active, then the port must lie between 1 and portCount.
 */
#include "board_access.h"

namespace tarvik {

int BoardAccess::checkBoard(uint8_t board) const {
    if (!published_.load(std::memory_order_acquire)) return BRD_ERR_NO_DEVICE;
    if (board >= kMaxBoards || slot(board).kindOrdinal == kNoBoard) return BRD_ERR_NO_SUCH_BOARD;
    return BRD_OK;
}

int BoardAccess::checkActive(uint8_t board) const {
    if (int rc = checkBoard(board)) return rc;
    if (!slot(board).active) return BRD_ERR_ACCESS;
    return BRD_OK;
}

int BoardAccess::checkPort(uint8_t board, uint8_t port) const {
    if (int rc = checkActive(board)) return rc;
    if (port == 0 || port > slot(board).portCount) return BRD_ERR_BAD_PORT;
    return BRD_OK;
}

}  // namespace tarvik
