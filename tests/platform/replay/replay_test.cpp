/*
 * Tests reading and replaying traces. ReplayTrace parses a header line and then streams one JSON
 * tick per line. It stops at the first malformed line and keeps the last good tick current.
 * makeReplayPlatform builds readers that answer from the trace's current tick. The recorder tests
 * wrap scripted live readers with recordPlatform and drive a PowerMonitor through scripted ticks
 * while a TraceRecorder writes each one; a fresh monitor with a ReplayClock then replays the
 * finished file, and the test compares what both monitors observed tick by tick.
 */
#include "monitor/power_monitor.h"
#include "platform/bridge/battery_center_bridge.h"
#include "platform/bridge/memory_object_runtime.h"
#include "platform/replay/replay_readers.h"
#include "platform/replay/trace_reader.h"
#include "platform/replay/trace_recorder.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>

namespace corvane {
namespace {

// Wraps in-memory text in an opened read-only QBuffer and gives ownership to ReplayTrace::read, so
// the parser is tested without files. The fixed name test.jsonl is what error texts begin with.
std::variant<std::shared_ptr<ReplayTrace>, TraceLineError> readTrace(const QByteArray& text) {
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(text);
    buffer->open(QIODevice::ReadOnly);
    return ReplayTrace::read(std::move(buffer), QStringLiteral("test.jsonl"));
}

// Returns the trace, or records a non-fatal failure with the error text and returns null, so
// callers guard with ASSERT_TRUE(trace) before using it.
std::shared_ptr<ReplayTrace> traceOf(const QByteArray& text) {
    auto opened = readTrace(text);
    if (auto error = std::get_if<TraceLineError>(&opened)) {
        ADD_FAILURE() << error->text().toStdString();
        return nullptr;
    }
    return std::get<std::shared_ptr<ReplayTrace>>(opened);
}

// The inverse of traceOf: yields the open error when opening fails and nothing when it succeeds.
std::optional<TraceLineError> openError(const QByteArray& text) {
    auto opened = readTrace(text);
    if (auto error = std::get_if<TraceLineError>(&opened)) {
        return *error;
    }
    return std::nullopt;
}

// A minimal version-1 header. Its startedAt of 1000 is the base that tick times are added to, so a
// tick with t=1 reads as time 1001 below.
const QByteArray kHeader = R"({"corvaneTrace":1,"startedAt":1000})" "\n";

TEST(ReplayTrace, StreamsTicksAndStopsAtAMalformedLineWithItsNumber) {
    auto trace = traceOf(kHeader + "\n" R"({"t":0})" "\r\n\n" R"({"t":1})" "\n" R"({"t":2,)" "\n"
                         R"({"t":3})" "\n");
    ASSERT_TRUE(trace);
    // Before any advance, current() is already non-null while started() stays false, and the time
    // is the header's 1000 plus the first tick's t of 0.
    ASSERT_NE(trace->current(), nullptr) << "before the first tick the first one is shown";
    EXPECT_FALSE(trace->started());
    EXPECT_EQ(trace->currentTime(), Timestamp::fromSince2001(1000.0));

    // The first advance plays t=0, leaving the time at 1000; the second plays t=1, giving 1000 + 1
    // = 1001.
    ASSERT_TRUE(trace->advance());
    EXPECT_EQ(trace->currentTime(), Timestamp::fromSince2001(1000.0));
    ASSERT_TRUE(trace->advance());
    EXPECT_EQ(trace->currentTime(), Timestamp::fromSince2001(1001.0));
    EXPECT_FALSE(trace->error());

    EXPECT_FALSE(trace->advance()) << "line 6 is malformed";
    ASSERT_TRUE(trace->error());
    EXPECT_EQ(trace->error()->line, 6);
    EXPECT_TRUE(trace->error()->text().startsWith(QStringLiteral("test.jsonl:6: not valid JSON")))
        << trace->error()->text().toStdString();
    EXPECT_EQ(trace->current()->t, 1.0) << "the last good tick stays current";
    EXPECT_EQ(trace->ticksPlayed(), 2);
}

TEST(ReplayTrace, AByteOrderMarkBeforeTheHeaderIsSkipped) {
    // The three UTF-8 byte-order-mark bytes come before the header; opening still succeeds and
    // startedAt is read from the header.
    auto trace = traceOf("\xEF\xBB\xBF" + kHeader + R"({"t":0})" "\n");
    ASSERT_TRUE(trace);
    EXPECT_EQ(trace->header().startedAt, Timestamp::fromSince2001(1000.0));
}

TEST(ReplayTrace, ALineOverTheCapIsRefusedWithItsNumber) {
    QByteArray text = kHeader + R"({"t":0})" "\n" R"({"t":1,"description":")";
    text.append(QByteArray(ReplayTrace::maxLineBytes, 'x'));
    text.append("\"}\n");
    auto trace = traceOf(text);
    ASSERT_TRUE(trace);
    ASSERT_TRUE(trace->advance());
    EXPECT_FALSE(trace->advance());
    ASSERT_TRUE(trace->error());
    EXPECT_EQ(trace->error()->line, 3);
    EXPECT_TRUE(trace->error()->message.contains(QStringLiteral("16 MiB")));
}

// A pipe has nothing to read before its writer writes: that is not the end of the trace.
TEST(ReplayTrace, ReadsAPipeAsItsLinesCome) {
    // The writer thread waits 200 ms before writing the header and one tick, then closes its end.
    // read() is called while the pipe is still empty, and the thread is joined only after read()
    // returns, so read() has to wait for the header rather than treat an empty pipe as the end.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::thread writer([fd = fds[1]] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const QByteArray text = kHeader + R"({"t":0})" "\n";
        [[maybe_unused]] const auto written = ::write(fd, text.constData(), text.size());
        ::close(fd);
    });
    auto file = std::make_unique<QFile>();
    // AutoCloseHandle makes the QFile own the read end and close it.
    ASSERT_TRUE(file->open(fds[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    auto opened = ReplayTrace::read(std::move(file), QStringLiteral("pipe"));
    writer.join();
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<ReplayTrace>>(opened))
        << std::get<TraceLineError>(opened).text().toStdString();
    auto trace = std::get<std::shared_ptr<ReplayTrace>>(opened);
    // After the writer has closed its end, one tick plays, and the next advance ends the trace
    // without an error.
    EXPECT_TRUE(trace->advance());
    EXPECT_FALSE(trace->advance());
    EXPECT_FALSE(trace->error());
}

TEST(ReplayTrace, ADashReadsStandardInput) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The whole trace is written and the write end closed before stdin is redirected, so the
    // reader sees the text followed by end of input.
    const QByteArray text = kHeader + R"({"t":0})" "\n";
    ASSERT_EQ(::write(fds[1], text.constData(), text.size()), text.size());
    ::close(fds[1]);
    // stdin is saved with dup and replaced by the pipe's read end. The checks on the trace sit
    // inside the if so that no ASSERT can return before stdin is restored; the assertion on the
    // trace comes only after the restore.
    const int savedInput = ::dup(STDIN_FILENO);
    ASSERT_EQ(::dup2(fds[0], STDIN_FILENO), STDIN_FILENO);
    ::close(fds[0]);
    // The path - selects standard input, and the trace then names itself standard input.
    auto opened = ReplayTrace::open(QStringLiteral("-"));
    std::shared_ptr<ReplayTrace> trace;
    if (auto* ok = std::get_if<std::shared_ptr<ReplayTrace>>(&opened)) {
        trace = *ok;
        EXPECT_TRUE(trace->advance());
        EXPECT_FALSE(trace->advance());
    }
    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
    ASSERT_TRUE(trace) << std::get<TraceLineError>(opened).text().toStdString();
    EXPECT_EQ(trace->name(), QStringLiteral("standard input"));
    EXPECT_FALSE(trace->error());
}

