#include "requests.h"

namespace boardsim {

const HandlerTable& handlerTable() {
    static const HandlerTable table = [] {
        HandlerTable t;
        registerDiscoveryHandlers(t);
        registerActivationHandlers(t);
        registerDpramHandlers(t);
        registerMailboxHandlers(t);
        return t;
    }();
    return table;
}

}  // namespace boardsim
