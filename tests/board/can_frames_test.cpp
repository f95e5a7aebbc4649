// Sending and receiving CAN frames: the exact SJA1000 bytes on the wire, the decoding of received
// frames, and the send-result poll.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "board_fixture.h"

using namespace tarvik;
using boardtest::ScriptedBoard;
using testsupport::ScriptedDriver;
using Bytes = std::vector<uint8_t>;

namespace {

// Twelve bytes, more than a frame holds, so a length above 8 shows up as cut.
const uint8_t kData[12] = {0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB};

// ---- Sending ----

struct SendCase {
    const char* name;
    uint32_t port, mode, id, rtr, dlc;  // 32-bit argument slots
    Bytes wire;
};

class SendBytes : public ScriptedBoard, public ::testing::WithParamInterface<SendCase> {};

// The send request carries the port, a frame-information byte, the identifier bytes and then dlc
// data bytes, and its answer is one byte. Both send and result poll answer 0 here.
TEST_P(SendBytes, GoOnTheWireInTheControllerLayout) {
    const SendCase& c = GetParam();
    activate();
    driver.setDefaultStatus(IOCTL_BOARD_SEND_FRAME, 0);
    driver.setDefaultStatus(IOCTL_BOARD_POLL_SEND_RESULT, 0);
    EXPECT_EQ(lib.sendWithoutStruct(kSwitch, c.port, c.mode, c.id, c.rtr, c.dlc, kData), BRD_OK);
    const auto sent = driver.callsOf(IOCTL_BOARD_SEND_FRAME);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].input, c.wire);
    EXPECT_EQ(sent[0].answerSize, 1u);
}

// Worked layout: the information byte holds 0x80 for extended, 0x40 for remote and the length in
// its low bits. A standard identifier 0x123 shifted left 5 is 0x2460, giving 0x24 and 0x60, and a
// remote frame also sets 0x10 in the second byte. An extended 0x3FF shifted left 3 is 0x1FF8 over
// four bytes, and remote adds 0x04 to the last. Only the low byte of each byte argument counts, so
// a mode or rtr of 0x100 is 0.
INSTANTIATE_TEST_SUITE_P(
    Frames, SendBytes,
    ::testing::Values(
        SendCase{"StandardData", 1, 0, 0x123, 0, 2, {0x01, 0x02, 0x24, 0x60, 0xD0, 0xD1}},
        SendCase{"StandardRemote", 1, 0, 0x123, 1, 2, {0x01, 0x42, 0x24, 0x70, 0xD0, 0xD1}},
        SendCase{"ExtendedData", 2, 1, 0x3FF, 0, 0, {0x02, 0x80, 0x00, 0x00, 0x1F, 0xF8}},
        SendCase{"ExtendedRemote", 2, 1, 0x3FF, 1, 0, {0x02, 0xC0, 0x00, 0x00, 0x1F, 0xFC}},
        SendCase{"ExtendedAllBits", 2, 1, 0x1FFFFFFF, 0, 0, {0x02, 0x80, 0xFF, 0xFF, 0xFF, 0xF8}},
        // Only the bits the frame's kind holds are sent; any non-zero mode or rtr counts.
        SendCase{"StandardIdCut", 1, 0, 0xFFFFF923, 0, 0, {0x01, 0x00, 0x24, 0x60}},
        SendCase{"ExtendedIdCut", 1, 0x80, 0xE0000001, 0x40, 0, {0x01, 0xC0, 0x00, 0x00, 0x00, 0x0C}},
        SendCase{"LengthTwelveSentAsEight", 1, 0, 0x123, 0, 12,
                 {0x01, 0x08, 0x24, 0x60, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7}},
        SendCase{"ByteArgumentsUseTheLowByte", 0x101, 0x100, 0x123, 0x100, 0x102,
                 {0x01, 0x02, 0x24, 0x60, 0xD0, 0xD1}}),
    [](const auto& info) { return std::string(info.param.name); });

