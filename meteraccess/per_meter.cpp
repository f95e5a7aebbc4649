// The per-meter commands: each half (request or fetch) of a meter operation is one gateway
// transaction; six of them first check that the meter is in the gateway's list.
#include "trace_format.h"

namespace merrowin {
namespace {
// Per-meter commands carry only the meter ID after the 6-byte header.
constexpr uint16_t kMeterFrameLength = 7;  // header and the meter ID
}  // namespace

// findMeterSlot may first load the map from dual-port RAM under the lock already held. An unlisted
// meter returns before anything is sent to the gateway.
int PowerMeterAccess::getRatioCMD(uint8_t board, uint8_t meterId) {
    LibraryLockGuard hold(lock_);
    if (findMeterSlot(board, meterId) == MeterSlotMap::kNotListed) return PM_ERR_METER_NOT_LISTED;
    beginFrame(PM_CMD_REQUEST_RATIO, 1)[0] = meterId;
    return runCommand("TarvikPM_GetRatioCMD", board, kMeterFrameLength, TRACE_ID_COMMAND);
}

int PowerMeterAccess::getRatioValue(uint8_t board, uint8_t meterId, uint16_t* meterRatio,
                                    uint16_t* ptRatio, uint16_t* ctRatio) {
    LibraryLockGuard hold(lock_);
    if (findMeterSlot(board, meterId) == MeterSlotMap::kNotListed) return PM_ERR_METER_NOT_LISTED;
    beginFrame(PM_CMD_FETCH_RATIO, 1)[0] = meterId;
    // The trailing 6 matches the three 16-bit fields read below.
    const int result =
        runCommand("TarvikPM_GetRatioValue", board, kMeterFrameLength, TRACE_ID_QUERY, 6);
    if (result != PM_OK) return result;
    // Each ratio is little-endian. For example, the payload 0A 00 64 00 05 00 gives 10, 100 and 5.
    const uint8_t* p = replyPayload();
    *meterRatio = readU16(p);
    *ptRatio = readU16(p + 2);
    *ctRatio = readU16(p + 4);
    return PM_OK;
}

int PowerMeterAccess::setRatioCMD(uint8_t board, uint8_t meterId, uint16_t meterRatio,
                                  uint16_t ptRatio, uint16_t ctRatio) {
    LibraryLockGuard hold(lock_);
    if (findMeterSlot(board, meterId) == MeterSlotMap::kNotListed) return PM_ERR_METER_NOT_LISTED;
    // The 7-byte payload is the ID followed by three 16-bit ratios, so the frame is 6 + 7 = 13
    // bytes.
    uint8_t* payload = beginFrame(PM_CMD_REQUEST_SET_RATIO, 7);
    payload[0] = meterId;
    writeU16(payload + 1, meterRatio);
    writeU16(payload + 3, ptRatio);
    writeU16(payload + 5, ctRatio);
    return runCommand("TarvikPM_SetRatioCMD", board, 13, TRACE_ID_COMMAND);
}

int PowerMeterAccess::setRatioResp(uint8_t board, uint8_t meterId, int32_t* result) {
    LibraryLockGuard hold(lock_);
    if (findMeterSlot(board, meterId) == MeterSlotMap::kNotListed) return PM_ERR_METER_NOT_LISTED;
    beginFrame(PM_CMD_FETCH_SET_RATIO_RESULT, 1)[0] = meterId;
    // result mirrors the transaction's return value.
    const int rc = runCommand("TarvikPM_SetRatioResp", board, kMeterFrameLength, TRACE_ID_COMMAND);
    *result = rc;
    return rc;
}

int PowerMeterAccess::getPMFirmVerCMD(uint8_t board, uint8_t meterId) {
    LibraryLockGuard hold(lock_);
    if (findMeterSlot(board, meterId) == MeterSlotMap::kNotListed) return PM_ERR_METER_NOT_LISTED;
    beginFrame(PM_CMD_REQUEST_METER_VERSION, 1)[0] = meterId;
    return runCommand("TarvikPM_GetPMFirmVerCMD", board, kMeterFrameLength, TRACE_ID_COMMAND);
}

int PowerMeterAccess::getPMFirmVerValue(uint8_t board, uint8_t meterId, uint16_t* version) {
    LibraryLockGuard hold(lock_);
    if (findMeterSlot(board, meterId) == MeterSlotMap::kNotListed) return PM_ERR_METER_NOT_LISTED;
    beginFrame(PM_CMD_FETCH_METER_VERSION, 1)[0] = meterId;
    const int result =
        runCommand("TarvikPM_GetPMFirmVerValue", board, kMeterFrameLength, TRACE_ID_COMMAND, 2);
    // version is zeroed on any failure, including an unlisted meter's check passing but the
    // command failing.
    if (result != PM_OK) {
        *version = 0;
        return result;
    }
    // Both parts are unsigned bytes.
    const uint8_t* p = replyPayload();
    *version = static_cast<uint16_t>(p[0] * 16 + p[1]);
    return PM_OK;
}

// Neither ID is checked against the meter list. The frame is the 6-byte header plus two ID bytes,
// 8 in all.
int PowerMeterAccess::setNewPMIDCMD(uint8_t board, uint8_t oldId, uint8_t newId) {
    LibraryLockGuard hold(lock_);
    uint8_t* payload = beginFrame(PM_CMD_REQUEST_CHANGE_ID, 2);
    payload[0] = oldId;
    payload[1] = newId;
    return runCommand("TarvikPM_SetNewPMIDCMD", board, 8, TRACE_ID_COMMAND);
}

// Unlike the other fetches, this sends without a list check on meterId.
int PowerMeterAccess::setNewPMIDResp(uint8_t board, uint8_t meterId, int32_t* result) {
    LibraryLockGuard hold(lock_);
    beginFrame(PM_CMD_FETCH_CHANGE_ID_RESULT, 1)[0] = meterId;
    const int rc = runCommand("TarvikPM_SetNewPMIDResp", board, kMeterFrameLength, TRACE_ID_COMMAND);
    *result = rc;
    return rc;
}

}  // namespace merrowin
