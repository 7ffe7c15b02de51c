/*
 * Tests the battery stretch recorder, which tracks time spent on battery between charging ticks.
 * It counts only observed time, so a long gap between ticks is kept out of observed and measured
 * seconds while still widening start to end. A brief unplug records nothing, deleting a stretch
 * removes it from memory and from the file, and an open stretch is saved on shutdown and reloaded
 * by the next monitor.
 */
#include "monitor_fixture.h"
#include "monitor/battery_stretch_recorder.h"

namespace corvane::testing {
namespace {

class BatteryStretchRecorderTest : public MonitorFixture {
protected:
    // Waits for pending writes, then reads the stretches file back as the store wrote it.
    std::vector<BatteryStretch> stored() {
        EXPECT_TRUE(monitor->store().waitForDrained(5000));
        auto read = readListFile(dir.filePath(kBatteryStretchFileName), batteryStretchCodec());
        if (const auto* error = std::get_if<QString>(&read)) {
            ADD_FAILURE() << error->toStdString();
            return {};
        }
        return std::get<std::vector<BatteryStretch>>(read);
    }
};

TEST_F(BatteryStretchRecorderTest, AStretchCountsWhatWasObservedAndLeavesSleepOut) {
    makeLoaded();
    // 2 W drawn (0.5 A at 4 V) for two minutes, from 80 % to 79 %.
    for (int i = 0; i <= 120; ++i) {
        // 121 one-second ticks, from which 120 seconds count toward the stretch.
        batteryTick(1.0, i < 60 ? 80 : 79);
    }
    batteryTick(3600.0, 75); // the machine slept for an hour: not observed
    for (int i = 0; i < 10; ++i) {
        batteryTick(1.0, 75);
    }
    ASSERT_TRUE(monitor->stretches().current());
    chargingTick(1.0, 10.0, 75);
    EXPECT_FALSE(monitor->stretches().current());

    ASSERT_EQ(monitor->stretches().stretches().size(), 1u);
    const BatteryStretch s = monitor->stretches().stretches().front();
    // 120 s before the gap plus 10 s after it make 130 s; the hour-long gap is excluded.
    EXPECT_DOUBLE_EQ(s.observedSeconds, 130.0);
    EXPECT_DOUBLE_EQ(s.measuredSeconds, 130.0);
    EXPECT_NEAR(*s.averageWatts(), 2.0, 1e-9);
    // 2 W over 130 s is 260 J, or 2 × 130 / 3600 ≈ 0.0722 Wh.
    EXPECT_NEAR(*s.drawn(), 2.0 * 130.0 / 3600.0, 1e-9);
    EXPECT_EQ(s.startPercent, 80);
    // The end percentage is the last one seen on battery before charging resumed.
    EXPECT_EQ(s.endPercent, 75);
    // Start to end still spans the gap: 120 + 3600 + 10 seconds.
    EXPECT_DOUBLE_EQ(s.end - s.start, 120.0 + 3600.0 + 10.0);
    EXPECT_EQ(stored(), monitor->stretches().stretches());
}

TEST_F(BatteryStretchRecorderTest, ABriefUnplugLeavesNothingAndADeletionLeavesTheFile) {
    makeLoaded();
    chargingTick();
    // One battery tick between charging ticks is too short to record a stretch.
    batteryTick();
    chargingTick();
    EXPECT_TRUE(monitor->stretches().stretches().empty());
    EXPECT_TRUE(stored().empty());

    for (int i = 0; i < 90; ++i) {
        batteryTick(1.0, 50);
    }
    chargingTick();
    ASSERT_EQ(stored().size(), 1u);
    // deleteStretch reports success and empties both the file and the in-memory list.
    EXPECT_TRUE(monitor->stretches().deleteStretch(stored().front().id));
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(monitor->stretches().stretches().empty());
}

TEST_F(BatteryStretchRecorderTest, AnotherRunFindsTheStoredStretches) {
    makeLoaded();
    for (int i = 0; i < 90; ++i) {
        batteryTick(1.0, 50);
    }
    // Shutdown closes and saves the stretch that is still open.
    ASSERT_TRUE(monitor->shutdown());
    const auto saved = stored();
    ASSERT_EQ(saved.size(), 1u) << "the open stretch is saved on the way out";
    monitor.reset();
    makeLoaded();
    // The test waits until the stretches are loaded before comparing, instead of relying on
    // makeLoaded alone.
    ASSERT_TRUE(waitUntil([this] { return monitor->stretches().isLoaded(); }));
    EXPECT_EQ(monitor->stretches().stretches(), saved);
}

} // namespace
} // namespace corvane::testing
