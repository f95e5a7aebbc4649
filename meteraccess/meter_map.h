// Where the gateway keeps its meter list and the meters' blocks in port 1's dual-port RAM, and
// the map from meter ID to slot that the library keeps of that list.
#pragma once

#include <cstdint>
#include <cstring>

namespace merrowin {

// GatewayDpramLayout: 45 MeterSlotBlocks of 150 bytes from offset 0, the meter count at 6750 and
// the meter IDs from 6751 in list order.
struct GatewayDpramLayout {
    static constexpr int kMaxMeters = 45;
    static constexpr uint16_t kBlockSize = 150;
    static constexpr uint16_t kMeterCountOffset = 6750;
    static constexpr uint16_t kMeterIdsOffset = 6751;

    static constexpr uint16_t blockOffset(uint8_t slot) {
        return static_cast<uint16_t>(slot * kBlockSize);
    }
};

// MeterSlotBlock, 150 bytes: the MeasurementBlock (36 little-endian floats), the status byte at
// 144, the host access byte at 149 (0x00 while the host reads the readings, 0xFF otherwise).
struct MeterSlotBlock {
    static constexpr uint16_t kReadingsSize = 144;
    static constexpr int kReadingCount = 36;
    static constexpr uint16_t kStatusOffset = 144;
    static constexpr uint16_t kHostAccessOffset = 149;
    static constexpr uint8_t kHostReading = 0x00;
    static constexpr uint8_t kHostDone = 0xFF;
};

// MeterSlotMap: meter ID -> slot (0..44), kNotListed for a meter that is not listed.
struct MeterSlotMap {
    static constexpr uint8_t kNotListed = 0xFF;

    uint8_t slot[256];
    bool loaded;

    MeterSlotMap() { reset(); }
    void reset() {
        std::memset(slot, kNotListed, sizeof slot);
        loaded = false;
    }
};

}  // namespace merrowin
