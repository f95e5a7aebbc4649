// The MeterSlotMap: loaded from the gateway's list in dual-port RAM the first time it is needed
// after each reset.
#include <cstdio>

#include "trace_format.h"

namespace merrowin {

void PowerMeterAccess::LoadMeterSlotMap(uint8_t board) {
    if (map_.loaded) return;

    // Every value comes from a read that reported success; the list is taken into the map only
    // when all of it was read, so a failed read leaves the map as it was: not loaded.
    uint8_t count = 0;
    if (board_.dpramReadByte(board_.context, board, kPort, GatewayDpramLayout::kMeterCountOffset,
                             &count) != 0)
        return;
    if (count == 0 || count > GatewayDpramLayout::kMaxMeters) return;

    uint8_t ids[GatewayDpramLayout::kMaxMeters];
    for (uint8_t s = 0; s < count; ++s) {
        uint8_t id = 0;
        if (board_.dpramReadByte(board_.context, board, kPort,
                                 static_cast<uint16_t>(GatewayDpramLayout::kMeterIdsOffset + s),
                                 &id) != 0)
            return;
        ids[s] = id;
    }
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
