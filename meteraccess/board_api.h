// The 12 board access library functions that the power-meter library calls, as one table (the
// seam to the board access library). Merrowin.dll binds it to Tarvik.dll by ordinal; tests bind it
// to an in-process board access object or to a fake of their own.
//
// Every entry takes the table's context first; the other arguments are those of the board export
// of the same name (board = switch number, port = 1-based port number).
#pragma once

#include <cstdint>

namespace merrowin {

struct BoardApi {
    void* context = nullptr;

    int (*activeBoard)(void* ctx, uint8_t board);                                   // ordinal 2
    int (*closeBoard)(void* ctx, uint8_t board);                                    // ordinal 3
    int (*getBoardInf)(void* ctx, uint8_t board, uint32_t* out1, uint32_t* out2,    // ordinal 4
                       uint32_t* out3, uint32_t* out4, uint32_t* out5, uint32_t* out6);
    int (*init)(void* ctx, uint8_t board, uint8_t port);                            // ordinal 10
    int (*getTarvikBoardSwitchNo)(void* ctx, uint8_t n, uint8_t* switchNo);         // ordinal 22
    int (*dpramWriteByte)(void* ctx, uint8_t board, uint8_t port, uint16_t offset,  // ordinal 37
                          uint8_t value);
    int (*dpramReadByte)(void* ctx, uint8_t board, uint8_t port, uint16_t offset,   // ordinal 40
                         uint8_t* value);
    int (*dpramReadMultiByte)(void* ctx, uint8_t board, uint8_t port,               // ordinal 43
                              uint16_t offset, uint8_t* dst, uint16_t length);
    int (*receiveCmd)(void* ctx, uint8_t board, uint8_t port, uint8_t* dst,         // ordinal 46
                      uint16_t* length);
    int (*sendCmd)(void* ctx, uint8_t board, uint8_t port, const uint8_t* src,      // ordinal 47
                   uint16_t length);
    int (*hardwareReset)(void* ctx, uint8_t board, uint8_t port);                   // ordinal 50
    int (*totalTarvikBoard)(void* ctx);                                             // ordinal 54
};

// The table bound to the board access library's exported functions (by ordinal on Windows).
BoardApi tarvikLibraryBoardApi();

}  // namespace merrowin