TEST(ReplayTrace, RejectsAnEmptyFileAndABadHeaderOnLineOne) {
    auto empty = openError("");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->line, 1);
    auto bad = openError("\n" R"({"t":0})" "\n");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->line, 2) << "blank lines count";
    EXPECT_TRUE(bad->message.contains(QStringLiteral("header")));
    auto missing = ReplayTrace::open(QStringLiteral("/nonexistent/trace.jsonl"));
    ASSERT_TRUE(std::holds_alternative<TraceLineError>(missing));
    // The file as a whole, not a line of it.
    EXPECT_TRUE(std::get<TraceLineError>(missing).text().startsWith(
        QStringLiteral("/nonexistent/trace.jsonl: cannot open: ")))
        << std::get<TraceLineError>(missing).text().toStdString();
    // A line error's text, unlike the whole-file error above, begins with name:line:.
    EXPECT_TRUE(empty->text().startsWith(QStringLiteral("test.jsonl:1: ")));
}

TEST(ReplayReaders, TheThermalPollAdvancesAfterTheConstructionRead) {
    // Tick 1 (t=0) gives thermal state 1, low power, charge status error -5 and one reading at
    // index 4. Tick 2 (t=1) gives state 2 and a registry. The sensors report five services because
    // the highest reading index is 4.
    auto trace = traceOf(kHeader + R"({"t":0,"thermalState":1,"lowPowerMode":true,)"
                                   R"("chargeStatusError":-5,"readings":[{"kind":5,"value":1,"index":4}]})" "\n"
                                   R"({"t":1,"thermalState":2,"registry":{"a":1}})" "\n");
    ASSERT_TRUE(trace);
    Platform platform = makeReplayPlatform(trace);
    EXPECT_EQ(platform.sensors->serviceCount(), 5) << "positions up to the highest index";
    // The first thermalState call is the construction read and shows tick 1 without advancing. The
    // second is tick 1's poll, so both give 1. The battery reads that follow still answer from
    // tick 1, with no registry and no charge status, until the next thermal poll moves to tick 2.
    EXPECT_EQ(platform.thermal->thermalState(), 1) << "construction read: first tick";
    EXPECT_EQ(platform.thermal->thermalState(), 1) << "tick 1's poll";
    EXPECT_TRUE(platform.thermal->isLowPowerModeEnabled());
    EXPECT_FALSE(platform.battery->registryProperties(QStringLiteral("IOPMPowerSource")));
    EXPECT_FALSE(platform.battery->chargeStatusDictionary());
    EXPECT_EQ(platform.battery->chargeStatusError(), -5);
    EXPECT_EQ(platform.thermal->thermalState(), 2) << "tick 2's poll";
    EXPECT_TRUE(platform.battery->registryProperties(QStringLiteral("IOPMPowerSource")));
    EXPECT_EQ(platform.thermal->thermalState(), 2) << "past the end the last tick stays";
}

