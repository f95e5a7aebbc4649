// The 25 functions of the power-meter access library that the program calls, as one table of
// function pointers: bound to Merrowin.dll's exports in the program, to a fake or to an in-process
// library object in tests.
#pragma once

#include "Merrowin.h"

namespace velquor {

struct MeterApi {
    decltype(&TarvikPM_TotalTarvikBoard) TotalTarvikBoard;
    decltype(&TarvikPM_ActiveBoard) ActiveBoard;
    decltype(&TarvikPM_CloseBoard) CloseBoard;
    decltype(&TarvikPM_ResetFirmware) ResetFirmware;
    decltype(&TarvikPM_GetDLLVersion) GetDLLVersion;
    decltype(&TarvikPM_GetFirmwareVersion) GetFirmwareVersion;
    decltype(&TarvikPM_GetPowerMeterStatus) GetPowerMeterStatus;
    decltype(&TarvikPM_ReadAllData_BYTE) ReadAllData_BYTE;
    decltype(&TarvikPM_GetPMIDs) GetPMIDs;
    decltype(&TarvikPM_SetPMIDs) SetPMIDs;
    decltype(&TarvikPM_SetBaudRate) SetBaudRate;
    decltype(&TarvikPM_GetBaudRate) GetBaudRate;
    decltype(&TarvikPM_SetAutoRespTime) SetAutoRespTime;
    decltype(&TarvikPM_GetAutoRespTime) GetAutoRespTime;
    decltype(&TarvikPM_GetCANStatus) GetCANStatus;
    decltype(&TarvikPM_StartAutoResp) StartAutoResp;
    decltype(&TarvikPM_StopAutoResp) StopAutoResp;
    decltype(&TarvikPM_GetRatioCMD) GetRatioCMD;
    decltype(&TarvikPM_GetRatioValue) GetRatioValue;
    decltype(&TarvikPM_SetRatioCMD) SetRatioCMD;
    decltype(&TarvikPM_SetRatioResp) SetRatioResp;
    decltype(&TarvikPM_GetPMFirmVerCMD) GetPMFirmVerCMD;
    decltype(&TarvikPM_GetPMFirmVerValue) GetPMFirmVerValue;
    decltype(&TarvikPM_SetNewPMIDCMD) SetNewPMIDCMD;
    decltype(&TarvikPM_SetNewPMIDResp) SetNewPMIDResp;
};

// The table every window calls through; set once before the windows are created.
const MeterApi& pm();
void setMeterApi(const MeterApi& api);

}  // namespace velquor
