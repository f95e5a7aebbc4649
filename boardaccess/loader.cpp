// The firmware loader: the boot loader on the board is started or put into download mode, reports
// the information of the firmware it holds, erases it, takes a new image as block 0 (board kind
// and descriptor) and numbered data blocks, and starts the program. Each operation is a request
// and then a bounded poll of one loader step.
#include <cstring>

#include "board_access.h"
#include "driver/ioctl_codes.h"
#include "driver/loader_layouts.h"

namespace tarvik {
namespace {
// One hundred polls per step. With a 10 ms pause this is 100 × 10 = 1000 ms of pauses at most, and
// with 20 ms it is 2000 ms, on top of the time the requests take.
constexpr int kLoaderPolls = 100;
// No pause between these polls, since loadInit already waits 200 ms after the init request. Only
// status 7 is retried, and running out of tries returns BRD_ERR_NOT_READY.
constexpr PollSpec kInitPoll = loaderReadyPoll(kLoaderPolls, kNoPause);
constexpr PollSpec kEnterDownloadPoll = loaderReadyPoll(kLoaderPolls, 10);
// Every non-zero status is retried, and running out of tries returns the last status answered.
constexpr PollSpec kCommandPoll = completionPoll(kLoaderPolls, 10);
constexpr PollSpec kTransferPoll = completionPoll(kLoaderPolls, 20);
constexpr uint32_t kPauseBeforeInitMs = 100;
constexpr uint32_t kPauseAfterInitMs = 200;
constexpr uint32_t kPauseAfterInfoRequestMs = 20;
}  // namespace

int BoardAccess::checkDownloadMode(uint8_t board) const {
    return slot(board).downloadMode ? BRD_OK : BRD_ERR_NOT_IN_DOWNLOAD_MODE;
}

// Sends the step byte and reads exactly one status byte back; a shorter answer counts as a failed
// request.
bool BoardAccess::pollStep(uint8_t board, uint8_t step, uint8_t& status) {
    return readStatus(board, IOCTL_BOARD_POLL_STEP, &step, 1, status);
}

// The command's answer is ignored. A failed send returns BRD_ERR_ACCESS before any poll is made.
int BoardAccess::loaderCommand(uint8_t board, uint32_t code, const void* in, uint32_t inLength,
                               uint8_t step, const PollSpec& poll) {
    if (!sendIgnoringAnswer(board, code, in, inLength)) return BRD_ERR_ACCESS;
    return runPoll(poll, [&](uint8_t& status) { return pollStep(board, step, status); });
}

int BoardAccess::loadInit(uint32_t boardArg) {
    const uint8_t board = argByte(boardArg);
    if (int rc = checkActive(board)) return rc;
    // Cleared first, so a failed init leaves the board marked as not in download mode; it is set
    // again only on BRD_OK.
    slot(board).downloadMode = 0;
    plat::sleep(kPauseBeforeInitMs);
    if (!sendIgnoringAnswer(board, IOCTL_BOARD_LOADER_INIT, nullptr, 0)) return BRD_ERR_ACCESS;
    plat::sleep(kPauseAfterInitMs);
    const int rc = runPoll(kInitPoll, [&](uint8_t& status) {
        return pollStep(board, STEP_LOADER_ALIVE, status);
    });
    if (rc == BRD_OK) slot(board).downloadMode = 1;
    return rc;
}

int BoardAccess::loadIntoDownloadMode(uint32_t boardArg) {
    const uint8_t board = argByte(boardArg);
    if (int rc = checkActive(board)) return rc;
    const int rc = loaderCommand(board, IOCTL_BOARD_LOADER_ENTER_DOWNLOAD, nullptr, 0,
                                 STEP_LOADER_ALIVE, kEnterDownloadPoll);
    if (rc == BRD_OK) slot(board).downloadMode = 1;
    return rc;
}

int BoardAccess::loadGetFirmwareInfo(uint32_t boardArg, uint8_t* info) {
    const uint8_t board = argByte(boardArg);
    if (int rc = checkActive(board)) return rc;
    if (int rc = checkDownloadMode(board)) return rc;
    if (!request(board, IOCTL_BOARD_LOADER_REQUEST_INFO, nullptr, 0, nullptr, 0, 0))
        return BRD_ERR_ACCESS;
    plat::sleep(kPauseAfterInfoRequestMs);

    // A status byte alone means not yet; the information comes whole.
    const uint8_t step = STEP_FIRMWARE_INFO;
    uint8_t answer[kDescriptorSize];
    uint8_t last = 0;
    for (int i = 0; i < kLoaderPolls; ++i) {
        bool whole = false;
        // A 1-byte answer is a status and the loop retries. A longer answer must be at least 25
        // bytes, or the call returns BRD_ERR_ACCESS. These polls run back to back.
        if (!readStatusOrWhole(board, IOCTL_BOARD_POLL_STEP, &step, 1, answer, sizeof answer, whole))
            return BRD_ERR_ACCESS;
        if (whole) {
            std::memcpy(info, answer, sizeof answer);
            return BRD_OK;
        }
        last = answer[0];
    }
    // The last status byte stands in info[0] too.
    info[0] = last;
    // The status byte becomes the result, and info receives only that byte. For the whole answer,
    // info must hold 25 bytes.
    return last;
}

int BoardAccess::loadDeleteFirmware(uint32_t boardArg) {
    const uint8_t board = argByte(boardArg);
    if (int rc = checkActive(board)) return rc;
    if (int rc = checkDownloadMode(board)) return rc;
    return loaderCommand(board, IOCTL_BOARD_LOADER_DELETE_FIRMWARE, nullptr, 0,
                         STEP_FIRMWARE_DELETED, kCommandPoll);
}

int BoardAccess::loadRunProgram(uint32_t boardArg) {
    const uint8_t board = argByte(boardArg);
    if (int rc = checkActive(board)) return rc;
    if (int rc = checkDownloadMode(board)) return rc;
    const int rc = loaderCommand(board, IOCTL_BOARD_LOADER_RUN_PROGRAM, nullptr, 0,
                                 STEP_PROGRAM_STARTED, kCommandPoll);
    // On success the board leaves download mode, so further loader calls need loadInit or
    // loadIntoDownloadMode first.
    if (rc == BRD_OK) slot(board).downloadMode = 0;
    return rc;
}

int BoardAccess::loadReset(uint32_t boardArg) {
    const uint8_t board = argByte(boardArg);
    if (int rc = checkActive(board)) return rc;
    if (int rc = checkDownloadMode(board)) return rc;
    // Polls for the loader-alive step; downloadMode stays as it was.
    return loaderCommand(board, IOCTL_BOARD_LOADER_RESET, nullptr, 0, STEP_LOADER_ALIVE,
                         kCommandPoll);
}

int BoardAccess::loadDownloadInfo(uint32_t boardArg, const FirmwareDescriptor& descriptor) {
    const uint8_t board = argByte(boardArg);
    if (int rc = checkActive(board)) return rc;
    if (int rc = checkDownloadMode(board)) return rc;
    // Both checks run before any request, so a rejected descriptor sends nothing to the board.
    if (!descriptorNameValid(descriptor.bytes)) return BRD_ERR_DOWNLOAD_PARAM;
    if (descriptorImageSize(descriptor.bytes) > kMaxImageSize) return BRD_ERR_DOWNLOAD_PARAM;

    BoardKindBytes kind{};
    boardKindBytes(slot(board).typeCode & kKindMask, kind);  // a filed board is of a known kind
    uint8_t block[LoaderBlock::kBlockZeroSize];
    // The block is 4 + 3 + 25 = 32 bytes.
    LoaderBlock::encodeBlockZero(block, kind, descriptor.bytes);

    // Block 0 is sent only after the start step completes; any failure is returned without sending
    // it.
    if (int rc = loaderCommand(board, IOCTL_BOARD_LOADER_START_DOWNLOAD, nullptr, 0,
                               STEP_DOWNLOAD_STARTED, kTransferPoll))
        return rc;
    return loaderCommand(board, IOCTL_BOARD_LOADER_BLOCK, block, sizeof block, STEP_BLOCK_ACCEPTED,
                         kTransferPoll);
}

int BoardAccess::loadDownloadData(uint32_t boardArg, uint32_t blockNo, const uint8_t* data,
                                  uint32_t lenArg) {
    const uint8_t board = argByte(boardArg);
    // The length is narrowed to 16 bits before the range check, so the 8186 limit applies to the
    // narrowed value.
    const uint16_t len = argWord(lenArg);
    if (int rc = checkActive(board)) return rc;
    if (int rc = checkDownloadMode(board)) return rc;
    if (len > LoaderBlock::kMaxPayload) return BRD_ERR_DOWNLOAD_PARAM;

    // A block buffer on the stack: at most 8190 bytes, nothing to obtain or give back.
    uint8_t block[LoaderBlock::kMaxSize];
    // The block number is also narrowed to 16 bits. For example, len 100 writes a length field of
    // 102, and 104 bytes are sent.
    const uint32_t header = LoaderBlock::encodeHeader(block, argWord(blockNo), len);
    // Skipped when len is 0, so an empty block never reads from data.
    if (len) std::memcpy(block + header, data, len);

    return loaderCommand(board, IOCTL_BOARD_LOADER_BLOCK, block, header + len, STEP_BLOCK_ACCEPTED,
                         kTransferPoll);
}

}  // namespace tarvik