TEST(ReplayReaders, MissingReadersAndAccessoriesFollowTheHeader) {
    // The header turns off battery, sensors and accessories and marks a demo with description d.
    // The replay platform then has no battery or sensor reader, and its accessory bridge reports
    // frameworkMissing with a message and no devices, even though the tick lists one. The
    // description gets a Demo: prefix.
    auto trace = traceOf(
        R"({"corvaneTrace":1,"startedAt":0,"battery":false,"sensors":false,"accessories":false,"demo":true,"description":"d"})"
        "\n" R"({"t":0,"devices":[{"properties":{"name":"x"}}]})" "\n");
    ASSERT_TRUE(trace);
    Platform platform = makeReplayPlatform(trace);
    EXPECT_FALSE(platform.battery);
    EXPECT_FALSE(platform.sensors);
    EXPECT_EQ(platform.accessories->status().value, BridgeStatus::Case::frameworkMissing);
    EXPECT_FALSE(platform.accessories->status().message.isEmpty());
    EXPECT_TRUE(platform.accessories->currentDevices().empty());
    EXPECT_EQ(platform.description, QStringLiteral("Demo: d"));
}

// --- Recording live readers and replaying the trace ----------------------------------------

class StepClock final : public Clock {
public:
    // Returns whatever the test last stored in at, so time moves only when the test moves it.
    Timestamp now() const override { return at; }
    Timestamp at = Timestamp::fromSince2001(731000000.0);
};

