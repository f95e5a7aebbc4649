/*
 * Writes the gateway's dual-port RAM layout into a caller's buffer: the meter list with every
 * block marked idle, and each slot's status byte and readings. It also reads a slot's access byte
 * to tell whether the host is reading that block.
 */
#include "gateway_dpram.h"

#include <algorithm>
#include <cstring>

namespace boardsim {
namespace {
// Copies the float's bits through memcpy and writes them low byte first.
void putFloatLe(uint8_t* p, float value) {
    uint32_t bits = 0;
    static_assert(sizeof bits == sizeof value, "IEEE-754 single");
    std::memcpy(&bits, &value, sizeof bits);
    p[0] = static_cast<uint8_t>(bits);
    p[1] = static_cast<uint8_t>(bits >> 8);
    p[2] = static_cast<uint8_t>(bits >> 16);
    p[3] = static_cast<uint8_t>(bits >> 24);
}
}  // namespace

void GatewayDpram::writeList(uint8_t* dpram, const std::vector<uint8_t>& ids) {
    std::fill(dpram, dpram + kUsedSize, 0);
    // IDs beyond 45 are dropped; all 45 blocks get the idle mark, unused ones too.
    const size_t count = std::min(ids.size(), kMaxMeters);
    dpram[kCountOffset] = static_cast<uint8_t>(count);
    std::copy(ids.begin(), ids.begin() + count, dpram + kIdsOffset);
    for (size_t slot = 0; slot < kMaxMeters; ++slot) dpram[block(slot) + kAccessOffset] = kHostIdle;
}

void GatewayDpram::writeStatus(uint8_t* dpram, size_t slot, uint8_t status) {
    dpram[block(slot) + kStatusOffset] = status;
}

void GatewayDpram::writeReadings(uint8_t* dpram, size_t slot, const Readings& readings) {
    uint8_t* p = dpram + block(slot);
    // Reading i goes to offset 4 * i, so 36 readings fill bytes 0..143, ending right before the
    // status byte at 144.
    for (size_t i = 0; i < readings.size(); ++i) putFloatLe(p + 4 * i, readings[i]);
}

bool GatewayDpram::hostReading(const uint8_t* dpram, size_t slot) {
    return dpram[block(slot) + kAccessOffset] == kHostReading;
}

}  // namespace boardsim
