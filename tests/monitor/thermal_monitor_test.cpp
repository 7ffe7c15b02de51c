/*
 * Tests a thermal monitor that reads a thermal state and a low-power flag from a source, stamps
 * the time the state last changed, and says which states throttle. The file also checks the
 * platform factory's fallback accessory bridge and default platform. ThermalHarness gives the fake
 * source to the monitor but keeps a raw pointer to it, so a test can change the readings and then
 * poll at a later fake time.
 */
#include "fakes.h"
#include "monitor_fixture.h"
#include "platform/platform_factory.h"
#include "platform/thermal_monitor.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace corvane::testing {
namespace {

struct ThermalHarness {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    // Not owning: it points at the fake that the monitor owns, so it is valid only while the
    // monitor lives.
    FakeThermal* source = nullptr;
    std::unique_ptr<ThermalMonitor> monitor;

    // The fake's values are set before the monitor is built, since construction already reads the
    // source.
    explicit ThermalHarness(std::int64_t initialState = 0, bool lowPower = false) {
        auto s = std::make_unique<FakeThermal>();
        s->state = initialState;
        s->lowPower = lowPower;
        source = s.get();
        monitor = std::make_unique<ThermalMonitor>(std::move(s), clock);
    }
    // The clock moves before the readings change and before the poll, so a state change is stamped
    // with the later time.
    void pollAt(double secondsLater, std::int64_t state, bool lowPower = false) {
        clock->advance(secondsLater);
        source->state = state;
        source->lowPower = lowPower;
        monitor->poll();
    }
};

TEST(ThermalMonitor, ConstructionReadsTheSourceAndStartsTheClock) {
    ThermalHarness h(2, true);
    EXPECT_EQ(h.monitor->state(), 2);
    EXPECT_TRUE(h.monitor->lowPowerMode());
    EXPECT_EQ(h.monitor->stateSince(), h.clock->now());
    EXPECT_EQ(h.monitor->secondsInState(), 0.0);
}

TEST(ThermalMonitor, StateSinceMovesOnlyWhenTheStateChanges) {
    ThermalHarness h;
    SignalCount stateChanges(h.monitor.get(), &ThermalMonitor::stateChanged);
    SignalCount sinceChanges(h.monitor.get(), &ThermalMonitor::stateSinceChanged);
    SignalCount lowPowerChanges(h.monitor.get(), &ThermalMonitor::lowPowerModeChanged);

    // This poll already changes the state from 0 to 1, which is why the counts reach 2 after the
    // change to 2 below. The repeated 1 leaves stateSince at firstFair, so 10 s later
    // secondsInState is 10.
    h.pollAt(10, 1);
    const Timestamp firstFair = h.clock->now();
    h.pollAt(10, 1);
    EXPECT_EQ(h.monitor->stateSince(), firstFair);
    EXPECT_DOUBLE_EQ(h.monitor->secondsInState(), 10.0);

    h.pollAt(10, 2);
    EXPECT_EQ(h.monitor->state(), 2);
    EXPECT_EQ(h.monitor->stateSince(), h.clock->now());
    EXPECT_EQ(stateChanges.count, 2);
    EXPECT_EQ(sinceChanges.count, 2);

    // Only the low-power flag changes: state and stateSince stay.
    const Timestamp serious = h.clock->now();
    h.pollAt(10, 2, true);
    EXPECT_TRUE(h.monitor->lowPowerMode());
    EXPECT_EQ(h.monitor->stateSince(), serious);
    EXPECT_EQ(stateChanges.count, 2);
    EXPECT_EQ(lowPowerChanges.count, 1);
}

TEST(ThermalMonitor, NullSourceIsNominal) {
    // With no source, poll does nothing that changes the state: it stays 0, with low power off.
    ThermalMonitor monitor(nullptr, std::make_shared<FakeClock>());
    monitor.poll();
    EXPECT_EQ(monitor.state(), 0);
    EXPECT_FALSE(monitor.lowPowerMode());
}

class ThrottledTest : public ::testing::TestWithParam<std::pair<std::int64_t, bool>> {};

TEST_P(ThrottledTest, OnlySeriousAndCriticalThrottle) {
    const auto [raw, expected] = GetParam();
    EXPECT_EQ(isThrottled(raw), expected);
    ThermalHarness h(raw);
    EXPECT_EQ(h.monitor->throttled(), expected);
}

// Only raw states 2 and 3 throttle; 4 and -1 lie outside them and do not.
INSTANTIATE_TEST_SUITE_P(RawStates, ThrottledTest,
                         ::testing::Values(std::pair<std::int64_t, bool>{0, false},
                                           std::pair<std::int64_t, bool>{1, false},
                                           std::pair<std::int64_t, bool>{2, true},
                                           std::pair<std::int64_t, bool>{3, true},
                                           std::pair<std::int64_t, bool>{4, false},
                                           std::pair<std::int64_t, bool>{-1, false}),
                         [](const auto& row) {
                             const std::int64_t raw = row.param.first;
                             // Test names may not hold '-', so -1 becomes "stateMinus1".
                             return (raw < 0 ? "stateMinus" : "state") + std::to_string(std::abs(raw));
                         });

TEST(PlatformFactory, MissingBridgeSaysWhyAndListsNothing) {
    MissingAccessoryBridge bridge(QStringLiteral("UPower is not running"));
    EXPECT_EQ(bridge.status(),
              BridgeStatus::frameworkMissing(QStringLiteral("UPower is not running")));
    EXPECT_TRUE(bridge.currentDevices().empty());
    EXPECT_EQ(bridge.controllerOrigin(), QStringLiteral("none"));
}

TEST(PlatformFactory, DefaultPlatformAlwaysHasThermalSourceAndBridge) {
    // An empty sysfs root still yields a thermal source, a bridge and a description.
    QTemporaryDir emptyRoot;
    PlatformOptions options;
    options.sysfsRoot = emptyRoot.path();
    const Platform platform = makeDefaultPlatform(options);
    EXPECT_NE(platform.thermal, nullptr);
    EXPECT_NE(platform.accessories, nullptr);
    EXPECT_FALSE(platform.description.isEmpty());
}

} // namespace
} // namespace corvane::testing
