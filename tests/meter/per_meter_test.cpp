// The per-meter commands: meter-list check, frames, outputs on success and failure.
#include <gtest/gtest.h>

#include "meter_fixture.h"

using namespace metertest;
using merrowin::PowerMeterAccess;

namespace {

// Every test starts with meters 1 and 4 listed, so 9, 0x30, 0x31 and 40 are unlisted.
class PerMeter : public MeterFixture {
protected:
    PerMeter() { listMeters({1, 4}); }
};

// The six exports that check the meter list, each with sentinel outputs.
struct Outputs {
    // These are sentinel starting values; the refusal test compares them with a fresh Outputs to
    // show that no output was written.
    uint16_t meterRatio = 0xAAAA, ptRatio = 0xAAAA, ctRatio = 0xAAAA, version = 0xAAAA;
    int32_t result = -7;
};

// Holds one export under test: its name for the success trace line, and a call that takes the
// meter ID and the outputs it may write.
struct CheckedCase {
    const char* name;
    std::function<int(PowerMeterAccess&, uint8_t meter, Outputs&)> call;
};

class CheckedExports : public PerMeter, public ::testing::WithParamInterface<CheckedCase> {};

// Meter 9 is refused before any frame is sent. The only trace line is the one starting with
// "Count:", and the sentinels stay unchanged.
TEST_P(CheckedExports, UnlistedMeterIsRefusedWithNothingSentOrWritten) {
    Outputs out;
    EXPECT_EQ(GetParam().call(lib, 9, out), PM_ERR_METER_NOT_LISTED);
    EXPECT_TRUE(board.sent.empty());
    EXPECT_TRUE(trace.lines().size() == 1 && trace.lines()[0].rfind("Count:", 0) == 0);
    Outputs untouched;
    EXPECT_EQ(out.meterRatio, untouched.meterRatio);
    EXPECT_EQ(out.version, untouched.version);
    EXPECT_EQ(out.result, untouched.result);
}

// Six zero bytes are enough payload for every export in the list. Byte 6 of the sent frame, the
// first byte after the six-byte header, carries meter 4.
TEST_P(CheckedExports, ListedMeterIsSentItsCommand) {
    board.answerEvery(okReply({0, 0, 0, 0, 0, 0}));
    Outputs out;
    EXPECT_EQ(GetParam().call(lib, 4, out), PM_OK);
    ASSERT_EQ(board.sent.size(), 1u);
    EXPECT_EQ(board.sent[0].bytes[6], 4);
    EXPECT_EQ(trace.lines().back(), std::string(GetParam().name) + " OK!");
}

// The name generator makes each case's export name its test name.
INSTANTIATE_TEST_SUITE_P(
    All, CheckedExports,
    ::testing::Values(
        CheckedCase{"TarvikPM_GetRatioCMD", [](auto& l, uint8_t m, Outputs&) { return l.getRatioCMD(0, m); }},
        CheckedCase{"TarvikPM_GetRatioValue",
                    [](auto& l, uint8_t m, Outputs& o) { return l.getRatioValue(0, m, &o.meterRatio, &o.ptRatio, &o.ctRatio); }},
        CheckedCase{"TarvikPM_SetRatioCMD", [](auto& l, uint8_t m, Outputs&) { return l.setRatioCMD(0, m, 1, 2, 3); }},
        CheckedCase{"TarvikPM_SetRatioResp", [](auto& l, uint8_t m, Outputs& o) { return l.setRatioResp(0, m, &o.result); }},
        CheckedCase{"TarvikPM_GetPMFirmVerCMD", [](auto& l, uint8_t m, Outputs&) { return l.getPMFirmVerCMD(0, m); }},
        CheckedCase{"TarvikPM_GetPMFirmVerValue",
                    [](auto& l, uint8_t m, Outputs& o) { return l.getPMFirmVerValue(0, m, &o.version); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The ID change is sent even though neither 0x30 nor 0x31 is listed. The ratio frame carries meter
// 1 and then its words little-endian: 65535 is FF FF, 100 is 64 00 and 5 is 05 00, with length 7 =
// 1 + 3 * 2.
TEST_F(PerMeter, FramesOfEveryCommand) {
    board.answerEvery(okReply({0, 0, 0, 0, 0, 0}));
    uint16_t a, b, c;
    int32_t r;
    lib.getRatioCMD(0, 1);
    lib.getRatioValue(0, 1, &a, &b, &c);
    lib.setRatioCMD(0, 1, 65535, 100, 5);
    lib.setRatioResp(0, 1, &r);
    lib.getPMFirmVerCMD(0, 4);
    lib.getPMFirmVerValue(0, 4, &a);
    lib.setNewPMIDCMD(0, 0x30, 0x31);  // neither ID is listed
    lib.setNewPMIDResp(0, 0x31, &r);
    EXPECT_EQ(sentFrames(),
              (std::vector<Bytes>{frame(11, 1, {1}), frame(12, 1, {1}),
                                  Bytes{0x40, 0x0D, 0x00, 0x21, 0x07, 0x00, 0x01, 0xFF, 0xFF, 0x64, 0x00, 0x05, 0x00},
                                  frame(14, 1, {1}), frame(15, 1, {4}), frame(16, 1, {4}),
                                  frame(17, 2, {0x30, 0x31}), frame(18, 1, {0x31})}));
}

// F4 01, 64 00 and 05 00 decode to 500, 100 and 5. A five-byte payload is one byte short of three
// words, so it fails and the outputs keep their values.
TEST_F(PerMeter, RatioFetchDecodesThreeLittleEndianWords) {
    board.answerEvery(okReply({0xF4, 0x01, 0x64, 0x00, 0x05, 0x00}));
    uint16_t meter = 0, pt = 0, ct = 0;
    EXPECT_EQ(lib.getRatioValue(0, 1, &meter, &pt, &ct), PM_OK);
    EXPECT_EQ(meter, 0x01F4);
    EXPECT_EQ(pt, 0x0064);
    EXPECT_EQ(ct, 0x0005);

    board.answerEvery(okReply({1, 2, 3, 4, 5}));  // one byte short
    EXPECT_EQ(lib.getRatioValue(0, 1, &meter, &pt, &ct), PM_ERR_SHORT_REPLY);
    EXPECT_EQ(meter, 0x01F4);
}

struct VersionCase {
    Bytes reply;
    int rc;
    uint16_t version;
};

class MeterVersion : public PerMeter, public ::testing::WithParamInterface<VersionCase> {};

// The expected values work out as follows: {0x01, 0x05} gives 16 * 1 + 5 = 21, {0xFF, 0xFF} gives
// 4080 + 255 = 4335, and {0x80, 0x00} gives 2048. A gateway error or a one-byte payload writes 0
// rather than keeping 0xAAAA.
TEST_P(MeterVersion, IsSixteenTimesPartZeroPlusPartOneOrZeroOnFailure) {
    board.answerEvery(GetParam().reply);
    uint16_t version = 0xAAAA;
    EXPECT_EQ(lib.getPMFirmVerValue(0, 1, &version), GetParam().rc);
    EXPECT_EQ(version, GetParam().version);
}

INSTANTIATE_TEST_SUITE_P(All, MeterVersion,
                         ::testing::Values(VersionCase{okReply({0x01, 0x05}), PM_OK, 21},
                                           VersionCase{okReply({0x00, 0xFF}), PM_OK, 255},
                                           VersionCase{okReply({0xFF, 0xFF}), PM_OK, 4335},
                                           VersionCase{okReply({0x80, 0x00}), PM_OK, 2048},
                                           VersionCase{errorReply(8), 8, 0},
                                           VersionCase{okReply({0x01}), PM_ERR_SHORT_REPLY, 0}));

// With no reply configured, the transaction fails with PM_ERR_NO_REPLY, and the version is still
// set to 0.
TEST_F(PerMeter, VersionIsZeroAfterAFailedTransaction) {
    uint16_t version = 0xAAAA;
    EXPECT_EQ(lib.getPMFirmVerValue(0, 1, &version), PM_ERR_NO_REPLY);
    EXPECT_EQ(version, 0);
}

// The result outputs receive the call's own return code: 0 after success and 1234 after the
// gateway error.
TEST_F(PerMeter, ResultFetchesCopyTheirCode) {
    int32_t ratio = -1, id = -1;
    board.answerEvery(okReply({}));
    EXPECT_EQ(lib.setRatioResp(0, 1, &ratio), PM_OK);
    EXPECT_EQ(lib.setNewPMIDResp(0, 77, &id), PM_OK);
    EXPECT_EQ(ratio, 0);
    EXPECT_EQ(id, 0);
    board.answerEvery(errorReply(1234));
    EXPECT_EQ(lib.setRatioResp(0, 1, &ratio), 1234);
    EXPECT_EQ(lib.setNewPMIDResp(0, 77, &id), 1234);
    EXPECT_EQ(ratio, 1234);
    EXPECT_EQ(id, 1234);
    EXPECT_EQ(trace.lines().back(), "TarvikPM_SetNewPMIDResp Error!(1234)");
}

// A successful change from ID 4 to 40 leaves the loaded map as it was, so 4 is still accepted and
// 40 is still refused.
TEST_F(PerMeter, SuccessfulIdChangeLeavesTheMapAsItWas) {
    board.answerEvery(okReply({}));
    ASSERT_EQ(lib.getRatioCMD(0, 4), PM_OK);  // loads the map
    int32_t result = -1;
    EXPECT_EQ(lib.setNewPMIDCMD(0, 4, 40), PM_OK);
    EXPECT_EQ(lib.setNewPMIDResp(0, 40, &result), PM_OK);
    EXPECT_TRUE(lib.meterSlotMap().loaded);
    EXPECT_EQ(lib.getRatioCMD(0, 4), PM_OK);
    EXPECT_EQ(lib.getRatioCMD(0, 40), PM_ERR_METER_NOT_LISTED);
}

// Two identical fetches send two identical frames, so no reply is reused between calls.
TEST_F(PerMeter, FetchTwiceRunsTwoTransactions) {
    board.answerEvery(okReply({1, 5}));
    uint16_t version = 0;
    lib.getPMFirmVerValue(0, 1, &version);
    lib.getPMFirmVerValue(0, 1, &version);
    EXPECT_EQ(sentFrames(), (std::vector<Bytes>{frame(16, 1, {1}), frame(16, 1, {1})}));
}

}  // namespace
