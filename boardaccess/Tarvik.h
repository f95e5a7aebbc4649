/*
 * Tarvik.h - the board access library.
 *
 * Finds the CAN interface boards of the three known kinds behind the board driver, files them
 * by switch number (0..15) and offers the boards' API: activation, port configuration and
 * control, CAN frames and cyclic transmission, dual-port RAM, the command mailbox, the per-board
 * event callback and the firmware loader.
 *
 * Calling convention: stdcall, plain export names, fixed ordinals (see Tarvik.def).
 * Every argument travels as a 32-bit value. A byte argument (board, port, index, code, value)
 * uses only its low 8 bits; an offset, a length or a 16-bit value only its low 16 bits.
 * Functions return a BRD_ result code unless noted; any code not listed below is a status byte
 * passed on unchanged from the board.
 *
 * Ports: a board keeps per-port state (pending received frames) for ports 1 to 4 only. On a board
 * reporting more than 4 ports, ports 5 and up work in every export, and the operations that keep
 * per-port state keep none for them.
 */
#ifndef TARVIK_H
#define TARVIK_H

#include <stdint.h>

#if defined(_WIN32)
#define TARVIK_API __stdcall
#define TARVIK_CALLBACK __cdecl
#else
#define TARVIK_API
#define TARVIK_CALLBACK
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes. */
enum {
    BRD_OK = 0,
    BRD_ERR_NO_DEVICE = 1,            /* no board driver device found (yet) */
    BRD_ERR_ACCESS = 2,               /* board not active, in use elsewhere, or a driver request failed */
    BRD_ERR_NO_SUCH_BOARD = 3,        /* no board under this switch number */
    BRD_ERR_BAD_PORT = 4,             /* port 0 or above the board's port count */
    BRD_ERR_NOT_READY = 7,            /* the board's loader did not become ready */
    BRD_ERR_NO_MESSAGE = 21,          /* no CAN frame waiting */
    BRD_ERR_TIMEOUT = 23,             /* the board did not finish in time */
    BRD_ERR_RANGE = 25,               /* offset, length or code out of range */
    BRD_ERR_DOWNLOAD_PARAM = 33,      /* bad firmware descriptor or block */
    BRD_ERR_NOT_IN_DOWNLOAD_MODE = 35 /* loader operation outside download mode */
};

/* Driver answers. An answer that carries fewer bytes than the library reads from it (no status
 * byte at all, or a value, count, slot index or information cut short) is a failed request, the
 * same as a driver call that fails: each function handles both alike, mostly with BRD_ERR_ACCESS,
 * and writes no output from such an answer. Answers the library does not look at may have any
 * length. Where a function takes what the driver answered (a mailbox reply, event bytes, debug
 * data), only the answered bytes are handed on. */

#define TARVIK_DLL_VERSION 0x0202
#define TARVIK_MAX_BOARDS 16
#define TARVIK_DPRAM_SIZE 7000

/* A received or sent CAN frame, natural alignment. */
typedef struct CanMsg {
    uint64_t timeStamp; /* high half * 2^32 + low half, as the driver delivers them */
    uint8_t mode;       /* 0 standard (11-bit id), else extended (29-bit id) */
    uint32_t id;
    uint8_t rtr; /* 0 data frame, else remote frame */
    uint8_t dlc; /* data length; above 8 counts as 8 */
    uint8_t data[8];
} CanMsg;

/* The port configuration record of Tarvik_Config: 11 packed bytes, read byte by byte. */
typedef struct ConfigRecord {
    uint8_t bytes[11]; /* acceptance code u32 LE, mask u32 LE, baud index, bus timing 0, 1 */
} ConfigRecord;

/* A firmware image's description, 25 bytes: NUL-terminated name (at most 12 characters) in
   bytes 0..20, image size u32 LE in bytes 21..24. Passed by value. */
typedef struct FirmwareDescriptor {
    uint8_t bytes[25];
} FirmwareDescriptor;

/* Called on the board's event thread once per event byte, cdecl; the result is ignored. */
typedef int(TARVIK_CALLBACK* UserIsrCallback)(unsigned int switchNo, unsigned int eventByte);

/* ---- Discovery (no activation needed) ----
 * A device whose board information fails or is answered short is left out of the table and the
 * counts, as one that cannot be opened is. */
int TARVIK_API Tarvik_GetDllVersion(void);
int TARVIK_API Tarvik_TotalBoard(void);
int TARVIK_API Tarvik_TotalTarvikBoard(void);
int TARVIK_API Tarvik_TotalOsmireBoard(void);
int TARVIK_API Tarvik_TotalQuendalBoard(void);
int TARVIK_API Tarvik_GetTarvikBoardSwitchNo(unsigned int n, uint8_t* switchNo);
int TARVIK_API Tarvik_GetOsmireBoardSwitchNo(unsigned int n, uint8_t* switchNo);
int TARVIK_API Tarvik_GetQuendalBoardSwitchNo(unsigned int n, uint8_t* switchNo);
int TARVIK_API Tarvik_GetBoardInf(unsigned int board, uint32_t* out1, uint32_t* out2,
                                  uint32_t* out3, uint32_t* out4, uint32_t* out5, uint32_t* out6);
