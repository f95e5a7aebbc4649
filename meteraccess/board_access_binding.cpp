/*
 * Adapts a BoardAccess object to the plain function-pointer table. Each entry is a captureless
 * lambda, so it converts to a function pointer, and it recovers the object from the context passed
 * as its first argument.
 */
#include "board_access_binding.h"

namespace merrowin {
namespace {
// Casts the context back to BoardAccess. This is only valid for tables made by boardApiFor.
tarvik::BoardAccess& of(void* ctx) { return *static_cast<tarvik::BoardAccess*>(ctx); }
}  // namespace

BoardApi boardApiFor(tarvik::BoardAccess& boards) {
    BoardApi a;
    // Only the address is stored, so the BoardAccess must outlive every use of the returned table.
    a.context = &boards;
    a.activeBoard = [](void* c, uint8_t board) { return of(c).activeBoard(board); };
    a.closeBoard = [](void* c, uint8_t board) { return of(c).closeBoard(board); };
    a.getBoardInf = [](void* c, uint8_t board, uint32_t* o1, uint32_t* o2, uint32_t* o3,
                       uint32_t* o4, uint32_t* o5, uint32_t* o6) {
        return of(c).getBoardInf(board, o1, o2, o3, o4, o5, o6);
    };
    // The table's init entry forwards to initPort.
    a.init = [](void* c, uint8_t board, uint8_t port) { return of(c).initPort(board, port); };
    a.getTarvikBoardSwitchNo = [](void* c, uint8_t n, uint8_t* switchNo) {
        return of(c).getTarvikBoardSwitchNo(n, switchNo);
    };
    a.dpramWriteByte = [](void* c, uint8_t board, uint8_t port, uint16_t offset, uint8_t value) {
        return of(c).dpramWriteByte(board, port, offset, value);
    };
    a.dpramReadByte = [](void* c, uint8_t board, uint8_t port, uint16_t offset, uint8_t* value) {
        return of(c).dpramReadByte(board, port, offset, value);
    };
    a.dpramReadMultiByte = [](void* c, uint8_t board, uint8_t port, uint16_t offset, uint8_t* dst,
                              uint16_t length) {
        return of(c).dpramReadMultiByte(board, port, offset, dst, length);
    };
    a.receiveCmd = [](void* c, uint8_t board, uint8_t port, uint8_t* dst, uint16_t* length) {
        return of(c).receiveCmd(board, port, dst, length);
    };
    a.sendCmd = [](void* c, uint8_t board, uint8_t port, const uint8_t* src, uint16_t length) {
        return of(c).sendCmd(board, port, src, length);
    };
    a.hardwareReset = [](void* c, uint8_t board, uint8_t port) {
        return of(c).hardwareReset(board, port);
    };
    // Takes no board and forwards only the context.
    a.totalTarvikBoard = [](void* c) { return of(c).totalTarvikBoard(); };
    return a;
}

}  // namespace merrowin
