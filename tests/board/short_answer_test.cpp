// Every export over a driver that answers one of its requests short, empty and one byte shorter
// than what the export reads from it, while every other request is answered in full. A short
// answer is a failed request: the export ends as it does for a failed driver call, writes no
// output and sends nothing more. A poll that counts a failed request as a try goes on, and an
// answer that is not looked at may be cut without effect.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "driver/can_layouts.h"

using namespace tarvik;
using boardtest::ScriptedBoard;
using testsupport::ScriptedDriver;
using Bytes = std::vector<uint8_t>;

namespace {

// The exports below all address the board by this number; onlyBoardOfKind registers it again under
// another kind, so the osmire and quendal rows still find a board with the same number and two
// ports.
constexpr uint8_t kBoard = 3;  // the fixture's board, two ports
// Fill byte for every output before a call; an output byte that still holds it afterwards was not
// written by the export.
constexpr uint8_t kUnwritten = 0xA5;

// Everything an export may write, filled with kUnwritten before the call.
struct Outputs {
    // Shared by every export that writes one byte: switch numbers, port count, DPRAM byte,
    // transmit-timeout state, mode check, port status and the cyclic message's handle.
    uint8_t byte;
    uint16_t word;
    uint32_t dword;
    // The six outputs of getBoardInf, in argument order.
    uint32_t info[6];
    uint16_t length;
    uint8_t mode, rtr, dlc;
    uint32_t id, tsHigh, tsLow;
    // Shared buffer for block reads, mailbox data, firmware information and received frame data;
    // 512 bytes covers the largest read here.
    uint8_t bytes[512];
    // Written only by receiveMsg.
    CanMsg msg;
};

// An export called with outputs in `o`, its result as an int.
struct Export {
    // Also used by caseName to build the test's name.
    const char* name;
    // Wraps one export call; the result is converted to int so every export fits one table.
    std::function<int(BoardAccess&, Outputs&)> call;
};

// reach brings the board to this stage before the row's setup and the cut.
enum class Stage { Fresh, Active, DownloadMode };  // how far the board is before the call
constexpr bool kStops = true;     // the cut answer ends the export as a failed request
constexpr bool kGoesOn = false;   // not read, or a poll that takes a failed request as a try

// One cut answer: which export, which request of it, and how the export must end.
struct Row {
    // Held by reference, so kRows points at the namespace-scope Export constants defined below.
    const Export& exported;
    uint32_t code;  // the request whose answer is cut
    // Passed to cutReply, and the cut request is number skip + 1 of its code, which is what the
    // test counts.
    int skip;       // requests of that code answered in full before it
    // allCases derives the cut lengths from this: 0 and reads - 1.
    uint32_t reads; // answer bytes the export reads; for an answer not looked at, the whole answer
    bool stops;
    int expected;   // the export's result with the answer cut
    // Most rows run on an activated board; discovery and activation rows use kFresh.
    Stage stage = Stage::Active;
    // Runs after reach and before cutReply, so requests it queues come ahead of the cut.
    std::function<void(ScriptedDriver&)> setup = nullptr;  // after the stage, before the cut
    // isTxTimeout writes 0xFF here when its request fails, so its row sets this and the check
    // expects 0xFF instead of kUnwritten.
    uint8_t byteOnFailure = kUnwritten;  // what Outputs::byte holds after a failed request
};

// ---- The exports ----

const uint8_t kData[8] = {1, 2, 3, 4, 5, 6, 7, 8};
// sendMsg's frame, with the same identifier 0x123 and the same first two data bytes as
// sendWithoutStruct's arguments.
const CanMsg kFrame{0, 0, 0x123, 0, 2, {1, 2}};
// Configuration record for config; only the requests and result matter to the checks, not its
// content.
const ConfigRecord kRecord{{1, 2, 3, 4, 5, 6, 7, 8, 3, 0, 0}};

// Firmware descriptor for loadDownloadInfo: the first six bytes hold "IMAGE" and its terminating
// zero, byte 21 is 16, and the rest stays zero from value-initialisation.
FirmwareDescriptor descriptor() {
    FirmwareDescriptor d{};
    std::memcpy(d.bytes, "IMAGE", 6);
    d.bytes[21] = 16;
    return d;
}

// Callback for installUserISR that does nothing and returns 0.
int isr(unsigned int, unsigned int) { return 0; }

// Defines the constant kName with the export's name as a string; the lambda captures nothing, and
// (void)o keeps exports without outputs free of unused-parameter warnings.
#define EXPORT(name, expr) \
    const Export k##name{#name, [](BoardAccess& lib, Outputs& o) -> int { (void)o; return (expr); }}

EXPORT(TotalBoard, lib.totalBoard());
EXPORT(TotalTarvikBoard, lib.totalTarvikBoard());
EXPORT(TotalOsmireBoard, lib.totalOsmireBoard());
EXPORT(TotalQuendalBoard, lib.totalQuendalBoard());
EXPORT(GetTarvikBoardSwitchNo, lib.getTarvikBoardSwitchNo(0, &o.byte));
EXPORT(GetOsmireBoardSwitchNo, lib.getOsmireBoardSwitchNo(0, &o.byte));
EXPORT(GetQuendalBoardSwitchNo, lib.getQuendalBoardSwitchNo(0, &o.byte));
// Reads the six values into info[0] to info[5].
EXPORT(GetBoardInf, lib.getBoardInf(kBoard, &o.info[0], &o.info[1], &o.info[2], &o.info[3],
                                    &o.info[4], &o.info[5]));
EXPORT(GetCardPortNum, lib.getCardPortNum(kBoard, &o.byte));

EXPORT(ActiveBoard, lib.activeBoard(kBoard));
EXPORT(CloseBoard, lib.closeBoard(kBoard));
EXPORT(BoardIsActive, lib.boardIsActive(kBoard));
EXPORT(InstallUserISR, lib.installUserISR(kBoard, isr));
EXPORT(RemoveUserISR, lib.removeUserISR(kBoard));

EXPORT(DPRAMInttToTarvik, lib.dpramInttToTarvik(kBoard, 1, 9));
EXPORT(DPRAMReadByte, lib.dpramReadByte(kBoard, 1, 100, &o.byte));
EXPORT(DPRAMReadWord, lib.dpramReadWord(kBoard, 1, 100, &o.word));
EXPORT(DPRAMReadDword, lib.dpramReadDword(kBoard, 1, 100, &o.dword));
// Reads 16 bytes at offset 100, which matches the 16-byte default answer and the row that reads
// 16.
EXPORT(DPRAMReadMultiByte, lib.dpramReadMultiByte(kBoard, 1, 100, o.bytes, 16));
// Writes the mailbox data into bytes and its length into length.
EXPORT(ReceiveCmd, lib.receiveCmd(kBoard, 1, o.bytes, &o.length));

EXPORT(AdjustDateTime, lib.adjustDateTime(kBoard));
EXPORT(SetSystemMsg, lib.setSystemMsg(kBoard, 1, 4));
EXPORT(IsTxTimeout, lib.isTxTimeout(kBoard, 1, &o.byte));
EXPORT(Reset, lib.resetPort(kBoard, 1));
EXPORT(Init, lib.initPort(kBoard, 1));
EXPORT(HardwareReset, lib.hardwareReset(kBoard, 1));
EXPORT(Check186Mode, lib.check186Mode(kBoard, &o.byte));
EXPORT(Status, lib.portStatus(kBoard, 1, &o.byte));
EXPORT(ClearBufferStatus, lib.clearBufferStatus(kBoard, 1));
EXPORT(ClearSoftBuffer, lib.clearSoftBuffer(kBoard, 1));
EXPORT(ClearDataOverrun, lib.clearDataOverrun(kBoard, 1));

// Returns the count itself, so a failure shows as 0 rather than an error code.
EXPORT(RxMsgCount, lib.rxMsgCount(kBoard, 1));
EXPORT(ReceiveWithoutStruct, lib.receiveWithoutStruct(
    kBoard, 1, &o.mode, &o.id, &o.rtr, &o.dlc, o.bytes, &o.tsHigh, &o.tsLow));
EXPORT(ReceiveMsg, lib.receiveMsg(kBoard, 1, &o.msg));
EXPORT(SendWithoutStruct, lib.sendWithoutStruct(kBoard, 1, 0, 0x123, 0, 2, kData));
EXPORT(SendMsg, lib.sendMsg(kBoard, 1, &kFrame));
// The handle lands in o.byte; the add-cyclic poll's default answer carries 5 in its second byte,
// the same 5 the delete, enable and disable calls pass.
EXPORT(AddCyclicTxMsg, lib.addCyclicTxMsg(kBoard, 1, 0, 0x123, 0, 2, kData, 10, 0, &o.byte));
EXPORT(DeleteCyclicTxMsg, lib.deleteCyclicTxMsg(kBoard, 1, 5));
EXPORT(EnableCyclicTxMsg, lib.enableCyclicTxMsg(kBoard, 1, 5));
EXPORT(DisableCyclicTxMsg, lib.disableCyclicTxMsg(kBoard, 1, 5));

EXPORT(Load_Init, lib.loadInit(kBoard));
EXPORT(Load_IntoDownloadMode, lib.loadIntoDownloadMode(kBoard));
EXPORT(Load_GetFirmwareInfo, lib.loadGetFirmwareInfo(kBoard, o.bytes));
EXPORT(Load_DeleteFirmware, lib.loadDeleteFirmware(kBoard));
EXPORT(Load_RunProgram, lib.loadRunProgram(kBoard));
EXPORT(Load_Reset, lib.loadReset(kBoard));
// descriptor() builds a fresh descriptor for each call.
EXPORT(Load_DownloadInfo, lib.loadDownloadInfo(kBoard, descriptor()));
EXPORT(Load_DownloadData, lib.loadDownloadData(kBoard, 1, kData, 8));

// Same arguments as sja1000Config below, so both exports submit the same values through different
// requests.
EXPORT(ConfigWithoutStruct, lib.configWithoutStruct(kBoard, 1, 0x01020304, 0x05060708, 3, 0, 0));
EXPORT(Config, lib.config(kBoard, 1, &kRecord));
EXPORT(SJA1000Config, lib.sja1000Config(kBoard, 1, 0x01020304, 0x05060708, 3, 0, 0));
EXPORT(EnableSJA1000, lib.enableSJA1000(kBoard, 1));
EXPORT(DisableSJA1000, lib.disableSJA1000(kBoard, 1));
EXPORT(InputByte, lib.inputByte(kBoard, 1, 0x10));

#undef EXPORT

// ---- Setups ----

void onlyBoardOfKind(ScriptedDriver& d, uint16_t typeCode) {
    // Drops the fixture's board so the new one is the only device found during discovery.
    d.deviceInfo.clear();
    // Same number and port count as the fixture's board, only under another type code.
    d.addBoard(typeCode, kBoard, 2);
}
void osmire(ScriptedDriver& d) { onlyBoardOfKind(d, KIND_OSMIRE); }
void quendal(ScriptedDriver& d) { onlyBoardOfKind(d, KIND_QUENDAL); }
// The driver holds no frame, so the board is asked.
void driverCountZero(ScriptedDriver& d) { d.queue(IOCTL_BOARD_RX_COUNT, {true, {0, 0}}); }
// Queues one busy step ahead of the defaults, so check186Mode polls a second time; its row with
// skip 1 cuts that second poll.
void applicationSilent(ScriptedDriver& d) { d.queueStatus(IOCTL_BOARD_POLL_STEP, STATUS_BUSY); }
// Every step poll answers 25 bytes, the length loadGetFirmwareInfo reads; its row cuts to 0 and
// 24.
void firmwareInfoReady(ScriptedDriver& d) { d.setDefault(IOCTL_BOARD_POLL_STEP, {true, Bytes(25, 0x41)}); }

// Short names that keep each row on one line.
constexpr Stage kFresh = Stage::Fresh;
constexpr Stage kActive = Stage::Active;
constexpr Stage kDownload = Stage::DownloadMode;
constexpr int kAccess = BRD_ERR_ACCESS;

// Each row reads as export, request cut, earlier full answers, bytes read, stops or goes on,
// result, then stage, setup and failure byte. Example: for rxMsgCount with driverCountZero, the
// driver's count is 0, so the board query runs; a cut poll only counts as a try, the next poll
// gets the default answer code 2 with 7 waiting, and 7 comes back. For inputByte, a cut start is
// not looked at, so the poll's default 0x2A is returned.
const Row kRows[] = {
    // Discovery: the board's information cut short leaves the device out.
    {kTotalBoard, IOCTL_BOARD_GET_INFO, 0, 15, kStops, 0, kFresh},
    {kTotalTarvikBoard, IOCTL_BOARD_GET_INFO, 0, 15, kStops, 0, kFresh},
    {kTotalOsmireBoard, IOCTL_BOARD_GET_INFO, 0, 15, kStops, 0, kFresh, osmire},
    {kTotalQuendalBoard, IOCTL_BOARD_GET_INFO, 0, 15, kStops, 0, kFresh, quendal},
    {kGetTarvikBoardSwitchNo, IOCTL_BOARD_GET_INFO, 0, 15, kStops, BRD_ERR_NO_SUCH_BOARD, kFresh},
    {kGetOsmireBoardSwitchNo, IOCTL_BOARD_GET_INFO, 0, 15, kStops, BRD_ERR_NO_SUCH_BOARD, kFresh, osmire},
    {kGetQuendalBoardSwitchNo, IOCTL_BOARD_GET_INFO, 0, 15, kStops, BRD_ERR_NO_SUCH_BOARD, kFresh, quendal},
    {kGetBoardInf, IOCTL_BOARD_GET_INFO, 0, 15, kStops, BRD_ERR_NO_SUCH_BOARD, kFresh},
    {kGetCardPortNum, IOCTL_BOARD_GET_INFO, 0, 15, kStops, BRD_ERR_NO_SUCH_BOARD, kFresh},

    // Activation and event callback.
    {kActiveBoard, IOCTL_BOARD_QUERY_IN_USE, 0, 1, kStops, kAccess, kFresh},
    {kActiveBoard, IOCTL_BOARD_ACTIVATE, 0, 1, kStops, kAccess, kFresh},
    {kActiveBoard, IOCTL_BOARD_LINK_ON, 0, 1, kStops, kAccess, kFresh},
    {kBoardIsActive, IOCTL_BOARD_QUERY_IN_USE, 0, 1, kStops, BRD_ERR_TIMEOUT, kFresh},
    {kCloseBoard, IOCTL_BOARD_START_CLOSE, 0, 1, kGoesOn, BRD_OK},
    {kCloseBoard, IOCTL_BOARD_POLL_CLOSE, 0, 1, kStops, kAccess},
    {kCloseBoard, IOCTL_BOARD_LINK_OFF, 0, 1, kStops, kAccess},
    {kInstallUserISR, IOCTL_BOARD_INSTALL_ISR, 0, 1, kStops, kAccess},
    {kRemoveUserISR, IOCTL_BOARD_REMOVE_ISR, 0, 1, kGoesOn, BRD_OK},

    // Dual-port RAM and mailbox.
    {kDPRAMInttToTarvik, IOCTL_BOARD_RAISE_INTERRUPT, 0, 1, kStops, kAccess},
    {kDPRAMReadByte, IOCTL_BOARD_DPRAM_READ_BYTE, 0, 1, kStops, kAccess},
    {kDPRAMReadWord, IOCTL_BOARD_DPRAM_READ_WORD, 0, 2, kStops, kAccess},
    {kDPRAMReadDword, IOCTL_BOARD_DPRAM_READ_DWORD, 0, 4, kStops, kAccess},
    {kDPRAMReadMultiByte, IOCTL_BOARD_DPRAM_READ_BLOCK, 0, 16, kStops, kAccess},
    {kReceiveCmd, IOCTL_BOARD_MAILBOX_RECEIVE, 0, 1, kStops, kAccess},

    // Port state and reset commands.
    {kAdjustDateTime, IOCTL_BOARD_SET_DATE_TIME, 0, 1, kGoesOn, BRD_OK},
    {kAdjustDateTime, IOCTL_BOARD_POLL_COMPLETION, 0, 1, kStops, kAccess},
    {kSetSystemMsg, IOCTL_BOARD_SET_SYSTEM_MSG, 0, 1, kGoesOn, BRD_OK},
    {kSetSystemMsg, IOCTL_BOARD_POLL_COMPLETION, 0, 1, kStops, kAccess},
    {kIsTxTimeout, IOCTL_BOARD_TX_TIMEOUT_STATE, 0, 1, kStops, kAccess, kActive, nullptr, 0xFF},
    {kReset, IOCTL_BOARD_RESET_PORT, 0, 1, kStops, kAccess},
    {kInit, IOCTL_BOARD_START_PORT_INIT, 0, 1, kGoesOn, BRD_OK},
    {kInit, IOCTL_BOARD_POLL_STEP, 0, 1, kStops, kAccess},
    {kInit, IOCTL_BOARD_START_HW_RESET, 0, 1, kGoesOn, BRD_OK},
    {kInit, IOCTL_BOARD_POLL_HW_RESET_1, 0, 1, kStops, kAccess},
    {kInit, IOCTL_BOARD_POLL_HW_RESET_2, 0, 1, kStops, kAccess},
    {kHardwareReset, IOCTL_BOARD_START_HW_RESET, 0, 1, kGoesOn, BRD_OK},
    {kHardwareReset, IOCTL_BOARD_POLL_HW_RESET_1, 0, 1, kStops, kAccess},
    {kHardwareReset, IOCTL_BOARD_POLL_HW_RESET_2, 0, 1, kStops, kAccess},
    {kCheck186Mode, IOCTL_BOARD_START_MODE_CHECK, 0, 1, kGoesOn, BRD_OK},
    {kCheck186Mode, IOCTL_BOARD_POLL_STEP, 0, 1, kStops, kAccess},
    {kCheck186Mode, IOCTL_BOARD_POLL_STEP, 1, 1, kStops, kAccess, kActive, applicationSilent},
    {kStatus, IOCTL_BOARD_PORT_STATUS, 0, 1, kStops, kAccess},
    {kClearBufferStatus, IOCTL_BOARD_START_CLEAR_BUFFER_STATUS, 0, 1, kGoesOn, BRD_OK},
    {kClearBufferStatus, IOCTL_BOARD_POLL_CLEAR_BUFFER_STATUS, 0, 1, kStops, kAccess},
    {kClearSoftBuffer, IOCTL_BOARD_START_CLEAR_SOFT_BUFFER, 0, 1, kGoesOn, BRD_OK},
    {kClearSoftBuffer, IOCTL_BOARD_POLL_CLEAR_SOFT_BUFFER, 0, 1, kStops, kAccess},
    {kClearSoftBuffer, IOCTL_BOARD_START_CLEAR_BUFFER_STATUS, 0, 1, kGoesOn, BRD_OK},
    {kClearSoftBuffer, IOCTL_BOARD_POLL_CLEAR_BUFFER_STATUS, 0, 1, kStops, kAccess},
    {kClearDataOverrun, IOCTL_BOARD_CLEAR_DATA_OVERRUN, 0, 1, kStops, kAccess},

    // CAN frames, receive count and cyclic transmission. The receive count reports a failure as 0.
    {kRxMsgCount, IOCTL_BOARD_RX_COUNT, 0, 2, kStops, 0},
    {kRxMsgCount, IOCTL_BOARD_START_RX_COUNT_QUERY, 0, 1, kStops, 0, kActive, driverCountZero},
    {kRxMsgCount, IOCTL_BOARD_POLL_RX_COUNT, 0, 2, kGoesOn, 7, kActive, driverCountZero},
    {kReceiveWithoutStruct, IOCTL_BOARD_RX_COUNT, 0, 2, kStops, BRD_ERR_NO_MESSAGE},
    {kReceiveWithoutStruct, IOCTL_BOARD_RECEIVE_FRAME, 0, 22, kStops, kAccess},
    {kReceiveMsg, IOCTL_BOARD_RX_COUNT, 0, 2, kStops, BRD_ERR_NO_MESSAGE},
    {kReceiveMsg, IOCTL_BOARD_RECEIVE_FRAME, 0, 22, kStops, kAccess},
    {kSendWithoutStruct, IOCTL_BOARD_SEND_FRAME, 0, 1, kGoesOn, BRD_OK},
    {kSendWithoutStruct, IOCTL_BOARD_POLL_SEND_RESULT, 0, 1, kGoesOn, BRD_OK},
    {kSendMsg, IOCTL_BOARD_SEND_FRAME, 0, 1, kGoesOn, BRD_OK},
    {kSendMsg, IOCTL_BOARD_POLL_SEND_RESULT, 0, 1, kGoesOn, BRD_OK},
    {kAddCyclicTxMsg, IOCTL_BOARD_ADD_CYCLIC_TX, 0, 2, kGoesOn, BRD_OK},
    {kAddCyclicTxMsg, IOCTL_BOARD_POLL_ADD_CYCLIC_TX, 0, 2, kStops, kAccess},
    {kDeleteCyclicTxMsg, IOCTL_BOARD_DELETE_CYCLIC_TX, 0, 1, kGoesOn, BRD_OK},
    {kDeleteCyclicTxMsg, IOCTL_BOARD_POLL_COMPLETION, 0, 1, kStops, kAccess},
    {kEnableCyclicTxMsg, IOCTL_BOARD_ENABLE_CYCLIC_TX, 0, 1, kGoesOn, BRD_OK},
    {kEnableCyclicTxMsg, IOCTL_BOARD_POLL_COMPLETION, 0, 1, kStops, kAccess},
    {kDisableCyclicTxMsg, IOCTL_BOARD_DISABLE_CYCLIC_TX, 0, 1, kGoesOn, BRD_OK},
    {kDisableCyclicTxMsg, IOCTL_BOARD_POLL_COMPLETION, 0, 1, kStops, kAccess},

    // Firmware loader.
    {kLoad_Init, IOCTL_BOARD_LOADER_INIT, 0, 1, kGoesOn, BRD_OK},
    {kLoad_Init, IOCTL_BOARD_POLL_STEP, 0, 1, kStops, kAccess},
    {kLoad_IntoDownloadMode, IOCTL_BOARD_LOADER_ENTER_DOWNLOAD, 0, 1, kGoesOn, BRD_OK},
    {kLoad_IntoDownloadMode, IOCTL_BOARD_POLL_STEP, 0, 1, kStops, kAccess},
    {kLoad_GetFirmwareInfo, IOCTL_BOARD_POLL_STEP, 0, 25, kStops, kAccess, kDownload, firmwareInfoReady},
    {kLoad_DeleteFirmware, IOCTL_BOARD_LOADER_DELETE_FIRMWARE, 0, 1, kGoesOn, BRD_OK, kDownload},
    {kLoad_DeleteFirmware, IOCTL_BOARD_POLL_STEP, 0, 1, kStops, kAccess, kDownload},
    {kLoad_RunProgram, IOCTL_BOARD_LOADER_RUN_PROGRAM, 0, 1, kGoesOn, BRD_OK, kDownload},
    {kLoad_RunProgram, IOCTL_BOARD_POLL_STEP, 0, 1, kStops, kAccess, kDownload},
    {kLoad_Reset, IOCTL_BOARD_LOADER_RESET, 0, 1, kGoesOn, BRD_OK, kDownload},
    {kLoad_Reset, IOCTL_BOARD_POLL_STEP, 0, 1, kStops, kAccess, kDownload},
    {kLoad_DownloadInfo, IOCTL_BOARD_LOADER_START_DOWNLOAD, 0, 1, kGoesOn, BRD_OK, kDownload},
    {kLoad_DownloadInfo, IOCTL_BOARD_POLL_STEP, 0, 1, kStops, kAccess, kDownload},
    {kLoad_DownloadInfo, IOCTL_BOARD_LOADER_BLOCK, 0, 1, kGoesOn, BRD_OK, kDownload},
    {kLoad_DownloadInfo, IOCTL_BOARD_POLL_STEP, 1, 1, kStops, kAccess, kDownload},
    {kLoad_DownloadData, IOCTL_BOARD_LOADER_BLOCK, 0, 1, kGoesOn, BRD_OK, kDownload},
    {kLoad_DownloadData, IOCTL_BOARD_POLL_STEP, 0, 1, kStops, kAccess, kDownload},

    // Port configuration and controller commands. The register read reports a failed poll as 2.
    {kConfigWithoutStruct, IOCTL_BOARD_SUBMIT_CONFIG, 0, 1, kGoesOn, BRD_OK},
    {kConfigWithoutStruct, IOCTL_BOARD_POLL_CONFIG_ACK, 0, 1, kStops, kAccess},
    {kConfigWithoutStruct, IOCTL_BOARD_POLL_CONFIG_DONE, 0, 1, kStops, kAccess},
    {kConfig, IOCTL_BOARD_SUBMIT_CONFIG, 0, 1, kGoesOn, BRD_OK},
    {kConfig, IOCTL_BOARD_POLL_CONFIG_ACK, 0, 1, kStops, kAccess},
    {kConfig, IOCTL_BOARD_POLL_CONFIG_DONE, 0, 1, kStops, kAccess},
    {kSJA1000Config, IOCTL_BOARD_SUBMIT_CONTROLLER_CONFIG, 0, 1, kGoesOn, BRD_OK},
    {kSJA1000Config, IOCTL_BOARD_POLL_COMPLETION, 0, 1, kStops, kAccess},
    {kEnableSJA1000, IOCTL_BOARD_CONTROLLER_ON_OFF, 0, 1, kGoesOn, BRD_OK},
    {kEnableSJA1000, IOCTL_BOARD_POLL_COMPLETION, 0, 1, kStops, kAccess},
    {kDisableSJA1000, IOCTL_BOARD_CONTROLLER_ON_OFF, 0, 1, kGoesOn, BRD_OK},
    {kDisableSJA1000, IOCTL_BOARD_POLL_COMPLETION, 0, 1, kStops, kAccess},
    {kInputByte, IOCTL_BOARD_START_BYTE_READ, 0, 2, kGoesOn, 0x2A},
    {kInputByte, IOCTL_BOARD_POLL_BYTE_READ, 0, 2, kStops, 2},
};

// Each row with its answer empty and one byte shorter than it reads.
struct Case {
    // Points into kRows, whose elements live for the whole program.
    const Row* row;
    // Length in bytes of the cut answer.
    uint32_t length;
};

// Every row gets the empty answer; a row reading 22 bytes also gets 21. A row reading one byte
// gets only the empty case, because reads - 1 would be 0 again.
std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const Row& r : kRows) {
        cases.push_back({&r, 0});
        if (r.reads > 1) cases.push_back({&r, r.reads - 1});
    }
    return cases;
}

