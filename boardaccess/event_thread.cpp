// The per-board event thread, the callback it calls for each event byte, and the forwarding of
// debug data to the outside debug-monitor tool.
//
// Ending the thread: besides the board's three named events the thread waits on a private stop
// event of its own, first in its wait, so a flood of board events cannot hold off a close. Close
// sets the stop flag and the stop event and joins the thread; a callback call, driver request or
// debug send that is under way finishes first. The thread checks the flag before every event byte,
// so bytes of a fetch that are not yet delivered when the board closes are dropped.
//
// Close called on the event thread itself (from the callback) cannot join its own thread: it
// marks the stop and lets the thread go. The thread then ends as soon as the callback returns,
// delivers nothing more, and releases its own state.
#include <atomic>

#include "board_access.h"
#include "board_events.h"
#include "driver/ioctl_codes.h"

namespace tarvik {

namespace {
std::atomic<int> liveEventThreads{0};
// The event thread running on this thread, if any: close uses it to tell a call from the callback.
thread_local const void* currentEventThread = nullptr;

enum WaitIndex : int { WAIT_STOP = 0, WAIT_MSG = 1, WAIT_USER_ISR = 2, WAIT_DEBUG = 3 };
}  // namespace

// What the thread reads: copies of the slot's handles, set before the thread starts, so the thread
// never touches the board table.
struct BoardAccess::EventThread {
    BoardAccess* library;
    uint8_t switchNo;
    DeviceHandle device;
    plat::EventHandle waitSet[4];  // stop, message, user interrupt, debug
    plat::ThreadHandle handle = nullptr;
    std::atomic<bool> stop{false};
    bool selfReleasing = false;  // set on the thread itself when close is called from the callback
};

int BoardAccess::runningEventThreads() { return liveEventThreads.load(); }

void BoardAccess::startEventThread(uint8_t board) {
    BoardSlot& s = slot(board);
    plat::EventHandle stopEvent = plat::createEvent(nullptr);
    if (!stopEvent) return;  // the board stays active without delivery, as without a thread
    auto* t = new EventThread{this, s.switchNo, s.device, {stopEvent, s.msgEvent, s.userIsrEvent, s.debugEvent}};
    liveEventThreads.fetch_add(1);
    t->handle = plat::startThread(&BoardAccess::eventThreadEntry, t);
    if (!t->handle) {
        liveEventThreads.fetch_sub(1);
        plat::closeEvent(stopEvent);
        delete t;
        return;
    }
    eventThreads_[board] = t;
    s.eventThread = t->handle;
}

void BoardAccess::endEventThread(uint8_t board) {
    EventThread* t = eventThreads_[board];
    if (!t) return;
    eventThreads_[board] = nullptr;
    slot(board).eventThread = nullptr;
    t->stop.store(true, std::memory_order_release);
    if (currentEventThread == t) {
        t->selfReleasing = true;
        plat::releaseThread(t->handle);
        return;
    }
    plat::setEvent(t->waitSet[WAIT_STOP]);
    plat::joinThread(t->handle);
    plat::closeEvent(t->waitSet[WAIT_STOP]);
    delete t;
}

void BoardAccess::eventThreadEntry(void* context) {
    auto* t = static_cast<EventThread*>(context);
    currentEventThread = t;
    t->library->runEventThread(*t);
    if (t->selfReleasing) {
        plat::closeEvent(t->waitSet[WAIT_STOP]);
        delete t;
    }
    liveEventThreads.fetch_sub(1);
}

void BoardAccess::runEventThread(EventThread& t) {
    while (!t.stop.load(std::memory_order_acquire)) {
        switch (plat::waitForAny(t.waitSet, 4, plat::kInfinite)) {
            case WAIT_STOP: break;
            case WAIT_MSG:
            case WAIT_USER_ISR: deliverEventBytes(t); break;
            case WAIT_DEBUG: forwardDebugData(t); break;
            default: plat::sleep(0); break;
        }
    }
}

void BoardAccess::deliverEventBytes(EventThread& t) {
    if (t.stop.load(std::memory_order_acquire)) return;
    uint8_t bytes[kEventFetchSize];
    uint32_t answered = 0;
    // Only the bytes the driver answered are delivered, none at all included.
    if (!requestOn(t.device, IOCTL_BOARD_FETCH_EVENTS, nullptr, 0, bytes, sizeof bytes, 0, &answered))
        return;
    for (uint32_t i = 0; i < answered; ++i) {
        if (t.stop.load(std::memory_order_acquire)) return;
        // Read afresh for every byte: an install or remove takes effect from the next byte on.
        if (UserIsrCallback callback = userIsrTable_[t.switchNo].load(std::memory_order_acquire))
            callback(t.switchNo, bytes[i]);
    }
}

void BoardAccess::forwardDebugData(EventThread& t) {
    if (t.stop.load(std::memory_order_acquire)) return;
    // Without a monitor the data stays with the driver.
    plat::WindowHandle monitor = plat::findTopLevelWindow(kDebugMonitorTitle);
    if (!monitor) return;
    uint8_t data[kDebugFetchSize];
    uint32_t answered = 0;
    if (!requestOn(t.device, IOCTL_BOARD_FETCH_DEBUG_DATA, nullptr, 0, data, sizeof data, 0, &answered))
        return;
    plat::sendCopyData(monitor, data, answered);
}

int BoardAccess::installUserISR(uint32_t boardArg, UserIsrCallback fn) {
    const uint8_t board = argByte(boardArg);
    if (int rc = checkActive(board)) return rc;
    if (userIsrTable_[board].load()) return BRD_OK;  // the first callback stays
    const uint8_t switchNo = slot(board).switchNo;
    uint8_t status = 0;
    if (!readStatus(board, IOCTL_BOARD_INSTALL_ISR, &switchNo, 1, status)) return BRD_ERR_ACCESS;
    if (status == STATUS_DONE) userIsrTable_[board].store(fn, std::memory_order_release);
    return BRD_OK;
}

int BoardAccess::removeUserISR(uint32_t boardArg) {
    const uint8_t board = argByte(boardArg);
    if (int rc = checkActive(board)) return rc;
    if (!slot(board).msgEvent) return BRD_OK;
    const uint8_t switchNo = slot(board).switchNo;
    if (!sendIgnoringAnswer(board, IOCTL_BOARD_REMOVE_ISR, &switchNo, 1)) return BRD_ERR_ACCESS;
    userIsrTable_[board].store(nullptr, std::memory_order_release);
    return BRD_OK;
}

int BoardAccess::inttForDebugMonitor(uint32_t) { return 0; }

}  // namespace tarvik
