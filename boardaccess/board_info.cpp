#include "board_table.h"

namespace tarvik {
namespace {
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void putLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
}  // namespace

BoardInfoBlock BoardInfoBlock::decode(const uint8_t* b) {
    BoardInfoBlock info{};
    info.portCount = b[0];
    info.infoWord2 = le16(b + 2);
    info.infoWord4 = le16(b + 4);
    info.typeCode = le16(b + 6);
    info.infoWord8 = le16(b + 8);
    info.infoWord10 = le16(b + 10);
    info.infoByte12 = b[12];
    info.switchNo = b[14];
    return info;
}

void BoardInfoBlock::encode(uint8_t* b) const {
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