// Readers whose answers depend on the tick the test sets.
struct Script {
    // Shared through shared_ptr by all scripted readers. The recording loop sets tick before each
    // refresh, so every reader answers for the same tick.
    int tick = 0;
};

class ScriptedThermal final : public ThermalSource {
public:
    explicit ScriptedThermal(std::shared_ptr<Script> s) : m_s(std::move(s)) {}
    // State 2 for ticks 4 to 6, otherwise tick modulo 2. Ticks 1 to 13 give
    // 1,0,1,2,2,2,1,0,1,0,1,0,1, so the replay must reproduce both changes and repeated states.
    std::int64_t thermalState() override { return m_s->tick >= 4 && m_s->tick < 7 ? 2 : m_s->tick % 2; }
    // Low power only on tick 3.
    bool isLowPowerModeEnabled() override { return m_s->tick == 3; }

private:
    std::shared_ptr<Script> m_s;
};

class ScriptedBattery final : public BatteryReader {
public:
    explicit ScriptedBattery(std::shared_ptr<Script> s) : m_s(std::move(s)) {}
    // No registry on tick 9. Before tick 8 the adapter is connected and charging with amperage
    // 1500; from tick 8 it is disconnected with -400. Temperature takes fractions such as 29.5 +
    // 1/3. The nested adapter details hold raw bytes and a list of dictionaries, so the trace must
    // carry data and nesting unchanged.
    std::optional<PropertyDictionary> registryProperties(const QString&) override {
        if (m_s->tick == 9) {
            return std::nullopt;
        }
        const bool connected = m_s->tick < 8;
        return PropertyDictionary{
            {QStringLiteral("ExternalConnected"), connected},
            {QStringLiteral("IsCharging"), connected},
            {QStringLiteral("CurrentCapacity"), std::int64_t{40 + m_s->tick}},
            {QStringLiteral("Voltage"), std::int64_t{4000 + m_s->tick}},
            {QStringLiteral("InstantAmperage"), std::int64_t{connected ? 1500 : -400}},
            {QStringLiteral("Temperature"), 29.5 + m_s->tick / 3.0},
            {QStringLiteral("AdapterDetails"),
             PropertyDictionary{
                 {QStringLiteral("Watts"), std::int64_t{20}},
                 {QStringLiteral("SerialData"), QByteArray("\x01\x02", 2)},
                 {QStringLiteral("UsbHvcMenu"),
                  PropertyList{PropertyDictionary{{QStringLiteral("Index"), std::int64_t{0}},
                                                  {QStringLiteral("MaxVoltage"), std::int64_t{9000}},
                                                  {QStringLiteral("MaxCurrent"), std::int64_t{2220}}}}}}}};
    }
    // Constant across ticks. The second entry holds a date, so timestamps must survive the trace.
    std::vector<PropertyDictionary> powerSourceList() override {
        return {PropertyDictionary{{QStringLiteral("Type"), QStringLiteral("UPS")}},
                PropertyDictionary{{QStringLiteral("Type"), QStringLiteral("InternalBattery")},
                                   {QStringLiteral("Since"), Timestamp::fromSince2001(5.25)}}};
    }
    // No adapter details on ticks divisible by 3, that is ticks 3, 6, 9 and 12.
    std::optional<PropertyDictionary> externalAdapterDetails() override {
        if (m_s->tick % 3 == 0) {
            return std::nullopt;
        }
        return PropertyDictionary{{QStringLiteral("Name"), QStringLiteral("Pad")}};
    }
    // Sets the error before answering, so chargeStatusError() reflects the last dictionary call.
    // On tick 5 the dictionary is missing and the error is nonzero; on every other tick the error
    // is 0.
    std::optional<PropertyDictionary> chargeStatusDictionary() override {
        m_error = m_s->tick == 5 ? -536870212 : 0;
        if (m_error != 0) {
            return std::nullopt;
        }
        return PropertyDictionary{{QStringLiteral("chargeStatus"), QStringLiteral("Charging On Hold")}};
    }
    std::int32_t chargeStatusError() const override { return m_error; }

private:
    std::shared_ptr<Script> m_s;
    std::int32_t m_error = 0;
};

