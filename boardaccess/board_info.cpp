/*
 * Maps the little-endian IOCTL_BOARD_GET_INFO answer to BoardInfoBlock fields and back, with
 * 16-bit words at offsets 2 through 10.
 */
#include "board_table.h"
#include "driver/byte_order.h"

namespace tarvik {

BoardInfoBlock BoardInfoBlock::decode(const uint8_t* b) {
    BoardInfoBlock info{};
    info.portCount = b[0];
    info.infoWord2 = getLe16(b + 2);
    info.infoWord4 = getLe16(b + 4);
    info.typeCode = getLe16(b + 6);
    info.infoWord8 = getLe16(b + 8);
    info.infoWord10 = getLe16(b + 10);
    info.infoByte12 = b[12];
    info.switchNo = b[14];
    return info;
}

void BoardInfoBlock::encode(uint8_t* b) const {
    // Zeroes all 16 bytes first so the unused bytes 1, 13 and 15 go out as 0.
    for (uint32_t i = 0; i < kSize; ++i) b[i] = 0;
    b[0] = portCount;
    putLe16(b + 2, infoWord2);
    putLe16(b + 4, infoWord4);
    putLe16(b + 6, typeCode);
    putLe16(b + 8, infoWord8);
    putLe16(b + 10, infoWord10);
    b[12] = infoByte12;
    b[14] = switchNo;
}

}  // namespace tarvik
