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

// Two requests serve several families, told apart by their first input bytes: the step number of
// IOCTL_BOARD_POLL_STEP and the command and sub-code of IOCTL_BOARD_POLL_COMPLETION. A family
// registers its steps and commands under these keys (request codes stay below 2^24).
constexpr uint32_t stepKey(uint8_t step) { return 0x01000000u | step; }
constexpr uint32_t completionKey(uint8_t command, uint8_t subCode) {
    return 0x02000000u | (static_cast<uint32_t>(command) << 8) | subCode;
}

// One registration function per request family.
void registerDiscoveryHandlers(HandlerTable& table);
void registerActivationHandlers(HandlerTable& table);
void registerDpramHandlers(HandlerTable& table);
void registerMailboxHandlers(HandlerTable& table);
void registerPortHandlers(HandlerTable& table);
// The dispatch of the shared requests to the keys above.
void registerSharedRequestDispatch(HandlerTable& table);

// All handlers of the simulated board.
const HandlerTable& handlerTable();

}  // namespace boardsim
