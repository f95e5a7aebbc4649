// The one way the library asks the board driver. An answer the library reads must carry every
// byte read from it: a driver call that fails and one that answers too few bytes are the same
// failed request, so no value is ever made up from bytes the driver did not write. Answers that
// are not looked at are not reads; any length, none included, will do for them.
#include "board_access.h"

namespace tarvik {

bool BoardAccess::requestOn(DeviceHandle device, uint32_t code, const void* in, uint32_t inLength,
                            void* answer, uint32_t answerSize, uint32_t reads, uint32_t* answered) {
    uint32_t got = 0;
    const bool ok = driver_.ioctl(device, code, in, inLength, answer, answerSize, &got) && got >= reads;
    if (answered) *answered = ok ? got : 0;
    return ok;
}

bool BoardAccess::request(uint8_t board, uint32_t code, const void* in, uint32_t inLength,
                          void* answer, uint32_t answerSize, uint32_t reads, uint32_t* answered) {
    return requestOn(slot(board).device, code, in, inLength, answer, answerSize, reads, answered);
}

bool BoardAccess::sendIgnoringAnswer(uint8_t board, uint32_t code, const void* in, uint32_t inLength,
                                     uint32_t answerSize) {
    uint8_t ignored[2];
    return request(board, code, in, inLength, ignored, answerSize, 0);
}

bool BoardAccess::readStatus(uint8_t board, uint32_t code, const void* in, uint32_t inLength,
                             uint8_t& status) {
    uint8_t answer = 0;
    if (!request(board, code, in, inLength, &answer, 1, 1)) return false;
    status = answer;
    return true;
}

bool BoardAccess::readStatusOrWhole(uint8_t board, uint32_t code, const void* in, uint32_t inLength,
                                    uint8_t* answer, uint32_t wholeSize, bool& whole) {
    uint32_t answered = 0;
    if (!request(board, code, in, inLength, answer, wholeSize, 1, &answered)) return false;
    whole = answered != 1;
    return !whole || answered >= wholeSize;
}

}  // namespace tarvik
