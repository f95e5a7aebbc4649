// A program that activates a board and returns from main without closing it, as a caller that
// forgets its close does. Its test runs it under a time limit: the process must still end, with
// the board's event thread waiting at exit.
#include <chrono>
#include <thread>

#include "Tarvik.h"

int main() {
    uint8_t switchNo = 0;
    if (Tarvik_TotalTarvikBoard() < 1 || Tarvik_GetTarvikBoardSwitchNo(0, &switchNo) != BRD_OK) return 2;
    if (Tarvik_ActiveBoard(switchNo) != BRD_OK) return 3;
    // Time for the event thread to reach its wait, the state in which the exit used to block.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
