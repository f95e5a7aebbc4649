// The exported functions of Tarvik.dll, each forwarding to the process-wide library object.
#include "Tarvik.h"
#include "board_access.h"
#include "driver/default_driver.h"

namespace {
// Never destroyed: the library releases nothing when it is unloaded, and its caller has closed
// every board it activated by then.
tarvik::BoardAccess& lib() {
    static tarvik::BoardAccess& instance = *new tarvik::BoardAccess(tarvik::defaultBoardDriver());
    return instance;
}
}  // namespace

extern "C" {

int TARVIK_API Tarvik_GetDllVersion(void) { return lib().getDllVersion(); }
int TARVIK_API Tarvik_TotalBoard(void) { return lib().totalBoard(); }
int TARVIK_API Tarvik_TotalTarvikBoard(void) { return lib().totalTarvikBoard(); }
int TARVIK_API Tarvik_TotalOsmireBoard(void) { return lib().totalOsmireBoard(); }
int TARVIK_API Tarvik_TotalQuendalBoard(void) { return lib().totalQuendalBoard(); }
int TARVIK_API Tarvik_GetTarvikBoardSwitchNo(unsigned int n, uint8_t* switchNo) {
    return lib().getTarvikBoardSwitchNo(n, switchNo);
}
int TARVIK_API Tarvik_GetOsmireBoardSwitchNo(unsigned int n, uint8_t* switchNo) {
    return lib().getOsmireBoardSwitchNo(n, switchNo);
}
int TARVIK_API Tarvik_GetQuendalBoardSwitchNo(unsigned int n, uint8_t* switchNo) {
    return lib().getQuendalBoardSwitchNo(n, switchNo);
}
int TARVIK_API Tarvik_GetBoardInf(unsigned int board, uint32_t* out1, uint32_t* out2,
                                  uint32_t* out3, uint32_t* out4, uint32_t* out5, uint32_t* out6) {
    return lib().getBoardInf(board, out1, out2, out3, out4, out5, out6);
}
int TARVIK_API Tarvik_GetCardPortNum(unsigned int board, uint8_t* ports) {
    return lib().getCardPortNum(board, ports);
}


// Activation and event delivery
int TARVIK_API Tarvik_ActiveBoard(unsigned int board) { return lib().activeBoard(board); }
int TARVIK_API Tarvik_CloseBoard(unsigned int board) { return lib().closeBoard(board); }
int TARVIK_API Tarvik_BoardIsActive(unsigned int board) { return lib().boardIsActive(board); }
int TARVIK_API Tarvik_InstallUserISR(unsigned int board, UserIsrCallback fn) {
    return lib().installUserISR(board, fn);
}
int TARVIK_API Tarvik_RemoveUserISR(unsigned int board) { return lib().removeUserISR(board); }
int TARVIK_API Tarvik_InttForDebugMonitor(uint32_t value) { return lib().inttForDebugMonitor(value); }

}  // extern "C"