// sendMsg reads mode, id, rtr, dlc and data from the record. 0xC1 is extended, remote and length
// 1, and the data byte still follows even though the frame is remote.
TEST_F(ScriptedBoard, SendMsgPassesTheRecordsFields) {
    activate();
    driver.setDefaultStatus(IOCTL_BOARD_SEND_FRAME, 0);
    driver.setDefaultStatus(IOCTL_BOARD_POLL_SEND_RESULT, 0);
    CanMsg msg{};
    msg.timeStamp = 0x1122334455667788ull;  // not read
    msg.mode = 1;
    msg.id = 0x3FF;
    msg.rtr = 1;
    msg.dlc = 1;
    msg.data[0] = 0xAB;
    EXPECT_EQ(lib.sendMsg(kSwitch, 2, &msg), BRD_OK);
    EXPECT_EQ(driver.callsOf(IOCTL_BOARD_SEND_FRAME).at(0).input,
              (Bytes{0x02, 0xC1, 0x00, 0x00, 0x1F, 0xFC, 0xAB}));
}

// Ten busy answers, one failed request, then busy forever: 800 polls in all with the failed one
// counted, ending in BRD_ERR_TIMEOUT. In the second half, three busy answers and then 0x35 end the
// loop on the fourth poll, which carries no input, and its status is returned.
TEST_F(ScriptedBoard, SendResultPollRunsEightHundredTriesAndAFailedPollIsOneOfThem) {
    activate();
    driver.setDefaultStatus(IOCTL_BOARD_SEND_FRAME, 0);
    driver.queueStatus(IOCTL_BOARD_POLL_SEND_RESULT, STATUS_BUSY, 10);
    driver.queue(IOCTL_BOARD_POLL_SEND_RESULT, ScriptedDriver::fail());
    driver.setDefaultStatus(IOCTL_BOARD_POLL_SEND_RESULT, STATUS_BUSY);
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.sendWithoutStruct(kSwitch, 1, 0, 1, 0, 0, kData), BRD_ERR_TIMEOUT);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_SEND_RESULT), 800u);
    EXPECT_EQ(clock.now(), start);  // the tries yield, they do not pause

    driver.clearCalls();
    driver.queueStatus(IOCTL_BOARD_POLL_SEND_RESULT, STATUS_BUSY, 3);
    driver.queueStatus(IOCTL_BOARD_POLL_SEND_RESULT, 0x35);
    EXPECT_EQ(lib.sendWithoutStruct(kSwitch, 1, 0, 1, 0, 0, kData), 0x35);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_SEND_RESULT), 4u);
    EXPECT_TRUE(driver.callsOf(IOCTL_BOARD_POLL_SEND_RESULT).at(0).input.empty());
}

// A failed send request gives BRD_ERR_ACCESS before any result poll.
TEST_F(ScriptedBoard, AFailedSendRequestPollsNothing) {
    activate();
    driver.setDefault(IOCTL_BOARD_SEND_FRAME, ScriptedDriver::fail());
    EXPECT_EQ(lib.sendWithoutStruct(kSwitch, 1, 0, 1, 0, 0, kData), BRD_ERR_ACCESS);
    EXPECT_EQ(driver.count(IOCTL_BOARD_POLL_SEND_RESULT), 0u);
}

// ---- Receiving ----

// A 22-byte frame answer: status, frame-information byte, identifier bytes, data positions and
// the time stamp halves.
Bytes frameAnswer(uint8_t info, Bytes idAndData, uint32_t high = 0x01020304, uint32_t low = 0xA0B0C0D0) {
    // Byte 0 is the status (0 here), byte 1 the information byte, bytes 2 to 13 the identifier and
    // data, bytes 14 to 17 the high half and bytes 18 to 21 the low half.
    Bytes a(22, 0);
    a[1] = info;
    for (size_t i = 0; i < idAndData.size(); ++i) a[2 + i] = idAndData[i];
    // The halves are written least significant byte first, so high 0x01020304 lands as 04 03 02 01
    // in bytes 14 to 17.
    for (int i = 0; i < 4; ++i) {
        a[14 + i] = static_cast<uint8_t>(high >> (8 * i));
        a[18 + i] = static_cast<uint8_t>(low >> (8 * i));
    }
    return a;
}

