// The four measurement reads: a listed meter's status byte and readings, read from its block in
// port 1's dual-port RAM without a gateway command.
//
// A board access library may report a read as done without writing a byte (its driver request
// failed), and gives no count of the bytes it wrote. So every read goes into a copy of what the
// caller holds, and the copy is handed back whole on success: a byte the board did not write
// keeps the caller's value.
#include <cstring>

#include "power_meter_access.h"

namespace merrowin {
namespace {

// Floats travel as their bit patterns, never through a float register: loading one there may
// quiet a signalling NaN, which would turn a byte the board never wrote into a new value. On a
// little-endian host the bytes already stand in the wire's order, so the copy is whole.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
void floatsToLittleEndian(const float* values, int count, uint8_t* bytes) {
    std::memcpy(bytes, values, 4 * static_cast<size_t>(count));
}

void floatsFromLittleEndian(const uint8_t* bytes, int count, float* values) {
    std::memcpy(values, bytes, 4 * static_cast<size_t>(count));
}
#else
void floatsToLittleEndian(const float* values, int count, uint8_t* bytes) {
    for (int i = 0; i < count; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &values[i], sizeof bits);
        writeU32(bytes + 4 * i, bits);
    }
}

void floatsFromLittleEndian(const uint8_t* bytes, int count, float* values) {
    for (int i = 0; i < count; ++i) {
        const uint32_t bits = readU32(bytes + 4 * i);
        std::memcpy(&values[i], &bits, sizeof bits);
    }
}
#endif

}  // namespace

int PowerMeterAccess::readMeasurementBlock(uint8_t board, uint8_t slot, uint8_t* bytes) {
    const uint16_t block = GatewayDpramLayout::blockOffset(slot);
    const uint16_t access = static_cast<uint16_t>(block + MeterSlotBlock::kHostAccessOffset);
    board_.dpramWriteByte(board_.context, board, kPort, access, MeterSlotBlock::kHostReading);
    const int rc = board_.dpramReadMultiByte(board_.context, board, kPort, block, bytes,
                                             MeterSlotBlock::kReadingsSize);
    board_.dpramWriteByte(board_.context, board, kPort, access, MeterSlotBlock::kHostDone);
    return rc;
}

int PowerMeterAccess::getPowerMeterStatus(uint8_t board, uint8_t meterId, uint8_t* status) {
    LibraryLockGuard hold(lock_);
    const uint8_t slot = findMeterSlot(board, meterId);
    if (slot == MeterSlotMap::kNotListed) return PM_ERR_METER_NOT_LISTED;
    uint8_t value = *status;
    const int rc = board_.dpramReadByte(
        board_.context, board, kPort,
        static_cast<uint16_t>(GatewayDpramLayout::blockOffset(slot) + MeterSlotBlock::kStatusOffset),
        &value);
    if (rc == 0) *status = value;
    return rc;
}

int PowerMeterAccess::readData(uint8_t board, uint8_t meterId, int32_t index, float* value) {
    LibraryLockGuard hold(lock_);
    const uint8_t slot = findMeterSlot(board, meterId);
    if (slot == MeterSlotMap::kNotListed) return PM_ERR_METER_NOT_LISTED;
    const uint16_t block = GatewayDpramLayout::blockOffset(slot);
    const uint16_t access = static_cast<uint16_t>(block + MeterSlotBlock::kHostAccessOffset);
    // Any index is passed on: the offset is taken modulo 65536 and the board access library
    // refuses one past the window.
    const uint16_t offset =
        static_cast<uint16_t>(block + static_cast<uint32_t>(index) * 4u);
    uint8_t bytes[4];
    floatsToLittleEndian(value, 1, bytes);
    board_.dpramWriteByte(board_.context, board, kPort, access, MeterSlotBlock::kHostReading);
    const int rc = board_.dpramReadMultiByte(board_.context, board, kPort, offset, bytes, 4);
    board_.dpramWriteByte(board_.context, board, kPort, access, MeterSlotBlock::kHostDone);
    if (rc == 0) floatsFromLittleEndian(bytes, 1, value);
    return rc;
}

int PowerMeterAccess::readAllDataByte(uint8_t board, uint8_t meterId, uint16_t* count,
                                      uint8_t* buffer) {
    LibraryLockGuard hold(lock_);
    const uint8_t slot = findMeterSlot(board, meterId);
    if (slot == MeterSlotMap::kNotListed) return PM_ERR_METER_NOT_LISTED;
    *count = MeterSlotBlock::kReadingsSize;
    uint8_t bytes[MeterSlotBlock::kReadingsSize];
    std::memcpy(bytes, buffer, sizeof bytes);
    const int rc = readMeasurementBlock(board, slot, bytes);
    if (rc == 0) std::memcpy(buffer, bytes, sizeof bytes);
    return rc;
}

int PowerMeterAccess::readAllDataFloat(uint8_t board, uint8_t meterId, uint16_t* count,
                                       float* buffer) {
    LibraryLockGuard hold(lock_);
    const uint8_t slot = findMeterSlot(board, meterId);
    if (slot == MeterSlotMap::kNotListed) return PM_ERR_METER_NOT_LISTED;
    *count = MeterSlotBlock::kReadingCount;
    uint8_t bytes[MeterSlotBlock::kReadingsSize];
    floatsToLittleEndian(buffer, MeterSlotBlock::kReadingCount, bytes);
    const int rc = readMeasurementBlock(board, slot, bytes);
    if (rc == 0) floatsFromLittleEndian(bytes, MeterSlotBlock::kReadingCount, buffer);
    return rc;
}

}  // namespace merrowin
