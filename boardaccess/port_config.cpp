// Port configuration: acceptance filter and bit rate of a CAN port, through the board firmware,
// with an acknowledge stage and a done stage.
#include "board_access.h"
#include "driver/config_layouts.h"
#include "driver/ioctl_codes.h"

namespace tarvik {
namespace {
constexpr uint32_t kPauseBeforeSubmitMs = 10;
constexpr uint32_t kPauseAfterSubmitMs = 20;
constexpr PollSpec kAckPoll = busyPoll(500, kNoPause);
constexpr PollSpec kDonePoll = busyPoll(100, 1);
}  // namespace

int BoardAccess::configWithoutStruct(uint32_t boardArg, uint32_t portArg, uint32_t acceptanceCode,
                                     uint32_t acceptanceMask, uint32_t baudIndex,
                                     uint32_t timing0, uint32_t timing1) {
    const uint8_t board = argByte(boardArg);
    const uint8_t port = argByte(portArg);
    if (int rc = checkPort(board, port)) return rc;
    plat::sleep(kPauseBeforeSubmitMs);

    PortConfigRequest config{};
    config.port = port;
    config.settings.acceptanceCode = acceptanceCode;
    config.settings.acceptanceMask = acceptanceMask;
    config.settings.baud = mapBaudIndex(argByte(baudIndex), argByte(timing0), argByte(timing1));
    uint8_t bytes[PortConfigRequest::kSize] = {};  // the reserved bytes go as 0
    config.encode(bytes);

    if (!sendIgnoringAnswer(board, IOCTL_BOARD_SUBMIT_CONFIG, bytes, sizeof bytes))
        return BRD_ERR_ACCESS;
    plat::sleep(kPauseAfterSubmitMs);

    auto pollWith = [&](uint32_t code) {
        return [this, board, code, &bytes](uint8_t& status) {
            return readStatus(board, code, bytes, sizeof bytes, status);
        };
    };
    if (int rc = runPoll(kAckPoll, pollWith(IOCTL_BOARD_POLL_CONFIG_ACK))) return rc;
    const int rc = runPoll(kDonePoll, pollWith(IOCTL_BOARD_POLL_CONFIG_DONE));
    if (rc == BRD_OK) zeroPendingRx(board, port);
    return rc;
}

int BoardAccess::config(uint32_t board, uint32_t port, const ConfigRecord* record) {
    // The record is packed; its fields are read byte by byte at any address.
    const ConfigRecordFields f = ConfigRecordFields::decode(record->bytes);
    return configWithoutStruct(board, port, f.acceptanceCode, f.acceptanceMask, f.baudIndex,
                               f.timing0, f.timing1);
}

}  // namespace tarvik
