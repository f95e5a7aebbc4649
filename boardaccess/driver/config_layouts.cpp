/*
 * Carries a caller's configuration record into the driver's two configuration layouts.
 * ConfigRecordFields reads the record, and mapBaudIndex turns its baud index into a BaudSetting.
 * The resulting PortSettings is then written either as a PortConfigRequest, with acceptance code
 * and mask big-endian after the baud bytes, or as a ControllerConfigRequest, with them
 * little-endian before the baud bytes.
 */
#include "config_layouts.h"

#include "byte_order.h"

namespace tarvik {

BaudSetting mapBaudIndex(uint8_t baudIndex, uint8_t timing0, uint8_t timing1) {
    // Codes 3, 5 and 7 are never sent.
    static const uint8_t kFixedCodes[9] = {0, 1, 2, 4, 6, 8, 9, 10, 11};
    // Index 0 and indexes 9..255 fall through to the user-timing code with the caller's timing
    // bytes, so entry 0 of the table is never read.
    if (baudIndex >= 1 && baudIndex <= 8) return BaudSetting{kFixedCodes[baudIndex], 0, 0};
    return BaudSetting{kBaudCodeUserTiming, timing0, timing1};
}

ConfigRecordFields ConfigRecordFields::decode(const uint8_t* bytes) {
    ConfigRecordFields f{};
    f.acceptanceCode = getLe32(bytes);
    f.acceptanceMask = getLe32(bytes + 4);
    f.baudIndex = bytes[8];
    f.timing0 = bytes[9];
    f.timing1 = bytes[10];
    return f;
}

void PortConfigRequest::encode(uint8_t* bytes) const {
    bytes[0] = port;
    bytes[1] = settings.baud.code;
    bytes[2] = settings.baud.timing0;
    bytes[3] = settings.baud.timing1;
    putBe32(bytes + 4, settings.acceptanceCode);
    putBe32(bytes + 8, settings.acceptanceMask);
}

PortConfigRequest PortConfigRequest::decode(const uint8_t* bytes) {
    PortConfigRequest r{};
    r.port = bytes[0];
    r.settings.baud = BaudSetting{bytes[1], bytes[2], bytes[3]};
    r.settings.acceptanceCode = getBe32(bytes + 4);
    r.settings.acceptanceMask = getBe32(bytes + 8);
    return r;
}

void ControllerConfigRequest::encode(uint8_t* bytes) const {
    bytes[0] = port;
    putLe32(bytes + 1, settings.acceptanceCode);
    putLe32(bytes + 5, settings.acceptanceMask);
    bytes[9] = settings.baud.code;
    bytes[10] = settings.baud.timing0;
    bytes[11] = settings.baud.timing1;
}

ControllerConfigRequest ControllerConfigRequest::decode(const uint8_t* bytes) {
    ControllerConfigRequest r{};
    r.port = bytes[0];
    r.settings.acceptanceCode = getLe32(bytes + 1);
    r.settings.acceptanceMask = getLe32(bytes + 5);
    r.settings.baud = BaudSetting{bytes[9], bytes[10], bytes[11]};
    return r;
}

}  // namespace tarvik
