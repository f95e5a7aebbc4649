// The two polls that several request families share. The step poll dispatches on its step number
// to the handler that a family registered under stepKey(step); the completion poll answers from
// the board's record of commands under way, by command code and sub-code.
#include "driver/ioctl_codes.h"
#include "requests.h"
#include "sim_board.h"

namespace boardsim {

void registerSharedPollHandlers(HandlerTable& table) {
    table[tarvik::IOCTL_BOARD_POLL_STEP] = [](HandlerContext& ctx, const Request& r) {
        if (r.input.empty()) return Answer::failed();
        const HandlerTable& all = handlerTable();
        auto step = all.find(stepKey(r.input[0]));
        if (step == all.end()) return Answer::failed();
        return step->second(ctx, r);
    };
    table[tarvik::IOCTL_BOARD_POLL_COMPLETION] = [](HandlerContext& ctx, const Request& r) {
        if (r.input.size() < 2) return Answer::failed();
        return Answer::status(ctx.board.completions.answer({r.input[0], r.input[1]}));
    };
}

}  // namespace boardsim
