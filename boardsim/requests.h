// How the simulated board sees one driver request, and the table of handlers that answer them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace boardsim {

class SimBoard;
class SimulatedDriver;

struct Request {
    uint32_t code;
    std::vector<uint8_t> input;
    uint32_t answerCapacity;
};

struct Answer {
    std::vector<uint8_t> bytes;  // cut to the answer buffer's capacity by the driver
    bool ok = true;              // false: the request fails

    static Answer status(uint8_t s) { return Answer{{s}, true}; }
    static Answer failed() { return Answer{{}, false}; }
};

struct HandlerContext {
    SimulatedDriver& driver;
    SimBoard& board;
    const void* handle = nullptr;  // the device handle the request came on
};

using Handler = std::function<Answer(HandlerContext&, const Request&)>;
using HandlerTable = std::map<uint32_t, Handler>;

// One registration function per request family.
void registerDiscoveryHandlers(HandlerTable& table);
void registerActivationHandlers(HandlerTable& table);
void registerCanHandlers(HandlerTable& table);
void registerLoaderHandlers(HandlerTable& table);
void registerConfigHandlers(HandlerTable& table);
// IOCTL_BOARD_POLL_STEP and IOCTL_BOARD_POLL_COMPLETION, which several families share.
void registerSharedPollHandlers(HandlerTable& table);
// The step poll dispatches on its step number to the handler registered under this key.
constexpr uint32_t stepKey(uint8_t step) { return 0x80000000u | step; }

// All handlers of the simulated board.
const HandlerTable& handlerTable();

}  // namespace boardsim
