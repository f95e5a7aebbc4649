// The gateway transaction: deadline, one resend, reply decoding and result codes, on the
// virtual clock.
#include <gtest/gtest.h>

#include "meter_fixture.h"

using namespace metertest;

namespace {

using Transaction = MeterFixture;

// With a silent gateway the command is sent at the start, sent again with identical bytes after
// 500 ms, and given up after 1000 ms. One Timeout line is written per wait, and the failure line
// carries 10023, the no-reply code.
TEST_F(Transaction, SilentGatewayGivesTwoSendsTwoTimeoutsAndNoReplyAfterOneSecond) {
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.startAutoResp(0), PM_ERR_NO_REPLY);
    EXPECT_EQ(elapsedSince(start), 1000u);
    ASSERT_EQ(board.sent.size(), 2u);
    EXPECT_EQ(board.sent[0].at, start);
    EXPECT_EQ(board.sent[1].at, start + 500);
    EXPECT_EQ(board.sent[0].bytes, board.sent[1].bytes);
    const auto lines = trace.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Timeout"), 2);
    EXPECT_EQ(lines.back(), "TarvikPM_StartAutoResp Error!(10023)");
}

// 0xFFFFFF00 is 256 ms short of the wrap, so the 1000 ms run ends with the tick count at 744. The
// measured time must still come out at 1000 ms.
TEST_F(Transaction, DeadlineSurvivesTickCountWrap) {
    clock.set(0xFFFFFF00u);
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.startAutoResp(0), PM_ERR_NO_REPLY);
    EXPECT_EQ(elapsedSince(start), 1000u);
}

// Replies that become ready at a given time after the first send; the first one's fate decides.
struct DeadlineCase {
    const char* name;
    uint32_t firstReplyAt;
    int expectedVersion;  // 1: the first reply counted, 2: the resend's reply
    size_t sends;
};

class ReplyDeadline : public Transaction, public ::testing::WithParamInterface<DeadlineCase> {};

// A reply ready at 499 ms is taken on the first wait. One ready at 500 ms falls on the deadline
// poll and is dropped, so the command is resent and the resend's reply, version 2, is decoded.
TEST_P(ReplyDeadline, ReplyOnThePollAtTheDeadlineIsDropped) {
    const DeadlineCase& c = GetParam();
    int sendNo = 0;
    board.onSend = [&](const Bytes&) {
        if (++sendNo == 1)
            board.reply(okReply({1, 0, 0, 0}), c.firstReplyAt);
        else
            board.reply(okReply({2, 0, 0, 0}));
    };
    EXPECT_EQ(lib.getFirmwareVersion(0), c.expectedVersion);
    EXPECT_EQ(board.sent.size(), c.sends);
}

INSTANTIATE_TEST_SUITE_P(All, ReplyDeadline,
                         ::testing::Values(DeadlineCase{"at_once", 0, 1, 1},
                                           DeadlineCase{"just_in_time", 499, 1, 1},
                                           DeadlineCase{"at_deadline", 500, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first reply arrives at 1050 ms, after the command gave up at 1000 ms, and the resend gets no
// reply. That late reply stays waiting, and the next command reads it as its own answer.
TEST_F(Transaction, LateReplyIsTakenByTheNextCommand) {
    int sendNo = 0;
    board.onSend = [&](const Bytes&) {
        if (++sendNo == 1) board.reply(okReply({0x42}), 1050);
    };
    uint8_t baud = 0;
    EXPECT_EQ(lib.getBaudRate(0, &baud), PM_ERR_NO_REPLY);
    EXPECT_EQ(baud, 0);
    uint8_t can = 0;
    EXPECT_EQ(lib.getCANStatus(0, &can), PM_OK);
    EXPECT_EQ(can, 0x42);
}

// The gateway's error code, anywhere from 0 to 65535, is returned unchanged, and code 0 is the
// same value as success.
TEST_F(Transaction, ErrorReplyCodesPassThroughAndZeroIsSuccess) {
    for (uint16_t code : {0, 1, 1000, 10023, 65535}) {
        board.answerEvery(errorReply(code));
        EXPECT_EQ(lib.stopAutoResp(0), code);
    }
}

// Payload 0x03, 0x01 decodes as (1 << 12) + (3 << 8) = 4864: the second byte gives the top four
// bits, the first byte the next four.
TEST_F(Transaction, ErrorReplyWithCodeZeroIsDecodedAsANormalReply) {
    Bytes reply = errorReply(0);
    reply.insert(reply.end(), {0x03, 0x01});
    board.answerEvery(reply);
    EXPECT_EQ(lib.getFirmwareVersion(0), (0x1 << 12) + (0x3 << 8));
}

// Send error 2 becomes 10002, the board base plus the code. No time passes, no receive poll is
// made, and the trace names message id 3.
TEST_F(Transaction, InactiveBoardIsRefusedAtOnceWithoutWaiting) {
    board.active = false;
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.startAutoResp(0), PM_ERR_BOARD_BASE + 2);
    EXPECT_EQ(elapsedSince(start), 0u);
    EXPECT_EQ(board.receivePolls, 0);
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{"MSGID:3 , Send Error(2)",
                                                       "TarvikPM_StartAutoResp Error!(10002)"}));
}