// Export, request (and how many of its kind came first), length of the cut answer.
std::string caseName(const Case& c) {
    // Each request name starts with IOCTL_BOARD_, and the erase drops exactly that many
    // characters.
    std::string request = ioctlName(c.row->code);
    request.erase(0, std::string("IOCTL_BOARD_").size());
    std::string name = std::string(c.row->exported.name) + "_" + request;
    // Only the rows with two cuts of one request under one export differ by skip, and this suffix
    // keeps their names apart.
    if (c.row->skip) name += "_after" + std::to_string(c.row->skip);
    // For example, Check186Mode_POLL_STEP_after1_cut0 or RxMsgCount_POLL_RX_COUNT_cut1; the names
    // hold only letters, digits and underscores, as parameter names must.
    return name + "_cut" + std::to_string(c.length);
}

// Lets googletest print a case by its name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << caseName(c); }

// The full answer to a frame receive, encoded at CanFrameAnswer::kSize bytes; the receive rows
// read 22 of them.
Bytes frameAnswer() {
    CanFrameAnswer a{};
    a.frame = CanFrame{false, false, 0x123, 2, {0x11, 0x22}};
    a.timeStampHigh = 7;
    a.timeStampLow = 8;
    Bytes b(CanFrameAnswer::kSize);
    a.encode(b.data());
    return b;
}