class ScriptedSensors final : public SensorReader {
public:
    explicit ScriptedSensors(std::shared_ptr<Script> s) : m_s(std::move(s)) {}
    void refreshServices() override { ++m_refreshes; }
    std::vector<Reading> readAll() override {
        // Values drift with the tick, for example voltage 9.01 + 0.05 on tick 5; only the last
        // reading is fixed.
        const double t = m_s->tick;
        // Service 1 gives no value: the indexes have a gap.
        return {{QStringLiteral("Charger VQ0u"), Reading::Kind::voltage, 9.01 + t / 100, 0},
                {QStringLiteral("Charger IQ0u"), Reading::Kind::current, 0.1 * t, 2},
                {QStringLiteral("battery gauge"), Reading::Kind::temperature, 30.0 + t / 7, 3},
                {QStringLiteral("soc tcal"), Reading::Kind::temperature, 41.0, 4}};
    }
    // Five service positions against four readings: the highest index 4 plus one.
    std::int64_t serviceCount() const override { return 5; }

private:
    std::shared_ptr<Script> m_s;
    int m_refreshes = 0;
};

// The accessory bridge over an in-memory runtime whose devices change with the tick.
std::unique_ptr<AccessoryBridge> scriptedBridge(std::shared_ptr<MemoryObjectRuntime>& runtime) {
    // The runtime goes back through the out parameter so the test can change its device list each
    // tick while the bridge shares the same runtime.
    runtime = MemoryObjectRuntime::withDeviceController();
    return std::make_unique<BatteryCenterBridge>(runtime);
}

// Tick 11 removes the device list key instead of setting an empty list. Otherwise the first
// device's charge falls by one per tick from 89 and it charges from tick 6. The second entry is a
// group whose vendor is text rather than an integer.
void setDevicesFor(MemoryObjectRuntime& runtime, int tick) {
    if (tick == 11) {
        runtime.controller()->removeValue(MemoryObjectRuntime::deviceListKey);
        return;
    }
    runtime.setDevices({
        PropertyDictionary{{QStringLiteral("name"), QStringLiteral("Buds")},
                           {QStringLiteral("identifier"), QStringLiteral("12345")},
                           {QStringLiteral("parts"), std::int64_t{2}},
                           {QStringLiteral("vendor"), std::int64_t{1}},
                           {QStringLiteral("percentCharge"), std::int64_t{90 - tick}},
                           {QStringLiteral("charging"), tick > 5},
                           {QStringLiteral("accessoryCategory"), std::int64_t{2}},
                           {QStringLiteral("batteryLevel"), 0.5},
                           {QStringLiteral("transportType"), std::int64_t{3}}},
        PropertyDictionary{{QStringLiteral("groupName"), QStringLiteral("Desk")},
                           {QStringLiteral("vendor"), QStringLiteral("Acme")}},
    });
}

