/*
 * Tests the rate estimate built from the percent log while on battery. A tick adds a log entry
 * only when the percent changes, and the log keeps at most seven entries. Charging restarts the
 * log; an absent percent clears the estimate but keeps the log. The estimate spans from the log's
 * second entry to its last: the percent change times the battery's watt-hours, divided by the
 * hours between them. The battery's watt-hours come from the design capacity or design energy when
 * given, else from the configured value.
 */
#include "monitor_fixture.h"

#include <gtest/gtest.h>

namespace corvane::testing {
namespace {

struct RateStep {
    // `after` becomes the fake clock's advance before the tick; 0 puts two ticks at the same time.
    double after; // seconds after the previous tick
    std::optional<std::int64_t> percent;
    bool charging = false;
};

struct RateCase {
    const char* label;
    std::vector<RateStep> steps;
    std::optional<double> estimate;
    std::size_t logSize;
};

class RateEstimate : public MonitorFixture, public ::testing::WithParamInterface<RateCase> {};

// The monitor starts with 15 Wh configured, since the fake reports no design capacity.
TEST_P(RateEstimate, FollowsThePercentLog) {
    make(); // 15 Wh configured, no design capacity
    for (const RateStep& step : GetParam().steps) {
        fakes.battery->setState(step.charging, step.percent, step.charging);
        tick(step.after);
    }
    const auto estimate = monitor->rateEstimateWatts();
    ASSERT_EQ(estimate.has_value(), GetParam().estimate.has_value());
    if (estimate) {
        EXPECT_NEAR(*estimate, *GetParam().estimate, 1e-9);
    }
    EXPECT_EQ(monitor->percentLog().size(), GetParam().logSize);
    // Consecutive entries always differ, since unchanged ticks add nothing.
    for (std::size_t i = 1; i < monitor->percentLog().size(); ++i) {
        EXPECT_NE(monitor->percentLog()[i].percent, monitor->percentLog()[i - 1].percent);
    }
}

// Worked example: 79 is logged at 120 s and 78 at 480 s, so the span is 360 s = 0.1 h. -1 % of 15
// Wh is -0.15 Wh, giving -1.5 W. The log needs three entries. In the eight-value case the span
// runs 78 to 73 over 300 s: -0.75 Wh / (1/12 h) = -9 W. A zero-length span gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Sequences, RateEstimate,
    ::testing::Values(
        // (78 − 79) / 100 × 15 Wh / 0.1 h.
        RateCase{"WorkedExample", {{1, 80}, {120, 79}, {360, 78}}, -1.5, 3},
        RateCase{"SteadyTicksAddNothing",
                 {{1, 80}, {120, 79}, {1, 79}, {359, 78}, {1, 78}, {1, 78}},
                 -1.5,
                 3},
        RateCase{"TwoEntriesGiveNothing", {{1, 80}, {60, 79}}, std::nullopt, 2},
        // The rise from 79 to 80 over one minute: 0.15 Wh in 1/60 h.
        RateCase{"FallThenRise", {{1, 80}, {60, 79}, {60, 80}}, 9.0, 3},
        // Eight distinct values: the log keeps the last seven and the span starts at 78.
        RateCase{"EighthValueDropsTheOldest",
                 {{1, 80}, {60, 79}, {140, 78}, {60, 77}, {60, 76}, {60, 75}, {60, 74}, {60, 73}},
                 -9.0,
                 7},
        RateCase{"ChargingFlagRestartsTheLog",
                 {{1, 80}, {120, 79}, {360, 78}, {1, 78, true}},
                 std::nullopt,
                 1},
        RateCase{"MissingPercentClearsButKeepsTheLog",
                 {{1, 80}, {120, 79}, {360, 78}, {1, std::nullopt}},
                 std::nullopt,
                 3},
        RateCase{"SameValueAgainRestoresTheEstimate",
                 {{1, 80}, {120, 79}, {360, 78}, {1, std::nullopt}, {1, 78}},
                 -1.5,
                 3},
        RateCase{"SpanOfZeroLengthGivesNothing", {{1, 80}, {10, 79}, {0, 78}}, std::nullopt, 3}),
    ByLabel());

TEST_F(MonitorFixture, DesignCapacityOverridesTheConfiguredEnergy) {
    make();
    monitor->setConfiguredBatteryWattHours(20.0);
    fakes.battery->setState(false, 80, false);
    tick();
    EXPECT_DOUBLE_EQ(monitor->effectiveBatteryWattHours(monitor->snapshot()), 20.0);

    PropertyDictionary registry = *fakes.battery->registry;
    // A design capacity of 4000 gives 15.48 Wh. A capacity of 0 falls back to the configured 20
    // Wh.
    registry[QStringLiteral("DesignCapacity")] = std::int64_t{4000};
    fakes.battery->registry = registry;
    tick();
    EXPECT_NEAR(monitor->effectiveBatteryWattHours(monitor->snapshot()), 15.48, 1e-12);

    registry[QStringLiteral("DesignCapacity")] = std::int64_t{0};
    fakes.battery->registry = registry;
    tick();
    EXPECT_DOUBLE_EQ(monitor->effectiveBatteryWattHours(monitor->snapshot()), 20.0);

    // A pack that states its energy: that, not its mAh at one cell's voltage.
    registry[QStringLiteral("DesignCapacity")] = std::int64_t{3400};
    // When DesignEnergy is present it wins over the capacity: 52500 is read as 52.5 Wh.
    registry[QStringLiteral("DesignEnergy")] = std::int64_t{52500};
    fakes.battery->registry = registry;
    tick();
    EXPECT_DOUBLE_EQ(monitor->effectiveBatteryWattHours(monitor->snapshot()), 52.5);
}

TEST_F(MonitorFixture, EstimateNotifiesOnlyWhenItChanges) {
    make();
    SignalCount changes(monitor.get(), &PowerMonitor::rateEstimateWattsChanged);
    // The final step repeats 78, which adds no entry and leaves the estimate at -1.5 W, so the
    // signal fires only once.
    for (const RateStep& step : std::vector<RateStep>{{1, 80}, {120, 79}, {360, 78}, {1, 78}}) {
        fakes.battery->setState(false, step.percent, false);
        tick(step.after);
    }
    EXPECT_EQ(changes.count, 1);
    ASSERT_TRUE(monitor->rateEstimateWatts());
    EXPECT_NEAR(*monitor->rateEstimateWatts(), -1.5, 1e-9);
}

} // namespace
} // namespace corvane::testing
