/*
 * Merrowin.h - the power-meter access library.
 *
 * Runs the gateway command protocol on CAN port 1 of a Tarvik board and reads the meters' blocks
 * in that port's dual-port RAM, through the board access library (Tarvik).
 *
 * Calling convention: stdcall. The exports carry decorated names of the form
 * _TarvikPM_Name@N (N = 4 bytes per argument), on x86 and x86_64 alike (see Merrowin.def).
 * Every board argument is a switch number (0..15); the library always works on port 1.
 *
 * Results: an int, one of the PM_ codes below, or a code passed on from elsewhere:
 *  - PM_ERR_BOARD_BASE + n: the board access library returned the non-zero code n;
 *  - a gateway error code (0..65535) that the gateway answered, passed on unchanged;
 *  - the four measurement reads return the board access library's code of a failed block read
 *    without the base (BRD_ERR_NO_DEVICE 1, BRD_ERR_ACCESS 2, BRD_ERR_NO_SUCH_BOARD 3,
 *    BRD_ERR_BAD_PORT 4, BRD_ERR_RANGE 25);
 *  - TarvikPM_GetFirmwareVersion returns the version in place of PM_OK, and
 *    TarvikPM_GetDLLVersion the library's version.
 * The library's own codes above 65535 can be told apart from any gateway code and any version.
 *
 * Outputs are written only when the result is PM_OK, except: TarvikPM_GetPMIDs sets its count on
 * every result; TarvikPM_GetPMFirmVerValue sets the version to 0 on failure; TarvikPM_SetRatioResp
 * and TarvikPM_SetNewPMIDResp copy their result into *result; the all-data reads set *count also
 * when the block read fails. PM_ERR_METER_NOT_LISTED leaves every output untouched.
 */
#ifndef MERROWIN_H
#define MERROWIN_H

#include <stdint.h>

#if defined(_WIN32)
#define MERROWIN_API __stdcall
#else
#define MERROWIN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes. */
#define PM_OK 0
#define PM_ERR_METER_NOT_LISTED 1000 /* the meter ID is not in the gateway's meter list as loaded */
#define PM_ERR_BOARD_BASE 10000      /* plus the board access library's non-zero code */
#define PM_ERR_NO_REPLY 10023        /* no gateway reply within 500 ms, twice */
/* The reply was shorter than its command needs: under 6 bytes, an error reply under 8 bytes, or
   fewer payload bytes than the command reads. Nothing of it is decoded. */
#define PM_ERR_SHORT_REPLY 100001
/* The gateway's meter-list reply carries more than MAX_METERS IDs, more than a caller's buffer
   holds. Refused like any failed read: no ID is written and the count is set to 0. */
#define PM_ERR_LIST_TOO_LONG 100002

/* The most meters that the gateway lists; an ID buffer of TarvikPM_GetPMIDs holds this many. */
#define MAX_METERS 45

/* Baud codes of the gateway's meter bus. */
#define PM_BAUD_125K 0
#define PM_BAUD_250K 1
#define PM_BAUD_500K 2

/* The library's version: 1.10. */
#define PM_DLL_VERSION 0x110

/* Number of values in a meter's measurement block: 4 groups (a..d) of 9 values, in the order
   V, I, kW, kvar, kVA, PF, kWh, kvarh, kVAh; value i = group * 9 + value. */
#define PM_READING_COUNT 36
#define PM_READING_BYTES 144

/* ---- Board functions ---- */
int MERROWIN_API TarvikPM_GetBoardInf(uint8_t board, uint32_t* out1, uint32_t* out2,
                                      uint32_t* out3, uint32_t* out4, uint32_t* out5,
                                      uint32_t* out6);
/* switchNumbers needs one byte per Tarvik board (at most 16). */
int MERROWIN_API TarvikPM_TotalTarvikBoard(uint8_t* count, uint8_t* switchNumbers);
int MERROWIN_API TarvikPM_ActiveBoard(uint8_t board);
int MERROWIN_API TarvikPM_CloseBoard(uint8_t board);
int MERROWIN_API TarvikPM_ResetFirmware(uint8_t board);
int MERROWIN_API TarvikPM_GetDLLVersion(void);
int MERROWIN_API TarvikPM_GetFirmwareVersion(uint8_t board);

/* ---- Measurement reads (dual-port RAM) ----
   A board access library may report a read as done without delivering every byte; each output
   byte that it did not deliver keeps the value the caller put there. */
int MERROWIN_API TarvikPM_GetPowerMeterStatus(uint8_t board, uint8_t meterId, uint8_t* status);
int MERROWIN_API TarvikPM_ReadData(uint8_t board, uint8_t meterId, int32_t index, float* value);
/* buffer holds at least PM_READING_BYTES bytes; *count := 144. */
int MERROWIN_API TarvikPM_ReadAllData_BYTE(uint8_t board, uint8_t meterId, uint16_t* count,
                                           uint8_t* buffer);
/* buffer holds at least PM_READING_COUNT floats; *count := 36. */
int MERROWIN_API TarvikPM_ReadAllData_FLOAT(uint8_t board, uint8_t meterId, uint16_t* count,
                                            float* buffer);

/* ---- Gateway configuration ---- */
/* ids holds MAX_METERS bytes. */
int MERROWIN_API TarvikPM_GetPMIDs(uint8_t board, uint8_t* count, uint8_t* ids);
int MERROWIN_API TarvikPM_SetPMIDs(uint8_t board, uint8_t count, const uint8_t* ids);
int MERROWIN_API TarvikPM_SetBaudRate(uint8_t board, uint8_t code);
int MERROWIN_API TarvikPM_GetBaudRate(uint8_t board, uint8_t* code);
int MERROWIN_API TarvikPM_SetAutoRespTime(uint8_t board, uint32_t ms);
int MERROWIN_API TarvikPM_GetAutoRespTime(uint8_t board, uint32_t* ms);
int MERROWIN_API TarvikPM_GetCANStatus(uint8_t board, uint8_t* status);
int MERROWIN_API TarvikPM_StartAutoResp(uint8_t board);
int MERROWIN_API TarvikPM_StopAutoResp(uint8_t board);

/* ---- Per-meter commands: a request, then (after the meter's delay) a fetch ---- */
int MERROWIN_API TarvikPM_GetRatioCMD(uint8_t board, uint8_t meterId);
int MERROWIN_API TarvikPM_GetRatioValue(uint8_t board, uint8_t meterId, uint16_t* meterRatio,
                                        uint16_t* ptRatio, uint16_t* ctRatio);
int MERROWIN_API TarvikPM_SetRatioCMD(uint8_t board, uint8_t meterId, uint16_t meterRatio,
                                      uint16_t ptRatio, uint16_t ctRatio);
int MERROWIN_API TarvikPM_SetRatioResp(uint8_t board, uint8_t meterId, int32_t* result);
int MERROWIN_API TarvikPM_GetPMFirmVerCMD(uint8_t board, uint8_t meterId);
/* *version := part0 * 16 + part1, the two reply bytes taken as unsigned. */
int MERROWIN_API TarvikPM_GetPMFirmVerValue(uint8_t board, uint8_t meterId, uint16_t* version);
int MERROWIN_API TarvikPM_SetNewPMIDCMD(uint8_t board, uint8_t oldId, uint8_t newId);
int MERROWIN_API TarvikPM_SetNewPMIDResp(uint8_t board, uint8_t meterId, int32_t* result);

#ifdef __cplusplus
}
#endif

#endif /* MERROWIN_H */