// Each vector gets one entry per refresh, so index i holds what the monitor showed after tick i +
// 1. The live and replayed runs are compared index by index.
struct Observed {
    std::vector<PowerSnapshot> snapshots;
    std::vector<std::vector<ExternalBatteryDevice>> devices;
    std::vector<BridgeStatus> statuses;
    std::vector<std::int64_t> thermalStates;
    std::vector<Timestamp> stateSince;
    std::vector<bool> lowPower;
    std::vector<std::int32_t> chargeStatusErrors;
    std::vector<qint64> serviceCounts;
    void take(const PowerMonitor& m) {
        snapshots.push_back(m.snapshot());
        devices.push_back(m.devices());
        statuses.push_back(m.batteryCenter().status());
        thermalStates.push_back(m.thermal()->state());
        stateSince.push_back(m.thermal()->stateSince());
        lowPower.push_back(m.thermal()->lowPowerMode());
        // A monitor without a battery reader records error 0.
        chargeStatusErrors.push_back(m.battery() ? m.battery()->chargeStatusError() : 0);
        serviceCounts.push_back(m.sensorServiceCount());
    }
};

// Gives each monitor its own data directory and settings file inside the temporary directory, so
// the live and replay monitors use separate files.
MonitorOptions optionsIn(const QTemporaryDir& dir, const QString& name) {
    MonitorOptions options;
    options.dataDirectory = dir.filePath(name);
    options.settingsFile = dir.filePath(name + QStringLiteral(".ini"));
    return options;
}

TEST(TraceRecorder, ARecordedTraceReplaysToTheSameSnapshotsDevicesAndStates) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tracePath = dir.filePath(QStringLiteral("recorded.jsonl"));
    // Thirteen ticks reach every scripted case: low power on tick 3, state 2 on ticks 4 to 6, the
    // charge-status error on tick 5, the disconnect and 30-second jump on tick 8, no registry on
    // tick 9, and the removed device list on tick 11.
    constexpr int kTicks = 13;

    Observed live;
    {
        auto script = std::make_shared<Script>();
        auto clock = std::make_shared<StepClock>();
        std::shared_ptr<MemoryObjectRuntime> runtime;
        Platform platform;
        platform.thermal = std::make_unique<ScriptedThermal>(script);
        platform.battery = std::make_unique<ScriptedBattery>(script);
        platform.sensors = std::make_unique<ScriptedSensors>(script);
        platform.accessories = scriptedBridge(runtime);
        platform.description = QStringLiteral("scripted");
        // The recorder is opened against the unwrapped platform. recordPlatform then takes the
        // readers and returns a platform that records through this recorder.
        auto opened = TraceRecorder::open(tracePath, platform, clock);
        ASSERT_TRUE(std::holds_alternative<std::shared_ptr<TraceRecorder>>(opened));
        auto recorder = std::get<std::shared_ptr<TraceRecorder>>(opened);

        PowerMonitor monitor(recordPlatform(recorder, std::move(platform)), clock,
                             optionsIn(dir, QStringLiteral("live")));
        // Each snapshot change hands the snapshot's date to the recorder, which is how the replay
        // can reproduce dates that differ from the clock's later reading.
        QObject::connect(&monitor, &PowerMonitor::snapshotChanged, &monitor,
                         [&] { recorder->noteSnapshotDate(monitor.snapshot().date()); });
        for (int tick = 1; tick <= kTicks; ++tick) {
            script->tick = tick;
            // The clock moves during the tick too: the snapshot's date is what counts.
            clock->at = clock->at + (tick == 8 ? 30.0 : 1.0);
            setDevicesFor(*runtime, tick);
            monitor.refresh();
            live.take(monitor);
        }
        // The monitor is shut down before finish(). The recorder must report no error and exactly
        // one tick per refresh.
        monitor.shutdown();
        recorder->finish();
        EXPECT_FALSE(recorder->error());
        EXPECT_EQ(recorder->ticksWritten(), kTicks);
    }

    auto opened = ReplayTrace::open(tracePath);
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<ReplayTrace>>(opened));
    auto trace = std::get<std::shared_ptr<ReplayTrace>>(opened);
    EXPECT_EQ(trace->header().description, QStringLiteral("scripted"));
    EXPECT_FALSE(trace->header().demo);

    Observed replayed;
    // ReplayClock reads its time from the same trace that the replay readers answer from.
    PowerMonitor monitor(makeReplayPlatform(trace), std::make_shared<ReplayClock>(trace),
                         optionsIn(dir, QStringLiteral("replay")));
    // Refreshes as long as the trace has a next tick. The size check then confirms one refresh per
    // recorded tick.
    while (trace->hasNext()) {
        monitor.refresh();
        replayed.take(monitor);
    }
    EXPECT_FALSE(trace->error());
    ASSERT_EQ(replayed.snapshots.size(), static_cast<std::size_t>(kTicks));
    for (int i = 0; i < kTicks; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(replayed.snapshots[i] == live.snapshots[i]);
        EXPECT_EQ(replayed.devices[i], live.devices[i]);
        EXPECT_EQ(replayed.statuses[i], live.statuses[i]);
        EXPECT_EQ(replayed.thermalStates[i], live.thermalStates[i]);
        EXPECT_EQ(replayed.stateSince[i], live.stateSince[i]);
        EXPECT_EQ(replayed.lowPower[i], live.lowPower[i]);
        EXPECT_EQ(replayed.chargeStatusErrors[i], live.chargeStatusErrors[i]);
    }
    // The last replayed status is deviceListMissing, matching the live run that ended after the
    // device list was removed on tick 11.
    EXPECT_EQ(replayed.statuses.back().value, BridgeStatus::Case::deviceListMissing);
    monitor.shutdown();
}

