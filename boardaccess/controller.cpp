// The port's SJA1000 CAN controller: configuration, switching on and off, and one byte register
// read or written by its address.
#include "board_access.h"
#include "driver/config_layouts.h"
#include "driver/ioctl_codes.h"

namespace tarvik {
namespace {
// Configuration and on/off confirm through the shared completion poll, each with its own PollSpec.
constexpr PollSpec kConfigPoll = completionPoll(100, 2);
constexpr PollSpec kOnOffPoll = completionPoll(100, 1);
// inputByte polls the byte read up to 100 times, with a 1 ms sleep before each poll.
constexpr int kByteReadPolls = 100;
constexpr uint32_t kByteReadPauseMs = 1;
// Tarvik_InputByte folds its failures into the value it returns.
constexpr uint8_t kInputByteRefused = 0;
// Returned when a poll request fails, so it cannot be told apart from a register that holds 2.
constexpr uint8_t kInputBytePollFailed = 2;
constexpr uint8_t kControllerOn = 1;
constexpr uint8_t kControllerOff = 0;
}  // namespace

int BoardAccess::sja1000Config(uint32_t boardArg, uint32_t portArg, uint32_t acceptanceCode,
                               uint32_t acceptanceMask, uint32_t baudIndex, uint32_t timing0,
                               uint32_t timing1) {
    const uint8_t board = argByte(boardArg);
    const uint8_t port = argByte(portArg);
    // Both arguments are reduced to bytes, and a non-zero checkPort code is returned unchanged.
    if (int rc = checkPort(board, port)) return rc;

    ControllerConfigRequest config{};
    config.port = port;
    config.settings.acceptanceCode = acceptanceCode;
    config.settings.acceptanceMask = acceptanceMask;
    // The baud index and both timing values reach mapBaudIndex as bytes.
    config.settings.baud = mapBaudIndex(argByte(baudIndex), argByte(timing0), argByte(timing1));
    uint8_t bytes[ControllerConfigRequest::kSize];
    config.encode(bytes);

    // Submitting only hands over the settings; success or failure comes from the completion poll
    // that follows.
    if (!sendIgnoringAnswer(board, IOCTL_BOARD_SUBMIT_CONTROLLER_CONFIG, bytes, sizeof bytes))
        return BRD_ERR_ACCESS;
    return pollCompletion(board, DONE_CMD_CONTROLLER_CONFIG, kConfigPoll);
}

// Shared by enableSJA1000 and disableSJA1000, which pass 1 or 0 as the second input byte.
int BoardAccess::switchController(uint32_t boardArg, uint32_t portArg, uint8_t on) {
    const uint8_t board = argByte(boardArg);
    const uint8_t port = argByte(portArg);
    if (int rc = checkPort(board, port)) return rc;
    const uint8_t input[2] = {port, on};
    if (!sendIgnoringAnswer(board, IOCTL_BOARD_CONTROLLER_ON_OFF, input, sizeof input))
        return BRD_ERR_ACCESS;
    return pollCompletion(board, DONE_CMD_CONTROLLER_ON_OFF, kOnOffPoll);
}

int BoardAccess::enableSJA1000(uint32_t board, uint32_t port) {
    return switchController(board, port, kControllerOn);
}

int BoardAccess::disableSJA1000(uint32_t board, uint32_t port) {
    return switchController(board, port, kControllerOff);
}

uint8_t BoardAccess::inputByte(uint32_t boardArg, uint32_t portArg, uint32_t address) {
    const uint8_t board = argByte(boardArg);
    const uint8_t port = argByte(portArg);
    // A bad board or port returns 0, the same value as a register that reads 0.
    if (checkPort(board, port) != BRD_OK) return kInputByteRefused;
    const uint8_t input[2] = {port, argByte(address)};
    // The start request and every poll carry the same two bytes: port and register address.
    if (!sendIgnoringAnswer(board, IOCTL_BOARD_START_BYTE_READ, input, sizeof input, 2))
        return kInputByteRefused;

    // Every non-zero status means not yet; when the polls run out the value of the last answer
    // stands.
    uint8_t answer[2];  // status, register value
    for (int i = 0; i < kByteReadPolls; ++i) {
        plat::sleep(kByteReadPauseMs);
        if (!request(board, IOCTL_BOARD_POLL_BYTE_READ, input, sizeof input, answer, sizeof answer,
                     sizeof answer))
            return kInputBytePollFailed;
        // On STATUS_DONE the loop stops with that poll's register value in answer[1].
        if (answer[0] == STATUS_DONE) break;
    }
    return answer[1];
}

void BoardAccess::outputByte(uint32_t boardArg, uint32_t portArg, uint32_t address,
                             uint32_t value) {
    const uint8_t board = argByte(boardArg);
    const uint8_t port = argByte(portArg);
    // A bad board or port writes nothing, and the void return reports nothing.
    if (checkPort(board, port) != BRD_OK) return;
    const uint8_t input[3] = {port, argByte(address), argByte(value)};
    request(board, IOCTL_BOARD_BYTE_WRITE, input, sizeof input, nullptr, 0, 0);  // not reported
}

}  // namespace tarvik
