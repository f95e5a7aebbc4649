// How the gateway lays out port 1's dual-port RAM: one 150-byte block per listed meter, then the
// meter count and the IDs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "readings_model.h"

namespace boardsim {

struct GatewayDpram {
    static constexpr size_t kMaxMeters = 45;
    static constexpr size_t kBlockSize = 150;
    static constexpr size_t kStatusOffset = 144;   // within a block
    static constexpr size_t kAccessOffset = 149;   // within a block: 0x00 while the host reads
    static constexpr size_t kCountOffset = 6750;
    static constexpr size_t kIdsOffset = 6751;
    static constexpr size_t kUsedSize = kIdsOffset + kMaxMeters;  // 6796
    static constexpr uint8_t kHostReading = 0x00;
    static constexpr uint8_t kHostIdle = 0xFF;

    static size_t block(size_t slot) { return slot * kBlockSize; }

    // Clears the blocks and the list area, writes the list (at most kMaxMeters IDs) and marks
    // every block idle.
    static void writeList(uint8_t* dpram, const std::vector<uint8_t>& ids);
    static void writeStatus(uint8_t* dpram, size_t slot, uint8_t status);
    // The 36 readings as little-endian IEEE-754 singles.
    static void writeReadings(uint8_t* dpram, size_t slot, const Readings& readings);
    static bool hostReading(const uint8_t* dpram, size_t slot);
};

}  // namespace boardsim
