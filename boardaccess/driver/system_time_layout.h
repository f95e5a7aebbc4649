// The board clock's input: the local time as a Windows SYSTEMTIME, eight little-endian u16.
#pragma once

#include <cstdint>

#include "platform.h"

namespace tarvik {

struct SystemTimeLayout {
    static constexpr uint32_t kSize = 16;

    static void encode(const plat::LocalTime& t, uint8_t* b) {
        const uint16_t fields[8] = {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds};
        for (int i = 0; i < 8; ++i) {
            b[2 * i] = static_cast<uint8_t>(fields[i]);
            b[2 * i + 1] = static_cast<uint8_t>(fields[i] >> 8);
        }
    }
    static plat::LocalTime decode(const uint8_t* b) {
        uint16_t f[8];
        for (int i = 0; i < 8; ++i) f[i] = static_cast<uint16_t>(b[2 * i] | (b[2 * i + 1] << 8));
        return plat::LocalTime{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]};
    }
};

}  // namespace tarvik
