// The boot loader of the simulated board: started or put into download mode, it reports the
// stored image's information, erases it, takes a new image (block 0 with the board-kind bytes and
// the descriptor, then the data blocks in order) and starts the program. Each command's outcome
// is read through its step of the step poll.
#include <algorithm>

#include "board_table.h"
#include "driver/ioctl_codes.h"
#include "driver/loader_layouts.h"
#include "requests.h"
#include "sim_board.h"
#include "sim_status.h"

namespace boardsim {
namespace {

using namespace tarvik;

Answer ignoredByte() { return Answer::status(0); }

bool inLoader(const SimBoard& board) { return board.state.loaderRunning; }

void startLoader(SimBoard& board) {
    board.state.applicationRunning = false;
    board.state.loaderRunning = true;
    board.loader.start();
}

// Checks block 0 against the board and opens the image it announces.
uint8_t takeBlockZero(SimBoard& board, const LoaderBlock& block) {
    SimLoader& l = board.loader;
    if (!l.downloadStarted) return kSimStatusNoDownload;
    if (block.payloadLength != 3 + kDescriptorSize) return kSimStatusBadDescriptor;
    BoardKindBytes mine{};
    if (!boardKindBytes(board.config().typeCode & kKindMask, mine) ||
        !std::equal(mine.bytes, mine.bytes + 3, block.payload))
        return kSimStatusWrongBoardKind;
    const uint8_t* descriptor = block.payload + 3;
    if (!descriptorNameValid(descriptor) || descriptorImageSize(descriptor) > kMaxImageSize)
        return kSimStatusBadDescriptor;
    std::copy(descriptor, descriptor + kDescriptorSize, l.newInfo.begin());
    l.newImageSize = descriptorImageSize(descriptor);
    l.newImage.clear();
    l.descriptorTaken = true;
    l.nextBlock = 1;
    return STATUS_DONE;
}

uint8_t takeDataBlock(SimLoader& l, const LoaderBlock& block) {
    if (!l.descriptorTaken) return kSimStatusNoDownload;
    if (block.blockNo != l.nextBlock) return kSimStatusBlockOutOfOrder;
    if (l.newImage.size() + block.payloadLength > l.newImageSize) return kSimStatusImageTooLong;
    l.newImage.insert(l.newImage.end(), block.payload, block.payload + block.payloadLength);
    ++l.nextBlock;
    return STATUS_DONE;
}

// The whole image has arrived: it replaces the stored one.
void storeIfComplete(SimLoader& l) {
    if (!l.descriptorTaken || l.newImage.size() != l.newImageSize) return;
    l.image = l.newImage;
    l.info = l.newInfo;
    l.imageStored = true;
    l.descriptorTaken = false;
    l.downloadStarted = false;
}

void registerStep(HandlerTable& table, uint8_t step) {
    table[stepKey(step)] = [step](HandlerContext& ctx, const Request&) {
        auto it = ctx.board.loader.steps.find(step);
        if (it == ctx.board.loader.steps.end()) return Answer::status(STATUS_DONE);
        return Answer::status(it->second.answer());
    };
}

}  // namespace

void registerLoaderHandlers(HandlerTable& table) {
    for (uint32_t code : {IOCTL_BOARD_LOADER_INIT, IOCTL_BOARD_LOADER_ENTER_DOWNLOAD,
                          IOCTL_BOARD_LOADER_RESET}) {
        table[code] = [](HandlerContext& ctx, const Request&) {
            startLoader(ctx.board);
            return ignoredByte();
        };
    }
    table[IOCTL_BOARD_LOADER_REQUEST_INFO] = [](HandlerContext& ctx, const Request&) {
        SimLoader& l = ctx.board.loader;
        l.infoRequested = inLoader(ctx.board);
        l.infoReady.start(STATUS_DONE, kSimBusyPolls, STATUS_LOADER_NOT_READY);
        return Answer{};
    };
    table[IOCTL_BOARD_LOADER_DELETE_FIRMWARE] = [](HandlerContext& ctx, const Request&) {
        SimLoader& l = ctx.board.loader;
        if (!inLoader(ctx.board)) {
            l.steps[STEP_FIRMWARE_DELETED].start(kSimStatusNotInLoader);
        } else {
            l.erase();
            l.steps[STEP_FIRMWARE_DELETED].start(STATUS_DONE);
        }
        return ignoredByte();
    };
    table[IOCTL_BOARD_LOADER_RUN_PROGRAM] = [](HandlerContext& ctx, const Request&) {
        SimLoader& l = ctx.board.loader;
        if (!inLoader(ctx.board)) {
            l.steps[STEP_PROGRAM_STARTED].start(kSimStatusNotInLoader);
        } else if (!l.imageStored) {
            l.steps[STEP_PROGRAM_STARTED].start(kSimStatusNoProgram);
        } else {
            ctx.board.state.loaderRunning = false;
            ctx.board.state.applicationRunning = true;
            l.steps[STEP_PROGRAM_STARTED].start(STATUS_DONE);
        }
        return ignoredByte();
    };
    table[IOCTL_BOARD_LOADER_START_DOWNLOAD] = [](HandlerContext& ctx, const Request&) {
        SimLoader& l = ctx.board.loader;
        if (!inLoader(ctx.board)) {
            l.steps[STEP_DOWNLOAD_STARTED].start(kSimStatusNotInLoader);
        } else {
            l.downloadStarted = true;
            l.descriptorTaken = false;
            l.newImage.clear();
            l.steps[STEP_DOWNLOAD_STARTED].start(STATUS_DONE);
        }
        return ignoredByte();
    };
    table[IOCTL_BOARD_LOADER_BLOCK] = [](HandlerContext& ctx, const Request& r) {
        SimLoader& l = ctx.board.loader;
        LoaderBlock block{};
        uint8_t status;
        if (!inLoader(ctx.board)) {
            status = kSimStatusNotInLoader;
        } else if (!LoaderBlock::decode(r.input.data(), static_cast<uint32_t>(r.input.size()), block)) {
            status = kSimStatusBadBlock;
        } else {
            status = block.blockNo == 0 ? takeBlockZero(ctx.board, block) : takeDataBlock(l, block);
            if (status == STATUS_DONE) storeIfComplete(l);
        }
        l.steps[STEP_BLOCK_ACCEPTED].start(status);
        return ignoredByte();
    };

    // The steps of the step poll that tell what the loader has done. (STEP_APP_ALIVE: with the
    // port commands.) A loader that has just started is not ready for a few polls.
    table[stepKey(STEP_LOADER_ALIVE)] = [](HandlerContext& ctx, const Request&) {
        if (!inLoader(ctx.board)) return Answer::status(STATUS_LOADER_NOT_READY);
        return Answer::status(ctx.board.loader.alive.answer());
    };
    // One status byte until the information is ready, then its 25 bytes.
    table[stepKey(STEP_FIRMWARE_INFO)] = [](HandlerContext& ctx, const Request&) {
        SimLoader& l = ctx.board.loader;
        if (!l.infoRequested) return Answer::status(STATUS_LOADER_NOT_READY);
        const uint8_t status = l.infoReady.answer();
        if (status != STATUS_DONE) return Answer::status(status);
        return Answer{std::vector<uint8_t>(l.info.begin(), l.info.end()), true};
    };
    for (uint8_t step : {STEP_DOWNLOAD_STARTED, STEP_BLOCK_ACCEPTED, STEP_FIRMWARE_DELETED,
                         STEP_PROGRAM_STARTED})
        registerStep(table, step);
}

}  // namespace boardsim
