// The meters' blocks in dual-port RAM: readings of a plausible three-phase feed, refreshed at the
// automatic-response time, the status byte, and the host access byte.
#include <algorithm>
#include <cmath>

#include "gateway/readings_model.h"
#include "gateway_fixture.h"

namespace simtest {
namespace {

TEST_F(GatewayTest, ReadingsAgreeWithEachOtherAtAnyTime) {
    for (int step = 0; step < 40; ++step) {
        advance(step * 997 + 13);  // irregular steps, up to about 40 s apart
        SCOPED_TRACE(step);
        // Slots 0 and 1 hold the two online meters; slot 2 is offline and stays zero.
        for (size_t slot : {0u, 1u}) {
            double volts = 0, amps = 0, kw = 0, kvar = 0, kva = 0;
            for (int p = 0; p < 3; ++p) {
                // Each phase has kQuantities floats starting at p·kQuantities; the group at
                // 3·kQuantities holds the totals.
                const int b = p * kQuantities;
                const float v = reading(slot, b + kVolts), i = reading(slot, b + kAmps);
                const float pf = reading(slot, b + kPf);
                EXPECT_NEAR(v, 230.0f, 5.0f);
                EXPECT_GT(i, 0.0f);
                EXPECT_GE(pf, 0.75f);
                EXPECT_LE(pf, 1.0f);
                // Per phase, kVA is V·I/1000, kW is kVA·pf, and kW and kvar form a right triangle
                // with kVA. For example, 230 V at 10 A gives 2.3 kVA; at pf 0.8 that is 1.84 kW
                // and 1.38 kvar.
                EXPECT_NEAR(reading(slot, b + kKva), v * i / 1000.0f, 1e-3f);
                EXPECT_NEAR(reading(slot, b + kKw), reading(slot, b + kKva) * pf, 1e-3f);
                EXPECT_NEAR(std::hypot(reading(slot, b + kKw), reading(slot, b + kKvar)), reading(slot, b + kKva),
                            1e-3f);
                EXPECT_GT(reading(slot, b + kKwh), 0.0f);
                volts += v;
                amps += i;
                kw += reading(slot, b + kKw);
                kvar += reading(slot, b + kKvar);
                kva += reading(slot, b + kKva);
            }
            const int d = 3 * kQuantities;
            // The totals average voltage and current, add the powers, and take the power factor as
            // total kW over total kVA.
            EXPECT_NEAR(reading(slot, d + kVolts), volts / 3, 1e-3);
            EXPECT_NEAR(reading(slot, d + kAmps), amps / 3, 1e-3);
            EXPECT_NEAR(reading(slot, d + kKw), kw, 1e-3);
            EXPECT_NEAR(reading(slot, d + kKvar), kvar, 1e-3);
            EXPECT_NEAR(reading(slot, d + kKva), kva, 1e-3);
            EXPECT_NEAR(reading(slot, d + kPf), kw / kva, 1e-5);
            // Energies add across the three phases, within a looser tolerance than the powers.
            for (int e : {kKwh, kKvarh, kKvah})
                EXPECT_NEAR(reading(slot, d + e),
                            reading(slot, e) + reading(slot, kQuantities + e) + reading(slot, 2 * kQuantities + e),
                            0.05);
        }
    }
}

TEST(ThreePhaseFeed, EnergiesAddUpThePowerAndTheCurrentFollowsTheLoad) {
    // Later the test expects the phase-1 current to swing by more than 30 % of the second
    // constructor argument, here 12.
    ThreePhaseFeed feed(0x05, 40.0, 0);
    Readings r = feed.readings();
    double kwhExpected = r[3 * kQuantities + kKwh];
    double kvahExpected = r[3 * kQuantities + kKvah];
    float minAmps = r[kAmps], maxAmps = r[kAmps];
    // 1200 one-second steps cover twenty minutes of feed time.
    for (uint64_t t = 1000; t <= 1200 * 1000; t += 1000) {
        const Readings before = feed.readings();
        feed.advanceTo(t);
        r = feed.readings();
        // Trapezoid of the total power over the second, in kWh.
        kwhExpected += (before[3 * kQuantities + kKw] + r[3 * kQuantities + kKw]) / 2.0 / 3600.0;
        // For example, totals of 10 kW before and 12 kW after add 11/3600 ≈ 0.0031 kWh.
        kvahExpected += (before[3 * kQuantities + kKva] + r[3 * kQuantities + kKva]) / 2.0 / 3600.0;
        // Phase-1 energy must rise every second.
        EXPECT_GT(r[kKwh], before[kKwh]);
        minAmps = std::min(minAmps, r[kAmps]);
        maxAmps = std::max(maxAmps, r[kAmps]);
    }
    EXPECT_NEAR(r[3 * kQuantities + kKwh], kwhExpected, 0.02);
    EXPECT_NEAR(r[3 * kQuantities + kKvah], kvahExpected, 0.02);
    EXPECT_GT(maxAmps - minAmps, 0.3f * 40.0f);  // over twenty minutes the load swings
}

TEST(ThreePhaseFeed, LongJumpOfTheClockAddsAboutTheSameEnergyAsSmallSteps) {
    const uint64_t span = 30ull * 3600 * 1000;  // 30 hours in one step
    ThreePhaseFeed stepped(0x1F, 25.0, 0), jumped(0x1F, 25.0, 0);
    const double start = jumped.readings()[kKwh];
    // 108,000 one-second steps, set against a single advanceTo over the same span.
    for (uint64_t t = 1000; t <= span; t += 1000) stepped.advanceTo(t);
    jumped.advanceTo(span);
    const double added = stepped.readings()[kKwh] - start;
    // At least 100 kWh, so that the 0.5 % tolerance below is a real check.
    EXPECT_GT(added, 100.0);
    EXPECT_NEAR(jumped.readings()[kKwh] - start, added, added * 0.005);
}

// The fixture's gateway refreshes every 1000 ms: the block is unchanged at 999 and changed at
// 1000. A new time takes effect only after a reset.
TEST_F(GatewayTest, BlocksRefreshAtTheAutomaticResponseTime) {
    const auto first = block(0);
    advance(999);
    EXPECT_EQ(block(0), first);
    advance(1);
    const auto second = block(0);
    EXPECT_NE(second, first);

    EXPECT_EQ(resultOf(GW_CMD_SET_AUTO_RESP_TIME, {0xC8, 0, 0, 0}), 0);  // 200 ms
    // The set command only stores the 200 ms; the reset puts it into use.
    reset();
    const auto third = block(0);
    advance(199);
    EXPECT_EQ(block(0), third);
    advance(1);
    EXPECT_NE(block(0), third);
}

TEST_F(GatewayTest, BlockIsNotRewrittenWhileTheHostReadsIt) {
    // The block's access byte reads 0xFF while the host leaves the block alone. Writing 0x00
    // stands for the host reading, and the gateway then skips rewriting that block.
    const size_t hostByte = GatewayDpram::block(0) + GatewayDpram::kAccessOffset;
    EXPECT_EQ(dp(hostByte), 0xFF);
    const auto held = block(0);
    port.dpram[hostByte] = 0x00;
    gw->setMeterStatus(0x01, 0x07);
    advance(5000);
    EXPECT_EQ(block(0), held);
    EXPECT_EQ(status(0), 0x07);  // the status byte is not covered by the access byte
    EXPECT_NE(block(1), held);   // the others go on
    // Once the block is released, the next access rewrites it, since a refresh is long overdue.
    port.dpram[hostByte] = 0xFF;
    access();
    EXPECT_NE(block(0), held);
    gw->setMeterStatus(0x01, GW_METER_OK);
    access();
    EXPECT_EQ(status(0), GW_METER_OK);
}

// Slot 2 holds 0x09, offline since install, so its block is all zeros. Once the meter is online,
// the next access fills the block; going offline again keeps the last readings.
TEST_F(GatewayTest, OfflineMeterShowsNoAnswerAndItsBlockStandsStill) {
    EXPECT_EQ(status(2), GW_METER_NO_ANSWER);
    EXPECT_EQ(block(2), std::vector<uint8_t>(144, 0));  // never answered since power-up
    gw->setMeterOnline(0x09, true);
    access();
    EXPECT_EQ(status(2), GW_METER_OK);
    EXPECT_NEAR(reading(2, kVolts), 230.0f, 5.0f);
    const auto last = block(2);
    gw->setMeterOnline(0x09, false);
    advance(3000);
    EXPECT_EQ(status(2), GW_METER_NO_ANSWER);
    EXPECT_EQ(block(2), last);
}

}  // namespace
}  // namespace simtest