// Runs one Case per test, on the scripted board of ScriptedBoard.
class ShortAnswer : public ScriptedBoard, public ::testing::WithParamInterface<Case> {
protected:
    // Every request answered in full: status 0, and the whole value where one is read.
    ShortAnswer() {
        // Requests that carry only a status byte get 0 by default, so they succeed unless a row
        // cuts one.
        for (uint32_t code :
             {IOCTL_BOARD_RAISE_INTERRUPT, IOCTL_BOARD_SET_DATE_TIME, IOCTL_BOARD_SET_SYSTEM_MSG,
              IOCTL_BOARD_TX_TIMEOUT_STATE, IOCTL_BOARD_RESET_PORT, IOCTL_BOARD_START_PORT_INIT,
              IOCTL_BOARD_START_HW_RESET, IOCTL_BOARD_POLL_HW_RESET_1, IOCTL_BOARD_POLL_HW_RESET_2,
              IOCTL_BOARD_START_MODE_CHECK, IOCTL_BOARD_POLL_STEP,
              IOCTL_BOARD_START_CLEAR_BUFFER_STATUS, IOCTL_BOARD_POLL_CLEAR_BUFFER_STATUS,
              IOCTL_BOARD_START_CLEAR_SOFT_BUFFER, IOCTL_BOARD_POLL_CLEAR_SOFT_BUFFER,
              IOCTL_BOARD_CLEAR_DATA_OVERRUN, IOCTL_BOARD_POLL_COMPLETION, IOCTL_BOARD_SEND_FRAME,
              IOCTL_BOARD_POLL_SEND_RESULT, IOCTL_BOARD_DELETE_CYCLIC_TX,
              IOCTL_BOARD_ENABLE_CYCLIC_TX, IOCTL_BOARD_DISABLE_CYCLIC_TX, IOCTL_BOARD_LOADER_INIT,
              IOCTL_BOARD_LOADER_DELETE_FIRMWARE, IOCTL_BOARD_LOADER_RUN_PROGRAM,
              IOCTL_BOARD_LOADER_RESET, IOCTL_BOARD_LOADER_ENTER_DOWNLOAD,
              IOCTL_BOARD_LOADER_START_DOWNLOAD, IOCTL_BOARD_LOADER_BLOCK,
              IOCTL_BOARD_SUBMIT_CONFIG, IOCTL_BOARD_POLL_CONFIG_ACK, IOCTL_BOARD_POLL_CONFIG_DONE,
              IOCTL_BOARD_SUBMIT_CONTROLLER_CONFIG, IOCTL_BOARD_CONTROLLER_ON_OFF})
            driver.setDefaultStatus(code, 0);
        // The only status answer here that is not 0.
        driver.setDefaultStatus(IOCTL_BOARD_PORT_STATUS, 0x42);
        // Full-length answers of one, two and four bytes, matching the reads of the DPRAM rows.
        driver.setDefault(IOCTL_BOARD_DPRAM_READ_BYTE, {true, {0x5A}});
        driver.setDefault(IOCTL_BOARD_DPRAM_READ_WORD, {true, {0x34, 0x12}});
        driver.setDefault(IOCTL_BOARD_DPRAM_READ_DWORD, {true, {0x78, 0x56, 0x34, 0x12}});
        driver.setDefault(IOCTL_BOARD_DPRAM_READ_BLOCK, {true, Bytes(16, 0x66)});
        driver.setDefault(IOCTL_BOARD_MAILBOX_RECEIVE, {true, {0, 1, 2, 3}});
        // The driver reports one frame, so rxMsgCount normally takes the driver's count and the
        // receive exports find a frame; only rows with driverCountZero reach the board query.
        driver.setDefault(IOCTL_BOARD_RX_COUNT, {true, {1, 0}});
        driver.setDefault(IOCTL_BOARD_START_RX_COUNT_QUERY, {true, {0, 0}});
        // Code 2 ends the board query with 7 waiting, the result the poll row expects.
        driver.setDefault(IOCTL_BOARD_POLL_RX_COUNT, {true, {2, 7}});
        driver.setDefault(IOCTL_BOARD_RECEIVE_FRAME, {true, frameAnswer()});
        driver.setDefault(IOCTL_BOARD_ADD_CYCLIC_TX, {true, {0, 0}});
        // The second byte, 5, is the handle addCyclicTxMsg writes to o.byte.
        driver.setDefault(IOCTL_BOARD_POLL_ADD_CYCLIC_TX, {true, {0, 5}});
        driver.setDefault(IOCTL_BOARD_LOADER_REQUEST_INFO, {true, {}});
        driver.setDefault(IOCTL_BOARD_START_BYTE_READ, {true, {0, 0}});
        // The 0x2A in the second byte is inputByte's result when nothing is cut.
        driver.setDefault(IOCTL_BOARD_POLL_BYTE_READ, {true, {0, 0x2A}});
    }
    // Closes the board after each case; on a board that was never activated the result is ignored.
    ~ShortAnswer() override { lib.closeBoard(kSwitch); }

