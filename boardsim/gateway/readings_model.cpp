/*
 * Produces synthetic three-phase readings. Each phase's voltage, current and power factor are sums
 * of sine waves of time with seed-based phase offsets. The energies are integrated by sampling at
 * the midpoint of each step.
 */
#include "readings_model.h"

#include <algorithm>
#include <cmath>

namespace boardsim {
namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kNominalVolts = 230.0;
// Energies are summed in steps of at most a second; a long jump of the clock takes at most this
// many steps, each longer.
constexpr uint64_t kStepMs = 1000;
constexpr uint64_t kMaxSteps = 10000;

double wave(double seconds, double periodSeconds, double phase) {
    return std::sin(kTwoPi * seconds / periodSeconds + phase);
}

struct Powers {
    double kva, kw, kvar;
};
Powers powersOf(double volts, double amps, double pf) {
    const double kva = volts * amps / 1000.0;
    return {kva, kva * pf, kva * std::sqrt(std::max(0.0, 1.0 - pf * pf))};
}
}  // namespace

ThreePhaseFeed::ThreePhaseFeed(uint8_t seed, double loadAmps, uint64_t startMs)
    : offset_(seed * 0.7), loadAmps_(loadAmps), nowMs_(startMs) {
    // A meter that has been in service for a while.
    for (int p = 0; p < 3; ++p) {
        // Seed 5, phase 0 starts at 1685 kWh, 758.25 kvarh and 1887.2 kVAh.
        const double kwh = 1500.0 + 37.0 * seed + 111.0 * p;
        energy_[p] = {kwh, kwh * 0.45, kwh * 1.12};
    }
}

ThreePhaseFeed::Phase ThreePhaseFeed::phaseAt(int p, double s) const {
    // Phases are 2.1 rad apart. Voltage stays within 230 ± 3.3 V and pf within 0.82 to 0.94.
    const double shift = offset_ + p * 2.1;
    Phase ph;
    ph.volts = kNominalVolts + 2.5 * wave(s, 47.0, shift) + 0.8 * wave(s, 11.3, 2 * shift);
    // The load swells and ebbs over ten minutes, with a quicker ripple, and the phases carry
    // slightly different shares of it.
    const double load = 1.0 + 0.25 * wave(s, 600.0, offset_) + 0.08 * wave(s, 23.0, 3 * shift);
    // The phases carry 0.95, 1.0 and 1.05 of the load.
    ph.amps = loadAmps_ * load * (1.0 + 0.05 * (p - 1));
    ph.pf = 0.88 + 0.06 * wave(s, 180.0, shift);
    return ph;
}

// The step is at least 1000 ms, or the span divided by kMaxSteps and rounded up. A span of
// 20,000,000 ms gives 2000 ms steps, 10,000 of them. The last step may be shorter.
void ThreePhaseFeed::advanceTo(uint64_t nowMs) {
    if (nowMs <= nowMs_) return;
    const uint64_t span = nowMs - nowMs_;
    const uint64_t step = std::max(kStepMs, (span + kMaxSteps - 1) / kMaxSteps);
    for (uint64_t t = nowMs_; t < nowMs;) {
        const uint64_t dt = std::min(step, nowMs - t);
        const double mid = (t + dt / 2.0) / 1000.0;
        const double hours = dt / 3600000.0;
        for (int p = 0; p < 3; ++p) {
            const Phase ph = phaseAt(p, mid);
            const Powers w = powersOf(ph.volts, ph.amps, ph.pf);
            energy_[p][0] += w.kw * hours;
            energy_[p][1] += w.kvar * hours;
            energy_[p][2] += w.kva * hours;
        }
        t += dt;
    }
    nowMs_ = nowMs;
}

// The readings are evaluated at the last time the feed was moved to. Phase p's quantity q goes to
// index p*9+q, and the whole feed goes to indexes 27 to 35.
Readings ThreePhaseFeed::readings() const {
    Readings r{};
    const double s = nowMs_ / 1000.0;
    double volts = 0, amps = 0, kw = 0, kvar = 0, kva = 0;
    std::array<double, 3> energy{};
    for (int p = 0; p < 3; ++p) {
        const Phase ph = phaseAt(p, s);
        const Powers w = powersOf(ph.volts, ph.amps, ph.pf);
        const double values[kQuantities] = {ph.volts,  ph.amps,         w.kw,
                                            w.kvar,    w.kva,           ph.pf,
                                            energy_[p][0], energy_[p][1], energy_[p][2]};
        for (int q = 0; q < kQuantities; ++q) r[p * kQuantities + q] = static_cast<float>(values[q]);
        volts += ph.volts;
        amps += ph.amps;
        kw += w.kw;
        kvar += w.kvar;
        kva += w.kva;
        for (int e = 0; e < 3; ++e) energy[e] += energy_[p][e];
    }
    // Falls back to 1.0 when the apparent power is zero, to avoid dividing by it.
    const double pf = kva > 0 ? kw / kva : 1.0;
    const double total[kQuantities] = {volts / 3, amps / 3,  kw,        kvar,     kva,
                                       pf,        energy[0], energy[1], energy[2]};
    for (int q = 0; q < kQuantities; ++q) r[3 * kQuantities + q] = static_cast<float>(total[q]);
    return r;
}

}  // namespace boardsim