int TARVIK_API Tarvik_GetCardPortNum(unsigned int board, uint8_t* ports);

/* ---- Activation and event delivery ----
 * Tarvik_ActiveBoard opens the board's device, creates its named events "TarvikEvent%02x",
 * "TarvikUserI%02x" and "TarvikDebug%02x" (switch number in lower-case hex) and starts the board's
 * event thread; activating an active board changes nothing and returns BRD_OK. On failure nothing
 * of the board is left open. Tarvik_CloseBoard ends the event thread (after a callback call under
 * way has returned) and closes the events and the device; when it fails the board stays active and
 * close may be called again.
 *
 * The callback runs on the board's event thread, once per event byte, with the switch number.
 * From inside it:
 *  - Tarvik_RemoveUserISR works as anywhere; the callback is not called again after it returns.
 *    Called on another thread, remove does not wait for a callback call under way: that call runs
 *    to its end, and the callback is not called for later bytes.
 *  - Tarvik_CloseBoard of the callback's own board closes the board as usual but cannot wait for
 *    its own thread: the thread ends as soon as the callback returns, and the event bytes of the
 *    same fetch that were not yet delivered are dropped.
 * Event bytes not yet delivered when a board is closed are dropped.
 *
 * Tarvik_BoardIsActive: 1 when the board is active in this process, else the driver's in-use byte
 * (0 = not in use); BRD_ERR_TIMEOUT when the query fails; 0 when no device is found. */
int TARVIK_API Tarvik_ActiveBoard(unsigned int board);
int TARVIK_API Tarvik_CloseBoard(unsigned int board);
int TARVIK_API Tarvik_BoardIsActive(unsigned int board);
int TARVIK_API Tarvik_InstallUserISR(unsigned int board, UserIsrCallback fn);
int TARVIK_API Tarvik_RemoveUserISR(unsigned int board);
/* Does nothing; always 0. */
int TARVIK_API Tarvik_InttForDebugMonitor(uint32_t value);

/* ---- Dual-port RAM ----
 * Each port of an active board has a 7000-byte window (offsets 0..6999, little-endian values).
 * Every access must lie inside it, else BRD_ERR_RANGE; a block of length 0 is sent and copies
 * nothing. Results: BRD_OK, a guard code (BRD_ERR_NO_DEVICE, BRD_ERR_NO_SUCH_BOARD, BRD_ERR_ACCESS
 * for a board not active, BRD_ERR_BAD_PORT), BRD_ERR_RANGE, or BRD_ERR_ACCESS when the driver
 * request fails (a read's also when fewer bytes are answered than asked), with *value and dst
 * left untouched.
 * Tarvik_DPRAMInttToTarvik raises interrupt `code` (0..223) on the board and returns its status. */
int TARVIK_API Tarvik_DPRAMInttToTarvik(unsigned int board, unsigned int port, unsigned int code);
int TARVIK_API Tarvik_DPRAMReadByte(unsigned int board, unsigned int port, unsigned int offset,
                                    uint8_t* value);
int TARVIK_API Tarvik_DPRAMReadWord(unsigned int board, unsigned int port, unsigned int offset,
                                    uint16_t* value);
int TARVIK_API Tarvik_DPRAMReadDword(unsigned int board, unsigned int port, unsigned int offset,
                                     uint32_t* value);
int TARVIK_API Tarvik_DPRAMReadMultiByte(unsigned int board, unsigned int port, unsigned int offset,
                                         uint8_t* dst, unsigned int length);
int TARVIK_API Tarvik_DPRAMWriteByte(unsigned int board, unsigned int port, unsigned int offset,
                                     unsigned int value);
int TARVIK_API Tarvik_DPRAMWriteWord(unsigned int board, unsigned int port, unsigned int offset,
                                     unsigned int value);
int TARVIK_API Tarvik_DPRAMWriteDword(unsigned int board, unsigned int port, unsigned int offset,
                                      uint32_t value);
int TARVIK_API Tarvik_DPRAMWriteMultiByte(unsigned int board, unsigned int port, unsigned int offset,
                                          const uint8_t* src, unsigned int length);
int TARVIK_API Tarvik_DPRAMMemset(unsigned int board, unsigned int port, unsigned int offset,
                                  unsigned int fill, unsigned int length);

