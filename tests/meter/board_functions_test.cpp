// The board functions: board listing, activation with its version query, firmware reset, and the
// gateway firmware version arithmetic.
#include <gtest/gtest.h>

#include "Tarvik.h"
#include "meter_fixture.h"

using namespace metertest;

namespace {

using BoardFunctions = MeterFixture;

// With totalTarvik left at 0 the library makes only the "total" call and asks for no switch
// number. The 0xEE fill would show any write to the array, and count starts at 9 so that the zero
// is known to be written.
TEST_F(BoardFunctions, NoTarvikBoardGivesCountZeroAndArrayUntouched) {
    uint8_t count = 9;
    uint8_t numbers[16];
    std::fill(std::begin(numbers), std::end(numbers), 0xEE);
    EXPECT_EQ(lib.totalTarvikBoard(&count, numbers), PM_OK);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(std::all_of(std::begin(numbers), std::end(numbers), [](uint8_t b) { return b == 0xEE; }));
    EXPECT_EQ(board.boardCalls, std::vector<std::string>{"total"});
}

// The fake answers switch-number queries by index into switchNumbers, so indices 0 and 1 give 9
// and 4.
TEST_F(BoardFunctions, TotalTarvikBoardListsSwitchNumbersAndReportsTheLastQuery) {
    board.totalTarvik = 2;
    board.switchNumbers = {9, 4};
    uint8_t count = 0;
    uint8_t numbers[16] = {};
    EXPECT_EQ(lib.totalTarvikBoard(&count, numbers), PM_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(numbers[0], 9);
    EXPECT_EQ(numbers[1], 4);

    // Index 2 lies past the two-entry vector, so the fake returns BRD_ERR_NO_SUCH_BOARD. The whole
    // call then fails with PM_ERR_BOARD_BASE added, even though the first two queries succeeded.
    board.totalTarvik = 3;  // the third query finds no board
    EXPECT_EQ(lib.totalTarvikBoard(&count, numbers), PM_ERR_BOARD_BASE + BRD_ERR_NO_SUCH_BOARD);
}

// No reply is scripted, so the version query runs the full 1000 ms on the virtual clock. Two
// code-1 frames with a zero length field go out in that time, and only then does port 1 get its
// init.
TEST_F(BoardFunctions, ActivatingOnSilentGatewayQueriesOneSecondThenInitialisesPort1) {
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.activeBoard(3), PM_OK);
    EXPECT_EQ(elapsedSince(start), 1000u);
    EXPECT_EQ(sentFrames(), (std::vector<Bytes>{frame(1, 0), frame(1, 0)}));
    EXPECT_EQ(board.boardCalls, (std::vector<std::string>{"active 3", "init 3 1"}));
}

// The gateway cannot be reached when the board library refuses the version query's send (as it
// does when its driver refuses the mailbox send): port 1 is initialised at once, after that one
// attempt. A gateway that answers with an error code of the same value was reached.
struct ReachCase {
    const char* name;
    // Copied into FakeBoard::sendResult; a nonzero value makes every send return it before
    // anything is recorded or answered.
    int sendResult;
    // Queued by answerEvery for each accepted send; left empty when the send is refused.
    Bytes reply;
    // Whether "init 3 1" should follow "active 3".
    bool initialises;
};

class GatewayReach : public BoardFunctions, public ::testing::WithParamInterface<ReachCase> {};

// No case waits. A refused send comes back at once, and the error reply is already in the mailbox.
// Only the refused sends lead to the port-1 init, even though the third reply carries the same
// number as the refused-send result.
TEST_P(GatewayReach, RefusedSendInitialisesPort1LikeNoReply) {
    const ReachCase& c = GetParam();
    board.sendResult = c.sendResult;
    board.answerEvery(c.reply);
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.activeBoard(3), PM_OK);
    EXPECT_EQ(elapsedSince(start), 0u);
    const std::vector<std::string> initialised{"active 3", "init 3 1"}, left{"active 3"};
    EXPECT_EQ(board.boardCalls, c.initialises ? initialised : left);
}

INSTANTIATE_TEST_SUITE_P(
    All, GatewayReach,
    ::testing::Values(ReachCase{"SendRefusedAccess", BRD_ERR_ACCESS, {}, true},
                      ReachCase{"SendRefusedNoSuchBoard", BRD_ERR_NO_SUCH_BOARD, {}, true},
                      ReachCase{"ErrorReplyOfTheSameValue", 0,
                                errorReply(PM_ERR_BOARD_BASE + BRD_ERR_ACCESS), false}),
    [](const auto& info) { return std::string(info.param.name); });

struct VersionCase {
    Bytes bytes;
    int version;
    bool initialises;
};

class GatewayVersion : public BoardFunctions, public ::testing::WithParamInterface<VersionCase> {};

// The same reply serves both calls. getFirmwareVersion shows the value built from the four bytes,
// and activeBoard then adds "init 0 1" only when that value is 10023. Clearing boardCalls leaves
// just the activation's calls to count.
TEST_P(GatewayVersion, IsBuiltFromFourBytesAndTenThousandTwentyThreeLooksLikeNoReply) {
    const VersionCase& c = GetParam();
    board.answerEvery(okReply(c.bytes, 1));
    EXPECT_EQ(lib.getFirmwareVersion(0), c.version);
    board.boardCalls.clear();
    EXPECT_EQ(lib.activeBoard(0), PM_OK);
    EXPECT_EQ(board.boardCalls.size(), c.initialises ? 2u : 1u);
}

