// The exported functions of Tarvik.dll, each forwarding to the process-wide library object.
#include "Tarvik.h"
#include "board_access.h"
#include "driver/default_driver.h"

namespace {
// Never destroyed: the library releases nothing when it is unloaded, and its caller has closed
// every board it activated by then.
tarvik::BoardAccess& lib() {
    // C++ runs this initializer once, on whichever export is called first, even when several
    // threads call in together. The object is allocated with new and only a reference is kept, so
    // no destructor runs at unload.
    static tarvik::BoardAccess& instance = *new tarvik::BoardAccess(tarvik::defaultBoardDriver());
    return instance;
}
}  // namespace

extern "C" {

// Every export goes through lib(), so none of them needs an earlier initialization call; each one
// returns the library's result unchanged.
int TARVIK_API Tarvik_GetDllVersion(void) { return lib().getDllVersion(); }
int TARVIK_API Tarvik_TotalBoard(void) { return lib().totalBoard(); }
int TARVIK_API Tarvik_TotalTarvikBoard(void) { return lib().totalTarvikBoard(); }
int TARVIK_API Tarvik_TotalOsmireBoard(void) { return lib().totalOsmireBoard(); }
int TARVIK_API Tarvik_TotalQuendalBoard(void) { return lib().totalQuendalBoard(); }
// The index and the out pointer are passed through as given; the library checks and narrows them.
int TARVIK_API Tarvik_GetTarvikBoardSwitchNo(unsigned int n, uint8_t* switchNo) {
    return lib().getTarvikBoardSwitchNo(n, switchNo);
}
int TARVIK_API Tarvik_GetOsmireBoardSwitchNo(unsigned int n, uint8_t* switchNo) {
    return lib().getOsmireBoardSwitchNo(n, switchNo);
}
int TARVIK_API Tarvik_GetQuendalBoardSwitchNo(unsigned int n, uint8_t* switchNo) {
    return lib().getQuendalBoardSwitchNo(n, switchNo);
}
// All six out pointers are forwarded untouched; the library decides which of them it fills.
int TARVIK_API Tarvik_GetBoardInf(unsigned int board, uint32_t* out1, uint32_t* out2,
                                  uint32_t* out3, uint32_t* out4, uint32_t* out5, uint32_t* out6) {
    return lib().getBoardInf(board, out1, out2, out3, out4, out5, out6);
}
int TARVIK_API Tarvik_GetCardPortNum(unsigned int board, uint8_t* ports) {
    return lib().getCardPortNum(board, ports);
}


// Activation and event delivery
int TARVIK_API Tarvik_ActiveBoard(unsigned int board) { return lib().activeBoard(board); }
// The event thread file describes a close that is called from inside the user callback: it does
// not join its own thread but lets it end after the callback returns.
int TARVIK_API Tarvik_CloseBoard(unsigned int board) { return lib().closeBoard(board); }
int TARVIK_API Tarvik_BoardIsActive(unsigned int board) { return lib().boardIsActive(board); }
// Only the first callback on a board is kept. It is stored only when the driver answers status 0;
// any other status still returns BRD_OK without storing it, and a failed driver call returns
// BRD_ERR_ACCESS.
int TARVIK_API Tarvik_InstallUserISR(unsigned int board, UserIsrCallback fn) {
    return lib().installUserISR(board, fn);
}
// Returns BRD_OK without any driver request when the board has no message event; otherwise the
// callback is cleared only after the remove request succeeds.
int TARVIK_API Tarvik_RemoveUserISR(unsigned int board) { return lib().removeUserISR(board); }
// The value is ignored and the result is always 0.
int TARVIK_API Tarvik_InttForDebugMonitor(uint32_t value) { return lib().inttForDebugMonitor(value); }

// Dual-port RAM
int TARVIK_API Tarvik_DPRAMInttToTarvik(unsigned int board, unsigned int port, unsigned int code) {
    // Board, port and code are forwarded as unsigned values; the library narrows and checks them.
    return lib().dpramInttToTarvik(board, port, code);
}
int TARVIK_API Tarvik_DPRAMReadByte(unsigned int board, unsigned int port, unsigned int offset,
                                    uint8_t* value) {
    return lib().dpramReadByte(board, port, offset, value);
}
int TARVIK_API Tarvik_DPRAMReadWord(unsigned int board, unsigned int port, unsigned int offset,
                                    uint16_t* value) {
    return lib().dpramReadWord(board, port, offset, value);
}
int TARVIK_API Tarvik_DPRAMReadDword(unsigned int board, unsigned int port, unsigned int offset,
                                     uint32_t* value) {
    return lib().dpramReadDword(board, port, offset, value);
}
int TARVIK_API Tarvik_DPRAMReadMultiByte(unsigned int board, unsigned int port, unsigned int offset,
                                         uint8_t* dst, unsigned int length) {
    return lib().dpramReadMultiByte(board, port, offset, dst, length);
}
int TARVIK_API Tarvik_DPRAMWriteByte(unsigned int board, unsigned int port, unsigned int offset,
                                     unsigned int value) {
    return lib().dpramWriteByte(board, port, offset, value);
}
int TARVIK_API Tarvik_DPRAMWriteWord(unsigned int board, unsigned int port, unsigned int offset,
                                     unsigned int value) {
    return lib().dpramWriteWord(board, port, offset, value);
}
int TARVIK_API Tarvik_DPRAMWriteDword(unsigned int board, unsigned int port, unsigned int offset,
                                      uint32_t value) {
    return lib().dpramWriteDword(board, port, offset, value);
}
int TARVIK_API Tarvik_DPRAMWriteMultiByte(unsigned int board, unsigned int port, unsigned int offset,
                                          const uint8_t* src, unsigned int length) {
    return lib().dpramWriteMultiByte(board, port, offset, src, length);
}
int TARVIK_API Tarvik_DPRAMMemset(unsigned int board, unsigned int port, unsigned int offset,
                                  unsigned int fill, unsigned int length) {
    return lib().dpramMemset(board, port, offset, fill, length);
}

// Command mailbox
int TARVIK_API Tarvik_SendCmd(unsigned int board, unsigned int port, const uint8_t* src,
                              unsigned int length) {
    // A length of 0, or one above kMailboxMaxCommand after narrowing to 16 bits, returns
    // BRD_ERR_RANGE. The port byte is put before the command bytes.
    return lib().sendCmd(board, port, src, length);
}
int TARVIK_API Tarvik_ReceiveCmd(unsigned int board, unsigned int port, uint8_t* dst,
                                 uint16_t* length) {
    // On success *length is the number of bytes answered minus the status byte. An empty reply
    // returns the status byte as the result, and dst must have room for kMailboxAnswerSize minus
    // one bytes.
    return lib().receiveCmd(board, port, dst, length);
}
int TARVIK_API Tarvik_ClearReceiveCmd(unsigned int board, unsigned int port) {
    // Returns BRD_OK for any arguments without sending a request.
    return lib().clearReceiveCmd(board, port);
}

// Port state and reset commands
int TARVIK_API Tarvik_AdjustDateTime(unsigned int board) { return lib().adjustDateTime(board); }
int TARVIK_API Tarvik_SetSystemMsg(unsigned int board, unsigned int port, unsigned int value) {
    return lib().setSystemMsg(board, port, value);
}
int TARVIK_API Tarvik_IsTxTimeout(unsigned int board, unsigned int port, uint8_t* state) {
    return lib().isTxTimeout(board, port, state);
}
// Reset forwards to resetPort and Init forwards to initPort.
int TARVIK_API Tarvik_Reset(unsigned int board, unsigned int port) { return lib().resetPort(board, port); }
int TARVIK_API Tarvik_Init(unsigned int board, unsigned int port) { return lib().initPort(board, port); }
int TARVIK_API Tarvik_HardwareReset(unsigned int board, unsigned int port) {
    return lib().hardwareReset(board, port);
}
int TARVIK_API Tarvik_Check186Mode(unsigned int board, uint8_t* mode) { return lib().check186Mode(board, mode); }
int TARVIK_API Tarvik_Status(unsigned int board, unsigned int port, uint8_t* status) {
    return lib().portStatus(board, port, status);
}
int TARVIK_API Tarvik_ClearBufferStatus(unsigned int board, unsigned int port) {
    return lib().clearBufferStatus(board, port);
}
int TARVIK_API Tarvik_ClearSoftBuffer(unsigned int board, unsigned int port) {
    return lib().clearSoftBuffer(board, port);
}
int TARVIK_API Tarvik_ClearDataOverrun(unsigned int board, unsigned int port) {
    return lib().clearDataOverrun(board, port);
}

}  // extern "C"
