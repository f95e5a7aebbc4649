// A fake of the board access library's 12 functions for the power-meter library's tests: a
// scripted mailbox on the virtual clock, a dual-port RAM window with failures on chosen offsets,
// scripted results of the board calls, and a record of everything asked.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board_api.h"

namespace metertest {

using Bytes = std::vector<uint8_t>;

// A normal reply: header '@' code '!' (echoing the command), payload length, payload.
Bytes okReply(const Bytes& payload, uint16_t code = 0);
// An error reply: payload length 0xFFFF, the error code.
Bytes errorReply(uint16_t errorCode);
// A command frame as the library should send it.
Bytes frame(uint16_t code, uint16_t lengthField, const Bytes& payload = {});

class FakeBoard {
public:
    struct Sent {
        uint32_t at;
        Bytes bytes;
    };
    struct DpramEvent {
        char kind;  // 'r' byte read, 'm' block read, 'w' byte write
        uint16_t offset;
        uint16_t lengthOrValue;
        uint8_t accessByteAtRead;  // for block reads: byte 149 of the block that holds the offset
    };

    FakeBoard();
    merrowin::BoardApi api();

    // ---- Mailbox ----
    int sendResult = 0;
    std::vector<Sent> sent;
    // Called for every accepted send; typically queues the gateway's reply.
    std::function<void(const Bytes& frame)> onSend;
    // Puts a reply into the mailbox, taken by the first receive at or after now + delayMs.
    void reply(const Bytes& bytes, uint32_t delayMs = 0);
    // Answers every command with this reply after the delay.
    void answerEvery(const Bytes& bytes, uint32_t delayMs = 0);
    int receivePolls = 0;

    // ---- Dual-port RAM of port 1 ----
    std::array<uint8_t, 7000> dpram{};
    std::set<uint16_t> failReadAt;  // reads that start here fail with BRD_ERR_ACCESS
    // Reads that start here report success but deliver only their first this many bytes (0:
    // none), as a board access library does whose driver request failed.
    std::map<uint16_t, uint16_t> shortReadAt;
    std::vector<DpramEvent> dpramLog;
    void setMeterList(const Bytes& ids);  // count at 6750, IDs from 6751
    void setFloat(uint16_t offset, float value);

    // ---- Board calls ----
    bool active = true;
    int activeResult = 0, closeResult = 0, hardwareResetResult = 0, initResult = 0;
    int totalTarvik = 0;
    std::vector<uint8_t> switchNumbers;
    int switchNoResult = 0;
    std::vector<std::string> boardCalls;  // "active 3", "init 3 1", ...
    std::array<uint32_t, 6> boardInf{};
    int boardInfResult = 0;

private:
    struct Pending {
        uint32_t readyAt;
        Bytes bytes;
    };
    std::deque<Pending> mailbox_;

    int sendCmd(uint8_t board, uint8_t port, const uint8_t* src, uint16_t length);
    int receiveCmd(uint8_t board, uint8_t port, uint8_t* dst, uint16_t* length);
    uint16_t delivered(uint16_t offset, uint16_t length) const;  // bytes a read hands over
    int readByte(uint8_t port, uint16_t offset, uint8_t* value);
    int readMulti(uint8_t port, uint16_t offset, uint8_t* dst, uint16_t length);
    int writeByte(uint8_t port, uint16_t offset, uint8_t value);
};

}  // namespace metertest
