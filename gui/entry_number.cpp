/*
 * Parses a whole decimal entry with at most one leading sign into an int32_t, refusing anything
 * else and any out-of-range value.
 */
#include "entry_number.h"

namespace velquor {

bool parseInt32(const std::string& text, int32_t& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + (c - '0');
        // The bound 2147483648 lets "-2147483648" through; the same magnitude without a minus is
        // refused below.
        if (magnitude > 2147483648LL) return false;
    }
    const int64_t v = negative ? -magnitude : magnitude;
    if (v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
}

}  // namespace velquor
