// CRC-16/XMODEM of a caller's buffer: polynomial 0x1021, initial value 0, most significant bit
// first, no reflection, no final XOR. Table-driven; the table is built on first use.
#include "board_access.h"

namespace tarvik {
namespace {
constexpr uint16_t kCrcPolynomial = 0x1021;
}

void BoardAccess::buildCrcTable() {
    for (uint32_t i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000u) ? (crc << 1) ^ kCrcPolynomial : crc << 1);
        crcTable_[i] = crc;
    }
}

uint16_t BoardAccess::loadCalculatedCRC(const uint8_t* data, uint32_t len) {
    if (!crcTableBuilt_.load(std::memory_order_acquire)) {
        // Two first callers at once must not read a half-built table.
        plat::LockGuard guard(crcTableLock_);
        if (!crcTableBuilt_.load(std::memory_order_relaxed)) {
            buildCrcTable();
            crcTableBuilt_.store(true, std::memory_order_release);
        }
    }
    uint16_t crc = 0;
    for (uint32_t i = 0; i < len; ++i)
        crc = static_cast<uint16_t>(crcTable_[((crc >> 8) ^ data[i]) & 0xFFu] ^ (crc << 8));
    return crc;
}

}  // namespace tarvik
