// The eighteen commands of the gateway.
#include "gateway_codes.h"
#include "gateway_dpram.h"
#include "gateway_frames.h"
#include "gateway_state.h"

namespace boardsim {

// The stored settings come from the config, and the meter list defaults to the configured meters'
// IDs in order. Either list is cut to the first 45 IDs, the DPRAM's limit, and active starts as a
// copy of stored.
GatewayState::GatewayState(const GatewayConfig& config, uint64_t nowMs)
    : autoRespRunning(config.autoRespAtStart),
      firmwareVersion(config.firmwareVersion),
      bus(config.meters, nowMs) {
    stored.baudCode = config.baudCode;
    stored.autoRespTimeMs = config.autoRespTimeMs;
    if (config.meterList) {
        stored.meterList = *config.meterList;
    } else {
        for (const SimMeterConfig& m : config.meters) stored.meterList.push_back(m.id);
    }
    if (stored.meterList.size() > GatewayDpram::kMaxMeters) stored.meterList.resize(GatewayDpram::kMaxMeters);
    active = stored;
}

namespace {

// Little-endian readers of payload fields: the first byte is the lowest.
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// Appends low byte first, matching le16.
void putLe16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// The payload a command takes: none (the length field is not looked at), a fixed number of bytes,
// or as many as the length field says (the meter list).
constexpr int kNoPayload = -1;
constexpr int kCountedPayload = -2;

// Commands missing from the switch take no payload, so their length field goes unchecked.
int payloadOf(uint16_t code) {
    switch (code) {
    case GW_CMD_SET_METER_LIST: return kCountedPayload;
    case GW_CMD_SET_BAUD_RATE: return 1;
    case GW_CMD_SET_AUTO_RESP_TIME: return 4;
    case GW_CMD_REQUEST_SET_RATIO: return 7;
    case GW_CMD_REQUEST_CHANGE_ID: return 2;
    case GW_CMD_REQUEST_RATIO:
    case GW_CMD_FETCH_RATIO:
    case GW_CMD_FETCH_SET_RATIO_RESULT:
    case GW_CMD_REQUEST_METER_VERSION:
    case GW_CMD_FETCH_METER_VERSION:
    case GW_CMD_FETCH_CHANGE_ID_RESULT: return 1;
    default: return kNoPayload;
    }
}

// A set-ratio frame, for instance, passes only with a length field of 7 and seven payload bytes; a
// meter-list set passes with any length that matches its bytes.
bool lengthFits(const GatewayCommandFrame& f) {
    const int expected = payloadOf(f.code);
    if (expected == kNoPayload) return true;
    if (f.payload.size() != f.payloadLength) return false;
    return expected == kCountedPayload || f.payloadLength == expected;
}

// A bus error becomes an error reply. A ratio fetch carries meter, PT and CT ratios as three
// little-endian u16 values, a version fetch its two bytes, and the write-ratio and change-ID
// results carry an empty payload.
GatewayReplyFrame fetchReply(const GatewayState& s, uint16_t code, MeterOperation kind, uint8_t id) {
    const FetchAnswer a = s.bus.fetch(kind, id);
    if (a.error) return GatewayReplyFrame::failed(code, a.error);
    std::vector<uint8_t> payload;
    if (kind == MeterOperation::ReadRatio) {
        putLe16(payload, a.ratios.meter);
        putLe16(payload, a.ratios.pt);
        putLe16(payload, a.ratios.ct);
    } else if (kind == MeterOperation::ReadVersion) {
        payload = {a.versionP0, a.versionP1};
    }
    return GatewayReplyFrame::ok(code, payload);
}

}  // namespace

GatewayReplyFrame runCommand(GatewayState& s, const std::vector<uint8_t>& command, uint64_t nowMs) {
    GatewayCommandFrame f;
    // A frame too short or malformed to carry a code is answered with code 0.
    if (!GatewayCommandFrame::decode(command, f)) return GatewayReplyFrame::failed(0, GW_ERR_BAD_FRAME);
    const uint16_t code = f.code;
    if (code < GW_CMD_GET_GATEWAY_VERSION || code > GW_CMD_FETCH_CHANGE_ID_RESULT)
        return GatewayReplyFrame::failed(code, GW_ERR_UNKNOWN_COMMAND);
    // Checks run in order: frame shape, then code range, then length, so each error reply reports
    // the first problem found.
    if (!lengthFits(f)) return GatewayReplyFrame::failed(code, GW_ERR_BAD_LENGTH);

    // The reads through p below are in bounds because lengthFits has matched the payload size to
    // what each command takes.
    const uint8_t* p = f.payload.data();
    const auto ok = [code](std::vector<uint8_t> payload = {}) {
        return GatewayReplyFrame::ok(code, std::move(payload));
    };

    switch (code) {
    case GW_CMD_GET_GATEWAY_VERSION:
        return ok({s.firmwareVersion.begin(), s.firmwareVersion.end()});
    case GW_CMD_SET_METER_LIST:
        if (f.payload.size() > GatewayDpram::kMaxMeters) return GatewayReplyFrame::failed(code, GW_ERR_BAD_VALUE);
        // Only the stored list changes; active is not touched here.
        s.stored.meterList = f.payload;
        return ok();
    case GW_CMD_GET_METER_LIST:
        return ok(s.stored.meterList);
    case GW_CMD_SET_BAUD_RATE:
        if (p[0] > GW_BAUD_500K) return GatewayReplyFrame::failed(code, GW_ERR_BAD_VALUE);
        s.stored.baudCode = p[0];
        return ok();
    case GW_CMD_GET_BAUD_RATE:
        return ok({s.stored.baudCode});
    case GW_CMD_SET_AUTO_RESP_TIME:
        // Any 32-bit value is accepted; no range is checked.
        s.stored.autoRespTimeMs = le32(p);
        return ok();
    case GW_CMD_GET_AUTO_RESP_TIME: {
        const uint32_t t = s.stored.autoRespTimeMs;
        return ok({static_cast<uint8_t>(t), static_cast<uint8_t>(t >> 8), static_cast<uint8_t>(t >> 16),
                   static_cast<uint8_t>(t >> 24)});
    }
    case GW_CMD_GET_CAN_STATUS:
        return ok({s.bus.canStatus()});
    case GW_CMD_START_AUTO_RESP:
        s.autoRespRunning = true;
        return ok();
    case GW_CMD_STOP_AUTO_RESP:
        s.autoRespRunning = false;
        return ok();
    case GW_CMD_REQUEST_RATIO:
        s.bus.requestReadRatio(p[0], nowMs);
        return ok();
    case GW_CMD_FETCH_RATIO:
        return fetchReply(s, code, MeterOperation::ReadRatio, p[0]);
    case GW_CMD_REQUEST_SET_RATIO:
        s.bus.requestWriteRatio(p[0], MeterRatios{le16(p + 1), le16(p + 3), le16(p + 5)}, nowMs);
        return ok();
    case GW_CMD_FETCH_SET_RATIO_RESULT:
        return fetchReply(s, code, MeterOperation::WriteRatio, p[0]);
    case GW_CMD_REQUEST_METER_VERSION:
        s.bus.requestReadVersion(p[0], nowMs);
        return ok();
    case GW_CMD_FETCH_METER_VERSION:
        return fetchReply(s, code, MeterOperation::ReadVersion, p[0]);
    case GW_CMD_REQUEST_CHANGE_ID:
        s.bus.requestChangeId(p[0], p[1], nowMs);
        return ok();
    case GW_CMD_FETCH_CHANGE_ID_RESULT:
        return fetchReply(s, code, MeterOperation::ChangeId, p[0]);
    }
    // A code inside the range with no case above still gets the unknown-command reply.
    return GatewayReplyFrame::failed(code, GW_ERR_UNKNOWN_COMMAND);
}

}  // namespace boardsim
