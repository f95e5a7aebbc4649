// A power-meter library object over a fake board on the virtual clock, tracing into the trace
// library doubles with every message id enabled unless a test says otherwise.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "fake_board.h"
#include "power_meter_access.h"
#include "trace_recorder.h"
#include "virtual_clock.h"

namespace metertest {

class MeterFixture : public ::testing::Test {
protected:
    MeterFixture() : trace(kLumivexFull, kSorrentFull) {
        lib.LoadTraceLibraries(trace);
        trace.watchLock(&lib);
    }
    ~MeterFixture() override { lib.FreeTraceLibraries(); }

    void TearDown() override {
        // Every line and every enable query happens while the library lock is held.
        for (const TraceCall& c : trace.calls()) {
            if (c.entryPoint == "Lumivex" || c.entryPoint == "Get_SorrentEnable") {
                EXPECT_TRUE(c.underLock) << c.entryPoint << " " << c.text;
            }
        }
    }

    // Lists these meters in the gateway's dual-port RAM.
    void listMeters(const Bytes& ids) { board.setMeterList(ids); }
    uint32_t elapsedSince(uint32_t start) const { return clock.now() - start; }
    std::vector<Bytes> sentFrames() const {
        std::vector<Bytes> out;
        for (const auto& s : board.sent) out.push_back(s.bytes);
        return out;
    }

    plat::VirtualClock clock;
    plat::ScopedClock useClock{clock};
    FakeBoard board;
    TraceRecorder trace;
    merrowin::PowerMeterAccess lib{board.api()};
};

}  // namespace metertest