/* ---- Command mailbox ----
 * Tarvik_SendCmd hands 1..512 command bytes to the port's firmware (else BRD_ERR_RANGE);
 * BRD_ERR_ACCESS when the driver request fails.
 * Tarvik_ReceiveCmd takes the next reply, if any, into dst (room for 512 bytes) and its length
 * into *length, without waiting: BRD_OK when a reply was taken (also an empty one); the mailbox's
 * status (21: no message waiting) with *length 0 when none was; BRD_ERR_ACCESS when the request
 * fails, also when the driver answers not even a status byte (dst and *length then untouched).
 * Only the bytes the driver answered are copied.
 * Tarvik_ClearReceiveCmd does nothing and returns BRD_OK. */
int TARVIK_API Tarvik_SendCmd(unsigned int board, unsigned int port, const uint8_t* src,
                              unsigned int length);
int TARVIK_API Tarvik_ReceiveCmd(unsigned int board, unsigned int port, uint8_t* dst,
                                 uint16_t* length);
int TARVIK_API Tarvik_ClearReceiveCmd(unsigned int board, unsigned int port);

/* ---- Port state and reset commands ----
 * Each sends a request and polls the board until it is done, blocking the caller for the pauses
 * between polls. Results: BRD_OK, a guard code, BRD_ERR_ACCESS when a driver request fails,
 * BRD_ERR_TIMEOUT or BRD_ERR_NOT_READY when the board does not finish, or a board status passed
 * on unchanged. Issue one command at a time per board.
 * Tarvik_AdjustDateTime sets the board clock to the local time (up to about 200 ms).
 * Tarvik_SetSystemMsg passes a system message value to a port (up to about 100 ms).
 * Tarvik_IsTxTimeout writes the port's transmit time-out state; 0xFF when it returns an error.
 * Tarvik_Reset resets a port; Tarvik_Init starts the port's initialisation, waits for the board's
 * application firmware and then resets the port's hardware (up to about 11.2 s);
 * Tarvik_HardwareReset resets the port's hardware (up to about 11 s).
 * Tarvik_Check186Mode writes 1 when the board's application firmware answers, 0 when its boot
 * loader does; BRD_ERR_NOT_READY when neither does (about 200 ms).
 * Tarvik_Status writes the port's status byte.
 * Tarvik_ClearBufferStatus, Tarvik_ClearSoftBuffer (which clears the buffer status too) and
 * Tarvik_ClearDataOverrun clear the port's receive buffers' state. */
int TARVIK_API Tarvik_AdjustDateTime(unsigned int board);
int TARVIK_API Tarvik_SetSystemMsg(unsigned int board, unsigned int port, unsigned int value);
int TARVIK_API Tarvik_IsTxTimeout(unsigned int board, unsigned int port, uint8_t* state);
int TARVIK_API Tarvik_Reset(unsigned int board, unsigned int port);
int TARVIK_API Tarvik_Init(unsigned int board, unsigned int port);
int TARVIK_API Tarvik_HardwareReset(unsigned int board, unsigned int port);
int TARVIK_API Tarvik_Check186Mode(unsigned int board, uint8_t* mode);
int TARVIK_API Tarvik_Status(unsigned int board, unsigned int port, uint8_t* status);
int TARVIK_API Tarvik_ClearBufferStatus(unsigned int board, unsigned int port);
int TARVIK_API Tarvik_ClearSoftBuffer(unsigned int board, unsigned int port);
int TARVIK_API Tarvik_ClearDataOverrun(unsigned int board, unsigned int port);

/* ---- CAN frames, receive count and cyclic transmission ----
 * mode: 0 standard frame (11-bit id), else extended (29-bit id); rtr: 0 data frame, else remote;
 * dlc above 8 counts as 8. Identifier bits that do not fit the frame's kind are not sent.
 *
 * Tarvik_RxMsgCount: the frames waiting on the port, 0 also on every failure. When the driver
 * holds none it asks the board itself, at most once per board within 2 to 16 ms. A driver count
 * above 255 is reported as 255.
 * Tarvik_ReceiveWithoutStruct: data holds 8 bytes; a data frame fills data[0..dlc-1] and zeroes
 * the rest, a remote frame leaves data untouched. BRD_ERR_NO_MESSAGE when nothing waits; an answer
 * of the driver that is neither a status alone nor a whole frame gives BRD_ERR_ACCESS. The outputs
 * are written only when a frame was received; Tarvik_ReceiveMsg likewise leaves the record as it
 * was otherwise.
 * Tarvik_SendWithoutStruct reads dlc bytes of data, for a remote frame too; Tarvik_AddCyclicTxMsg
 * reads them only for a data frame and writes *index, the handle of the frame on the board, also
 * when the board did not confirm it (then from its last answer), but not after a failed request.
 * value1 and value2 go to the board unchanged. */
