// Several threads on one library object over the whole simulated stack: two read meters while a
// third runs gateway commands. The library lock keeps every block whole and every trace line
// under the lock.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "stack_fixture.h"
#include "trace_recorder.h"

using namespace metertest;

namespace {

using Concurrency = StackFixture;

// watchLock makes the recorder note, for each trace call, whether the library lock was held; the
// loop at the end checks that for every Lumivex line.
TEST_F(Concurrency, TwoReadersAndACommandSenderSeeWholeBlocks) {
    TraceRecorder trace(kLumivexFull, kSorrentFull);
    lib.LoadTraceLibraries(trace);
    trace.watchLock(&lib);
    ASSERT_EQ(lib.activeBoard(kSwitch), PM_OK);
    uint8_t status = 0;
    ASSERT_EQ(lib.getPowerMeterStatus(kSwitch, 0x01, &status), PM_OK);
    // The gateway gets 1500 ms to poll its meters before any reading is judged.
    clock.advance(1500);

    std::atomic<int> badReads{0}, badCommands{0}, reads{0};
    // Each reader makes 300 rounds, so two readers give 600. A round is bad if the status call
    // fails or is nonzero, the count is not 36, or the block is inconsistent.
    auto reader = [&](uint8_t meter) {
        for (int i = 0; i < 300; ++i) {
            float block[36] = {};
            uint16_t count = 0;
            uint8_t s = 0xEE;
            if (lib.getPowerMeterStatus(kSwitch, meter, &s) != PM_OK || s != 0 ||
                lib.readAllDataFloat(kSwitch, meter, &count, block) != PM_OK || count != 36 ||
                !consistentBlock(block))
                ++badReads;
            ++reads;
            plat::sleep(1);
        }
    };
    // Each of the 60 rounds requests the ratio, waits 150 ms and then fetches it; a pt other than
    // 20 counts as a bad command.
    auto sender = [&] {
        for (int i = 0; i < 60; ++i) {
            uint8_t can = 0xEE, baud = 0xEE;
            uint16_t m = 0, pt = 0, ct = 0;
            if (lib.getCANStatus(kSwitch, &can) != PM_OK || can != 0) ++badCommands;
            if (lib.getBaudRate(kSwitch, &baud) != PM_OK || baud != PM_BAUD_250K) ++badCommands;
            if (lib.getRatioCMD(kSwitch, 0x01) != PM_OK) ++badCommands;
            plat::sleep(150);
            if (lib.getRatioValue(kSwitch, 0x01, &m, &pt, &ct) != PM_OK || pt != 20) ++badCommands;
        }
    };
    std::thread a(reader, uint8_t{0x01}), b(reader, uint8_t{0x05}), c(sender);
    a.join();
    b.join();
    c.join();

    EXPECT_EQ(reads.load(), 600);
    EXPECT_EQ(badReads.load(), 0);
    EXPECT_EQ(badCommands.load(), 0);
    // Trace libraries are freed before the recorded calls are read.
    lib.FreeTraceLibraries();
    int lines = 0;
    for (const TraceCall& call : trace.calls()) {
        if (call.entryPoint != "Lumivex") continue;
        ++lines;
        EXPECT_TRUE(call.underLock) << call.text;
    }
    // Guards against passing with no Lumivex lines recorded at all.
    EXPECT_GT(lines, 0);
}

}  // namespace
