// Board activation and close. While a board is active it holds its device handle, its three named
// events and its event thread; activation that fails and close that succeeds leave none of them.
#include <initializer_list>

#include "board_access.h"
#include "board_events.h"
#include "driver/ioctl_codes.h"
#include "driver/poll.h"

namespace tarvik {

namespace {
// Paused once between opening the board's device and creating its events.
constexpr uint32_t kPauseBeforeEventsMs = 10;
// The poll that close runs over IOCTL_BOARD_POLL_CLOSE; its limits come from completionPoll.
constexpr PollSpec kClosePoll = completionPoll(100, 2);
}  // namespace

// An already active board returns BRD_OK without any driver request. After the device is opened,
// every failure goes through releaseBoard, so no events or device stay open.
int BoardAccess::activeBoard(uint32_t boardArg) {
    const uint8_t board = argByte(boardArg);
    if (int rc = ensureEnumerated()) return rc;
    if (int rc = checkBoard(board)) return rc;
    BoardSlot& s = slot(board);
    if (s.active) return BRD_OK;

    // Any nonzero in-use byte refuses activation with BRD_ERR_ACCESS, and so does BRD_ERR_TIMEOUT
    // from a failed query. This check runs before the library opens its own device.
    if (queryInUse(board) != 0) return BRD_ERR_ACCESS;
    s.device = openBoardInterface(s.interfaceIndex);
    if (!s.device) return BRD_ERR_NO_DEVICE;
    plat::sleep(kPauseBeforeEventsMs);
    // Without its events the board could never deliver; refuse before the driver is involved.
    if (!createBoardEvents(board)) {
        releaseBoard(board);
        return BRD_ERR_ACCESS;
    }

    const uint8_t switchNo = s.switchNo;
    uint8_t status = 0;
    // The activate request carries the switch number byte. A failed or short answer gives
    // BRD_ERR_ACCESS; any status other than STATUS_DONE is returned unchanged.
    if (!readStatus(board, IOCTL_BOARD_ACTIVATE, &switchNo, 1, status)) {
        releaseBoard(board);
        return BRD_ERR_ACCESS;
    }
    if (status != STATUS_DONE) {
        releaseBoard(board);
        return status;
    }

    // Set before linkBoard runs; if linking fails, releaseBoard clears it again.
    s.active = 1;
    if (linkBoard(board) != BRD_OK) {
        releaseBoard(board);
        return BRD_ERR_ACCESS;
    }
    // Clears any callback left from an earlier activation, so the new event thread starts with
    // none installed.
    userIsrTable_[board].store(nullptr);
    startEventThread(board);
    return BRD_OK;
}

int BoardAccess::closeBoard(uint32_t boardArg) {
    const uint8_t board = argByte(boardArg);
    // Close runs no discovery: before it has succeeded no board is active.
    if (board >= kMaxBoards) return BRD_ERR_NO_SUCH_BOARD;
    // Before the table is published no board can be active, so any switch number below 16 gets
    // BRD_OK.
    if (!published_.load(std::memory_order_acquire)) return BRD_OK;
    BoardSlot& s = slot(board);
    if (s.kindOrdinal == kNoBoard) return BRD_ERR_NO_SUCH_BOARD;
    if (!s.active) return BRD_OK;

    if (!sendIgnoringAnswer(board, IOCTL_BOARD_START_CLOSE, nullptr, 0)) return BRD_ERR_ACCESS;
    const int closed = runPoll(kClosePoll, [&](uint8_t& status) {
        return readStatus(board, IOCTL_BOARD_POLL_CLOSE, nullptr, 0, status);
    });
    // A poll result other than BRD_OK is returned with the board still active, so close can be
    // retried.
    if (closed != BRD_OK) return closed;
    // Only a linked board gets the link-off request; if it fails, the board likewise stays active.
    if (s.linked) {
        if (int rc = unlinkBoard(board)) return rc;
    }

    // The thread is ended before releaseBoard closes the events and the device.
    endEventThread(board);
    userIsrTable_[board].store(nullptr);
    releaseBoard(board);
    // Pending counts are zeroed so a later activation starts with no frames pending.
    for (uint8_t& pending : s.pendingRx) pending = 0;
    return BRD_OK;
}

int BoardAccess::boardIsActive(uint32_t boardArg) {
    const uint8_t board = argByte(boardArg);
    if (ensureEnumerated() != BRD_OK) return 0;
    if (int rc = checkBoard(board)) return rc;
    if (slot(board).active) return 1;
    return queryInUse(board);
}

// Uses its own handle, closed whether the query succeeds or not. Both a failed open and a failed
// or short one-byte answer give BRD_ERR_TIMEOUT.
int BoardAccess::queryInUse(uint8_t board) {
    DeviceHandle device = openBoardInterface(slot(board).interfaceIndex);
    if (!device) return BRD_ERR_TIMEOUT;
    uint8_t inUse = 0;
    const bool ok = requestOn(device, IOCTL_BOARD_QUERY_IN_USE, nullptr, 0, &inUse, 1, 1);
    driver_.close(device);
    return ok ? static_cast<int>(inUse) : static_cast<int>(BRD_ERR_TIMEOUT);
}

// Any status other than STATUS_DONE becomes BRD_ERR_ACCESS; unlinkBoard instead passes its status
// on. linked is set only on success.
int BoardAccess::linkBoard(uint8_t board) {
    const uint8_t switchNo = slot(board).switchNo;
    uint8_t status = 0;
    if (!readStatus(board, IOCTL_BOARD_LINK_ON, &switchNo, 1, status) || status != STATUS_DONE)
        return BRD_ERR_ACCESS;
    slot(board).linked = 1;
    return BRD_OK;
}

int BoardAccess::unlinkBoard(uint8_t board) {
    uint8_t status = 0;
    if (!readStatus(board, IOCTL_BOARD_LINK_OFF, nullptr, 0, status)) return BRD_ERR_ACCESS;
    if (status != STATUS_DONE) return status;
    slot(board).linked = 0;
    return BRD_OK;
}

// Stops at the first event that cannot be created and leaves the earlier ones open; the caller's
// releaseBoard closes them.
bool BoardAccess::createBoardEvents(uint8_t board) {
    BoardSlot& s = slot(board);
    plat::EventHandle* const fields[kBoardEventCount] = {&s.msgEvent, &s.userIsrEvent, &s.debugEvent};
    for (int e = 0; e < kBoardEventCount; ++e) {
        BoardEventName name;
        boardEventName(static_cast<BoardEvent>(e), s.switchNo, name);
        *fields[e] = plat::createEvent(name);
        if (!*fields[e]) return false;
    }
    return true;
}

// Clears only the events, the device and active; linked and the callback entry are left as they
// are.
void BoardAccess::releaseBoard(uint8_t board) {
    BoardSlot& s = slot(board);
    for (plat::EventHandle* e : {&s.msgEvent, &s.userIsrEvent, &s.debugEvent}) {
        plat::closeEvent(*e);
        *e = nullptr;
    }
    if (s.device) driver_.close(s.device);
    s.device = nullptr;
    s.active = 0;
}

}  // namespace tarvik
