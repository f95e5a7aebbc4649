// A meter's readings: a three-phase feed whose voltages wander near 230 V, whose currents follow a
// slowly changing load, and whose powers, power factors and energies agree with them.
#pragma once

#include <array>
#include <cstdint>

namespace boardsim {

// Reading i = group * 9 + quantity; groups a, b, c are the phases L1..L3, group d the feed as a
// whole: the mean voltage and current, the sums of the powers and energies, and PF = kW / kVA.
enum ReadingQuantity { kVolts, kAmps, kKw, kKvar, kKva, kPf, kKwh, kKvarh, kKvah, kQuantities };
constexpr int kReadingGroups = 4;
constexpr int kReadingCount = kReadingGroups * kQuantities;  // 36

using Readings = std::array<float, kReadingCount>;

class ThreePhaseFeed {
public:
    // `seed` sets the feed's own rhythm and starting energies; `loadAmps` the mean phase current.
    ThreePhaseFeed(uint8_t seed, double loadAmps, uint64_t startMs);

    // Moves the feed on to `nowMs` (earlier times are ignored), adding up the energies.
    void advanceTo(uint64_t nowMs);
    // The readings at the time the feed was last moved to.
    Readings readings() const;

private:
    struct Phase {
        double volts, amps, pf;
    };
    Phase phaseAt(int phase, double seconds) const;

    double offset_;    // radians, from the seed
    double loadAmps_;
    uint64_t nowMs_;
    // Per phase: kWh, kvarh, kVAh.
    std::array<std::array<double, 3>, 3> energy_{};
};

}  // namespace boardsim
