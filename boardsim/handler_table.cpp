#include "requests.h"

namespace boardsim {

const HandlerTable& handlerTable() {
    static const HandlerTable table = [] {
        HandlerTable t;
        registerDiscoveryHandlers(t);
        registerActivationHandlers(t);
        registerCanHandlers(t);
        registerLoaderHandlers(t);
        registerConfigHandlers(t);
        registerSharedPollHandlers(t);
        return t;
    }();
    return table;
}

}  // namespace boardsim