    // Fresh leaves the board as discovery finds it; DownloadMode adds loadIntoDownloadMode on top
    // of activation, answered by the default step polls.
    void reach(Stage stage) {
        if (stage == Stage::Fresh) return;
        activate();
        if (stage == Stage::DownloadMode) {
            ASSERT_EQ(lib.loadIntoDownloadMode(kSwitch), BRD_OK);
        }
    }
};

// Order matters: the stage and setup run with full answers, then the cut is armed, and clearCalls
// drops their requests so the counts below see only the export's own.
TEST_P(ShortAnswer, EndsTheExportAsTheTableSays) {
    const Row& r = *GetParam().row;
    reach(r.stage);
    if (r.setup) r.setup(driver);
    driver.cutReply(r.code, GetParam().length, r.skip);
    driver.clearCalls();
    // A failed request must leave the activation flag as it was.
    const uint8_t activeBefore = boardSlot().active;

    Outputs out;
    // Fills padding too, so the byte-wise comparison later covers the whole struct.
    std::memset(&out, kUnwritten, sizeof out);
    EXPECT_EQ(r.exported.call(lib, out), r.expected);

    const auto calls = driver.calls();
    // The cut request is number skip + 1 of its code; with skip 1 it is the second.
    const size_t cutAt = static_cast<size_t>(r.skip) + 1;
    // Stops: nothing written except byteOnFailure, no retry of the cut request, no request after
    // it, and activation unchanged.
    if (r.stops) {
        Outputs unwritten;
        std::memset(&unwritten, kUnwritten, sizeof unwritten);
        unwritten.byte = r.byteOnFailure;
        EXPECT_EQ(std::memcmp(&out, &unwritten, sizeof out), 0) << "an output was written";
        EXPECT_EQ(driver.count(r.code), cutAt);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().code, r.code) << "a request followed the failed one";
        EXPECT_EQ(boardSlot().active, activeBefore);
    } else {
        // Goes on: the export must still have asked for the cut answer, or the row tests nothing.
        EXPECT_GE(driver.count(r.code), cutAt) << "the cut answer was not asked for";
    }
    // Exactly one driver handle stays open while the board is active and none otherwise, whether
    // the export stopped or went on.
    EXPECT_EQ(driver.openHandles(), boardSlot().active ? 1 : 0);
}

// caseName supplies each instance's name, so a failure names the export, the request and the cut
// length.
INSTANTIATE_TEST_SUITE_P(EveryExport, ShortAnswer, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return caseName(info.param); });

}  // namespace
