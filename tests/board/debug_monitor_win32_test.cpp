// Debug data reaches a real top-level window titled "Tarvik_DEBUG_MONITOR" as WM_COPYDATA, sent
// by the board's event thread while the window's thread pumps its messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "board_fixture.h"
#include "callback_recorder.h"

using namespace tarvik;
using testsupport::ScriptedDriver;

namespace {

// What one WM_COPYDATA delivered, with its bytes copied out of the sender's buffer.
struct Received {
    WPARAM wParam;
    ULONG_PTR dwData;
    std::vector<uint8_t> bytes;
};
// Global because the window procedure has no other place to put data; the fixture constructor
// clears it.
std::vector<Received> received;

// The COPYDATASTRUCT is valid only while the message is handled, so its bytes are copied here.
LRESULT CALLBACK monitorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const auto* data = static_cast<const uint8_t*>(cds->lpData);
        received.push_back({wParam, cds->dwData, std::vector<uint8_t>(data, data + cds->cbData)});
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Pumps this thread's messages until `count` WM_COPYDATA have arrived.
bool pumpUntil(size_t count) {
    // Messages sent from the event thread are delivered inside PeekMessageA on this thread. The
    // wait wakes on a message or after 10 ms, until the kPatience deadline.
    const auto deadline = std::chrono::steady_clock::now() + boardtest::kPatience;
    while (received.size() < count) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        if (std::chrono::steady_clock::now() > deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT | QS_SENDMESSAGE);
    }
    return true;
}

class DebugMonitorWindow : public boardtest::ScriptedBoard {
protected:
    // A failing RegisterClassA, for a class already registered by an earlier test, still lets
    // CreateWindowExA use the existing class.
    DebugMonitorWindow() {
        received.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = monitorProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "DebugMonitorTestWindow";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, wc.lpszClassName, kDebugMonitorTitle, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                 nullptr, nullptr, wc.hInstance, nullptr);
    }
    // Closes the board before destroying the window.
    ~DebugMonitorWindow() override {
        lib.closeBoard(kSwitch);
        if (window) DestroyWindow(window);
    }
    HWND window = nullptr;
};

// A 102-byte answer counting down from 0xFF is fetched with an answer size of 102. An empty answer
// still arrives as a WM_COPYDATA, with no bytes. wParam and dwData are both 0.
TEST_F(DebugMonitorWindow, ReceivesEachAnswerAsCopyDataAnEmptyOneToo) {
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(FindWindowA(nullptr, kDebugMonitorTitle), window);
    activate();
    std::vector<uint8_t> full(102);
    for (size_t i = 0; i < full.size(); ++i) full[i] = static_cast<uint8_t>(0xFF - i);
    driver.queue(IOCTL_BOARD_FETCH_DEBUG_DATA, {true, full});
    boardsim::SimulatedDriver::signalBoardEvent(kSwitch, BOARD_DEBUG_EVENT);
    ASSERT_TRUE(pumpUntil(1));
    driver.queue(IOCTL_BOARD_FETCH_DEBUG_DATA, {true, {}});
    boardsim::SimulatedDriver::signalBoardEvent(kSwitch, BOARD_DEBUG_EVENT);
    ASSERT_TRUE(pumpUntil(2));

    EXPECT_EQ(received[0].wParam, 0u);
    EXPECT_EQ(received[0].dwData, 0u);
    EXPECT_EQ(received[0].bytes, full);
    EXPECT_TRUE(received[1].bytes.empty());
    const auto fetches = driver.callsOf(IOCTL_BOARD_FETCH_DEBUG_DATA);
    ASSERT_EQ(fetches.size(), 2u);
    EXPECT_EQ(fetches[0].answerSize, 102u);
    EXPECT_EQ(lib.closeBoard(kSwitch), BRD_OK);
}

}  // namespace
