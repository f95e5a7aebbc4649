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

bool BoardAccess::request(uint8_t board, uint32_t code, const void* in, uint32_t inLength,
                          void* out, uint32_t outLength, uint32_t* answered) {
    uint32_t got = 0;
    const bool ok = driver_.ioctl(slot(board).device, code, in, inLength, out, outLength, &got);
    if (answered) *answered = ok ? got : 0;
    return ok;
}

}  // namespace tarvik
