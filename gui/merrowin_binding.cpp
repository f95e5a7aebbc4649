// The program's binding: Merrowin.dll's exports, imported by their decorated names.
#include "merrowin_binding.h"

namespace velquor {

// The table is filled by position, so each address must stay in the order of MeterApi's fields.
// Swapping two exports that share a signature would still compile.
const MeterApi& merrowinApi() {
    // A function-local static, so setMeterApi can keep its address for the whole run.
    static const MeterApi api = {
        &TarvikPM_TotalTarvikBoard, &TarvikPM_ActiveBoard,      &TarvikPM_CloseBoard,
        &TarvikPM_ResetFirmware,    &TarvikPM_GetDLLVersion,    &TarvikPM_GetFirmwareVersion,
        &TarvikPM_GetPowerMeterStatus, &TarvikPM_ReadAllData_BYTE, &TarvikPM_GetPMIDs,
        &TarvikPM_SetPMIDs,         &TarvikPM_SetBaudRate,      &TarvikPM_GetBaudRate,
        &TarvikPM_SetAutoRespTime,  &TarvikPM_GetAutoRespTime,  &TarvikPM_GetCANStatus,
        &TarvikPM_StartAutoResp,    &TarvikPM_StopAutoResp,     &TarvikPM_GetRatioCMD,
        &TarvikPM_GetRatioValue,    &TarvikPM_SetRatioCMD,      &TarvikPM_SetRatioResp,
        &TarvikPM_GetPMFirmVerCMD,  &TarvikPM_GetPMFirmVerValue, &TarvikPM_SetNewPMIDCMD,
        &TarvikPM_SetNewPMIDResp,
    };
    return api;
}

}  // namespace velquor
