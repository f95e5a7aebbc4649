// A board access library object over the scripted driver, with a Tarvik board on switch 3
// (two ports) that answers every activation and close request with status 0.
#pragma once

#include <gtest/gtest.h>

#include "board_access.h"
#include "board_events.h"
#include "driver/ioctl_codes.h"
#include "scripted_driver.h"
#include "simulated_driver.h"
#include "virtual_clock.h"
#if !defined(_WIN32)
#include "posix/posix_hooks.h"
#endif

namespace boardtest {

using testsupport::ScriptedDriver;

inline bool eventExists(tarvik::BoardEvent event, uint8_t switchNo) {
    tarvik::BoardEventName name;
    tarvik::boardEventName(event, switchNo, name);
    return boardsim::SimulatedDriver::eventExists(name);
}

inline bool anyBoardEventExists(uint8_t switchNo) {
    return eventExists(tarvik::BOARD_MSG_EVENT, switchNo) ||
           eventExists(tarvik::BOARD_USER_ISR_EVENT, switchNo) ||
           eventExists(tarvik::BOARD_DEBUG_EVENT, switchNo);
}

// Events of any kind open in the process, the event threads' private ones included; natively
// only, where the platform layer counts them (-1 elsewhere).
inline int openEvents() {
#if defined(_WIN32)
    return -1;
#else
    return plat::posix::openEventCount();
#endif
}

// A Tarvik board with two ports that answers every activation and close request with status 0.
inline void scriptTarvikBoard(ScriptedDriver& driver, uint8_t switchNo) {
    driver.addBoard(0xC101, switchNo, 2);
    using namespace tarvik;
    for (uint32_t code : {IOCTL_BOARD_QUERY_IN_USE, IOCTL_BOARD_ACTIVATE, IOCTL_BOARD_LINK_ON,
                          IOCTL_BOARD_START_CLOSE, IOCTL_BOARD_POLL_CLOSE, IOCTL_BOARD_LINK_OFF,
                          IOCTL_BOARD_INSTALL_ISR, IOCTL_BOARD_REMOVE_ISR})
        driver.setDefaultStatus(code, 0);
    driver.setDefault(IOCTL_BOARD_FETCH_EVENTS, ScriptedDriver::Reply{true, {}});
    driver.setDefault(IOCTL_BOARD_FETCH_DEBUG_DATA, ScriptedDriver::Reply{true, {}});
}

class ScriptedBoard : public ::testing::Test {
protected:
    static constexpr uint8_t kSwitch = 3;

    ScriptedBoard() { scriptTarvikBoard(driver, kSwitch); }

    // Activates the board and forgets the requests that took.
    void activate() {
        ASSERT_EQ(lib.activeBoard(kSwitch), BRD_OK);
        driver.clearCalls();
    }

    // Nothing of the board is open: device handles, named events, event thread.
    void expectNothingOpen() {
        EXPECT_EQ(driver.openHandles(), 0);
        EXPECT_FALSE(anyBoardEventExists(kSwitch));
        EXPECT_EQ(tarvik::BoardAccess::runningEventThreads(), 0);
        if (openEvents() >= 0) {
            EXPECT_EQ(openEvents(), 0);
        }
        const tarvik::BoardSlot& s = lib.table().slots[kSwitch];
        EXPECT_EQ(s.device, nullptr);
        EXPECT_EQ(s.eventThread, nullptr);
        EXPECT_EQ(s.msgEvent, nullptr);
        EXPECT_EQ(s.userIsrEvent, nullptr);
        EXPECT_EQ(s.debugEvent, nullptr);
    }

    const tarvik::BoardSlot& boardSlot() const { return lib.table().slots[kSwitch]; }

    plat::VirtualClock clock;
    plat::ScopedClock scopedClock{clock};
    ScriptedDriver driver;
    tarvik::BoardAccess lib{driver};
};

}  // namespace boardtest
