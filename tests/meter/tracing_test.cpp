// The binding to the trace libraries: which combinations turn tracing on, what is called at load
// and unload, and which lines are written under which message ids.
#include <gtest/gtest.h>

#include "meter_fixture.h"

using namespace metertest;
using merrowin::PowerMeterAccess;

namespace {

// A run of exports that touches success, failure and time-out paths; its results must not depend
// on tracing.
std::vector<int> runScenario(PowerMeterAccess& lib, FakeBoard& board) {
    // The same calls made on an untraced library give the expected results, so any difference
    // means tracing changed behaviour. Meter 7 is listed and meter 8 is not. Error reply 77
    // reaches a failure path, and clearing onSend leaves the gateway silent, which reaches the
    // time-out path.
    std::vector<int> results;
    board.setMeterList({7});
    board.answerEvery(okReply({1, 2, 3, 4}));
    results.push_back(lib.getFirmwareVersion(0));
    uint8_t status = 0xEE;
    results.push_back(lib.getPowerMeterStatus(0, 7, &status));
    results.push_back(status);
    results.push_back(lib.getPowerMeterStatus(0, 8, &status));
    board.answerEvery(errorReply(77));
    results.push_back(lib.setBaudRate(0, 1));
    board.onSend = nullptr;
    results.push_back(lib.startAutoResp(0));
    return results;
}

// Each row gives the files offered and the value StartTraceOutput returns, then the expected start
// calls, tracing state, stop calls and frees.
struct BindingCase {
    const char* name;
    const char* lumivex;  // "" = absent
    const char* sorrent;
    int startResult;
    int startCalls;
    bool on;
    int stopCalls;
    int frees;
};

class TraceBindingCases : public ::testing::TestWithParam<BindingCase> {};

TEST_P(TraceBindingCases, LoadAndUnloadAsTheBindingAllows) {
    const BindingCase& c = GetParam();
    plat::VirtualClock clock;
    plat::ScopedClock use(clock);

    // A separate board and an untraced library produce the results to compare against.
    FakeBoard reference;
    PowerMeterAccess untraced(reference.api());
    const std::vector<int> expected = runScenario(untraced, reference);

    FakeBoard board;
    TraceRecorder trace(c.lumivex, c.sorrent);
    trace.setStartResult(c.startResult);
    {
        PowerMeterAccess lib(board.api());
        lib.LoadTraceLibraries(trace);
        trace.watchLock(&lib);
        EXPECT_EQ(lib.tracingOn(), c.on);
        EXPECT_EQ(trace.count("StartTraceOutput"), c.startCalls);

        EXPECT_EQ(runScenario(lib, board), expected);
        EXPECT_EQ(trace.lines().empty(), !c.on);
        if (!c.on) {
            EXPECT_EQ(trace.count("Get_SorrentEnable"), 0);
        }

        lib.FreeTraceLibraries();
        EXPECT_EQ(trace.count("StopTraceOutput"), c.stopCalls);
        EXPECT_EQ(trace.frees(), c.frees);
        // Every handle the loader opened is freed exactly once, whatever the case.
        EXPECT_EQ(trace.frees(), trace.loads());
        const size_t before = trace.calls().size();
        lib.startAutoResp(0);  // after unload nothing more is written
        EXPECT_EQ(trace.calls().size(), before);
    }
    // Never called by the library.
    for (const char* unused : {"SetTraceIDColor", "SetTraceIDMedium", "SetTraceIDFile",
                               "Get_SorrentList", "Set_SorrentEnable"})
        EXPECT_EQ(trace.count(unused), 0) << unused;
}

// Tracing turns on only with both full files and a start result of 1. Results 0 and 2 leave it off
// and make no stop call, yet both files are still freed. A missing file, or a variant lacking one
// entry point, means StartTraceOutput is never called, and each file that did load is freed.
INSTANTIATE_TEST_SUITE_P(
    All, TraceBindingCases,
    ::testing::Values(
        BindingCase{"neither_present", "", "", 1, 0, false, 0, 0},
        BindingCase{"both_start_1", kLumivexFull, kSorrentFull, 1, 1, true, 1, 2},
        BindingCase{"both_start_0", kLumivexFull, kSorrentFull, 0, 1, false, 0, 2},
        BindingCase{"both_start_2", kLumivexFull, kSorrentFull, 2, 1, false, 0, 2},
        BindingCase{"only_lumivex", kLumivexFull, "", 1, 0, false, 0, 1},
        BindingCase{"only_sorrent", "", kSorrentFull, 1, 0, false, 0, 1},
        BindingCase{"sorrent_without_set_enable", kLumivexFull, kSorrentWithoutSetEnable, 1, 0,
                    false, 0, 2},
        BindingCase{"lumivex_without_set_trace_id_file", kLumivexWithoutSetTraceIDFile,
                    kSorrentFull, 1, 0, false, 0, 2}),
    [](const ::testing::TestParamInfo<BindingCase>& info) { return std::string(info.param.name); });

using TraceLines = MeterFixture;

// Query lines (45) disabled, command lines (3) enabled: the map load and the queries write only
// their failure lines; the set commands write everything.
TEST_F(TraceLines, EnabledIdsChooseProgressLinesAndFailureLinesAlwaysAppear) {
    // Every id is turned off by default, then the query and command ids are set explicitly, so
    // only the command's progress lines pass.
    trace.setEnabledByDefault(false);
    trace.setEnabled(merrowin::TRACE_ID_QUERY, false);
    trace.setEnabled(merrowin::TRACE_ID_COMMAND, true);
    listMeters({4});

    uint8_t status = 0;
    EXPECT_EQ(lib.getPowerMeterStatus(0, 4, &status), PM_OK);  // loads the map: no line
    // This query succeeds and its id is disabled, so it writes no line at all.
    board.answerEvery(okReply({2}, 5));
    uint8_t baud = 0;
    EXPECT_EQ(lib.getBaudRate(0, &baud), PM_OK);
    board.answerEvery(okReply({}, 4));
    EXPECT_EQ(lib.setBaudRate(0, 2), PM_OK);
    board.answerEvery(errorReply(9));
    EXPECT_EQ(lib.getCANStatus(0, &status), 9);
    board.onSend = nullptr;
    uint32_t ms = 0;
    EXPECT_EQ(lib.getAutoRespTime(0, &ms), PM_ERR_NO_REPLY);

    // The first five lines are the set command's send, header and data progress, then its OK line;
    // [3]:! is header byte 0x21 printed as a character. The failures follow: error code 9, then
    // one Timeout per wait and the no-reply code 10023 for the silent query.
    const std::vector<std::string> expected = {
        "Send Data OK! (0 ms)",
        "SendBuf[1]:4 , [2]:0",
        "Receive Header OK! (0 ms) [0]:64  [1]:4  [2]:0  [3]:!  [4]:0  [5]:0",
        "Receive Data OK! (0 ms)",
        "TarvikPM_SetBaudRate OK!",
        "TarvikPM_GetCANStatus Error!(9)",
        "Timeout",
        "Timeout",
        "TarvikPM_GetAutoRespTime Error!(10023)",
    };
    EXPECT_EQ(trace.lines(), expected);
    // The enable state is asked anew for every progress line.
    EXPECT_GT(trace.count("Get_SorrentEnable"), 10);
}

TEST_F(TraceLines, MapLoadLineListsCountAndIds) {
    // 0xFF is written in decimal as 255, and every ID, the last one included, is followed by a
    // comma.
    listMeters({5, 9, 0xFF});
    uint8_t status = 0;
    lib.getPowerMeterStatus(0, 9, &status);
    // With every id enabled by default, this one line is still the whole trace of the call.
    EXPECT_EQ(trace.lines(), std::vector<std::string>{"Count:3 , ID: 5, 9, 255, "});
}

}  // namespace
