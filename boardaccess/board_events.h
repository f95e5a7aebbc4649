// The board's three named auto-reset events. The library creates them and waits on them; the
// board driver (or whatever stands in for it) opens them by name and signals them.
#pragma once

#include <cstdint>
#include <cstdio>

namespace tarvik {

enum BoardEvent : int {
    BOARD_MSG_EVENT = 0,       // "TarvikEvent%02x": event bytes waiting
    BOARD_USER_ISR_EVENT = 1,  // "TarvikUserI%02x": event bytes waiting
    BOARD_DEBUG_EVENT = 2,     // "TarvikDebug%02x": debug data waiting
};
constexpr int kBoardEventCount = 3;

// Room for the longest name and its terminator.
using BoardEventName = char[16];

// The event's name for a switch number, which fills two lower-case hexadecimal digits.
inline void boardEventName(BoardEvent event, uint8_t switchNo, BoardEventName& name) {
    static const char* const formats[kBoardEventCount] = {"TarvikEvent%02x", "TarvikUserI%02x",
                                                          "TarvikDebug%02x"};
    std::snprintf(name, sizeof name, formats[event], static_cast<unsigned>(switchNo));
}

// The title of the outside debug-monitor tool's window.
constexpr const char* kDebugMonitorTitle = "Tarvik_DEBUG_MONITOR";

constexpr uint32_t kEventFetchSize = 256;  // event bytes per fetch
constexpr uint32_t kDebugFetchSize = 102;  // debug data bytes per fetch

}  // namespace tarvik