uint8_t TARVIK_API Tarvik_RxMsgCount(unsigned int board, unsigned int port);
int TARVIK_API Tarvik_ReceiveMsg(unsigned int board, unsigned int port, CanMsg* msg);
int TARVIK_API Tarvik_ReceiveWithoutStruct(unsigned int board, unsigned int port, uint8_t* mode,
                                           uint32_t* id, uint8_t* rtr, uint8_t* dlc, uint8_t* data,
                                           uint32_t* tsHigh, uint32_t* tsLow);
int TARVIK_API Tarvik_SendMsg(unsigned int board, unsigned int port, const CanMsg* msg);
int TARVIK_API Tarvik_SendWithoutStruct(unsigned int board, unsigned int port, unsigned int mode,
                                        uint32_t id, unsigned int rtr, unsigned int dlc,
                                        const uint8_t* data);
int TARVIK_API Tarvik_AddCyclicTxMsg(unsigned int board, unsigned int port, unsigned int mode,
                                     uint32_t id, unsigned int rtr, unsigned int dlc,
                                     const uint8_t* data, uint32_t value1, uint32_t value2,
                                     uint8_t* index);
int TARVIK_API Tarvik_DeleteCyclicTxMsg(unsigned int board, unsigned int port, unsigned int index);
int TARVIK_API Tarvik_EnableCyclicTxMsg(unsigned int board, unsigned int port, unsigned int index);
int TARVIK_API Tarvik_DisableCyclicTxMsg(unsigned int board, unsigned int port, unsigned int index);

/* ---- Firmware loader ----
 * Every board export but Tarvik_Load_Init and Tarvik_Load_IntoDownloadMode needs the board in
 * download mode (BRD_ERR_NOT_IN_DOWNLOAD_MODE). An image goes as Tarvik_Load_DownloadInfo (the
 * descriptor, sent as block 0) and then data blocks of at most 8186 bytes under the caller's
 * block numbers. info of Tarvik_Load_GetFirmwareInfo holds 25 bytes; it is filled only with the
 * whole information. Until it is ready the loader answers a status byte alone; after 100 of them
 * the last is the result and stands in info[0].
 * Tarvik_Load_CalculatedCRC: CRC-16/XMODEM of len bytes (all 32 bits of len); touches no board. */
int TARVIK_API Tarvik_Load_Init(unsigned int board);
int TARVIK_API Tarvik_Load_GetFirmwareInfo(unsigned int board, uint8_t* info);
int TARVIK_API Tarvik_Load_DeleteFirmware(unsigned int board);
int TARVIK_API Tarvik_Load_RunProgram(unsigned int board);
int TARVIK_API Tarvik_Load_Reset(unsigned int board);
int TARVIK_API Tarvik_Load_IntoDownloadMode(unsigned int board);
uint16_t TARVIK_API Tarvik_Load_CalculatedCRC(const uint8_t* data, uint32_t len);
int TARVIK_API Tarvik_Load_DownloadInfo(unsigned int board, FirmwareDescriptor descriptor);
int TARVIK_API Tarvik_Load_DownloadData(unsigned int board, unsigned int blockNo,
                                        const uint8_t* data, unsigned int len);

/* ---- Port configuration and controller commands ----
 * Baud index 1..8 selects a fixed bit rate and ignores the bus-timing bytes; 0 and 9..255 send the
 * caller's two bus-timing bytes. Tarvik_InputByte returns the register value, and 0 when the board
 * or port is refused or the first request fails, 2 when a poll request fails.
 * Tarvik_OutputByte reports nothing. */
int TARVIK_API Tarvik_ConfigWithoutStruct(unsigned int board, unsigned int port,
                                          uint32_t acceptanceCode, uint32_t acceptanceMask,
                                          unsigned int baudIndex, unsigned int timing0,
                                          unsigned int timing1);
int TARVIK_API Tarvik_Config(unsigned int board, unsigned int port, const ConfigRecord* record);
int TARVIK_API Tarvik_SJA1000Config(unsigned int board, unsigned int port, uint32_t acceptanceCode,
                                    uint32_t acceptanceMask, unsigned int baudIndex,
                                    unsigned int timing0, unsigned int timing1);
int TARVIK_API Tarvik_EnableSJA1000(unsigned int board, unsigned int port);
int TARVIK_API Tarvik_DisableSJA1000(unsigned int board, unsigned int port);
uint8_t TARVIK_API Tarvik_InputByte(unsigned int board, unsigned int port, unsigned int address);
void TARVIK_API Tarvik_OutputByte(unsigned int board, unsigned int port, unsigned int address,
                                  unsigned int value);

#ifdef __cplusplus
}
#endif

#endif /* TARVIK_H */
