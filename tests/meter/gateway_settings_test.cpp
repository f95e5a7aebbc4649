// The gateway configuration commands: exact frames, outputs on success and failure, map resets
// and trace lines.
#include <gtest/gtest.h>

#include <numeric>

#include "meter_fixture.h"

using namespace metertest;

namespace {

// Adds a helper that puts the meter slot map into its loaded state, so later tests can see whether
// a gateway command clears it or leaves it alone.
class GatewaySettings : public MeterFixture {
protected:
    // Loads a map from a one-meter list so that resets can be seen.
    void loadMap() {
        // One listed meter, ID 6, is enough; the status read makes the library load the map, which
        // the assertion then confirms.
        listMeters({6});
        uint8_t status = 0;
        lib.getPowerMeterStatus(0, 6, &status);
        ASSERT_TRUE(lib.meterSlotMap().loaded);
    }
};

// The frame is checked byte for byte, with a length field of 1 as the test name says. The reply
// payload {3, 1, 2} becomes count 3 and IDs 3, 1, 2 in that order.
TEST_F(GatewaySettings, MeterListReadSendsSixBytesWithLengthFieldOne) {
    board.answerEvery(okReply({3, 1, 2}));
    uint8_t count = 0;
    uint8_t ids[45] = {};
    EXPECT_EQ(lib.getPMIDs(0, &count, ids), PM_OK);
    EXPECT_EQ(sentFrames(), std::vector<Bytes>{Bytes({0x40, 0x03, 0x00, 0x21, 0x01, 0x00})});
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ids[0], 3);
    EXPECT_EQ(ids[2], 2);
}

// Gateway error 12 is returned as is. Only the count is cleared to 0: the ID buffer keeps its 0xAA
// fill, the loaded map survives, and the trace line names the call and the code.
TEST_F(GatewaySettings, FailedMeterListReadSetsCountZeroAndKeepsIdsAndMap) {
    loadMap();
    board.answerEvery(errorReply(12));
    uint8_t count = 5;
    uint8_t ids[45];
    std::fill(std::begin(ids), std::end(ids), 0xAA);
    EXPECT_EQ(lib.getPMIDs(0, &count, ids), 12);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ids[0], 0xAA);
    EXPECT_TRUE(lib.meterSlotMap().loaded);
    EXPECT_EQ(trace.lines().back(), "TarvikPM_GetPMIDs( ) Error!(12)");
}

// An empty payload is a valid list, giving success and count 0. Unlike a failed read, it clears
// the loaded map.
TEST_F(GatewaySettings, EmptyMeterListIsSuccessAndResetsTheMap) {
    loadMap();
    board.answerEvery(okReply({}));
    uint8_t count = 5;
    uint8_t ids[45] = {};
    EXPECT_EQ(lib.getPMIDs(0, &count, ids), PM_OK);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(lib.meterSlotMap().loaded);
}

// The largest accepted list, 45 IDs, is filled in descending order (list[0] is 144, list[44] is
// 100), so any reordering would show. The 46th byte of ids must stay 0, proving nothing is written
// past the count.
TEST_F(GatewaySettings, FortyFiveIdsInTheGatewaysOrder) {
    Bytes list(45);
    std::iota(list.rbegin(), list.rend(), uint8_t{100});
    board.answerEvery(okReply(list));
    uint8_t count = 0;
    uint8_t ids[46] = {};
    EXPECT_EQ(lib.getPMIDs(0, &count, ids), PM_OK);
    EXPECT_EQ(count, 45);
    EXPECT_EQ(Bytes(ids, ids + 45), list);
    EXPECT_EQ(ids[45], 0);
}

