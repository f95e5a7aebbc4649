// The three families of the board's status poll, on the virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "driver/poll.h"
#include "virtual_clock.h"

using namespace tarvik;

namespace {

// Runs the three poll families of runPoll on a virtual clock, checking each family's result, poll
// count and elapsed time against a scripted list of status answers. busyPoll waits on status 23
// and returns any other status at once. loaderReadyPoll waits only on status 7. completionPoll
// keeps polling on any non-zero status, returns the last one or a fixed error when it runs out,
// and ends on 0.
struct Case {
    const char* name;
    PollSpec spec;
    std::vector<int> answers;  // -1: the poll's driver call fails
    int expected;
    int polls;
    uint32_t elapsedMs;
};

class PollFamilies : public ::testing::TestWithParam<Case> {};

TEST_P(PollFamilies, EndsAsItsFamilySays) {
    const Case& c = GetParam();
    plat::VirtualClock clock;
    plat::ScopedClock use(clock);
    const uint32_t start = clock.now();
    size_t next = 0;
    const int rc = runPoll(c.spec, [&](uint8_t& status) {
        // Once the scripted answers run out, the last one repeats for every further poll.
        const int a = c.answers[next < c.answers.size() ? next : c.answers.size() - 1];
        ++next;
        if (a < 0) return false;
        status = static_cast<uint8_t>(a);
        return true;
    });
    EXPECT_EQ(rc, c.expected);
    EXPECT_EQ(static_cast<int>(next), c.polls);
    EXPECT_EQ(clock.now() - start, c.elapsedMs);
}

// The elapsed time is the pause times the number of polls. For example, busy_then_done makes 3
// polls × 10 ms = 30 ms, and kNoPause makes 100 polls take 0 ms.
INSTANTIATE_TEST_SUITE_P(
    All, PollFamilies,
    ::testing::Values(
        Case{"busy_then_done", busyPoll(100, 10), {23, 23, 0}, BRD_OK, 3, 30},
        Case{"busy_exhausted", busyPoll(100, 10), {23}, BRD_ERR_TIMEOUT, 100, 1000},
        Case{"busy_error_returned_at_once", busyPoll(100, 10), {23, 5}, 5, 2, 20},
        Case{"loader_not_ready_exhausted", loaderReadyPoll(100, kNoPause), {7}, BRD_ERR_NOT_READY, 100, 0},
        Case{"loader_other_status", loaderReadyPoll(100, 10), {7, 23}, 23, 2, 20},
        Case{"completion_last_status", completionPoll(100, 2), {23, 9}, 9, 100, 200},
        Case{"completion_fixed_exhaustion", completionPoll(100, 2, BRD_ERR_NOT_READY), {9}, BRD_ERR_NOT_READY, 100, 200},
        Case{"completion_done", completionPoll(100, 2), {9, 9, 0}, BRD_OK, 3, 6},
        Case{"failed_call_is_access_error", completionPoll(100, 2), {9, -1}, BRD_ERR_ACCESS, 2, 4}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