// The expected values fit this rule: the low four bits of bytes 3, 2 and 1 are weighted 0x1000,
// 0x100 and 0x10, and byte 0 is added whole. For example, {0x05,0xF1,0xF0,0x31} gives 0x1000 + 0 +
// 0x10 + 5 = 0x1015, and {7,2,7,2} gives 0x2727, which is 10023.
INSTANTIATE_TEST_SUITE_P(All, GatewayVersion,
                         ::testing::Values(VersionCase{{7, 2, 7, 2}, 10023, true},
                                           VersionCase{{0x12, 3, 4, 5}, 0x5442, false},
                                           VersionCase{{0x05, 0xF1, 0xF0, 0x31}, 0x1015, false},
                                           VersionCase{{0, 1, 1, 0}, 0x0110, false}));

// The bytes appear in unpadded hex (0x3). After an error reply, getFirmwareVersion returns the
// gateway's error code 44 itself.
TEST_F(BoardFunctions, VersionLinesCarryTheBytes) {
    board.answerEvery(okReply({0x12, 3, 4, 5}, 1));
    lib.getFirmwareVersion(0);
    EXPECT_EQ(trace.lines().back(), "Brannet_GetFirmwareVersion OK!(0x12,0x3,0x4,0x5)");
    board.answerEvery(errorReply(44));
    EXPECT_EQ(lib.getFirmwareVersion(0), 44);
    EXPECT_EQ(trace.lines().back(), "Brannet_GetFirmwareVersion Error!(44)");
}

// The status read loads the slot map with meter 6. Activating again clears it (slot 6 back to
// 0xFF) and sends a second version query, giving two frames.
TEST_F(BoardFunctions, ActivatingAnActiveBoardResetsTheMapAndQueriesAgain) {
    listMeters({6});
    board.answerEvery(okReply({1, 0, 0, 0}, 1));
    EXPECT_EQ(lib.activeBoard(0), PM_OK);
    uint8_t status = 0;
    lib.getPowerMeterStatus(0, 6, &status);
    ASSERT_TRUE(lib.meterSlotMap().loaded);
    EXPECT_EQ(lib.activeBoard(0), PM_OK);
    EXPECT_FALSE(lib.meterSlotMap().loaded);
    EXPECT_EQ(lib.meterSlotMap().slot[6], 0xFF);
    EXPECT_EQ(board.sent.size(), 2u);
}

// The map is reset even though the board refuses activation, and no version query is sent.
TEST_F(BoardFunctions, FailedActivationReturnsAtOnceWithTheMapReset) {
    listMeters({6});
    uint8_t status = 0;
    lib.getPowerMeterStatus(0, 6, &status);
    board.activeResult = BRD_ERR_NO_SUCH_BOARD;
    EXPECT_EQ(lib.activeBoard(0), PM_ERR_BOARD_BASE + BRD_ERR_NO_SUCH_BOARD);
    EXPECT_TRUE(board.sent.empty());
    EXPECT_FALSE(lib.meterSlotMap().loaded);
}

// The reset goes to port 1. A hardware-reset timeout maps to PM_ERR_NO_REPLY, not to
// PM_ERR_BOARD_BASE plus the code.
TEST_F(BoardFunctions, ResetFirmwareResetsTheMapThenPort1) {
    listMeters({6});
    uint8_t status = 0;
    lib.getPowerMeterStatus(0, 6, &status);
    board.boardCalls.clear();
    EXPECT_EQ(lib.resetFirmware(2), PM_OK);
    EXPECT_FALSE(lib.meterSlotMap().loaded);
    EXPECT_EQ(board.boardCalls, std::vector<std::string>{"reset 2 1"});
    board.hardwareResetResult = BRD_ERR_TIMEOUT;
    EXPECT_EQ(lib.resetFirmware(2), PM_ERR_NO_REPLY);
}

// closeBoard keeps the slot map, and its error is offset by PM_ERR_BOARD_BASE. getBoardInf fills
// its six outputs in order.
TEST_F(BoardFunctions, PassedOnCallsAndVersion) {
    listMeters({6});
    uint8_t status = 0;
    lib.getPowerMeterStatus(0, 6, &status);
    EXPECT_EQ(lib.closeBoard(1), PM_OK);
    EXPECT_TRUE(lib.meterSlotMap().loaded);  // close keeps the map
    board.closeResult = BRD_ERR_ACCESS;
    EXPECT_EQ(lib.closeBoard(1), PM_ERR_BOARD_BASE + BRD_ERR_ACCESS);

    board.boardInf = {1, 2, 3, 4, 5, 6};
    uint32_t o[6] = {};
    EXPECT_EQ(lib.getBoardInf(1, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5]), PM_OK);
    EXPECT_EQ(o[5], 6u);
    board.boardInfResult = BRD_ERR_NO_DEVICE;
    EXPECT_EQ(lib.getBoardInf(1, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5]), 10001);

    EXPECT_EQ(lib.getDllVersion(), 0x110);
}

}  // namespace
