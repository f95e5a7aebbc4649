// The completion poll that several board commands share: it carries only the command code and
// sub-code, so its answer concerns whatever command of that kind is under way on the board.
#include "board_access.h"
#include "driver/ioctl_codes.h"

namespace tarvik {

int BoardAccess::pollCompletion(uint8_t board, CompletionPollRequest done, const PollSpec& poll) {
    const uint8_t input[2] = {done.command, done.subCode};
    return runPoll(poll, [&](uint8_t& status) {
        return readStatus(board, IOCTL_BOARD_POLL_COMPLETION, input, sizeof input, status);
    });
}

}  // namespace tarvik
