// The board functions: calls passed on to the board access library, activation with its version
// query, and the gateway firmware version.
#include "trace_format.h"

namespace merrowin {
namespace {
int boardResult(int rc) { return rc == 0 ? PM_OK : PM_ERR_BOARD_BASE + rc; }
}  // namespace

PowerMeterAccess::PowerMeterAccess(const BoardApi& board) : board_(board) {}

int PowerMeterAccess::getBoardInf(uint8_t board, uint32_t* out1, uint32_t* out2, uint32_t* out3,
                                  uint32_t* out4, uint32_t* out5, uint32_t* out6) {
    return boardResult(
        board_.getBoardInf(board_.context, board, out1, out2, out3, out4, out5, out6));
}

int PowerMeterAccess::totalTarvikBoard(uint8_t* count, uint8_t* switchNumbers) {
    *count = static_cast<uint8_t>(board_.totalTarvikBoard(board_.context));
    if (*count == 0) return PM_OK;
    int rc = 0;
    for (uint8_t i = 0; i < *count; ++i)
        rc = board_.getTarvikBoardSwitchNo(board_.context, i, &switchNumbers[i]);
    return boardResult(rc);
}

int PowerMeterAccess::activeBoard(uint8_t board) {
    resetMeterSlotMap();
    const int rc = board_.activeBoard(board_.context, board);
    if (rc != 0) return PM_ERR_BOARD_BASE + rc;
    bool unreachable = false;
    {
        LibraryLockGuard hold(lock_);
        bool sendRefused = false;
        // The gateway cannot be reached when it does not answer or when the board access library
        // refuses to send it the query (as it does when its driver refuses the mailbox send).
        unreachable = queryFirmwareVersion(board, &sendRefused) == PM_ERR_NO_REPLY || sendRefused;
    }
    // An unreachable gateway gets its port initialised; the result is not reported.
    if (unreachable) board_.init(board_.context, board, kPort);
    return PM_OK;
}

int PowerMeterAccess::closeBoard(uint8_t board) {
    return boardResult(board_.closeBoard(board_.context, board));
}

int PowerMeterAccess::resetFirmware(uint8_t board) {
    resetMeterSlotMap();
    return boardResult(board_.hardwareReset(board_.context, board, kPort));
}

int PowerMeterAccess::getDllVersion() { return PM_DLL_VERSION; }

int PowerMeterAccess::getFirmwareVersion(uint8_t board) {
    LibraryLockGuard hold(lock_);
    return queryFirmwareVersion(board, nullptr);
}

int PowerMeterAccess::queryFirmwareVersion(uint8_t board, bool* sendRefused) {
    beginFrame(PM_CMD_GET_GATEWAY_VERSION, 0);
    int result = ExecuteGatewayCommand(board, GatewayCommandFrame::kHeaderSize,
                                       PM_REPLY_TIMEOUT_MS, TRACE_ID_VERSION, sendRefused);
    if (result == PM_OK && !replyHolds(4)) result = PM_ERR_SHORT_REPLY;
    if (result != PM_OK) {
        traceAlwaysf("Brannet_GetFirmwareVersion Error!(%d)", result);
        return result;
    }
    const uint8_t* p = replyPayload();
    traceIfEnabledf(TRACE_ID_VERSION, "Brannet_GetFirmwareVersion OK!(0x%X,0x%X,0x%X,0x%X)", p[0],
                    p[1], p[2], p[3]);
    // The low nibbles of p3, p2 and p1 fill the upper three digits; p0 is added whole.
    return ((p[3] & 0x0F) << 12) + ((p[2] & 0x0F) << 8) + ((p[1] & 0x0F) << 4) + p[0];
}

}  // namespace merrowin
