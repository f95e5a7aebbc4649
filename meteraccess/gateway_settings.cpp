// The gateway configuration commands: meter list, baud rate, automatic-response time and its
// start and stop, CAN status.
#include <cstdio>

#include "trace_format.h"

namespace merrowin {

// Reads the gateway's meter list through a command rather than from dual-port RAM. On success it
// clears map_ so the next lookup reloads the slots.
int PowerMeterAccess::getPMIDs(uint8_t board, uint8_t* count, uint8_t* ids) {
    LibraryLockGuard hold(lock_);
    // The length field says 1 although no payload byte follows: a 6-byte frame.
    beginFrame(PM_CMD_GET_METER_LIST, 1);
    int result = ExecuteGatewayCommand(board, GatewayCommandFrame::kHeaderSize,
                                       PM_REPLY_TIMEOUT_MS, TRACE_ID_LIST_READ);
    // n stays 0 when the command fails, so no ID is copied.
    uint16_t n = 0;
    if (result == PM_OK) {
        n = GatewayReplyFrame::payloadLength(receiveBuffer_);
        // The caller's buffer holds MAX_METERS IDs: a longer list is refused, not cut.
        if (n > MAX_METERS)
            result = PM_ERR_LIST_TOO_LONG;
        else if (!replyHolds(n))
            result = PM_ERR_SHORT_REPLY;
    }
    // Every failure sets count to 0 and leaves ids as the caller had them.
    if (result != PM_OK) {
        *count = 0;
        traceAlwaysf("TarvikPM_GetPMIDs( ) Error!(%d)", result);
        return result;
    }

    *count = static_cast<uint8_t>(n);
    traceIfEnabledf(TRACE_ID_LIST_READ, "DataLen: %d", n);
    const uint8_t* payload = replyPayload();
    // Copies exactly n bytes. The earlier checks ensure that n fits MAX_METERS and that the reply
    // holds n payload bytes.
    for (uint16_t i = 0; i < n; ++i) {
        ids[i] = payload[i];
        // Traces each ID as a character through %c.
        traceIfEnabledf(TRACE_ID_LIST_READ, "%d. %c", i, payload[i]);
    }
    // Reset directly rather than through resetMeterSlotMap, because lock_ is already held here.
    map_.reset();
    TraceIfEnabled(TRACE_ID_LIST_READ, "Brannet_GetAttributeValue OK!", kTraceLevel);
    return PM_OK;
}

int PowerMeterAccess::setPMIDs(uint8_t board, uint8_t count, const uint8_t* ids) {
    LibraryLockGuard hold(lock_);
    // The payload is count bytes long, so a count of 0 sends a header-only frame.
    uint8_t* payload = beginFrame(PM_CMD_SET_METER_LIST, count);
    for (uint8_t i = 0; i < count; ++i) payload[i] = ids[i];
    // For example, 3 IDs give a 9-byte frame.
    const uint16_t frameLength = static_cast<uint16_t>(GatewayCommandFrame::kHeaderSize + count);

    if (tracingOn()) {
        // Every frame byte as "[0x%X], ", bytes taken as unsigned.
        char line[GatewayCommandFrame::kMaxSize * 9 + 1];
        size_t used = 0;
        for (uint16_t i = 0; i < frameLength; ++i)
            used += static_cast<size_t>(
                std::snprintf(line + used, sizeof line - used, "[0x%X], ", sendBuffer_[i]));
        TraceIfEnabled(TRACE_ID_LIST_WRITE, line, kTraceLevel);
    }

    const int result =
        ExecuteGatewayCommand(board, frameLength, PM_REPLY_TIMEOUT_MS, TRACE_ID_LIST_WRITE);
    if (result != PM_OK) {
        traceAlwaysf("Brannet_SetAttribute Error!(%d)", result);
        return result;
    }
    // The list has just changed, so the next lookup must read it again from dual-port RAM.
    map_.reset();
    TraceIfEnabled(TRACE_ID_LIST_WRITE, "Brannet_SetAttribute OK!", kTraceLevel);
    return PM_OK;
}

int PowerMeterAccess::setBaudRate(uint8_t board, uint8_t code) {
    LibraryLockGuard hold(lock_);
    // The frame is 7 bytes: the 6-byte header plus the code byte.
    beginFrame(PM_CMD_SET_BAUD_RATE, 1)[0] = code;
    return runCommand("TarvikPM_SetBaudRate", board, 7, TRACE_ID_COMMAND);
}

int PowerMeterAccess::getBaudRate(uint8_t board, uint8_t* code) {
    LibraryLockGuard hold(lock_);
    beginFrame(PM_CMD_GET_BAUD_RATE, 0);
    // The trailing 1 matches the single payload byte read afterwards.
    const int result = runCommand("TarvikPM_GetBaudRate", board, 6, TRACE_ID_QUERY, 1);
    if (result == PM_OK) *code = replyPayload()[0];
    return result;
}

int PowerMeterAccess::setAutoRespTime(uint8_t board, uint32_t ms) {
    LibraryLockGuard hold(lock_);
    // ms goes out little-endian in a 10-byte frame. For example, 1000 is sent as 0xE8, 0x03, 0x00,
    // 0x00.
    writeU32(beginFrame(PM_CMD_SET_AUTO_RESP_TIME, 4), ms);
    return runCommand("TarvikPM_SetAutoRespTime", board, 10, TRACE_ID_COMMAND);
}

int PowerMeterAccess::getAutoRespTime(uint8_t board, uint32_t* ms) {
    LibraryLockGuard hold(lock_);
    beginFrame(PM_CMD_GET_AUTO_RESP_TIME, 0);
    const int result = runCommand("TarvikPM_GetAutoRespTime", board, 6, TRACE_ID_QUERY, 4);
    // Rebuilds the 32-bit value from the four little-endian payload bytes.
    if (result == PM_OK) *ms = readU32(replyPayload());
    return result;
}

int PowerMeterAccess::getCANStatus(uint8_t board, uint8_t* status) {
    LibraryLockGuard hold(lock_);
    beginFrame(PM_CMD_GET_CAN_STATUS, 0);
    const int result = runCommand("TarvikPM_GetCANStatus", board, 6, TRACE_ID_QUERY, 1);
    if (result == PM_OK) *status = replyPayload()[0];
    return result;
}

// A header-only 6-byte frame.
int PowerMeterAccess::startAutoResp(uint8_t board) {
    LibraryLockGuard hold(lock_);
    beginFrame(PM_CMD_START_AUTO_RESP, 0);
    return runCommand("TarvikPM_StartAutoResp", board, 6, TRACE_ID_COMMAND);
}

int PowerMeterAccess::stopAutoResp(uint8_t board) {
    LibraryLockGuard hold(lock_);
    beginFrame(PM_CMD_STOP_AUTO_RESP, 0);
    return runCommand("TarvikPM_StopAutoResp", board, 6, TRACE_ID_COMMAND);
}

}  // namespace merrowin