// Two bad replies are checked in turn: 46 IDs exceed the 45-ID limit, and a 10-ID reply with its
// last byte cut off is short. Each returns its own code, zeroes the count, leaves all 46 buffer
// bytes at 0xAA and keeps the map loaded.
TEST_F(GatewaySettings, TooLongOrTruncatedMeterListIsRefusedWithNothingWritten) {
    loadMap();
    Bytes tooLong = okReply(Bytes(46, 7));
    Bytes truncated = okReply(Bytes(10, 7));
    truncated.resize(truncated.size() - 1);
    for (const auto& [reply, code] :
         {std::pair{tooLong, PM_ERR_LIST_TOO_LONG}, std::pair{truncated, PM_ERR_SHORT_REPLY}}) {
        board.answerEvery(reply);
        uint8_t count = 9;
        uint8_t ids[46];
        std::fill(std::begin(ids), std::end(ids), 0xAA);
        EXPECT_EQ(lib.getPMIDs(0, &count, ids), code);
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(std::all_of(std::begin(ids), std::end(ids), [](uint8_t b) { return b == 0xAA; }));
        EXPECT_TRUE(lib.meterSlotMap().loaded);
    }
}

// With IDs 'A' and 'B', the last four trace lines are the payload length, one indexed line per ID
// printed as a character, and then the success line.
TEST_F(GatewaySettings, MeterListReadLines) {
    board.answerEvery(okReply({'A', 'B'}));
    uint8_t count = 0;
    uint8_t ids[45] = {};
    lib.getPMIDs(0, &count, ids);
    const auto lines = trace.lines();
    const std::vector<std::string> tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"DataLen: 2", "0. A", "1. B",
                                              "Brannet_GetAttributeValue OK!"}));
}

// A count of 0 still sends a frame, and 45 IDs make a 51-byte frame, six bytes ahead of the list.
// Afterwards, with the map loaded, an error leaves the map loaded and a later success clears it.
TEST_F(GatewaySettings, MeterListWriteSendsItsIdsAndResetsTheMapOnSuccessOnly) {
    Bytes list(45);
    std::iota(list.begin(), list.end(), uint8_t{1});
    board.answerEvery(okReply({}));
    EXPECT_EQ(lib.setPMIDs(0, 0, list.data()), PM_OK);
    EXPECT_EQ(lib.setPMIDs(0, 45, list.data()), PM_OK);
    ASSERT_EQ(board.sent.size(), 2u);
    EXPECT_EQ(board.sent[0].bytes, frame(2, 0));
    EXPECT_EQ(board.sent[1].bytes, frame(2, 45, list));
    EXPECT_EQ(board.sent[1].bytes.size(), 51u);

    loadMap();
    board.answerEvery(errorReply(3));
    EXPECT_EQ(lib.setPMIDs(0, 1, list.data()), 3);
    EXPECT_TRUE(lib.meterSlotMap().loaded);
    EXPECT_EQ(trace.lines().back(), "Brannet_SetAttribute Error!(3)");
    board.answerEvery(okReply({}));
    EXPECT_EQ(lib.setPMIDs(0, 1, list.data()), PM_OK);
    EXPECT_FALSE(lib.meterSlotMap().loaded);
    EXPECT_EQ(trace.lines().back(), "Brannet_SetAttribute OK!");
}

// No reply is configured, so the result is ignored. The first trace line still lists every frame
// byte in hex without leading zeros (0x2, 0x5), each followed by a comma and a space.
TEST_F(GatewaySettings, MeterListWriteTracesItsFrameBeforeSending) {
    const Bytes list{0x05, 0x80, 0xFF};
    lib.setPMIDs(0, 3, list.data());  // no reply: the frame line comes first all the same
    EXPECT_EQ(trace.lines().front(),
              "[0x40], [0x2], [0x0], [0x21], [0x3], [0x0], [0x5], [0x80], [0xFF], ");
}

// Holds one case: the name expected in the success trace line, the call to make, and the exact
// frame that call must send.
struct SetCase {
    const char* name;
    std::function<int(merrowin::PowerMeterAccess&)> call;
    Bytes frame;
};

class SetCommands : public GatewaySettings, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SetCommands, SendTheirExactFrame) {
    board.answerEvery(okReply({}));
    EXPECT_EQ(GetParam().call(lib), PM_OK);
    EXPECT_EQ(sentFrames(), std::vector<Bytes>{GetParam().frame});
    EXPECT_EQ(trace.lines().back(), std::string(GetParam().name) + " OK!");
}

