#include "model/charge_limit.h"
#include "monitor_fixture.h"

#include <cmath>
#include <limits>
#include <gtest/gtest.h>

namespace corvane::testing {
namespace {

using Recorder = MonitorFixture;

ChargeSession storedSession(Timestamp start, std::int64_t fromPercent, std::int64_t toPercent,
                            double inputWattHours, std::vector<double> sampleOffsets = {},
                            std::optional<Timestamp> end = std::nullopt) {
    ChargeSession s;
    s.id = QUuid::createUuid();
    s.start = start;
    s.end = end;
    s.startPercent = fromPercent;
    s.endPercent = toPercent;
    s.totals.inputWattHours = inputWattHours;
    for (double offset : sampleOffsets) {
        ChargeSample sample;
        sample.offset = offset;
        sample.percent = toPercent;
        s.samples.push_back(sample);
    }
    return s;
}

TEST_F(Recorder, OpenSessionSamplesEveryFiveSecondsAndPersistsEveryThirty) {
    makeLoaded();
    batteryTick(); // no session, nothing written
    EXPECT_FALSE(monitor->currentSession().has_value());
    EXPECT_EQ(monitor->lastPersist(), Timestamp::distantPast());

    fakes.battery->adapter = PropertyDictionary{{QStringLiteral("Name"), "65W USB-C"},
                                                {QStringLiteral("Watts"), std::int64_t{65}}};
    chargingTick(1.0, 10.0, 40);
    const Timestamp start = clock->now();
    ASSERT_TRUE(monitor->currentSession().has_value());
    EXPECT_EQ(monitor->currentSession()->start, start);
    EXPECT_EQ(monitor->currentSession()->adapterName, QStringLiteral("65W USB-C"));
    EXPECT_EQ(monitor->currentSession()->adapterRatedWatts, 65.0);
    EXPECT_EQ(monitor->lastPersist(), start); // the first tick of a session persists

    std::vector<Timestamp> persists;
    QObject::connect(monitor.get(), &PowerMonitor::lastPersistChanged, monitor.get(),
                     [&] { persists.push_back(monitor->lastPersist()); });
    for (int i = 1; i <= 61; ++i) {
        chargingTick(1.0, 10.0, 40 + i / 30);
    }
    const ChargeSession& open = *monitor->currentSession();
    ASSERT_EQ(open.samples.size(), 13u);
    for (std::size_t i = 0; i < open.samples.size(); ++i) {
        EXPECT_DOUBLE_EQ(open.samples[i].offset, 5.0 * static_cast<double>(i));
        EXPECT_DOUBLE_EQ(open.samples[i].inputWatts, 10.0);
        EXPECT_DOUBLE_EQ(open.samples[i].batteryWatts, 8.0);
    }
    EXPECT_EQ(open.samples.back().percent, 42);
    EXPECT_EQ(persists, (std::vector<Timestamp>{start + 30.0, start + 60.0}));
    EXPECT_EQ(monitor->sessionTotals(), monitor->energy().totals());
    EXPECT_DOUBLE_EQ(monitor->sessionTotals().integratedSeconds, 61.0);

    // The last save carried the open session, without an end.
    const auto onDisk = storedSessions();
    ASSERT_TRUE(onDisk.has_value());
    ASSERT_EQ(onDisk->size(), 1u);
    EXPECT_EQ((*onDisk)[0].id, open.id);
    EXPECT_FALSE((*onDisk)[0].end.has_value());
    EXPECT_EQ((*onDisk)[0].samples.size(), 13u);
}

TEST_F(Recorder, ClosesAtTheLastConnectedObservationAfterABackgroundUnplug) {
    makeLoaded();
    for (int i = 0; i < 20; ++i) {
        chargingTick(1.0, 10.0, 40 + i / 10);
    }
    const Timestamp lastConnected = clock->now();
    const EnergyTotals totals = monitor->sessionTotals();
    const QUuid id = monitor->currentSession()->id;

    monitor->stop();        // the program goes away: its loop stops
    batteryTick(300.0, 41); // unplugged while the program was away
    EXPECT_FALSE(monitor->currentSession().has_value());
    EXPECT_EQ(monitor->sessionTotals(), EnergyTotals{});
    EXPECT_FALSE(monitor->lastConnectedObservation().has_value());
    ASSERT_EQ(monitor->sessions().size(), 1u);
    const ChargeSession& finished = monitor->sessions()[0];
    EXPECT_EQ(finished.id, id);
    EXPECT_EQ(finished.end, lastConnected);
    EXPECT_EQ(finished.totals, totals);
    EXPECT_EQ(finished.startPercent, 40);
    EXPECT_EQ(finished.endPercent, 41);

    const auto onDisk = storedSessions();
    ASSERT_TRUE(onDisk.has_value());
    ASSERT_EQ(onDisk->size(), 1u);
    EXPECT_EQ((*onDisk)[0], finished);

    // A tick on battery with no open session changes nothing and writes nothing.
    const Timestamp persisted = monitor->lastPersist();
    SignalCount sessionsChanged(monitor.get(), &PowerMonitor::sessionsChanged);
    SignalCount currentChanged(monitor.get(), &PowerMonitor::currentSessionChanged);
    batteryTick(1.0, 41);
    EXPECT_EQ(monitor->lastPersist(), persisted);
    EXPECT_EQ(sessionsChanged.count, 0);
    EXPECT_EQ(currentChanged.count, 0);
}

struct DiscardCase {
    const char* label;
    int connectedTicks;
    double watts;
    std::int64_t percentRise; // reached on the last connected tick
    bool kept;
};

class DiscardRule : public MonitorFixture, public ::testing::WithParamInterface<DiscardCase> {};

TEST_P(DiscardRule, KeepsOnlySessionsWithEnergyOrAPercentRise) {
    const DiscardCase& c = GetParam();
    makeLoaded();
    for (int i = 0; i < c.connectedTicks; ++i) {
        chargingTick(1.0, c.watts, 50 + (i + 1 == c.connectedTicks ? c.percentRise : 0));
    }
    batteryTick();
    EXPECT_EQ(monitor->sessions().size(), c.kept ? 1u : 0u);
    // Discarded or not, the list was saved so that the open copy is gone from the file.
    const auto onDisk = storedSessions();
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(onDisk->size(), c.kept ? 1u : 0u);
    for (const auto& s : *onDisk) {
        EXPECT_TRUE(s.end.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, DiscardRule,
    ::testing::Values(
        // One tick: one sample, nothing integrated, no rise possible.
        DiscardCase{"OneTick", 1, 10.0, 1, false},
        DiscardCase{"NoEnergyNoRise", 2, 0.0, 0, false},
        DiscardCase{"NoEnergyOnePercent", 2, 0.0, 1, true},
        // 10 W for 1 s is 0.0028 Wh, above the threshold.
        DiscardCase{"EnergyNoRise", 2, 10.0, 0, true}),
    ByLabel());

TEST_F(Recorder, SingleTickUnplugSplitsACharge) {
    makeLoaded();
    for (int i = 0; i < 5; ++i) {
        chargingTick();
    }
    batteryTick();
    for (int i = 0; i < 5; ++i) {
        chargingTick();
    }
    batteryTick();
    ASSERT_EQ(monitor->sessions().size(), 2u);
    EXPECT_NE(monitor->sessions()[0].id, monitor->sessions()[1].id);
    EXPECT_GT(monitor->sessions()[0].start, monitor->sessions()[1].start);
}

TEST_F(Recorder, ACheckHeldByTheChargeLimitSaysSoAndKeepsItThroughTheFile) {
    makeLoaded();
    fakes.battery->registry = PropertyDictionary{{keys::registry::chargeLimitEnd, std::int64_t{80}},
                                                 {keys::registry::chargeLimitStart, std::int64_t{75}}};
    for (int i = 0; i < 5; ++i) chargingTick(1.0, 30.0, 78);
    ASSERT_TRUE(monitor->currentSession());
    EXPECT_FALSE(monitor->currentSession()->heldAtLimit) << "still charging towards the limit";

    // At the limit the driver stops charging: on the charger, no current, not full.
    fakes.battery->setState(true, 80, false, 0);
    tick();
    ASSERT_TRUE(monitor->currentSession());
    EXPECT_EQ(monitor->currentSession()->heldAtLimit, 80);
    batteryTick(1.0, 80);
    ASSERT_EQ(monitor->sessions().size(), 1u);
    ASSERT_TRUE(monitor->store().waitForDrained());

    const auto stored = decodeSessions(encodeSessions(monitor->sessions()).value());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->front().heldAtLimit, 80);
}

// A wall clock set back (an NTP correction) or jumping ahead is a gap in the readings:
// sampling and the periodic saves go on, and the step counts for nothing.
struct ClockStepCase {
    const char* name;
    double step; // seconds, in place of one tick's second
};

class ClockStep : public MonitorFixture, public ::testing::WithParamInterface<ClockStepCase> {};

TEST_P(ClockStep, IsAGapThatSamplingAndSavingCarryOn) {
    makeLoaded();
    chargingTick(1.0, 10.0, 50);
    for (int i = 0; i < 9; ++i) {
        chargingTick(1.0, 10.0, 50);
    }
    chargingTick(GetParam().step, 10.0, 51);
    const Timestamp afterStep = clock->now();
    for (int i = 0; i < 60; ++i) {
        chargingTick(1.0, 10.0, 52);
    }
    ASSERT_TRUE(monitor->currentSession());
    const ChargeSession& open = *monitor->currentSession();
    // 10 s before the step, 60 after it: a sample every 5 s on both sides.
    EXPECT_GE(open.samples.size(), 14U);
    EXPECT_GE(monitor->lastPersist(), afterStep + 30.0) << "the periodic saves go on";
    EXPECT_DOUBLE_EQ(monitor->sessionTotals().integratedSeconds, 69.0) << "the step is left out";

    batteryTick(1.0, 52);
    ASSERT_EQ(monitor->sessions().size(), 1U);
    const ChargeSession& done = monitor->sessions()[0];
    ASSERT_TRUE(done.end);
    EXPECT_GE(*done.end - done.start, 69.0);
    EXPECT_LE(*done.end - done.start, 70.0 + std::max(GetParam().step, 0.0));
    const auto onDisk = storedSessions();
    ASSERT_TRUE(onDisk);
    ASSERT_EQ(onDisk->size(), 1U);
    EXPECT_EQ((*onDisk)[0].endPercent, 52);
}

INSTANTIATE_TEST_SUITE_P(Recorder, ClockStep,
                         ::testing::Values(ClockStepCase{"SetBackAnHour", -3600.0},
                                           ClockStepCase{"SetBackAMinute", -60.0},
                                           ClockStepCase{"JumpsAheadAnHour", 3600.0},
                                           ClockStepCase{"JumpsAheadAMinute", 60.0}),
                         [](const auto& p) { return std::string(p.param.name); });

// One tick whose date is wrong (a clock that jumps ahead and is corrected at once, or a
// trace's absurd time) costs that tick and nothing else: the session starts where it
// started and lasts as long as the charge, give or take the ticks around the wrong date.
struct ClockSpikeCase {
    const char* name;
    Timestamp spike; // the wrong date, relative to nothing
    bool relative;   // whether `spike` is seconds from the right date instead
};

class ClockSpike : public MonitorFixture, public ::testing::WithParamInterface<ClockSpikeCase> {};

TEST_P(ClockSpike, LeavesTheSessionAsLongAsTheCharge) {
    makeLoaded();
    chargingTick(1.0, 10.0, 50);
    const Timestamp start = clock->now();
    for (int i = 0; i < 144; ++i) {
        chargingTick(1.0, 10.0, 50);
    }
    const Timestamp right = clock->now() + 1.0;
    clock->set(GetParam().relative ? right + GetParam().spike.seconds : GetParam().spike);
    fakes.battery->setState(true, 50, true, 2000);
    monitor->refresh();
    clock->set(right);
    for (int i = 0; i < 155; ++i) {
        chargingTick(1.0, 10.0, 51);
    }
    batteryTick(1.0, 51);

    ASSERT_EQ(monitor->sessions().size(), 1U);
    const ChargeSession& done = monitor->sessions()[0];
    // The two steps count as gaps: the start moves by the two seconds they hid at most.
    EXPECT_GE(done.start - start, 0.0);
    EXPECT_LE(done.start - start, 2.0);
    ASSERT_TRUE(done.end);
    EXPECT_GE(*done.end - done.start, 298.0);
    EXPECT_LE(*done.end - done.start, 300.0);
    double previous = 0.0;
    for (const ChargeSample& sample : done.samples) {
        EXPECT_GE(sample.offset, previous) << "the samples go forward from the start";
        EXPECT_LE(sample.offset, *done.end - done.start);
        previous = sample.offset;
    }
    const auto onDisk = storedSessions();
    ASSERT_TRUE(onDisk);
    ASSERT_EQ(onDisk->size(), 1U);
    EXPECT_EQ((*onDisk)[0], done);
}

INSTANTIATE_TEST_SUITE_P(
    Recorder, ClockSpike,
    ::testing::Values(ClockSpikeCase{"AnHourAhead", {3600.0}, true},
                      ClockSpikeCase{"AnHourBehind", {-3600.0}, true},
                      ClockSpikeCase{"FarFuture", {1e300}, false},
                      ClockSpikeCase{"LongBeforeTheEpoch", {-1e12}, false},
                      ClockSpikeCase{"NotANumber", {std::numeric_limits<double>::quiet_NaN()}, false}),
    [](const auto& p) { return std::string(p.param.name); });

// With a boot clock beside the wall clock the two cases are told apart exactly: a machine
// that slept through part of a charge keeps that time in the session's span (not in its
// energy), a clock that was set does not.
struct BootClockCase {
    const char* name;
    double wallStep;
    double bootStep;
    double spanAdded; // what the step adds to the session's span
};

class BootClock : public MonitorFixture, public ::testing::WithParamInterface<BootClockCase> {};

TEST_P(BootClock, TellsSleepFromAClockThatWasSet) {
    clock->startBootClock();
    makeLoaded();
    for (int i = 0; i < 60; ++i) {
        chargingTick(1.0, 10.0, 50);
    }
    // advance() moves both clocks by the wall's step: the boot clock is put where it belongs.
    clock->advanceBootClockOnly(GetParam().bootStep - GetParam().wallStep);
    chargingTick(GetParam().wallStep, 10.0, 50);
    for (int i = 0; i < 60; ++i) {
        chargingTick(1.0, 10.0, 51);
    }
    batteryTick(1.0, 51);
    ASSERT_EQ(monitor->sessions().size(), 1U);
    const ChargeSession& done = monitor->sessions()[0];
    ASSERT_TRUE(done.end);
    EXPECT_NEAR(*done.end - done.start, 120.0 + GetParam().spanAdded, 1.0);
    EXPECT_DOUBLE_EQ(done.totals.integratedSeconds, 119.0) << "the step is never integrated";
}

INSTANTIATE_TEST_SUITE_P(
    Recorder, BootClock,
    ::testing::Values(BootClockCase{"SleptAnHour", 3600.0, 3600.0, 3600.0},
                      BootClockCase{"SetAheadAnHour", 3600.0, 1.0, 0.0},
                      BootClockCase{"SetBackAnHour", -3600.0, 1.0, 0.0},
                      BootClockCase{"SleptAnHourWhileSetBackTen", 3590.0, 3600.0, 3600.0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Recorder, OneAbsurdReadingCostsOnlyThatReading) {
    makeLoaded();
    chargingTick(1.0, 10.0, 20);
    // Volts and amps that each fit in a double, but not their product.
    fakes.battery->setState(true, 21, true, 2000);
    fakes.sensors->readings = {
        {QStringLiteral("Charger VQ0u"), Reading::Kind::voltage, 1e155, 0},
        {QStringLiteral("Charger IQ0u"), Reading::Kind::current, 1e155, 1},
        {QStringLiteral("battery gauge"), Reading::Kind::temperature,
         std::numeric_limits<double>::infinity(), 2}};
    tick(1.0);
    for (std::int64_t percent = 22; percent <= 100; ++percent) {
        chargingTick(1.0, 10.0, percent);
    }
    const ChargeSession& open = *monitor->currentSession();
    EXPECT_TRUE(std::isfinite(open.totals.inputWattHours));
    EXPECT_DOUBLE_EQ(open.peakInputWatts, 10.0);
    for (const ChargeSample& sample : open.samples) {
        EXPECT_TRUE(std::isfinite(sample.inputWatts));
        EXPECT_NE(sample.batteryTemperature, std::numeric_limits<double>::infinity());
    }
    batteryTick(1.0, 100);
    const auto onDisk = storedSessions();
    ASSERT_TRUE(onDisk);
    ASSERT_EQ(onDisk->size(), 1U);
    EXPECT_EQ((*onDisk)[0].startPercent, 20);
    EXPECT_EQ((*onDisk)[0].endPercent, 100);
    EXPECT_TRUE(monitor->storeStatus().saveError.isEmpty());
}

TEST_F(Recorder, TheListKeepsNoMoreSessionsThanTheFile) {
    std::vector<ChargeSession> stored;
    for (int i = 0; i < 60; ++i) {
        stored.push_back(storedSession(Timestamp::fromSince2001(600000000.0 + i * 10000.0), 10,
                                       60, 5.0, {0.0}, Timestamp::fromSince2001(600000000.0 + i * 10000.0 + 600.0)));
    }
    writeStoredSessions(stored);
    makeLoaded();
    EXPECT_EQ(monitor->sessions().size(), SessionStore::maxSessions);
    chargingTick(1.0, 10.0, 50);
    chargingTick(5.0, 10.0, 55);
    batteryTick(1.0, 55);
    ASSERT_EQ(monitor->sessions().size(), SessionStore::maxSessions);
    EXPECT_EQ(monitor->sessions().front().endPercent, 55) << "the newest is kept";
    const auto onDisk = storedSessions();
    ASSERT_TRUE(onDisk);
    ASSERT_EQ(onDisk->size(), monitor->sessions().size());
    for (std::size_t i = 0; i < onDisk->size(); ++i) {
        EXPECT_EQ((*onDisk)[i].id, monitor->sessions()[i].id);
    }
}

TEST_F(Recorder, PeaksThrottlingAndLateAdapterData) {
    makeLoaded();
    fakes.battery->setState(true, 60, true, 1500);
    auto withTemperature = [this](std::int64_t hundredths) {
        PropertyDictionary registry = *fakes.battery->registry;
        registry[QStringLiteral("Temperature")] = hundredths;
        fakes.battery->registry = registry;
    };
    withTemperature(3050);
    fakes.sensors->setInput(18.0);
    tick();
    EXPECT_FALSE(monitor->currentSession()->adapterName.has_value());

    fakes.thermal->state = 2;
    fakes.battery->adapter = PropertyDictionary{{QStringLiteral("Name"), "Charger"}};
    withTemperature(3325);
    fakes.sensors->setInput(12.0);
    tick();
    fakes.thermal->state = 3;
    withTemperature(3100);
    tick(5.0);

    const ChargeSession& s = *monitor->currentSession();
    EXPECT_DOUBLE_EQ(s.peakInputWatts, 18.0);
    EXPECT_DOUBLE_EQ(s.peakBatteryWatts, 6.0);
    EXPECT_EQ(s.peakBatteryTemperature, 33.25);
    EXPECT_EQ(s.adapterName, QStringLiteral("Charger"));
    EXPECT_DOUBLE_EQ(s.throttledSeconds, 2.0);
    ASSERT_EQ(s.samples.size(), 2u);
    EXPECT_FALSE(s.samples[0].throttled);
    EXPECT_EQ(s.samples[0].batteryTemperature, 30.5);
    EXPECT_TRUE(s.samples[1].throttled);
    EXPECT_DOUBLE_EQ(s.samples[1].offset, 6.0);
}

TEST_F(Recorder, SampleListThinsFrom1501To751) {
    makeLoaded();
    for (int i = 0; i < 1500; ++i) {
        chargingTick(5.0);
    }
    const std::vector<ChargeSample> before = monitor->currentSession()->samples;
    ASSERT_EQ(before.size(), 1500u);
    chargingTick(5.0);
    const std::vector<ChargeSample>& after = monitor->currentSession()->samples;
    ASSERT_EQ(after.size(), 751u);
    EXPECT_DOUBLE_EQ(after.front().offset, 0.0);
    EXPECT_DOUBLE_EQ(after.back().offset, 1500 * 5.0);
    for (std::size_t i = 0; i < 750; ++i) {
        EXPECT_EQ(after[i], before[2 * i]);
    }
    chargingTick(5.0);
    EXPECT_EQ(monitor->currentSession()->samples.size(), 752u);
}

TEST_F(Recorder, StoredSessionsAreClosedFilteredAndMerged) {
    const Timestamp now = clock->now();
    const ChargeSession interrupted =
        storedSession(now + (-7200.0), 30, 35, 0.0, {0.0, 300.0, 600.0});
    const ChargeSession noSamples = storedSession(now + (-9000.0), 40, 41, 0.0);
    const ChargeSession littleEnergy =
        storedSession(now + (-90000.0), 40, 41, 0.0005, {}, now + (-89000.0));
    const ChargeSession nothing =
        storedSession(now + (-80000.0), 40, 40, 0.0005, {}, now + (-79000.0));
    writeStoredSessions({littleEnergy, interrupted, nothing, noSamples});

    make();
    // A charge finished before the load arrives is kept beside the stored ones.
    chargingTick(1.0, 10.0, 50);
    chargingTick(1.0, 10.0, 51);
    batteryTick(1.0, 51);
    ASSERT_EQ(monitor->sessions().size(), 1u);
    const ChargeSession fresh = monitor->sessions()[0];
    ASSERT_TRUE(waitUntil([this] { return monitor->isLoaded(); }));

    const auto& sessions = monitor->sessions();
    ASSERT_EQ(sessions.size(), 4u);
    EXPECT_EQ(sessions[0], fresh);
    EXPECT_EQ(sessions[1].id, interrupted.id);
    EXPECT_EQ(sessions[1].end, interrupted.start + 600.0);
    EXPECT_EQ(sessions[2].id, noSamples.id);
    EXPECT_EQ(sessions[2].end, noSamples.start);
    EXPECT_EQ(sessions[3], littleEnergy);
}

TEST_F(Recorder, DeleteAllBeforeTheLoadKeepsStoredSessionsOutAndRemovesTheFile) {
    const Timestamp now = clock->now();
    writeStoredSessions({storedSession(now + (-5000.0), 10, 90, 30.0, {}, now + (-1000.0))});
    make();
    chargingTick();
    monitor->deleteAllSessions();
    EXPECT_TRUE(monitor->discardedStoredSessions());
    EXPECT_FALSE(monitor->currentSession().has_value());
    EXPECT_EQ(monitor->sessionTotals(), EnergyTotals{});
    ASSERT_TRUE(waitUntil([this] { return monitor->isLoaded(); }));
    EXPECT_TRUE(monitor->sessions().empty());
    EXPECT_FALSE(storedSessions().has_value());

    // Still on external power: the next tick opens a new session.
    chargingTick();
    EXPECT_TRUE(monitor->currentSession().has_value());
}

TEST_F(Recorder, DeleteSessionLeavesTheOthersAndTheOpenOne) {
    makeLoaded();
    for (int round = 0; round < 3; ++round) {
        chargingTick(1.0, 10.0, 50);
        chargingTick(1.0, 10.0, 50);
        batteryTick();
    }
    chargingTick();
    ASSERT_EQ(monitor->sessions().size(), 3u);
    const QUuid middle = monitor->sessions()[1].id;
    const QUuid open = monitor->currentSession()->id;
    monitor->deleteSession(middle);
    ASSERT_EQ(monitor->sessions().size(), 2u);
    EXPECT_NE(monitor->sessions()[0].id, middle);
    EXPECT_NE(monitor->sessions()[1].id, middle);
    EXPECT_EQ(monitor->currentSession()->id, open);
    const auto onDisk = storedSessions();
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(onDisk->size(), 3u); // two finished and the open one
}

// A file written by hand may hold one id twice: a deletion takes one session, not both.
TEST_F(Recorder, DeletingAnIdHeldTwiceTakesOneSession) {
    const Timestamp now = clock->now();
    ChargeSession newer = storedSession(now + (-1000.0), 10, 90, 30.0, {}, now + (-500.0));
    ChargeSession older = storedSession(now + (-5000.0), 20, 80, 20.0, {}, now + (-4000.0));
    older.id = newer.id;
    writeStoredSessions({newer, older});
    makeLoaded();
    ASSERT_EQ(monitor->sessions().size(), 2U);
    monitor->deleteSession(newer.id);
    ASSERT_EQ(monitor->sessions().size(), 1U);
    EXPECT_EQ(monitor->sessions()[0], older);
    const auto onDisk = storedSessions();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(*onDisk, std::vector<ChargeSession>{older});
}

// Another program that wrote the file behind the monitor's back: its charge is kept on
// disk and joins the list shown.
TEST_F(Recorder, ASessionAnotherProgramSavedJoinsTheHistory) {
    makeLoaded();
    chargingTick(1.0, 10.0, 50);
    const Timestamp now = clock->now();
    const ChargeSession foreign = storedSession(now + (-3000.0), 30, 60, 12.0, {}, now + (-1000.0));
    // Between two of our saves: a save already under way when the other program writes
    // replaces its file, since nothing but the directory lock orders two writers.
    ASSERT_TRUE(monitor->store().waitForDrained(5000));
    writeStoredSessions({foreign});
    for (int i = 0; i < 31; ++i) {
        chargingTick(1.0, 10.0, 51); // a periodic save on the way
    }
    ASSERT_TRUE(waitUntil([this] { return monitor->sessions().size() == 1; }))
        << "the other program's session is not listed";
    EXPECT_EQ(monitor->sessions()[0], foreign);
    batteryTick(1.0, 51);
    const auto onDisk = storedSessions();
    ASSERT_TRUE(onDisk);
    ASSERT_EQ(onDisk->size(), 2U);
    EXPECT_EQ((*onDisk)[1], foreign);
}

// A charge watched for an hour with ten minutes in the background in the middle: 10 W in,
// 8 W into the battery, one percent a minute.
TEST_F(Recorder, HourLongChargeWithABackgroundGap) {
    makeLoaded();
    const Timestamp start = clock->now() + 1.0;
    auto percentAt = [&](double elapsed) {
        return static_cast<std::int64_t>(20 + std::floor(elapsed / 60.0));
    };
    auto chargeFor = [&](double from, double to) {
        for (double t = from; t <= to; t += 1.0) {
            clock->set(start + t);
            fakes.battery->setState(true, percentAt(t), true, 2000);
            fakes.sensors->setInput(10.0);
            monitor->refresh();
        }
    };
    chargeFor(0, 1800);
    monitor->stop();
    chargeFor(2400, 4200); // back after ten minutes: the gap is not integrated
    clock->set(start + 4201.0);
    fakes.battery->setState(false, 90, false, -300);
    fakes.sensors->setInput(0.0);
    monitor->refresh();

    ASSERT_EQ(monitor->sessions().size(), 1u);
    const ChargeSession& s = monitor->sessions()[0];
    EXPECT_EQ(s.start, start);
    EXPECT_EQ(s.end, start + 4200.0);
    EXPECT_EQ(s.startPercent, 20);
    EXPECT_EQ(s.endPercent, 90);
    EXPECT_DOUBLE_EQ(s.totals.integratedSeconds, 3600.0);
    EXPECT_NEAR(s.totals.inputWattHours, 10.0, 1e-9);
    EXPECT_NEAR(s.totals.batteryWattHours, 8.0, 1e-9);
    EXPECT_NEAR(s.totals.batteryMilliAmpHours, 2000.0, 1e-6);
    EXPECT_DOUBLE_EQ(s.peakInputWatts, 10.0);
    EXPECT_DOUBLE_EQ(s.peakBatteryWatts, 8.0);

    // Every 5 s while watched, and at once on return from the gap.
    ASSERT_EQ(s.samples.size(), 722u);
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double expected = i <= 360 ? 5.0 * static_cast<double>(i)
                                         : 2400.0 + 5.0 * static_cast<double>(i - 361);
        ASSERT_DOUBLE_EQ(s.samples[i].offset, expected) << "sample " << i;
        EXPECT_EQ(s.samples[i].percent, percentAt(expected));
    }

    const auto onDisk = storedSessions();
    ASSERT_TRUE(onDisk.has_value());
    ASSERT_EQ(onDisk->size(), 1u);
    EXPECT_EQ((*onDisk)[0], s);
}

} // namespace
} // namespace corvane::testing
