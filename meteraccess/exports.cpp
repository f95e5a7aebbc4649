// The exported functions of Merrowin.dll, each forwarding to the process-wide library object.
#include "Merrowin.h"
#include "app_lifetime.h"

namespace {
// Every export below forwards through this accessor to the object theApp.library() returns. The
// exports add no checks, so null pointers and board numbers reach the PowerMeterAccess methods
// unchanged.
merrowin::PowerMeterAccess& lib() { return merrowin::theApp.library(); }
}  // namespace

extern "C" {

// A library result of 0 becomes PM_OK; any other value rc is returned as PM_ERR_BOARD_BASE + rc.
int MERROWIN_API TarvikPM_GetBoardInf(uint8_t board, uint32_t* out1, uint32_t* out2,
                                      uint32_t* out3, uint32_t* out4, uint32_t* out5,
                                      uint32_t* out6) {
    return lib().getBoardInf(board, out1, out2, out3, out4, out5, out6);
}
// switchNumbers needs one byte per board. A count of 0 returns PM_OK without touching it, and only
// the last switch-number lookup's result is reported.
int MERROWIN_API TarvikPM_TotalTarvikBoard(uint8_t* count, uint8_t* switchNumbers) {
    return lib().totalTarvikBoard(count, switchNumbers);
}
// Clears the meter map, then returns PM_OK once the board activates, even when the gateway does
// not answer the version query. In that case the port is initialised instead.
int MERROWIN_API TarvikPM_ActiveBoard(uint8_t board) { return lib().activeBoard(board); }
int MERROWIN_API TarvikPM_CloseBoard(uint8_t board) { return lib().closeBoard(board); }
// Also clears the meter map, so the next meter lookup reloads the list from dual-port RAM.
int MERROWIN_API TarvikPM_ResetFirmware(uint8_t board) { return lib().resetFirmware(board); }
int MERROWIN_API TarvikPM_GetDLLVersion(void) { return lib().getDllVersion(); }
// Returns the version packed from four reply bytes on success, or the query's error result
// otherwise.
int MERROWIN_API TarvikPM_GetFirmwareVersion(uint8_t board) {
    return lib().getFirmwareVersion(board);
}

// Returns PM_ERR_METER_NOT_LISTED for a meter missing from the gateway's list. status keeps the
// caller's value unless the byte read reports success.
int MERROWIN_API TarvikPM_GetPowerMeterStatus(uint8_t board, uint8_t meterId, uint8_t* status) {
    return lib().getPowerMeterStatus(board, meterId, status);
}
// index counts 4-byte floats from the start of the meter's block. For example, slot 2 with index 3
// reads offset 300 + 12 = 312.
int MERROWIN_API TarvikPM_ReadData(uint8_t board, uint8_t meterId, int32_t index, float* value) {
    return lib().readData(board, meterId, index, value);
}
// buffer must hold 144 bytes. count is set to 144 once the meter is found to be listed, even if
// the read then fails.
int MERROWIN_API TarvikPM_ReadAllData_BYTE(uint8_t board, uint8_t meterId, uint16_t* count,
                                           uint8_t* buffer) {
    return lib().readAllDataByte(board, meterId, count, buffer);
}
// buffer must hold 36 floats, and count is set to 36 under the same rule as the byte form.
int MERROWIN_API TarvikPM_ReadAllData_FLOAT(uint8_t board, uint8_t meterId, uint16_t* count,
                                            float* buffer) {
    return lib().readAllDataFloat(board, meterId, count, buffer);
}

// ids must have room for MAX_METERS entries. On any error count is set to 0.
int MERROWIN_API TarvikPM_GetPMIDs(uint8_t board, uint8_t* count, uint8_t* ids) {
    return lib().getPMIDs(board, count, ids);
}
// count is a uint8_t, so at most 255 IDs are sent, which is the frame's payload maximum.
int MERROWIN_API TarvikPM_SetPMIDs(uint8_t board, uint8_t count, const uint8_t* ids) {
    return lib().setPMIDs(board, count, ids);
}
int MERROWIN_API TarvikPM_SetBaudRate(uint8_t board, uint8_t code) {
    return lib().setBaudRate(board, code);
}
int MERROWIN_API TarvikPM_GetBaudRate(uint8_t board, uint8_t* code) {
    return lib().getBaudRate(board, code);
}
int MERROWIN_API TarvikPM_SetAutoRespTime(uint8_t board, uint32_t ms) {
    return lib().setAutoRespTime(board, ms);
}
int MERROWIN_API TarvikPM_GetAutoRespTime(uint8_t board, uint32_t* ms) {
    return lib().getAutoRespTime(board, ms);
}
int MERROWIN_API TarvikPM_GetCANStatus(uint8_t board, uint8_t* status) {
    return lib().getCANStatus(board, status);
}
int MERROWIN_API TarvikPM_StartAutoResp(uint8_t board) { return lib().startAutoResp(board); }
int MERROWIN_API TarvikPM_StopAutoResp(uint8_t board) { return lib().stopAutoResp(board); }

// This sends only the request half; TarvikPM_GetRatioValue is the fetch half that returns the
// values.
int MERROWIN_API TarvikPM_GetRatioCMD(uint8_t board, uint8_t meterId) {
    return lib().getRatioCMD(board, meterId);
}
int MERROWIN_API TarvikPM_GetRatioValue(uint8_t board, uint8_t meterId, uint16_t* meterRatio,
                                        uint16_t* ptRatio, uint16_t* ctRatio) {
    return lib().getRatioValue(board, meterId, meterRatio, ptRatio, ctRatio);
}
int MERROWIN_API TarvikPM_SetRatioCMD(uint8_t board, uint8_t meterId, uint16_t meterRatio,
                                      uint16_t ptRatio, uint16_t ctRatio) {
    return lib().setRatioCMD(board, meterId, meterRatio, ptRatio, ctRatio);
}
// result receives the same value this call returns.
int MERROWIN_API TarvikPM_SetRatioResp(uint8_t board, uint8_t meterId, int32_t* result) {
    return lib().setRatioResp(board, meterId, result);
}
int MERROWIN_API TarvikPM_GetPMFirmVerCMD(uint8_t board, uint8_t meterId) {
    return lib().getPMFirmVerCMD(board, meterId);
}
int MERROWIN_API TarvikPM_GetPMFirmVerValue(uint8_t board, uint8_t meterId, uint16_t* version) {
    return lib().getPMFirmVerValue(board, meterId, version);
}
// Neither ID is checked against the gateway's meter list.
int MERROWIN_API TarvikPM_SetNewPMIDCMD(uint8_t board, uint8_t oldId, uint8_t newId) {
    return lib().setNewPMIDCMD(board, oldId, newId);
}
int MERROWIN_API TarvikPM_SetNewPMIDResp(uint8_t board, uint8_t meterId, int32_t* result) {
    return lib().setNewPMIDResp(board, meterId, result);
}

}  // extern "C"
