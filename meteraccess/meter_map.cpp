// The MeterSlotMap: loaded from the gateway's list in dual-port RAM the first time it is needed
// after each reset.
#include <cstdio>

#include "trace_format.h"

namespace merrowin {
namespace {

// The board access library may report a byte read as done without writing the byte, and every
// value of a byte is a possible meter ID. So an ID is read into 0x00, and one that still reads
// 0x00 is read again into 0xFF: only a byte that reads the same both times was delivered. False
// when a read failed or delivered nothing (or the gateway changed the byte in between).
bool readDeliveredId(const BoardApi& api, uint8_t board, uint16_t offset, uint8_t* id) {
    uint8_t first = 0x00;
    if (api.dpramReadByte(api.context, board, PowerMeterAccess::kPort, offset, &first) != 0)
        return false;
    if (first != 0x00) {
        *id = first;
        return true;
    }
    uint8_t second = 0xFF;
    if (api.dpramReadByte(api.context, board, PowerMeterAccess::kPort, offset, &second) != 0)
        return false;
    if (second != first) return false;
    *id = first;
    return true;
}

}  // namespace

void PowerMeterAccess::LoadMeterSlotMap(uint8_t board) {
    if (map_.loaded) return;

    // Every value comes from a read that reported success and delivered its byte; the list is
    // taken into the map only when all of it was read, so a failed read leaves the map as it was:
    // not loaded. A count the board did not deliver stays 0 and reads as no list.
    uint8_t count = 0;
    if (board_.dpramReadByte(board_.context, board, kPort, GatewayDpramLayout::kMeterCountOffset,
                             &count) != 0)
        return;
    if (count == 0 || count > GatewayDpramLayout::kMaxMeters) return;

    uint8_t ids[GatewayDpramLayout::kMaxMeters];
    for (uint8_t s = 0; s < count; ++s)
        if (!readDeliveredId(board_, board,
                             static_cast<uint16_t>(GatewayDpramLayout::kMeterIdsOffset + s), &ids[s]))
            return;
    // An ID listed twice gets its later slot.
    for (uint8_t s = 0; s < count; ++s) map_.slot[ids[s]] = s;
    map_.loaded = true;

    if (!tracingOn()) return;
    char line[kTraceLineSize];
    int used = std::snprintf(line, sizeof line, "Count:%d , ID: ", count);
    for (uint8_t s = 0; s < count && used > 0 && static_cast<size_t>(used) < sizeof line; ++s)
        used += std::snprintf(line + used, sizeof line - used, "%d, ", ids[s]);
    TraceIfEnabled(TRACE_ID_QUERY, line, kTraceLevel);
}

void PowerMeterAccess::resetMeterSlotMap() {
    LibraryLockGuard hold(lock_);
    map_.reset();
}

uint8_t PowerMeterAccess::findMeterSlot(uint8_t board, uint8_t meterId) {
    LoadMeterSlotMap(board);
    return map_.slot[meterId];
}

}  // namespace merrowin
