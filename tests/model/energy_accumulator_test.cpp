/*
 * Tests EnergyAccumulator, which takes snapshots one at a time and integrates charger-input power,
 * battery power and battery current between neighbouring samples by the trapezoid rule. Each test
 * feeds snapshots built by at() and reads totals() and previous(), the last sample kept, where
 * negative battery figures are stored as zero. Expected values are joules or milliamp-seconds
 * divided by 3600.
 */
#include "model/energy_accumulator.h"

#include "model_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corvane;
using namespace corvane::test;

namespace {

// The same base SnapshotParts uses for its default date; offsets are in seconds, as
// integratedSeconds shows.
constexpr double t0 = 700000000.0;

// A snapshot at t0 + offset with the given charger input, battery power (via the registry
// when both figures are given) and battery-rail current.
PowerSnapshot at(double offset, std::optional<double> inputWatts,
                 std::optional<std::int64_t> millivolts = std::nullopt,
                 std::optional<std::int64_t> milliamps = std::nullopt,
                 std::optional<double> railAmps = std::nullopt) {
    SnapshotParts p;
    p.date = Timestamp::fromSince2001(t0 + offset);
    if (inputWatts) {
        // Input power is split into 5 V and watts / 5 A, so 10 W becomes 5 V and 2 A.
        p.sensors.push_back(volts("Charger VQ0u", 5.0));
        p.sensors.push_back(amps("Charger IQ0u", *inputWatts / 5.0));
    }
    if (millivolts) {
        p.registry.emplace(QStringLiteral("Voltage"), *millivolts);
    }
    if (milliamps) {
        p.registry.emplace(QStringLiteral("InstantAmperage"), *milliamps);
    }
    if (railAmps) {
        p.sensors.push_back(amps("Charger IQ0B", *railAmps));
    }
    return p.build();
}

TEST(EnergyAccumulator, TrapezoidOverOneSecond) {
    EnergyAccumulator acc;
    acc.add(at(0, 10.0, 4000, 1000));
    // A single sample has no interval yet, so the totals stay at their zero defaults.
    EXPECT_EQ(acc.totals(), EnergyTotals{});
    acc.add(at(1, 12.0, 4000, 2000));
    // Input 10 W then 12 W over 1 s gives (10 + 12) / 2 = 11 J. Battery 4000 mV × 1000 mA = 4 W
    // then 8 W gives 6 J, and 1000 then 2000 mA gives 1500 mA·s.
    EXPECT_DOUBLE_EQ(acc.totals().inputWattHours, 11.0 / 3600.0);
    EXPECT_DOUBLE_EQ(acc.totals().batteryWattHours, 6.0 / 3600.0);
    EXPECT_DOUBLE_EQ(acc.totals().batteryMilliAmpHours, 1500.0 / 3600.0);
    EXPECT_EQ(acc.totals().integratedSeconds, 1.0);
}

TEST(EnergyAccumulator, OnlyShortPositiveIntervalsCount) {
    EnergyAccumulator acc;
    acc.add(at(0, 10.0));
    acc.add(at(10.0, 10.0)); // integrated
    EXPECT_EQ(acc.totals().integratedSeconds, 10.0);
    // A 10 s gap was accepted above and this 10.5 s gap is not, so the cut-off lies between them.
    acc.add(at(20.5, 10.0)); // too long, but becomes the new previous
    acc.add(at(20.5, 10.0)); // zero length
    acc.add(at(19.0, 10.0)); // backwards
    EXPECT_EQ(acc.totals().integratedSeconds, 10.0);
    // Adds 1 s rather than a negative interval because the backward sample at 19.0 still became
    // the previous one. A sample replaces previous whether or not its own interval counted.
    acc.add(at(20.0, 10.0));
    EXPECT_EQ(acc.totals().integratedSeconds, 11.0);
    // 10 W over 10 s plus 10 W over 1 s is 110 J.
    EXPECT_DOUBLE_EQ(acc.totals().inputWattHours, 110.0 / 3600.0);
    ASSERT_TRUE(acc.previous());
    EXPECT_EQ(acc.previous()->date, Timestamp::fromSince2001(t0 + 20.0));
}

TEST(EnergyAccumulator, AbsentInputCountsAsZero) {
    EnergyAccumulator acc;
    acc.add(at(0, std::nullopt));
    acc.add(at(1, 8.0));
    // 0 W then 8 W over 1 s averages to 4 J.
    EXPECT_DOUBLE_EQ(acc.totals().inputWattHours, 4.0 / 3600.0);
}

TEST(EnergyAccumulator, NegativeInputStaysNegative) {
    EnergyAccumulator acc;
    acc.add(at(0, -2.0));
    acc.add(at(1, -2.0));
    // Input is not clamped like battery power: -2 W for 1 s stays -2 J.
    EXPECT_DOUBLE_EQ(acc.totals().inputWattHours, -2.0 / 3600.0);
}

TEST(EnergyAccumulator, DischargeAddsNothingToTheBattery) {
    EnergyAccumulator acc;
    acc.add(at(0, std::nullopt, 4000, -750)); // -3 W, -0.75 A
    acc.add(at(1, std::nullopt, 4000, -400));
    EXPECT_EQ(acc.totals().batteryWattHours, 0.0);
    EXPECT_EQ(acc.totals().batteryMilliAmpHours, 0.0);
    EXPECT_EQ(acc.totals().integratedSeconds, 1.0);
    // The kept sample holds 0 instead of 4000 mV × -400 mA = -1.6 W and -0.4 A, so the next
    // interval also starts from zero.
    EXPECT_EQ(acc.previous()->batteryWatts, 0.0);
    EXPECT_EQ(acc.previous()->batteryAmps, 0.0);
}

TEST(EnergyAccumulator, BatteryCurrentFromRegistryBeforeRail) {
    EnergyAccumulator acc;
    acc.add(at(0, std::nullopt, std::nullopt, 1500, 0.2));
    // The registry's 1500 mA wins over the 0.2 A rail reading.
    EXPECT_EQ(acc.previous()->batteryAmps, 1.5);
    acc.add(at(1, std::nullopt, std::nullopt, std::nullopt, 0.5));
    EXPECT_EQ(acc.previous()->batteryAmps, 0.5);
    // 1.5 A then 0.5 A over 1 s averages to 1000 mA·s.
    EXPECT_DOUBLE_EQ(acc.totals().batteryMilliAmpHours, 1000.0 / 3600.0);
    acc.add(at(2, std::nullopt));
    EXPECT_EQ(acc.previous()->batteryAmps, 0.0);
}

TEST(EnergyAccumulator, ResetForgetsTotalsAndPrevious) {
    EnergyAccumulator acc;
    acc.add(at(0, 10.0));
    acc.add(at(1, 10.0));
    acc.reset();
    EXPECT_EQ(acc.totals(), EnergyTotals{});
    EXPECT_FALSE(acc.previous());
    acc.add(at(2, 10.0));
    // Reset dropped the previous sample, so this one only starts a new pair.
    EXPECT_EQ(acc.totals(), EnergyTotals{});
}

} // namespace
