#include "forms_fixture.h"

namespace formstest {
namespace {

using namespace forms;
using Log = std::vector<std::string>;

TEST_F(FormsTest, TimersTickOnTheVirtualClockInTimeOrder) {
    TestForm f;
    backend.advance(25);
    EXPECT_EQ(f.log, (Log{"fast 10", "fast 20"}));
    EXPECT_EQ(clock.now(), 25u);

    f.log.clear();
    f.Slow.setEnabled(true);   // started at 25: due at 225
    backend.advance(199);
    EXPECT_EQ(f.log.size(), 20u);   // fast at 30 .. 220
    backend.advance(10);            // fast at 230 and slow at 225, in time order
    EXPECT_EQ(f.log[20], "slow 225");
    EXPECT_EQ(f.log[21], "fast 230");

    f.log.clear();
    f.Fast.setEnabled(false);
    f.Slow.setEnabled(false);
    backend.advance(1000);
    EXPECT_TRUE(f.log.empty());
}

TEST_F(FormsTest, ATimerSwitchedOffAndOnInItsTickRestartsItsInterval) {
    TestForm f;
    // The pattern of a refresh: off, work that takes 3 ms, on again.
    f.onFast = [&] {
        f.Fast.setEnabled(false);
        plat::sleep(3);
        f.Fast.setEnabled(true);
    };
    backend.advance(40);
    EXPECT_EQ(f.log, (Log{"fast 10", "fast 23", "fast 36"}));
}

TEST_F(FormsTest, ATickThatOverrunsItsIntervalLeavesOneTickPending) {
    TestForm f;
    f.Fast.setEnabled(false);
    f.Slow.setEnabled(true);
    int ticks = 0;
    f.onSlow = [&] {
        if (++ticks == 1) plat::sleep(1000);   // a silent gateway holds the thread
    };
    backend.advance(200);
    EXPECT_EQ(clock.now(), 1200u);
    backend.runDueTimers();       // the pending tick, at once
    backend.advance(200);         // then the interval again
    EXPECT_EQ(f.log, (Log{"slow 200", "slow 1200", "slow 1400"}));
}

TEST_F(FormsTest, TimersOfTheMainWindowTickDuringModalRunsAndMessageWindows) {
    TestForm main;
    TestForm dialog;
    dialog.Fast.setEnabled(false);
    main.show();
    main.log.clear();

    backend.onNextModal([&](Form&) {
        backend.advance(20);
        ShowMessage("Set Baud Rate OK!");
    });
    backend.onNextMessage([&](const headless::ShownMessage&) {
        backend.advance(10);
        return IDOK;
    });
    dialog.showModal();
    EXPECT_EQ(main.log, (Log{"fast 10", "fast 20", "fast 30", "activate"}));
}

TEST_F(FormsTest, ChangingTheIntervalRestartsTheTimer) {
    TestForm f;
    backend.advance(5);
    f.Fast.setInterval(50);
    uint32_t due = 0;
    ASSERT_TRUE(backend.isScheduled(f.Fast, &due));
    EXPECT_EQ(due, 55u);
    f.Fast.setEnabled(true);   // already on: no restart
    backend.isScheduled(f.Fast, &due);
    EXPECT_EQ(due, 55u);
}

}  // namespace
}  // namespace formstest
