/*
 * Tests PowerMonitor's tick loop over fake readers and a fake clock. Construction ticks nothing;
 * start ticks at once and then once per interval; stop ends the loop, even when called from a tick
 * observer. Further tests check how often sensors are rematched and devices read, the 180-sample
 * live history with missing values kept absent, and the choice of power source. They also cover
 * ticks with no readers at all, and a shutdown that waits for the stored sessions to load before
 * saving. Each test builds its monitor with make(), and ticks through helpers that advance the
 * clock before refresh().
 */
#include "monitor_fixture.h"

#include <gtest/gtest.h>
#include <set>

namespace corvane::testing {
namespace {

using Engine = MonitorFixture;

TEST_F(Engine, ConstructionRunsNoTick) {
    make();
    // A fresh monitor has run no tick and read no registry, yet already holds a snapshot dated at
    // the clock's time. Its session load has not been delivered yet.
    EXPECT_EQ(monitor->tick(), 0);
    EXPECT_EQ(fakes.battery->registryReads, 0);
    EXPECT_EQ(monitor->snapshot().date(), clock->now());
    EXPECT_TRUE(monitor->live().empty());
    EXPECT_FALSE(monitor->isRunning());
    EXPECT_FALSE(monitor->isLoaded());
}

TEST_F(Engine, StartTwiceRunsOneLoopAndStopEndsIt) {
    make();
    monitor->setTickInterval(0);
    SignalCount running(monitor.get(), &PowerMonitor::runningChanged);
    monitor->start();
    monitor->start();
    // start() ticks once synchronously. The repeated call neither ticks again nor emits
    // runningChanged a second time.
    EXPECT_EQ(monitor->tick(), 1); // the second call does not tick
    EXPECT_TRUE(monitor->isRunning());
    EXPECT_EQ(running.count, 1);

    // One loop: each timeout runs exactly one tick, so ticks advance one by one.
    ASSERT_TRUE(waitUntil([this] { return monitor->tick() >= 5; }));
    // After stop the count must stay frozen across 50 ms of event processing, proving no timer is
    // still pending.
    monitor->stop();
    EXPECT_FALSE(monitor->isRunning());
    const auto stoppedAt = monitor->tick();
    spin(50);
    EXPECT_EQ(monitor->tick(), stoppedAt);

    // Back from the background: a tick at once, the live history keeps its old samples.
    clock->advance(600);
    // The clock jumps 600 s before the restart. The immediate tick appends to the old history, so
    // its last two samples are 600 s apart, and the size is stoppedAt + 1 capped at liveCapacity.
    monitor->start();
    EXPECT_EQ(monitor->tick(), stoppedAt + 1);
    const auto& live = monitor->live();
    ASSERT_EQ(live.size(), std::min<std::size_t>(static_cast<std::size_t>(stoppedAt + 1),
                                                 PowerMonitor::liveCapacity));
    EXPECT_DOUBLE_EQ(live.back().date - live[live.size() - 2].date, 600.0);
    monitor->stop();
}

TEST_F(Engine, LoopWaitsTheTickIntervalAfterEachTick) {
    make();
    monitor->setTickInterval(30);
    monitor->start();
    // With a 30 ms interval, only the tick from start() has run after 15 ms; the second one waits
    // for the interval.
    spin(15);
    EXPECT_EQ(monitor->tick(), 1);
    EXPECT_TRUE(waitUntil([this] { return monitor->tick() == 2; }, 2000));
    monitor->stop();
}

TEST_F(Engine, ObserverStoppingTheLoopDuringATickEndsIt) {
    make();
    monitor->setTickInterval(0);
    // The observer calls stop() from inside tick 3's notification. The loop must then schedule no
    // further tick.
    QObject::connect(monitor.get(), &PowerMonitor::tickChanged, monitor.get(), [this] {
        if (monitor->tick() == 3) {
            monitor->stop();
        }
    });
    monitor->start();
    spin(50);
    EXPECT_EQ(monitor->tick(), 3);
    EXPECT_FALSE(monitor->isRunning());
}

TEST_F(Engine, DeviceAndRematchCadences) {
    make();
    ExternalBatteryDevice mouse;
    mouse.id = QStringLiteral("mouse");
    mouse.name = QStringLiteral("Mouse");
    fakes.bridge->devices = {mouse};
    SignalCount devicesChanged(monitor.get(), &PowerMonitor::devicesChanged);

    std::set<std::int64_t> rematchTicks;
    std::set<std::int64_t> deviceTicks;
    for (int i = 1; i <= 31; ++i) {
        // Power is on from tick 20 except tick 22, so it connects at 20, drops at 22 and returns
        // at 23.
        const bool connected = i >= 20 && i != 22; // plugged in at 20, out for tick 22
        fakes.battery->setState(connected, 50, connected);
        const int refreshes = fakes.sensors->refreshes;
        const int reads = fakes.bridge->reads;
        tick();
        // A tick is recorded when the fake's refresh or read counter rose during that tick.
        if (fakes.sensors->refreshes > refreshes) {
            rematchTicks.insert(monitor->tick());
        }
        if (fakes.bridge->reads > reads) {
            deviceTicks.insert(monitor->tick());
        }
    }
    // Regular rematches fall on ticks 1, 15 and 30. Ticks 20, 22 and 23 are added because the
    // connection changed there. Device reads fall every five ticks from 1 to 31.
    EXPECT_EQ(rematchTicks, (std::set<std::int64_t>{1, 15, 20, 22, 23, 30}));
    EXPECT_EQ(deviceTicks, (std::set<std::int64_t>{1, 6, 11, 16, 21, 26, 31}));
    EXPECT_EQ(monitor->devices().size(), 1u);
    // The same list read again is an equal assignment and does not notify.
    EXPECT_EQ(devicesChanged.count, 1);
    EXPECT_EQ(fakes.battery->lastClassName, QStringLiteral("IOPMPowerSource"));
}

// One tick, then 180 more: the capped history drops the first, so its front is the second tick's
// sample. Each of the 181 ticks emits all three signals.
TEST_F(Engine, LiveHistoryKeepsTheLast180Samples) {
    make();
    SignalCount liveChanged(monitor.get(), &PowerMonitor::liveChanged);
    SignalCount snapshotChanged(monitor.get(), &PowerMonitor::snapshotChanged);
    SignalCount tickChanged(monitor.get(), &PowerMonitor::tickChanged);
    batteryTick();
    const Timestamp second = clock->now() + 1.0;
    for (int i = 0; i < 180; ++i) {
        batteryTick();
    }
    ASSERT_EQ(monitor->live().size(), 180u);
    EXPECT_EQ(monitor->live().front().date, second);
    EXPECT_EQ(monitor->live().back().date, clock->now());
    // Every tick notifies, even when nothing measured changed.
    EXPECT_EQ(liveChanged.count, 181);
    EXPECT_EQ(snapshotChanged.count, 181);
    EXPECT_EQ(tickChanged.count, 181);
}

TEST_F(Engine, LiveSampleKeepsMissingPowerAbsent) {
    make();
    // No battery current and no sensor readings: input, battery watts and temperature must all be
    // absent in the sample.
    fakes.battery->setState(false, 50, false); // no battery current: batteryWatts absent
    fakes.sensors->readings.clear();
    tick();
    // Not 0 W: a chart breaks its line there instead of drawing a measurement of nothing.
    LiveSample expected{clock->now(), std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(monitor->live().back(), expected);

    fakes.battery->setState(true, 50, true, 1000);
    fakes.sensors->setInput(
        12.0, {Reading{QStringLiteral("TG0B"), Reading::Kind::temperature, 31.5, 0},
               Reading{QStringLiteral("TP1"), Reading::Kind::temperature, 41.0, 0}});
    tick();
    // With 31.5 from TG0B and 41.0 from TP1, the sample's temperature is 41.0.
    expected = {clock->now(), 12.0, 4.0, 41.0};
    EXPECT_EQ(monitor->live().back(), expected);
}

struct SourceCase {
    const char* label;
    std::vector<PropertyDictionary> sources;
    // Index into `sources` of the entry expected as the snapshot's power source, or none.
    std::optional<std::size_t> chosen;
};

class PowerSourceChoice : public MonitorFixture,
                          public ::testing::WithParamInterface<SourceCase> {};

// The entry whose Type is the text "InternalBattery" is chosen; otherwise the first entry; and
// none for an empty list. A non-text Type is simply not a match.
TEST_P(PowerSourceChoice, PicksTheInternalBatteryElseTheFirst) {
    make();
    fakes.battery->sources = GetParam().sources;
    tick();
    const auto& chosen = monitor->snapshot().powerSource();
    if (GetParam().chosen) {
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(*chosen, GetParam().sources[*GetParam().chosen]);
    } else {
        EXPECT_FALSE(chosen.has_value());
    }
}

// The distinct capacities make the equality check identify which entry was picked.
PropertyDictionary typed(PropertyValue type, std::int64_t capacity) {
    return {{QStringLiteral("Type"), std::move(type)},
            {QStringLiteral("Current Capacity"), capacity}};
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PowerSourceChoice,
    ::testing::Values(
        SourceCase{"Internal", {typed("UPS", 1), typed("InternalBattery", 2)}, 1},
        SourceCase{"NoInternal", {typed("UPS", 1), typed("Other", 2)}, 0},
        SourceCase{"TypeNotText", {typed(std::int64_t{7}, 1), typed("InternalBattery", 2)}, 1},
        SourceCase{"Empty", {}, std::nullopt}),
    ByLabel());

TEST_F(Engine, MissingReadersStillBuildASnapshotEachTick) {
    // A Platform with no readers: ticks still build a snapshot, and every reader-backed figure is
    // empty or reports the framework missing.
    Platform platform; // no reader at all
    monitor = std::make_unique<PowerMonitor>(std::move(platform), clock, options());
    tick();
    tick();
    EXPECT_EQ(monitor->tick(), 2);
    EXPECT_TRUE(monitor->snapshot().registry().empty());
    EXPECT_FALSE(monitor->snapshot().powerSource().has_value());
    EXPECT_FALSE(monitor->snapshot().inputWatts().has_value());
    EXPECT_FALSE(monitor->hasSensors());
    EXPECT_EQ(monitor->sensorServiceCount(), 0);
    EXPECT_EQ(monitor->batteryCenter().status().value, BridgeStatus::Case::frameworkMissing);
    EXPECT_EQ(monitor->thermal()->state(), 0);
    EXPECT_EQ(monitor->live().size(), 2u);
}

TEST_F(Engine, ShutdownWaitsForTheLoadBeforeSaving) {
    ChargeSession stored;
    stored.id = QUuid::createUuid();
    // A session stored one day before the clock's time, written whole before the monitor starts
    // loading it.
    stored.start = clock->now() + (-86400.0);
    stored.end = stored.start + 3600.0;
    stored.startPercent = 20;
    stored.endPercent = 80;
    writeStoredSessions({stored});

    make();
    // The first charging tick opens a session before the load has arrived. Saving at that point
    // without waiting would write a file missing the stored session.
    chargingTick(); // before the load has been delivered: the session is open, unsaved
    ASSERT_FALSE(monitor->isLoaded());
    ASSERT_TRUE(monitor->currentSession().has_value());
    monitor->shutdown();
    EXPECT_TRUE(monitor->isLoaded());
    const auto onDisk = storedSessions();
    ASSERT_TRUE(onDisk.has_value());
    // After shutdown the file holds both sessions: the still-open one first, with no end, then the
    // stored one unchanged.
    ASSERT_EQ(onDisk->size(), 2u);
    EXPECT_EQ((*onDisk)[0].id, monitor->currentSession()->id);
    EXPECT_FALSE((*onDisk)[0].end.has_value());
    EXPECT_EQ((*onDisk)[1], stored);
}

} // namespace
} // namespace corvane::testing
