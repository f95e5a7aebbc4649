/*
 * Builds the library object over a driver, with every board's receive-count query interval at 16,
 * and tears down boards still active.
 */
#include "board_access.h"

namespace tarvik {

BoardAccess::BoardAccess(BoardDriver& driver) : driver_(driver) {
    for (uint32_t& interval : rxQueryInterval_) interval = 16;
}

BoardAccess::~BoardAccess() {
    for (uint8_t board = 0; board < kMaxBoards; ++board) {
        if (!slot(board).active) continue;
        endEventThread(board);
        releaseBoard(board);
    }
}

}  // namespace tarvik
