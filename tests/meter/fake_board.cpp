/*
 * Stands in for the board access library behind a merrowin::BoardApi table. Each entry casts the
 * table's context back to this FakeBoard, so the board must outlive the table. Sends go through
 * sendCmd, which records each accepted frame and runs onSend; answerEvery sets onSend to queue a
 * reply with a ready time on plat::tickCount. receiveCmd then takes replies oldest first once they
 * are due. The dual-port RAM calls check activity, port and range against a 7000-byte array and
 * log every attempt. The board calls append text to boardCalls and return the scripted results.
 */
#include "fake_board.h"

#include <cstring>

#include "Tarvik.h"
#include "platform.h"

namespace metertest {

// Code and length are little-endian. For example, okReply({0x12,3,4,5}, 1) gives 40 01 00 21 04 00
// 12 03 04 05.
Bytes okReply(const Bytes& payload, uint16_t code) {
    Bytes r{0x40, static_cast<uint8_t>(code & 0xFF), static_cast<uint8_t>(code >> 8), 0x21,
            static_cast<uint8_t>(payload.size() & 0xFF), static_cast<uint8_t>(payload.size() >> 8)};
    r.insert(r.end(), payload.begin(), payload.end());
    return r;
}

// The 0xFFFF length marks an error, and the code follows little-endian: errorReply(44) gives 40 00
// 00 21 FF FF 2C 00.
Bytes errorReply(uint16_t errorCode) {
    return {0x40, 0, 0, 0x21, 0xFF, 0xFF, static_cast<uint8_t>(errorCode & 0xFF),
            static_cast<uint8_t>(errorCode >> 8)};
}

// lengthField is taken apart from the payload, so a frame's length field need not match the bytes
// that follow it.
Bytes frame(uint16_t code, uint16_t lengthField, const Bytes& payload) {
    Bytes f{0x40, static_cast<uint8_t>(code & 0xFF), static_cast<uint8_t>(code >> 8), 0x21,
            static_cast<uint8_t>(lengthField & 0xFF), static_cast<uint8_t>(lengthField >> 8)};
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}

// The 45 blocks of 150 bytes cover offsets 0 to 6749, so the meter list at 6750 sits just past
// them. Block 2's access byte, for example, is at 449.
FakeBoard::FakeBoard() {
    // Every block's host access byte rests at 0xFF, as the gateway leaves it.
    for (int s = 0; s < 45; ++s) dpram[s * 150 + 149] = 0xFF;
}

// receiveCmd hands this reply out only once tickCount reaches readyAt.
void FakeBoard::reply(const Bytes& bytes, uint32_t delayMs) {
    mailbox_.push_back({plat::tickCount() + delayMs, bytes});
}

// This replaces any earlier onSend; each accepted send then queues its own copy of bytes.
void FakeBoard::answerEvery(const Bytes& bytes, uint32_t delayMs) {
    onSend = [this, bytes, delayMs](const Bytes&) { reply(bytes, delayMs); };
}

// The count is stored as one byte, and IDs that would fall at 7000 or beyond are dropped, which
// leaves room for at most 249.
void FakeBoard::setMeterList(const Bytes& ids) {
    dpram[6750] = static_cast<uint8_t>(ids.size());
    for (size_t i = 0; i < ids.size() && 6751 + i < dpram.size(); ++i) dpram[6751 + i] = ids[i];
}

// The float's bit pattern is written low byte first: 1.0f (0x3F800000) becomes 00 00 80 3F.
void FakeBoard::setFloat(uint16_t offset, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) dpram[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

// The checks run in order: inactive board, then port, then scripted result. Only a send that
// passes all three is recorded and reaches onSend.
int FakeBoard::sendCmd(uint8_t, uint8_t port, const uint8_t* src, uint16_t length) {
    if (!active) return BRD_ERR_ACCESS;
    if (port != 1) return BRD_ERR_BAD_PORT;
    if (sendResult != 0) return sendResult;
    Bytes bytes(src, src + length);
    sent.push_back({plat::tickCount(), bytes});
    if (onSend) onSend(bytes);
    return BRD_OK;
}

// Polls are counted before any check, so failed ones count too. Only the front reply is looked at,
// so one not yet due holds back later ones that are. Replies are cut to 512 bytes, so dst must
// hold that many.
int FakeBoard::receiveCmd(uint8_t, uint8_t, uint8_t* dst, uint16_t* length) {
    ++receivePolls;
    if (!active) return BRD_ERR_ACCESS;
    if (mailbox_.empty() || mailbox_.front().readyAt > plat::tickCount()) return BRD_ERR_NO_MESSAGE;
    const Bytes bytes = mailbox_.front().bytes;
    mailbox_.pop_front();
    const size_t n = bytes.size() > 512 ? 512 : bytes.size();
    if (n) std::memcpy(dst, bytes.data(), n);
    *length = static_cast<uint16_t>(n);
    return BRD_OK;
}

// A shortReadAt entry can only shorten a read; an entry of 10 on a 4-byte read still delivers 4.
uint16_t FakeBoard::delivered(uint16_t offset, uint16_t length) const {
    const auto it = shortReadAt.find(offset);
    return it == shortReadAt.end() || it->second > length ? length : it->second;
}

// The attempt is logged before any check. When delivered gives 0, value is left unchanged yet
// BRD_OK is returned.
int FakeBoard::readByte(uint8_t port, uint16_t offset, uint8_t* value) {
    dpramLog.push_back({'r', offset, 1, 0});
    if (!active) return BRD_ERR_ACCESS;
    if (port != 1) return BRD_ERR_BAD_PORT;
    if (offset > 6999) return BRD_ERR_RANGE;
    if (failReadAt.count(offset)) return BRD_ERR_ACCESS;
    if (delivered(offset, 1)) *value = dpram[offset];
    return BRD_OK;
}

// The access byte is taken from the block of the start offset. Offset 6760 uses 45*150+149 = 6899,
// while offset 6900 would give 7049, which is out of range and logged as 0. The sum is formed in
// 32 bits so that offset plus length cannot wrap.
int FakeBoard::readMulti(uint8_t port, uint16_t offset, uint8_t* dst, uint16_t length) {
    const uint16_t access = static_cast<uint16_t>((offset / 150) * 150 + 149);
    dpramLog.push_back({'m', offset, length, access < 7000 ? dpram[access] : uint8_t{0}});
    if (!active) return BRD_ERR_ACCESS;
    if (port != 1) return BRD_ERR_BAD_PORT;
    if (static_cast<uint32_t>(offset) + length > 7000) return BRD_ERR_RANGE;
    if (failReadAt.count(offset)) return BRD_ERR_ACCESS;
    std::memcpy(dst, dpram.data() + offset, delivered(offset, length));
    return BRD_OK;
}

// The written value is logged in lengthOrValue, before the checks.
int FakeBoard::writeByte(uint8_t port, uint16_t offset, uint8_t value) {
    dpramLog.push_back({'w', offset, value, 0});
    if (!active) return BRD_ERR_ACCESS;
    if (port != 1) return BRD_ERR_BAD_PORT;
    if (offset > 6999) return BRD_ERR_RANGE;
    dpram[offset] = value;
    return BRD_OK;
}

merrowin::BoardApi FakeBoard::api() {
    merrowin::BoardApi a;
    a.context = this;
    // Only a zero result marks the board active; closeBoard likewise clears it only on zero.
    a.activeBoard = [](void* c, uint8_t board) {
        auto* f = static_cast<FakeBoard*>(c);
        f->boardCalls.push_back("active " + std::to_string(board));
        if (f->activeResult == 0) f->active = true;
        return f->activeResult;
    };
    a.closeBoard = [](void* c, uint8_t board) {
        auto* f = static_cast<FakeBoard*>(c);
        f->boardCalls.push_back("close " + std::to_string(board));
        if (f->closeResult == 0) f->active = false;
        return f->closeResult;
    };
    // On a scripted failure the six outputs are left untouched.
    a.getBoardInf = [](void* c, uint8_t board, uint32_t* o1, uint32_t* o2, uint32_t* o3,
                       uint32_t* o4, uint32_t* o5, uint32_t* o6) {
        auto* f = static_cast<FakeBoard*>(c);
        f->boardCalls.push_back("inf " + std::to_string(board));
        if (f->boardInfResult) return f->boardInfResult;
        uint32_t* outs[6] = {o1, o2, o3, o4, o5, o6};
        for (int i = 0; i < 6; ++i) *outs[i] = f->boardInf[i];
        return 0;
    };
    // init changes no state and returns only the scripted result.
    a.init = [](void* c, uint8_t board, uint8_t port) {
        auto* f = static_cast<FakeBoard*>(c);
        f->boardCalls.push_back("init " + std::to_string(board) + " " + std::to_string(port));
        return f->initResult;
    };
    // A scripted switchNoResult wins over the range check; an index past switchNumbers gives
    // BRD_ERR_NO_SUCH_BOARD.
    a.getTarvikBoardSwitchNo = [](void* c, uint8_t n, uint8_t* switchNo) {
        auto* f = static_cast<FakeBoard*>(c);
        f->boardCalls.push_back("switch " + std::to_string(n));
        if (f->switchNoResult) return f->switchNoResult;
        if (n >= f->switchNumbers.size()) return static_cast<int>(BRD_ERR_NO_SUCH_BOARD);
        *switchNo = f->switchNumbers[n];
        return 0;
    };
    a.dpramWriteByte = [](void* c, uint8_t, uint8_t port, uint16_t offset, uint8_t value) {
        return static_cast<FakeBoard*>(c)->writeByte(port, offset, value);
    };
    a.dpramReadByte = [](void* c, uint8_t, uint8_t port, uint16_t offset, uint8_t* value) {
        return static_cast<FakeBoard*>(c)->readByte(port, offset, value);
    };
    a.dpramReadMultiByte = [](void* c, uint8_t, uint8_t port, uint16_t offset, uint8_t* dst,
                              uint16_t length) {
        return static_cast<FakeBoard*>(c)->readMulti(port, offset, dst, length);
    };
    a.receiveCmd = [](void* c, uint8_t board, uint8_t port, uint8_t* dst, uint16_t* length) {
        return static_cast<FakeBoard*>(c)->receiveCmd(board, port, dst, length);
    };
    a.sendCmd = [](void* c, uint8_t board, uint8_t port, const uint8_t* src, uint16_t length) {
        return static_cast<FakeBoard*>(c)->sendCmd(board, port, src, length);
    };
    a.hardwareReset = [](void* c, uint8_t board, uint8_t port) {
        auto* f = static_cast<FakeBoard*>(c);
        f->boardCalls.push_back("reset " + std::to_string(board) + " " + std::to_string(port));
        return f->hardwareResetResult;
    };
    // Returns totalTarvik as the count, without checking it against switchNumbers.
    a.totalTarvikBoard = [](void* c) {
        auto* f = static_cast<FakeBoard*>(c);
        f->boardCalls.push_back("total");
        return f->totalTarvik;
    };
    return a;
}

}  // namespace metertest