TEST(TraceRecorder, ContinuesATraceOfTheSameReadersAndRefusesOthers) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.jsonl"));
    auto clock = std::make_shared<StepClock>();
    // Opens the recorder and returns its refusal text if it has one. Otherwise it wraps the
    // platform, makes a construction read, moves the clock 60 seconds, makes one tick, finishes,
    // and returns an empty string.
    auto record = [&](Platform& platform) {
        auto opened = TraceRecorder::open(path, platform, clock);
        if (auto error = std::get_if<QString>(&opened)) {
            return *error;
        }
        auto recorder = std::get<std::shared_ptr<TraceRecorder>>(opened);
        Platform wrapped = recordPlatform(recorder, std::move(platform));
        wrapped.thermal->thermalState(); // construction
        clock->at = clock->at + 60.0;
        wrapped.thermal->thermalState(); // one tick
        recorder->finish();
        return QString();
    };
    Platform first;
    first.thermal = std::make_unique<NominalThermalSource>();
    first.description = QStringLiteral("first");
    // The first recording creates the file with description first. The second uses the same
    // thermal-only readers, so it appends to the file, and the header keeps the first description.
    EXPECT_EQ(record(first), QString());
    Platform second;
    second.thermal = std::make_unique<NominalThermalSource>();
    EXPECT_EQ(record(second), QString());

    auto trace = std::get<std::shared_ptr<ReplayTrace>>(ReplayTrace::open(path));
    EXPECT_EQ(trace->header().description, QStringLiteral("first"));
    ASSERT_TRUE(trace->advance());
    // Tick times count from the first recording's start. The construction reads write no tick of
    // their own, so the two ticks sit at 60 and at 60 + 60 = 120.
    EXPECT_EQ(trace->current()->t, 60.0);
    ASSERT_TRUE(trace->advance());
    EXPECT_EQ(trace->current()->t, 120.0) << "time counts from the first start";
    EXPECT_FALSE(trace->advance());

    Platform withBattery;
    withBattery.battery = std::make_unique<ReplayBatteryReader>(trace);
    // A platform with a battery reader does not match the readers in the trace, so appending is
    // refused with a message naming other readers.
    EXPECT_TRUE(record(withBattery).contains(QStringLiteral("other readers")));

    // Appending a partial tick with no newline leaves the last line incomplete, and the next
    // recording refuses to continue the file.
    QFile cut(path);
    ASSERT_TRUE(cut.open(QIODevice::Append));
    cut.write("{\"t\":");
    cut.close();
    Platform again;
    EXPECT_TRUE(record(again).contains(QStringLiteral("incomplete")));
}

} // namespace
} // namespace corvane
