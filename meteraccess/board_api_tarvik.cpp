// The board table bound to the board access library's exports: by ordinal through Tarvik.dll's
// import library on Windows, by link to the Tarvik shared library elsewhere.
#include "Tarvik.h"
#include "board_api.h"

namespace merrowin {

// Builds a BoardApi whose entries forward every argument unchanged to the matching Tarvik_ export
// and return that export's result as is. Each lambda ignores its first (context) parameter and
// captures nothing.
BoardApi tarvikLibraryBoardApi() {
    BoardApi a;
    // No entry below reads the context, so null is enough here.
    a.context = nullptr;
    a.activeBoard = [](void*, uint8_t board) { return Tarvik_ActiveBoard(board); };
    a.closeBoard = [](void*, uint8_t board) { return Tarvik_CloseBoard(board); };
    // The six output pointers are passed through in order, and the library alone decides what it
    // writes to them.
    a.getBoardInf = [](void*, uint8_t board, uint32_t* o1, uint32_t* o2, uint32_t* o3,
                       uint32_t* o4, uint32_t* o5, uint32_t* o6) {
        return Tarvik_GetBoardInf(board, o1, o2, o3, o4, o5, o6);
    };
    a.init = [](void*, uint8_t board, uint8_t port) { return Tarvik_Init(board, port); };
    // PowerMeterAccess::totalTarvikBoard calls this with n running from 0 to one below the board
    // count, so n indexes boards rather than naming one.
    a.getTarvikBoardSwitchNo = [](void*, uint8_t n, uint8_t* switchNo) {
        return Tarvik_GetTarvikBoardSwitchNo(n, switchNo);
    };
    a.dpramWriteByte = [](void*, uint8_t board, uint8_t port, uint16_t offset, uint8_t value) {
        return Tarvik_DPRAMWriteByte(board, port, offset, value);
    };
    a.dpramReadByte = [](void*, uint8_t board, uint8_t port, uint16_t offset, uint8_t* value) {
        return Tarvik_DPRAMReadByte(board, port, offset, value);
    };
    a.dpramReadMultiByte = [](void*, uint8_t board, uint8_t port, uint16_t offset, uint8_t* dst,
                              uint16_t length) {
        return Tarvik_DPRAMReadMultiByte(board, port, offset, dst, length);
    };
    a.receiveCmd = [](void*, uint8_t board, uint8_t port, uint8_t* dst, uint16_t* length) {
        return Tarvik_ReceiveCmd(board, port, dst, length);
    };
    a.sendCmd = [](void*, uint8_t board, uint8_t port, const uint8_t* src, uint16_t length) {
        return Tarvik_SendCmd(board, port, src, length);
    };
    a.hardwareReset = [](void*, uint8_t board, uint8_t port) {
        return Tarvik_HardwareReset(board, port);
    };
    // The count returned here is narrowed to uint8_t by PowerMeterAccess::totalTarvikBoard.
    a.totalTarvikBoard = [](void*) { return Tarvik_TotalTarvikBoard(); };
    return a;
}

}  // namespace merrowin