// Every output starts as 0xEE, so any field the receive leaves unwritten can be detected;
// untouched compares against a fresh instance.
struct Outputs {
    uint8_t mode = 0xEE;
    uint32_t id = 0xEEEEEEEE;
    uint8_t rtr = 0xEE;
    uint8_t dlc = 0xEE;
    uint8_t data[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    uint32_t high = 0xEEEEEEEE;
    uint32_t low = 0xEEEEEEEE;

    bool untouched() const {
        const Outputs fresh;
        return mode == fresh.mode && id == fresh.id && rtr == fresh.rtr && dlc == fresh.dlc &&
               std::memcmp(data, fresh.data, sizeof data) == 0 && high == fresh.high &&
               low == fresh.low;
    }
};

class Receive : public ScriptedBoard {
protected:
    // The driver holds one frame and answers the receive with `answer`.
    int receive(const ScriptedDriver::Reply& answer, Outputs& out) {
        // A count of 1 is queued first, so the receive sees a frame waiting and goes on to the
        // receive request.
        driver.queue(IOCTL_BOARD_RX_COUNT, {true, {1, 0}});
        driver.queue(IOCTL_BOARD_RECEIVE_FRAME, answer);
        return lib.receiveWithoutStruct(kSwitch, 1, &out.mode, &out.id, &out.rtr, &out.dlc,
                                        out.data, &out.high, &out.low);
    }
};

struct Decoded {
    const char* name;
    Bytes answer;
    uint8_t mode;
    uint32_t id;
    uint8_t rtr, dlc;
    Bytes data;  // all 8 positions afterwards
};

class ReceiveDecoding : public Receive, public ::testing::WithParamInterface<Decoded> {};

// The receive request's only input is the port, and it expects a 22-byte answer; the time stamp
// halves come back exactly as frameAnswer wrote them.
TEST_P(ReceiveDecoding, WritesTheFramesFields) {
    const Decoded& c = GetParam();
    activate();
    Outputs out;
    EXPECT_EQ(receive({true, c.answer}, out), BRD_OK);
    EXPECT_EQ(out.mode, c.mode);
    EXPECT_EQ(out.id, c.id);
    EXPECT_EQ(out.rtr, c.rtr);
    EXPECT_EQ(out.dlc, c.dlc);
    EXPECT_EQ(Bytes(out.data, out.data + 8), c.data);
    EXPECT_EQ(out.high, 0x01020304u);
    EXPECT_EQ(out.low, 0xA0B0C0D0u);
    EXPECT_EQ(driver.callsOf(IOCTL_BOARD_RECEIVE_FRAME).at(0).input, Bytes{1});
    EXPECT_EQ(driver.callsOf(IOCTL_BOARD_RECEIVE_FRAME).at(0).answerSize, 22u);
}

// Traced: info 0x03 is standard with length 3, and 0x24 0x60 shifted right 5 gives 0x123. Three
// data bytes are copied and positions 3 to 7 set to 0, although the answer held 9s. Info 0x82 is
// extended with length 2, and FF FF FF FC shifted right 3 gives 0x1FFFFFFF. A remote frame leaves
// the data untouched, and a length of 15 is capped at 8.
INSTANTIATE_TEST_SUITE_P(
    Frames, ReceiveDecoding,
    ::testing::Values(
        Decoded{"StandardLengthThreeZeroesTheRest", frameAnswer(0x03, {0x24, 0x60, 1, 2, 3, 9, 9, 9, 9, 9}),
                0, 0x123, 0, 3, {1, 2, 3, 0, 0, 0, 0, 0}},
        // The remote-frame bit among the identifier bytes is not read: rtr comes from bit 6.
        Decoded{"ExtendedAllBitsDataFrame", frameAnswer(0x82, {0xFF, 0xFF, 0xFF, 0xFC, 7, 8}),
                1, 0x1FFFFFFF, 0, 2, {7, 8, 0, 0, 0, 0, 0, 0}},
        Decoded{"ExtendedRemoteLeavesData", frameAnswer(0xC2, {0xFF, 0xFF, 0xFF, 0xF8, 7, 8}),
                1, 0x1FFFFFFF, 1, 2, Bytes(8, 0xEE)},
        Decoded{"StandardRemoteLeavesData", frameAnswer(0x40, {0x24, 0x60}), 0, 0x123, 1, 0, Bytes(8, 0xEE)},
        Decoded{"LengthFifteenGivesEight", frameAnswer(0x0F, {0x24, 0x70, 1, 2, 3, 4, 5, 6, 7, 8}),
                0, 0x123, 0, 8, {1, 2, 3, 4, 5, 6, 7, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

// Sizes 2, 13 and 21 lie between a lone status and a full frame, and 0 is no answer at all. A
// one-byte answer is the separate status case below.
TEST_F(Receive, AnswerOfTwoToTwentyOneBytesOrNoneIsRefusedAndWritesNothing) {
    activate();
    for (size_t size : {0u, 2u, 13u, 21u}) {
        Outputs out;
        Bytes answer = frameAnswer(0x08, {0x24, 0x60, 1, 2, 3, 4, 5, 6, 7, 8});
        answer.resize(size);
        EXPECT_EQ(receive({true, answer}, out), BRD_ERR_ACCESS) << size;
        EXPECT_TRUE(out.untouched()) << size;
    }
}

// A one-byte answer is a status. 0x09 is returned as is, and port 1's count (pendingRx[0]) keeps
// the 1 the receive's own look read. STATUS_NO_MESSAGE becomes BRD_ERR_NO_MESSAGE and sets that
// count to 0.
TEST_F(Receive, StatusAloneIsTheResultAndTwentyOneEmptiesThePort) {
    activate();
    driver.queue(IOCTL_BOARD_RX_COUNT, {true, {4, 0}});
    EXPECT_EQ(lib.rxMsgCount(kSwitch, 1), 4);
    Outputs out;
    EXPECT_EQ(receive({true, {0x09}}, out), 0x09);
    EXPECT_EQ(boardSlot().pendingRx[0], 1);  // the count of that receive's own look
    EXPECT_EQ(receive({true, {STATUS_NO_MESSAGE}}, out), BRD_ERR_NO_MESSAGE);
    EXPECT_EQ(boardSlot().pendingRx[0], 0);
    EXPECT_TRUE(out.untouched());
}

// The look reports 3 waiting and one frame is taken, which leaves 2.
TEST_F(Receive, AFrameLowersTheWaitingCount) {
    activate();
    driver.queue(IOCTL_BOARD_RX_COUNT, {true, {3, 0}});
    driver.queue(IOCTL_BOARD_RECEIVE_FRAME, {true, frameAnswer(0x00, {0x24, 0x60})});
    Outputs out;
    EXPECT_EQ(lib.receiveWithoutStruct(kSwitch, 1, &out.mode, &out.id, &out.rtr, &out.dlc, out.data,
                                       &out.high, &out.low),
              BRD_OK);
    EXPECT_EQ(boardSlot().pendingRx[0], 2);
}

// Traced order: before discovery the receive gives BRD_ERR_NO_DEVICE. After discovery, an inactive
// board gives BRD_ERR_ACCESS and rxMsgCount gives 0, with no request beyond discovery's. Once the
// board is active with these counts, port 1 has no message, and port 3 is beyond the board's two
// ports. No receive request is ever sent and no output is written.
TEST_F(Receive, NothingWaitingOrBoardNotActiveWritesNothing) {
    Outputs out;
    uint8_t* d = out.data;
    EXPECT_EQ(lib.rxMsgCount(kSwitch, 1), 0);
    EXPECT_EQ(lib.receiveWithoutStruct(kSwitch, 1, &out.mode, &out.id, &out.rtr, &out.dlc, d,
                                       &out.high, &out.low),
              BRD_ERR_NO_DEVICE);  // the receive does not start the discovery
    lib.totalBoard();
    EXPECT_EQ(lib.receiveWithoutStruct(kSwitch, 1, &out.mode, &out.id, &out.rtr, &out.dlc, d,
                                       &out.high, &out.low),
              BRD_ERR_ACCESS);
    EXPECT_EQ(lib.rxMsgCount(kSwitch, 1), 0);
    EXPECT_TRUE(driver.calls().size() == 1u);  // only the board information

    activate();
    driver.setDefault(IOCTL_BOARD_RX_COUNT, {true, {0, 0}});
    driver.setDefault(IOCTL_BOARD_START_RX_COUNT_QUERY, {true, {0, 0}});
    driver.setDefault(IOCTL_BOARD_POLL_RX_COUNT, {true, {3, 0}});
    EXPECT_EQ(lib.receiveWithoutStruct(kSwitch, 1, &out.mode, &out.id, &out.rtr, &out.dlc, d,
                                       &out.high, &out.low),
              BRD_ERR_NO_MESSAGE);
    EXPECT_EQ(lib.receiveWithoutStruct(kSwitch, 3, &out.mode, &out.id, &out.rtr, &out.dlc, d,
                                       &out.high, &out.low),
              BRD_ERR_BAD_PORT);
    EXPECT_EQ(driver.count(IOCTL_BOARD_RECEIVE_FRAME), 0u);
    EXPECT_TRUE(out.untouched());
}

// A memset pattern checks the record. No waiting frame, a no-message status and a 21-byte answer
// each leave it byte for byte as before. A full frame then fills it: the time stamp puts high half
// 0x00000002 above low half 0x80000001, and 00 00 1F F8 shifted right 3 gives 0x3FF.
TEST_F(Receive, ReceiveMsgFillsTheRecordOnlyWithAFrame) {
    activate();
    CanMsg msg;
    std::memset(&msg, 0x5A, sizeof msg);
    const CanMsg before = msg;
    driver.setDefault(IOCTL_BOARD_START_RX_COUNT_QUERY, {true, {1, 0}});  // no board-side count
    driver.queue(IOCTL_BOARD_RX_COUNT, {true, {0, 0}});
    EXPECT_EQ(lib.receiveMsg(kSwitch, 1, &msg), BRD_ERR_NO_MESSAGE);
    driver.queue(IOCTL_BOARD_RX_COUNT, {true, {1, 0}});
    driver.queue(IOCTL_BOARD_RECEIVE_FRAME, {true, {STATUS_NO_MESSAGE}});
    EXPECT_EQ(lib.receiveMsg(kSwitch, 1, &msg), BRD_ERR_NO_MESSAGE);
    driver.queue(IOCTL_BOARD_RX_COUNT, {true, {1, 0}});
    driver.queue(IOCTL_BOARD_RECEIVE_FRAME, {true, Bytes(21, 0)});
    EXPECT_EQ(lib.receiveMsg(kSwitch, 1, &msg), BRD_ERR_ACCESS);
    EXPECT_EQ(std::memcmp(&msg, &before, sizeof msg), 0);

    driver.queue(IOCTL_BOARD_RX_COUNT, {true, {1, 0}});
    driver.queue(IOCTL_BOARD_RECEIVE_FRAME,
                 {true, frameAnswer(0x82, {0x00, 0x00, 0x1F, 0xF8, 0x11, 0x22}, 0x00000002, 0x80000001)});
    EXPECT_EQ(lib.receiveMsg(kSwitch, 1, &msg), BRD_OK);
    EXPECT_EQ(msg.timeStamp, 0x0000000280000001ull);
    EXPECT_EQ(msg.mode, 1);
    EXPECT_EQ(msg.id, 0x3FFu);
    EXPECT_EQ(msg.rtr, 0);
    EXPECT_EQ(msg.dlc, 2);
    EXPECT_EQ(Bytes(msg.data, msg.data + 8), (Bytes{0x11, 0x22, 0, 0, 0, 0, 0, 0}));
}

// The record's layout is fixed: an 8-byte time stamp, mode at 8, a 4-byte id aligned at 12, rtr
// and dlc at 16 and 17, and eight data bytes from 18. Padding then rounds the size up to 32 for
// the time stamp's 8-byte alignment.
TEST(CanMsgLayout, HasNaturalAlignment) {
    EXPECT_EQ(offsetof(CanMsg, timeStamp), 0u);
    EXPECT_EQ(offsetof(CanMsg, mode), 8u);
    EXPECT_EQ(offsetof(CanMsg, id), 12u);
    EXPECT_EQ(offsetof(CanMsg, rtr), 16u);
    EXPECT_EQ(offsetof(CanMsg, dlc), 17u);
    EXPECT_EQ(offsetof(CanMsg, data), 18u);
    EXPECT_EQ(sizeof(CanMsg), 32u);
}

}  // namespace
