// The board table: one slot per switch number, filled once by discovery.
#pragma once

#include <cstdint>

#include "driver/board_driver.h"
#include "platform.h"

namespace tarvik {

constexpr int kMaxBoards = 16;
constexpr int kPortsWithState = 4;   // per-port state exists for ports 1..4 only
constexpr uint8_t kNoBoard = 0xFF;   // kindOrdinal of an empty slot

// Board kinds: the reported type code under the mask 0xFF0F.
constexpr uint16_t kKindMask = 0xFF0F;
constexpr uint16_t KIND_TARVIK = 0xC101;
constexpr uint16_t KIND_OSMIRE = 0xC104;
constexpr uint16_t KIND_QUENDAL = 0xC108;

struct BoardSlot {
    uint8_t kindOrdinal;      // position among filed boards of its kind; kNoBoard: empty
    uint8_t interfaceIndex;   // index of the device among the present interfaces
    uint8_t switchNo;
    uint8_t portCount;
    uint16_t infoWord2;
    uint16_t infoWord4;
    uint16_t typeCode;        // as reported; kind = typeCode & kKindMask
    uint16_t infoWord8;
    uint16_t infoWord10;
    uint8_t infoByte12;
    uint8_t active;           // activated in this process
    uint8_t linked;           // link-on granted
    DeviceHandle device;
    plat::ThreadHandle eventThread;
    plat::EventHandle msgEvent;      // "TarvikEvent%02x"
    plat::EventHandle userIsrEvent;  // "TarvikUserI%02x"
    plat::EventHandle debugEvent;    // "TarvikDebug%02x"
    uint8_t pendingRx[kPortsWithState];  // ports 1..4: received frames last reported waiting
    uint8_t downloadMode;
};

struct BoardTable {
    uint8_t enumerated;
    uint8_t deviceCount;
    uint8_t boardCount;
    uint8_t tarvikCount;
    uint8_t osmireCount;
    uint8_t quendalCount;
    BoardSlot slots[kMaxBoards];
};

// The 16-byte answer of IOCTL_BOARD_GET_INFO, little-endian.
struct BoardInfoBlock {
    uint8_t portCount;
    uint16_t infoWord2;
    uint16_t infoWord4;
    uint16_t typeCode;
    uint16_t infoWord8;
    uint16_t infoWord10;
    uint8_t infoByte12;
    uint8_t switchNo;

    static constexpr uint32_t kSize = 16;
    static constexpr uint32_t kReadSize = 15;  // through the switch number; byte 15 is not used
    static BoardInfoBlock decode(const uint8_t* bytes);
    void encode(uint8_t* bytes) const;
};

}  // namespace tarvik
