#include "reading_lines.h"

#include <cstdio>

namespace velquor {
namespace {

const char* const kEnglish[9] = {
    "V_%c: %f", "I_%c: %f", "kW_%c: %f", "kvar_%c: %f", "kVA_%c: %f",
    "PF_%c: %f", "kWh_%c: %f", "kvarh_%c: %f", "kVAh_%c: %f",
};

// Code page 950 bytes.
const char* const kChinese[9] = {
    "\xB9\x71\xC0\xA3: %f",                  // voltage
    "\xB9\x71\xAC\x79: %f",                  // current
    "\xB9\xEA\xA5\x5C\xB2\x76: %f",          // real power
    "\xA5\x46\xA5\x5C\xB2\x76: %f",          // reactive power
    "\xB5\xF8\xA6\x62\xA5\x5C\xB2\x76: %f",  // apparent power
    "\xA5\x5C\xB2\x76\xA6\x5D\xBC\xC6: %f",  // power factor
    "kWh : %f",
    "kvarh : %f",
    "kVAh : %f",
};

}  // namespace

std::string readingLine(bool english, int group, int position, float value) {
    // Room for the widest label and the widest float printed with "%f".
    char line[96];
    if (english) {
        std::snprintf(line, sizeof line, kEnglish[position], 'a' + group, static_cast<double>(value));
    } else {
        std::snprintf(line, sizeof line, kChinese[position], static_cast<double>(value));
    }
    return line;
}

}  // namespace velquor
