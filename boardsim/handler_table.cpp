/*
 * Builds the request table once, on the first call to handlerTable(), by letting each request
 * family add its entries. It also adds the step and completion polls, which look up a second key
 * in that same finished table only when a request arrives.
 */
#include "driver/ioctl_codes.h"
#include "requests.h"

namespace boardsim {

void registerSharedRequestDispatch(HandlerTable& table) {
    // The table is complete when a request arrives, so the dispatch looks keys up then.
    table[tarvik::IOCTL_BOARD_POLL_STEP] = [](HandlerContext& ctx, const Request& r) {
        if (r.input.empty()) return Answer::failed();
        // By the time any request runs, the static table below is fully built, so this lookup sees
        // every family's entries, including the stepKey and completionKey entries.
        const HandlerTable& all = handlerTable();
        auto h = all.find(stepKey(r.input[0]));
        return h == all.end() ? Answer::failed() : h->second(ctx, r);
    };
    table[tarvik::IOCTL_BOARD_POLL_COMPLETION] = [](HandlerContext& ctx, const Request& r) {
        if (r.input.size() < 2) return Answer::failed();
        const HandlerTable& all = handlerTable();
        auto h = all.find(completionKey(r.input[0], r.input[1]));
        return h == all.end() ? Answer::failed() : h->second(ctx, r);
    };
}

const HandlerTable& handlerTable() {
    // A function-local static is initialised once, on the first call, and later calls return the
    // same table.
    static const HandlerTable table = [] {
        HandlerTable t;
        registerDiscoveryHandlers(t);
        registerActivationHandlers(t);
        registerDpramHandlers(t);
        registerMailboxHandlers(t);
        registerPortHandlers(t);
        // Registered last, so its two poll entries replace any entry an earlier family placed
        // under the same codes.
        registerSharedRequestDispatch(t);
        return t;
    }();
    return table;
}

}  // namespace boardsim