// The reply is ready at 120 ms, so both receive lines show 120 ms. Header bytes print in decimal,
// except [3], 0x21, which is shown as '!'.
TEST_F(Transaction, ProgressLinesCarryTimesAndHeaderBytes) {
    board.answerEvery(okReply({}, 9), 120);
    EXPECT_EQ(lib.startAutoResp(0), PM_OK);
    EXPECT_EQ(trace.lines(),
              (std::vector<std::string>{
                  "Send Data OK! (0 ms)", "SendBuf[1]:9 , [2]:0",
                  "Receive Header OK! (120 ms) [0]:64  [1]:9  [2]:0  [3]:!  [4]:0  [5]:0",
                  "Receive Data OK! (120 ms)", "TarvikPM_StartAutoResp OK!"}));
}

// Replies too short for what is read from them are refused, never decoded from the fill.
struct ShortCase {
    const char* name;
    Bytes reply;
    int expected;
};

class ShortReplies : public Transaction, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(ShortReplies, AreRefusedAndLeaveOutputsAlone) {
    const ShortCase& c = GetParam();
    board.answerEvery(c.reply);
    // ms starts at a marker value, so a refused reply can be seen leaving it unchanged; the
    // failure line then ends with the returned code.
    uint32_t ms = 0xABCD;
    EXPECT_EQ(lib.getAutoRespTime(0, &ms), c.expected);
    if (c.expected != PM_OK) {
        EXPECT_EQ(ms, 0xABCDu);
        EXPECT_EQ(trace.lines().back(),
                  "TarvikPM_GetAutoRespTime Error!(" + std::to_string(c.expected) + ")");
    }
}

// Each refused reply stops short of what GetAutoRespTime reads: the six header bytes, then either
// a four-byte payload or an error code. Only the whole reply gives PM_OK.
INSTANTIATE_TEST_SUITE_P(
    All, ShortReplies,
    ::testing::Values(
        ShortCase{"empty", {}, PM_ERR_SHORT_REPLY},
        ShortCase{"four_bytes", {0x40, 7, 0, 0x21}, PM_ERR_SHORT_REPLY},
        ShortCase{"header_only", okReply({}), PM_ERR_SHORT_REPLY},
        ShortCase{"three_of_four_payload_bytes", okReply({1, 2, 3}), PM_ERR_SHORT_REPLY},
        ShortCase{"error_reply_without_code", {0x40, 7, 0, 0x21, 0xFF, 0xFF, 5}, PM_ERR_SHORT_REPLY},
        ShortCase{"whole", okReply({1, 2, 3, 4}), PM_OK}),
    [](const auto& info) { return std::string(info.param.name); });

// StartAutoResp reads no payload, so six header bytes are enough and five are too short.
TEST_F(Transaction, ShortReplyToACommandWithoutPayloadNeedsOnlyTheHeader) {
    board.answerEvery({0x40, 9, 0, 0x21, 0, 0});
    EXPECT_EQ(lib.startAutoResp(0), PM_OK);
    board.answerEvery({0x40, 9, 0, 0x21, 0});
    EXPECT_EQ(lib.startAutoResp(0), PM_ERR_SHORT_REPLY);
}

}  // namespace
