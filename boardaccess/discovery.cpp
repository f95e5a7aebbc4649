// Board discovery: the first call that needs the boards enumerates the driver's devices once and
// files every board of a known kind under its switch number.
#include "board_access.h"
#include "driver/ioctl_codes.h"

namespace tarvik {

int BoardAccess::ensureEnumerated() {
    // Once published_ is set, each call returns here without the lock; a failed enumeration leaves
    // it false, so the next call tries again.
    if (published_.load(std::memory_order_acquire)) return BRD_OK;
    // Two first calls at once must not enumerate twice or see a half-filled table.
    plat::LockGuard guard(enumerationLock_);
    if (published_.load(std::memory_order_acquire)) return BRD_OK;
    return enumerateBoards();
}

int BoardAccess::enumerateBoards() {
    uint8_t count = 0;
    if (!driver_.countDevices(count)) return BRD_ERR_NO_DEVICE;
    // More than 16 devices are cut to 16; a count of 0 is reported as no device.
    if (count > kMaxBoards) count = kMaxBoards;
    if (count == 0) return BRD_ERR_NO_DEVICE;

    table_.deviceCount = count;
    table_.boardCount = table_.tarvikCount = table_.osmireCount = table_.quendalCount = 0;
    // Every slot starts empty with kindOrdinal kNoBoard, so switch numbers that no board reports
    // stay empty.
    for (BoardSlot& s : table_.slots) {
        s = BoardSlot{};
        s.kindOrdinal = kNoBoard;
    }
    // Each board's user ISR pointer and receive-query times are cleared along with the table.
    for (int b = 0; b < kMaxBoards; ++b) {
        userIsrTable_[b].store(nullptr);
        rxQueryTime_[b] = 0;
        rxQueryCallTime_[b] = 0;
    }

    for (uint8_t i = 0; i < count; ++i) {
        DeviceHandle device = openBoardInterface(i);
        // A device that will not open, or whose info read fails, is skipped, and the rest are
        // still read.
        if (!device) continue;
        readBoardInfo(device, i);
        driver_.close(device);
    }

    table_.enumerated = 1;
    // Release store only after the table is full, paired with the acquire loads in
    // ensureEnumerated.
    published_.store(true, std::memory_order_release);
    plat::requestMillisecondTimerResolution();
    return BRD_OK;
}

DeviceHandle BoardAccess::openBoardInterface(uint8_t interfaceIndex) {
    return driver_.openInterface(interfaceIndex);
}

void BoardAccess::readBoardInfo(DeviceHandle device, uint8_t interfaceIndex) {
    uint8_t answer[BoardInfoBlock::kSize];
    // Too short an answer leaves the device out, as a failed one does.
    if (!requestOn(device, IOCTL_BOARD_GET_INFO, nullptr, 0, answer, sizeof answer,
                   BoardInfoBlock::kReadSize))
        return;
    const BoardInfoBlock info = BoardInfoBlock::decode(answer);

    uint8_t* kindCount = nullptr;
    // Only the masked type code picks the kind: e.g. 0xC1F1 masks to 0xC101 and counts as Tarvik;
    // unknown kinds are dropped.
    switch (info.typeCode & kKindMask) {
        case KIND_TARVIK: kindCount = &table_.tarvikCount; break;
        case KIND_OSMIRE: kindCount = &table_.osmireCount; break;
        case KIND_QUENDAL: kindCount = &table_.quendalCount; break;
        default: return;
    }
    // Switch numbers 16 and above have no slot, so such a board is left out.
    if (info.switchNo >= kMaxBoards) return;

    // A second board with the same switch number overwrites this slot, though both are counted.
    BoardSlot& s = table_.slots[info.switchNo];
    s.interfaceIndex = interfaceIndex;
    s.switchNo = info.switchNo;
    s.portCount = info.portCount;
    s.infoWord2 = info.infoWord2;
    s.infoWord4 = info.infoWord4;
    s.typeCode = info.typeCode;
    s.infoWord8 = info.infoWord8;
    s.infoWord10 = info.infoWord10;
    s.infoByte12 = info.infoByte12;

    ++table_.boardCount;
    // Ordinals run 0, 1, 2 per kind in interface order; e.g. the second Osmire board found gets 1.
    s.kindOrdinal = (*kindCount)++;
}

int BoardAccess::getDllVersion() { return TARVIK_DLL_VERSION; }

// A failed enumeration reads as zero boards.
int BoardAccess::totalBoard() { return ensureEnumerated() == BRD_OK ? table_.boardCount : 0; }
int BoardAccess::totalTarvikBoard() { return ensureEnumerated() == BRD_OK ? table_.tarvikCount : 0; }
int BoardAccess::totalOsmireBoard() { return ensureEnumerated() == BRD_OK ? table_.osmireCount : 0; }
int BoardAccess::totalQuendalBoard() {
    return ensureEnumerated() == BRD_OK ? table_.quendalCount : 0;
}

int BoardAccess::kindLookup(uint16_t kind, uint8_t count, uint32_t n, uint8_t* switchNo) {
    const uint8_t index = argByte(n);
    // With two boards of a kind, n 0 and 1 are searched, and n 2 or more returns
    // BRD_ERR_NO_SUCH_BOARD.
    if (index >= count) return BRD_ERR_NO_SUCH_BOARD;
    for (uint8_t b = 0; b < kMaxBoards; ++b) {
        const BoardSlot& s = table_.slots[b];
        if (s.kindOrdinal != kNoBoard && (s.typeCode & kKindMask) == kind && s.kindOrdinal == index) {
            *switchNo = b;
            return BRD_OK;
        }
    }
    // Only after two boards reported one switch number; 16 names no board.
    *switchNo = kMaxBoards;
    return BRD_OK;
}

int BoardAccess::getTarvikBoardSwitchNo(uint32_t n, uint8_t* switchNo) {
    if (int rc = ensureEnumerated()) return rc;
    return kindLookup(KIND_TARVIK, table_.tarvikCount, n, switchNo);
}

int BoardAccess::getOsmireBoardSwitchNo(uint32_t n, uint8_t* switchNo) {
    if (int rc = ensureEnumerated()) return rc;
    return kindLookup(KIND_OSMIRE, table_.osmireCount, n, switchNo);
}

int BoardAccess::getQuendalBoardSwitchNo(uint32_t n, uint8_t* switchNo) {
    if (int rc = ensureEnumerated()) return rc;
    return kindLookup(KIND_QUENDAL, table_.quendalCount, n, switchNo);
}

int BoardAccess::getBoardInf(uint32_t boardArg, uint32_t* out1, uint32_t* out2, uint32_t* out3,
                             uint32_t* out4, uint32_t* out5, uint32_t* out6) {
    const uint8_t board = argByte(boardArg);
    if (int rc = ensureEnumerated()) return rc;
    // Enumeration runs first, so the table is filled before checkBoard runs.
    if (int rc = checkBoard(board)) return rc;
    const BoardSlot& s = slot(board);
    *out1 = s.infoWord4;
    *out2 = s.infoWord2;
    *out3 = s.infoWord8;
    *out4 = s.typeCode;
    *out5 = s.infoWord10;
    *out6 = s.infoByte12;
    return BRD_OK;
}

int BoardAccess::getCardPortNum(uint32_t boardArg, uint8_t* ports) {
    const uint8_t board = argByte(boardArg);
    if (int rc = ensureEnumerated()) return rc;
    if (int rc = checkBoard(board)) return rc;
    *ports = slot(board).portCount;
    return BRD_OK;
}

}  // namespace tarvik