// Wider values go little-endian after a length field of 4: 100 becomes 64 00 00 00 and 0x12345678
// becomes 78 56 34 12. The baud-rate frame carries its single byte 0xFF unchanged.
INSTANTIATE_TEST_SUITE_P(
    All, SetCommands,
    ::testing::Values(
        SetCase{"TarvikPM_SetBaudRate", [](auto& l) { return l.setBaudRate(0, 0xFF); },
                {0x40, 0x04, 0x00, 0x21, 0x01, 0x00, 0xFF}},
        SetCase{"TarvikPM_SetAutoRespTime", [](auto& l) { return l.setAutoRespTime(0, 100); },
                {0x40, 0x06, 0x00, 0x21, 0x04, 0x00, 0x64, 0x00, 0x00, 0x00}},
        SetCase{"TarvikPM_SetAutoRespTime", [](auto& l) { return l.setAutoRespTime(0, 0x12345678); },
                {0x40, 0x06, 0x00, 0x21, 0x04, 0x00, 0x78, 0x56, 0x34, 0x12}},
        SetCase{"TarvikPM_StartAutoResp", [](auto& l) { return l.startAutoResp(0); }, frame(9, 0)},
        SetCase{"TarvikPM_StopAutoResp", [](auto& l) { return l.stopAutoResp(0); }, frame(10, 0)}));

// The time payload 10 27 00 00 decodes little-endian to 0x2710, that is 10000 ms. On error 31, all
// three reads return the code and leave their outputs at 9.
TEST_F(GatewaySettings, ReadsDecodeTheirPayloadAndLeaveOutputsAloneOnFailure) {
    board.answerEvery(okReply({2}));
    uint8_t baud = 9;
    EXPECT_EQ(lib.getBaudRate(0, &baud), PM_OK);
    EXPECT_EQ(baud, 2);
    board.answerEvery(okReply({0x10, 0x27, 0, 0}));
    uint32_t ms = 0;
    EXPECT_EQ(lib.getAutoRespTime(0, &ms), PM_OK);
    EXPECT_EQ(ms, 10000u);
    board.answerEvery(okReply({1}));
    uint8_t can = 0;
    EXPECT_EQ(lib.getCANStatus(0, &can), PM_OK);
    EXPECT_EQ(can, 1);
    EXPECT_EQ(sentFrames(), (std::vector<Bytes>{frame(5, 0), frame(7, 0), frame(8, 0)}));

    board.answerEvery(errorReply(31));
    baud = 9, ms = 9, can = 9;
    EXPECT_EQ(lib.getBaudRate(0, &baud), 31);
    EXPECT_EQ(lib.getAutoRespTime(0, &ms), 31);
    EXPECT_EQ(lib.getCANStatus(0, &can), 31);
    EXPECT_EQ(baud, 9);
    EXPECT_EQ(ms, 9u);
    EXPECT_EQ(can, 9);
}

// With tracing off by default, the successful calls write nothing and each failing call writes one
// line. The failed list write is traced under the attribute-set name rather than its export name.
TEST_F(GatewaySettings, WithNoIdEnabledOnlyFailureLinesAppear) {
    trace.setEnabledByDefault(false);
    board.answerEvery(okReply({1}));
    uint8_t baud = 0;
    lib.getBaudRate(0, &baud);
    lib.setBaudRate(0, 1);
    uint8_t count = 0, ids[45];
    lib.getPMIDs(0, &count, ids);
    board.answerEvery(errorReply(5));
    lib.setPMIDs(0, 1, ids);
    lib.getPMIDs(0, &count, ids);
    lib.startAutoResp(0);
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{"Brannet_SetAttribute Error!(5)",
                                                       "TarvikPM_GetPMIDs( ) Error!(5)",
                                                       "TarvikPM_StartAutoResp Error!(5)"}));
}

}  // namespace
