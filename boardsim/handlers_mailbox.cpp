// The command mailbox of each port: commands go to the port's firmware, replies come back oldest
// first.
#include "driver/ioctl_codes.h"
#include "requests.h"
#include "sim_board.h"

namespace boardsim {

void registerMailboxHandlers(HandlerTable& table) {
    using namespace tarvik;
    table[IOCTL_BOARD_MAILBOX_SEND] = [](HandlerContext& ctx, const Request& r) {
        // Needs the port byte and at least one command byte.
        if (r.input.size() < 2) return Answer::failed();
        SimPort* port = ctx.board.port(r.input[0]);
        if (!port) return Answer::failed();
        // The command excludes the port byte. With no firmware, the command is dropped and the
        // send still answers with no bytes.
        if (port->firmware) port->firmware->onCommand(*port, std::vector<uint8_t>(r.input.begin() + 1, r.input.end()));
        return Answer{};
    };
    table[IOCTL_BOARD_MAILBOX_RECEIVE] = [](HandlerContext& ctx, const Request& r) {
        if (r.input.empty()) return Answer::failed();
        SimPort* port = ctx.board.port(r.input[0]);
        if (!port) return Answer::failed();
        // The firmware gets the chance to queue replies before the queue is checked.
        if (port->firmware) port->firmware->onHostAccess(*port);
        if (port->mailboxReplies.empty()) return Answer::status(STATUS_NO_MESSAGE);
        Answer a;
        // A reply goes out as a done status byte followed by the reply's bytes.
        a.bytes.push_back(STATUS_DONE);
        const std::vector<uint8_t>& reply = port->mailboxReplies.front();
        a.bytes.insert(a.bytes.end(), reply.begin(), reply.end());
        // Removed only after its bytes have been copied into the answer.
        port->mailboxReplies.pop_front();
        return a;
    };
}

}  // namespace boardsim
