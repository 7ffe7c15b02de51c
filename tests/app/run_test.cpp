/*
 * Runs runCorvane in this process with a fresh temporary data directory per test, collecting
 * standard output and error in a Captured, and starts the built program as a child where a real
 * exit, signal, lock holder or bus is needed. Hand-written and recorded JSON-lines traces feed
 * --replay and --record. The demo feeds the export and health checks. Each test then reads
 * charge-sessions.json and the other files straight from disk to see what the run left. Captured
 * can be made to fail every write to standard output, and ScopedEnvironment sets and restores
 * environment variables around a run.
 */
#include "app/run.h"
#include "monitor/power_monitor.h"
#include "private_bus.h"
#include "sessions/session_store.h"
#include "session_store_probe.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <QFileInfo>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <thread>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

namespace corvane {
namespace {

// Collects standard output as bytes and standard error as one string per message.
struct Captured {
    QByteArray out;
    QStringList err;
    // Set: standard output takes nothing and every write fails with this reason.
    std::optional<QString> outputFails;
    // Both lambdas capture `this`, so the Captured must outlive the run that uses the streams. The
    // output callback reports success with nullopt and failure with the reason text.
    RunStreams streams() {
        return {[this](const QByteArray& b) -> std::optional<QString> {
                    // When a failure is set, the bytes are dropped and `out` stays as it was.
                    if (outputFails) return outputFails;
                    out += b;
                    return std::nullopt;
                },
                [this](const QString& m) { err << m; }};
    }
};

// Sets environment variables for as long as it lives (nullptr unsets one).
class ScopedEnvironment {
public:
    // For each pair, records whether the variable was set and its value, then applies the change.
    // A null value unsets the variable.
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            // `wasSet` is kept apart from `value`, because an unset variable and one set to an
            // empty value have to be restored differently.
            m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            if (value) qputenv(name, value); else qunsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& saved : m_saved) {
            // Puts each variable back as it was, unsetting the ones that were not set before.
            if (saved.wasSet) qputenv(saved.name, saved.value); else qunsetenv(saved.name);
        }
    }

private:
    struct Saved {
        // The pointer is stored as given and not copied, so it must outlive the object. The
        // callers pass string literals.
        const char* name;
        bool wasSet;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};

class RunTest : public ::testing::Test {
protected:
    // Taken by value: prepends "corvane" as the program name and appends --data-dir with the
    // test's directory, so no in-process run here reaches the user's own history.
    int run(QStringList arguments) {
        arguments.prepend(QStringLiteral("corvane"));
        arguments << QStringLiteral("--data-dir") << dataDir();
        return runCorvane(arguments, captured.streams());
    }
    QString dataDir() const { return dir.filePath(QStringLiteral("data")); }
    QString writeTrace(const QByteArray& text) {
        // Always the same file name, so a second call in one test replaces the first trace.
        const QString path = dir.filePath(QStringLiteral("trace.jsonl"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // QJsonDocument::array() gives an empty array for an object or invalid JSON, so a missing file
    // and an unreadable one both read as no sessions.
    QJsonArray storedSessions() const {
        QFile file(QDir(dataDir()).filePath(QStringLiteral("charge-sessions.json")));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QJsonDocument::fromJson(file.readAll()).array();
    }

    QTemporaryDir dir;
    Captured captured;
};

// Three ticks on a 9 V USB-PD profile, the battery at 4 V taking 2 A, a Bluetooth earbud.
const QByteArray kChargingTrace =
    R"({"corvaneTrace":1,"startedAt":700000000,"description":"bench supply"})" "\n"
    R"({"t":0,"registry":{"ExternalConnected":true,"IsCharging":true,"CurrentCapacity":50,"Voltage":4000,"InstantAmperage":2000,)"
    R"("AdapterDetails":{"Name":"Bench PSU","UsbHvcHvcIndex":1,"UsbHvcMenu":[{"Index":1,"MaxVoltage":9000,"MaxCurrent":2220},{"Index":0,"MaxVoltage":5000,"MaxCurrent":3000}]}},)"
    R"("readings":[{"name":"Charger VQ0u","kind":3,"value":9.0},{"name":"Charger IQ0u","kind":2,"value":2.0},)"
    R"({"name":"battery gauge","kind":5,"value":31.5},{"name":"soc tcal","kind":5,"value":40.0}],)"
    R"("thermalState":1,"devices":[{"properties":{"name":"Buds","identifier":"b1","parts":2,"percentCharge":70,"accessoryCategory":2}}]})" "\n"
    R"({"t":1,"registry":{"ExternalConnected":true,"IsCharging":true,"CurrentCapacity":50,"Voltage":4000,"InstantAmperage":2000,)"
    R"("AdapterDetails":{"Name":"Bench PSU","UsbHvcHvcIndex":1,"UsbHvcMenu":[{"Index":1,"MaxVoltage":9000,"MaxCurrent":2220},{"Index":0,"MaxVoltage":5000,"MaxCurrent":3000}]}},)"
    R"("readings":[{"name":"Charger VQ0u","kind":3,"value":9.0},{"name":"Charger IQ0u","kind":2,"value":2.0},)"
    R"({"name":"battery gauge","kind":5,"value":31.5},{"name":"soc tcal","kind":5,"value":40.0}],"thermalState":1,"devices":[]})" "\n"
    R"({"t":2,"registry":{"ExternalConnected":true,"IsCharging":true,"CurrentCapacity":51,"Voltage":4000,"InstantAmperage":2000,)"
    R"("AdapterDetails":{"Name":"Bench PSU","UsbHvcHvcIndex":1,"UsbHvcMenu":[{"Index":1,"MaxVoltage":9000,"MaxCurrent":2220},{"Index":0,"MaxVoltage":5000,"MaxCurrent":3000}]}},)"
    R"("readings":[{"name":"Charger VQ0u","kind":3,"value":9.0},{"name":"Charger IQ0u","kind":2,"value":2.0},)"
    R"({"name":"battery gauge","kind":5,"value":31.5},{"name":"soc tcal","kind":5,"value":40.0}],"thermalState":2,"devices":[]})" "\n";

TEST_F(RunTest, PrintGivesTheFiguresOfAHandWrittenTrace) {
    const QString trace = writeTrace(kChargingTrace);
    // The replay plays all three ticks and --print then writes a single JSON document to the
    // captured output.
    ASSERT_EQ(run({QStringLiteral("--replay"), trace, QStringLiteral("--print")}), 0)
        << captured.err.join('\n').toStdString();
    QJsonParseError error;
    const QJsonObject doc = QJsonDocument::fromJson(captured.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << captured.out.toStdString();

    const QJsonObject snapshot = doc[QStringLiteral("snapshot")].toObject();
    // The last tick is t = 2, so the snapshot is from 700000000 + 2.
    EXPECT_EQ(snapshot[QStringLiteral("date")].toDouble(), 700000002.0);
    // Input is 9 V times 2 A from the two charger readings, which is 18 W. The battery takes 4 V
    // times 2 A, which is 8 W.
    EXPECT_EQ(snapshot[QStringLiteral("inputWatts")].toDouble(), 18.0);
    EXPECT_EQ(snapshot[QStringLiteral("batteryWatts")].toDouble(), 8.0);
    EXPECT_EQ(snapshot[QStringLiteral("percent")].toInt(), 51);
    EXPECT_EQ(snapshot[QStringLiteral("statusText")].toString(), QStringLiteral("Charging"));
    EXPECT_EQ(snapshot[QStringLiteral("adapterName")].toString(), QStringLiteral("Bench PSU"));
    EXPECT_TRUE(snapshot[QStringLiteral("adapterDetails")].isNull());
    EXPECT_TRUE(snapshot[QStringLiteral("rawChargeStatus")].isNull());
    const QJsonArray profiles = snapshot[QStringLiteral("pdProfiles")].toArray();
    ASSERT_EQ(profiles.size(), 2);
    // The menu lists index 1 first, yet the first profile printed is the 5000 mV one.
    EXPECT_EQ(profiles[0].toObject()[QStringLiteral("voltageMillivolts")].toInt(), 5000);
    const QJsonObject active = snapshot[QStringLiteral("activeProfile")].toObject();
    EXPECT_EQ(active[QStringLiteral("index")].toInt(), 1);
    // UsbHvcHvcIndex 1 picks the 9000 mV, 2220 mA entry. Its 9 V times 2.22 A gives the 19.98 W
    // rated figure, and 18 / 19.98 gives the utilisation.
    EXPECT_EQ(active[QStringLiteral("currentMilliamps")].toInt(), 2220);
    EXPECT_NEAR(snapshot[QStringLiteral("adapterRatedWatts")].toDouble(), 19.98, 1e-9);
    EXPECT_NEAR(snapshot[QStringLiteral("adapterUtilisation")].toDouble(), 18.0 / 19.98, 1e-9);
    EXPECT_EQ(snapshot[QStringLiteral("hottestSensor")].toObject()[QStringLiteral("name")].toString(),
              QStringLiteral("battery gauge"));
    const QJsonArray sensors = snapshot[QStringLiteral("sensors")].toArray();
    // All four readings become sensors, and the current reading is second.
    ASSERT_EQ(sensors.size(), 4);
    EXPECT_EQ(sensors[1].toObject()[QStringLiteral("kind")].toString(), QStringLiteral("current"));
    const QJsonArray zones = snapshot[QStringLiteral("temperaturesByZone")].toArray();
    ASSERT_EQ(zones.size(), 2);
    EXPECT_EQ(zones[0].toObject()[QStringLiteral("zone")].toString(), QStringLiteral("battery"));
    EXPECT_EQ(zones[1].toObject()[QStringLiteral("zone")].toString(), QStringLiteral("soc"));
    // The soc zone holds only the calibration reading, so it has no hottest sensor.
    EXPECT_TRUE(zones[1].toObject()[QStringLiteral("hottest")].isNull()) << "calibration only";
    // Property values keep their type in the typed form: the registry's voltage is an integer.
    EXPECT_TRUE(captured.out.contains("\"Voltage\": 4000\n"));
    // These raw-byte checks depend on the output's exact spacing: an integer without a decimal
    // point, and a double that keeps ".0".
    EXPECT_TRUE(captured.out.contains("\"value\": 9.0,"));

    const QJsonObject monitor = doc[QStringLiteral("monitor")].toObject();
    const QJsonObject source = monitor[QStringLiteral("source")].toObject();
    EXPECT_EQ(source[QStringLiteral("kind")].toString(), QStringLiteral("replay"));
    EXPECT_EQ(source[QStringLiteral("file")].toString(), trace);
    EXPECT_TRUE(source[QStringLiteral("description")].toString().contains(QStringLiteral("bench supply")));
    // One tick per trace line, three in all, and one live entry each.
    EXPECT_EQ(monitor[QStringLiteral("tick")].toInt(), 3);
    // The trace names no machine: no model, and never the one the replay runs on.
    EXPECT_TRUE(monitor[QStringLiteral("modelIdentifier")].isNull());
    EXPECT_EQ(monitor[QStringLiteral("live")].toArray().size(), 3);
    EXPECT_TRUE(monitor[QStringLiteral("isLoaded")].toBool());
    EXPECT_EQ(monitor[QStringLiteral("sessions")].toArray().size(), 0);
    const QJsonObject session = monitor[QStringLiteral("currentSession")].toObject();
    EXPECT_EQ(session[QStringLiteral("startPercent")].toInt(), 50);
    EXPECT_EQ(session[QStringLiteral("endPercent")].toInt(), 51);
    // The thermal state goes 1, 1, 2 over the three ticks.
    EXPECT_EQ(session[QStringLiteral("throttledSeconds")].toDouble(), 1.0);
    const QJsonObject totals = monitor[QStringLiteral("sessionTotals")].toObject();
    // Two one-second intervals between three ticks at 18 W, which is 36 / 3600 Wh.
    EXPECT_NEAR(totals[QStringLiteral("inputWattHours")].toDouble(), 18.0 * 2 / 3600, 1e-12);
    EXPECT_EQ(totals[QStringLiteral("integratedSeconds")].toDouble(), 2.0);
    // The figure a fresh data directory starts with.
    EXPECT_EQ(monitor[QStringLiteral("configuredBatteryWattHours")].toDouble(), 15.0);
    EXPECT_TRUE(monitor[QStringLiteral("keepScreenAwakeWhileCharging")].toBool());
    const QJsonObject thermal = monitor[QStringLiteral("thermal")].toObject();
    EXPECT_EQ(thermal[QStringLiteral("state")].toInt(), 2);
    EXPECT_EQ(thermal[QStringLiteral("stateSince")].toDouble(), 700000002.0);
    const QJsonArray devices = monitor[QStringLiteral("devices")].toArray();
    // Only tick 0 lists a device; ticks 1 and 2 list none, yet the earbud is still reported.
    ASSERT_EQ(devices.size(), 1) << "read on tick 1 only";
    const QJsonObject buds = devices[0].toObject();
    // The id joins the identifier "b1" and the part count 2 with '#'.
    EXPECT_EQ(buds[QStringLiteral("id")].toString(), QStringLiteral("b1#2"));
    EXPECT_EQ(buds[QStringLiteral("partLabel")].toString(), QStringLiteral("Right"));
    EXPECT_EQ(buds[QStringLiteral("iconName")].toString(), QStringLiteral("headphones"));
    EXPECT_EQ(buds[QStringLiteral("category")].toInt(), 2);
    EXPECT_TRUE(buds[QStringLiteral("transport")].isNull());
    const QJsonObject bridge = monitor[QStringLiteral("bridgeStatus")].toObject();
    EXPECT_EQ(bridge[QStringLiteral("case")].toString(), QStringLiteral("ready"));
    EXPECT_TRUE(bridge[QStringLiteral("message")].isNull());

    // The open session was saved on the way out, without an end.
    const QJsonArray stored = storedSessions();
    ASSERT_EQ(stored.size(), 1);
    // The saved session passes if "end" is missing or null.
    EXPECT_FALSE(stored[0].toObject().contains(QStringLiteral("end")) &&
                 !stored[0].toObject()[QStringLiteral("end")].isNull());
}

TEST_F(RunTest, AMalformedLineEndsTheRunWithItsNumberAndKeepsWhatWasRecorded) {
    // The extra line is the fifth in the file: the header, three ticks, then this one. Its
    // registry is a number rather than an object.
    const QString trace = writeTrace(kChargingTrace + R"({"t":3,"registry":5})" "\n");
    EXPECT_EQ(run({QStringLiteral("--replay"), trace, QStringLiteral("--print")}), 1);
    EXPECT_TRUE(captured.out.isEmpty()) << "no document for a failed replay";
    ASSERT_EQ(captured.err.size(), 1);
    // The message names the file, the line number 5, and the field at fault.
    EXPECT_TRUE(captured.err[0].startsWith(QStringLiteral("corvane: ") + trace + QStringLiteral(":5: ")))
        << captured.err[0].toStdString();
    EXPECT_TRUE(captured.err[0].contains(QStringLiteral("\"registry\"")));
    const QJsonArray stored = storedSessions();
    // The three good ticks were recorded before the failure, so the session ends at 51 %.
    ASSERT_EQ(stored.size(), 1) << "the charge played before the bad line is saved";
    EXPECT_EQ(stored[0].toObject()[QStringLiteral("endPercent")].toInt(), 51);
}

TEST_F(RunTest, TraceFilesThatCannotBeReadEndWithStatusOne) {
    // A file that cannot be opened is named with the reason, without a line number: it
    // has no line 0.
    const QString folder = dir.filePath(QStringLiteral("folder.jsonl"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Neither a missing file nor a directory can be opened as a trace. Both must fail the same
    // way, with no line number.
    for (const QString& unopenable : {dir.filePath(QStringLiteral("missing.jsonl")), folder}) {
        // Clears earlier messages, so each case's single error line is counted on its own.
        captured = {};
        EXPECT_EQ(run({QStringLiteral("--replay"), unopenable, QStringLiteral("--headless")}), 1);
        ASSERT_EQ(captured.err.size(), 1);
        EXPECT_TRUE(captured.err[0].startsWith(QStringLiteral("corvane: %1: cannot open: ").arg(unopenable)))
            << captured.err[0].toStdString();
    }

    captured = {};
    const QString trace = writeTrace(R"({"corvaneTrace":3,"startedAt":0})" "\n");
    EXPECT_EQ(run({QStringLiteral("--replay"), trace, QStringLiteral("--print")}), 1);
    ASSERT_EQ(captured.err.size(), 1);
    EXPECT_TRUE(captured.err[0].contains(QStringLiteral(":1: ")));
}

TEST_F(RunTest, HeadlessDemoLeavesTheDemoChargeInTheDataDirectory) {
    ASSERT_EQ(run({QStringLiteral("--demo"), QStringLiteral("--headless"), QStringLiteral("--speed"),
                   QStringLiteral("0")}),
              0)
        << captured.err.join('\n').toStdString();
    // A headless run prints nothing on standard output. Its demo notice goes to standard error.
    EXPECT_TRUE(captured.out.isEmpty());
    EXPECT_TRUE(captured.err.join('\n').contains(QStringLiteral("Demo: ")));

    const QJsonArray stored = storedSessions();
    ASSERT_EQ(stored.size(), 1);
    const QJsonObject charge = stored[0].toObject();
    EXPECT_EQ(charge[QStringLiteral("startPercent")].toInt(), 20);
    EXPECT_EQ(charge[QStringLiteral("endPercent")].toInt(), 100);
    EXPECT_FALSE(charge[QStringLiteral("end")].isNull());
    // These adapter figures come from the demo itself, not from this machine.
    EXPECT_EQ(charge[QStringLiteral("adapterName")].toString(), QStringLiteral("65W USB-C PD Charger"));
    EXPECT_EQ(charge[QStringLiteral("adapterRatedWatts")].toDouble(), 65.0);
    EXPECT_FALSE(charge[QStringLiteral("isWireless")].toBool());
    EXPECT_GT(charge[QStringLiteral("throttledSeconds")].toDouble(), 60.0);
    EXPECT_GT(charge[QStringLiteral("peakInputWatts")].toDouble(), 55.0);
    // The peak may go up to 0.5 W over the 65 W rating.
    EXPECT_LE(charge[QStringLiteral("peakInputWatts")].toDouble(), 65.5);
    const double inputWh = charge[QStringLiteral("totals")].toObject()[QStringLiteral("inputWattHours")].toDouble();
    const double batteryWh = charge[QStringLiteral("totals")].toObject()[QStringLiteral("batteryWattHours")].toDouble();
    EXPECT_GT(batteryWh, 15.0);
    // What comes in covers both the battery and the losses.
    EXPECT_GT(inputWh, batteryWh) << "what comes in covers the battery and the losses";
}

// The demo's ten minutes on battery after its charge are one stretch with its figures; the
// charge leaves a health entry with Corvane's own measure of the capacity; --export writes
// either file, in its own JSON or as CSV.
TEST_F(RunTest, TheDemoLeavesOneStretchOnBatteryAndAHealthEntryAndBothExport) {
    ASSERT_EQ(run({QStringLiteral("--demo"), QStringLiteral("--headless"), QStringLiteral("--speed"),
                   QStringLiteral("0")}),
              0)
        << captured.err.join('\n').toStdString();
    // Reads a JSON array file from the data directory. A file that will not open fails the check
    // and yields an empty array.
    const auto readJson = [this](const QString& name) {
        QFile file(QDir(dataDir()).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return QJsonDocument::fromJson(file.readAll()).array();
    };
    const QJsonArray stretches = readJson(QStringLiteral("battery-stretches.json"));
    ASSERT_EQ(stretches.size(), 1);
    const QJsonObject stretch = stretches[0].toObject();
    const double observed = stretch[QStringLiteral("observedSeconds")].toDouble();
    const double measured = stretch[QStringLiteral("measuredSeconds")].toDouble();
    const double drawn = stretch[QStringLiteral("drawnWattHours")].toDouble();
    // The demo's ten minutes on battery are 600 s, with 5 s of allowance.
    EXPECT_NEAR(observed, 600.0, 5.0);
    EXPECT_NEAR(measured, observed, 1.0) << "the draw is measured throughout";
    // Mean draw in watts. For example, 3 Wh drawn over 600 s gives 3 * 3600 / 600 = 18 W, which
    // falls inside the 12 to 25 W range.
    const double average = drawn * 3600.0 / measured;
    EXPECT_GT(average, 12.0);
    EXPECT_LT(average, 25.0);
    EXPECT_GE(stretch[QStringLiteral("peakWatts")].toDouble(), average);
    EXPECT_GE(stretch[QStringLiteral("startPercent")].toInt() -
                  stretch[QStringLiteral("endPercent")].toInt(),
              5);

    const QJsonArray health = readJson(QStringLiteral("battery-health.json"));
    ASSERT_GE(health.size(), 1);
    QJsonObject chargeEnd;
    // If several entries are for a charge end, the last one is kept.
    for (const auto& entry : health) {
        if (entry.toObject()[QStringLiteral("reason")] == QStringLiteral("chargeEnd")) {
            chargeEnd = entry.toObject();
        }
    }
    ASSERT_FALSE(chargeEnd.isEmpty());
    EXPECT_EQ(chargeEnd[QStringLiteral("cycleCount")].toInt(), 87);
    EXPECT_GT(chargeEnd[QStringLiteral("measuredWattHours")].toDouble(), 15.0)
        << "a charge from 20 to 100 % measured throughout is measured";
    // The battery's own figure and its design capacity are stored beside the measured one.
    EXPECT_DOUBLE_EQ(chargeEnd[QStringLiteral("fullWattHours")].toDouble(), 21.201)
        << "the battery's own figure, kept beside Corvane's";
    EXPECT_DOUBLE_EQ(chargeEnd[QStringLiteral("designWattHours")].toDouble(), 22.2);

    for (const char* kind : {"health", "on-battery"}) {
        const QString csv = dir.filePath(QStringLiteral("out-%1.csv").arg(QLatin1String(kind)));
        captured = {};
        ASSERT_EQ(run({QStringLiteral("--export"), csv, QStringLiteral("--export-kind"),
                       QLatin1String(kind)}),
                  0)
            << captured.err.join('\n').toStdString();
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
        // Uses the same record list that was read from the matching file, so each export is
        // compared with its source.
        const QJsonArray& records = QLatin1String(kind) == QLatin1String("health") ? health : stretches;
        // One CSV row per record plus the header row.
        EXPECT_EQ(lines.size(), records.size() + 1) << kind;
    }
    const QString json = dir.filePath(QStringLiteral("stretches.json"));
    ASSERT_EQ(run({QStringLiteral("--export"), json, QStringLiteral("--export-kind"),
                   QStringLiteral("on-battery")}),
              0);
    QFile exported(json);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // A JSON export of on-battery records must be the stored array exactly.
    EXPECT_EQ(QJsonDocument::fromJson(exported.readAll()).array(), stretches);
}

// The history leaves the program in the session file's own JSON, as CSV, or on standard
// output, and a failed export leaves what was on disk.
TEST_F(RunTest, ExportWritesTheStoredSessionsWithoutChangingThem) {
    ASSERT_EQ(run({QStringLiteral("--demo"), QStringLiteral("--headless"), QStringLiteral("--speed"),
                   QStringLiteral("0")}),
              0);
    QFile sessionFile(QDir(dataDir()).filePath(QStringLiteral("charge-sessions.json")));
    ASSERT_TRUE(sessionFile.open(QIODevice::ReadOnly));
    // Keeps the file's bytes, so every export below can be compared with what was on disk.
    const QByteArray stored = sessionFile.readAll();
    sessionFile.close();

    const QString json = dir.filePath(QStringLiteral("out.json"));
    ASSERT_EQ(run({QStringLiteral("--export"), json}), 0) << captured.err.join('\n').toStdString();
    QFile exported(json);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(exported.readAll()), QJsonDocument::fromJson(stored));
    exported.close();

    captured = {};
    // With "-" as the path, the export goes to standard output as CSV.
    ASSERT_EQ(run({QStringLiteral("--export"), QStringLiteral("-")}), 0);
    const QList<QByteArray> lines = captured.out.trimmed().split('\n');
    const auto samples = QJsonDocument::fromJson(stored).array()[0].toObject()
                             [QStringLiteral("samples")].toArray().size();
    // One CSV row per sample of the first session, plus the header. The demo leaves only one
    // session.
    EXPECT_EQ(lines.size(), samples + 1);
    EXPECT_TRUE(lines[0].startsWith("session_id,adapter,sample_date_utc,"));

    // Nowhere to write: status 1, and nothing is made.
    captured = {};
    // The parent directory does not exist, so nothing can be made there.
    const QString nowhere = dir.filePath(QStringLiteral("missing/out.csv"));
    EXPECT_EQ(run({QStringLiteral("--export"), nowhere}), 1);
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_TRUE(captured.err.join('\n').contains(nowhere));

    // An unreadable session file: status 1, the earlier export is kept and so is the file.
    ASSERT_TRUE(sessionFile.open(QIODevice::WriteOnly));
    // Makes the history unreadable, to show that a failed export leaves the earlier out.json as it
    // was.
    sessionFile.write("not json");
    sessionFile.close();
    captured = {};
    EXPECT_EQ(run({QStringLiteral("--export"), json}), 1);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(exported.readAll()), QJsonDocument::fromJson(stored));
    ASSERT_TRUE(sessionFile.open(QIODevice::ReadOnly));
    // The export only reads the history and never rewrites an unreadable one.
    EXPECT_EQ(sessionFile.readAll(), QByteArray("not json"));
}

// Standard output that takes nothing (a full disk, /dev/full): the run fails with one line
// saying why, whatever it was writing.
class OutputFails : public RunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OutputFails, IsStatusOneAndOneLine) {
    // A demo run first, so the history has a session for --export to write out.
    ASSERT_EQ(run({QStringLiteral("--demo"), QStringLiteral("--headless"), QStringLiteral("--speed"),
                   QStringLiteral("0")}),
              0);
    captured = {};
    captured.outputFails = QStringLiteral("No space left on device");
    QStringList arguments = QString::fromLatin1(GetParam()).split(QLatin1Char(' '));
    // --version runs without the --data-dir that `run` would add. The other cases go through
    // `run`.
    const int status = arguments.contains(QStringLiteral("--version"))
                           ? runCorvane(QStringList{QStringLiteral("corvane")} + arguments,
                                        captured.streams())
                           : run(arguments);
    EXPECT_EQ(status, 1);
    // Whatever was being written, the failure must be said in exactly one line that mentions
    // standard output.
    const QStringList said = captured.err.filter(QStringLiteral("standard output"));
    ASSERT_EQ(said.size(), 1) << captured.err.join('\n').toStdString();
    EXPECT_TRUE(said[0].contains(QStringLiteral("No space left on device")));
}

INSTANTIATE_TEST_SUITE_P(Run, OutputFails,
                         ::testing::Values("--export -", "--demo --print", "--version"),
                         [](const auto& p) {
                             const std::string name = p.param;
                             return name == "--export -" ? std::string("Export")
                                    : name == "--version" ? std::string("Version")
                                                          : std::string("Print");
                         });

// No home directory and no data directory in the environment: every run that keeps the
// history refuses in one line that says what to set, and nothing goes anywhere else.
class NoHome : public RunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoHome, RefusesSayingWhatToSet) {
    // With both variables unset, no default data directory can be found.
    const ScopedEnvironment environment{{"HOME", nullptr}, {"XDG_DATA_HOME", nullptr}};
    const QString sysfs = dir.filePath(QStringLiteral("empty-sys"));
    QDir().mkpath(sysfs);
    QStringList arguments = {QStringLiteral("corvane")};
    arguments += QString::fromLatin1(GetParam()).split(QLatin1Char(' '));
    // The empty sysfs root keeps the headless and print cases from reading this machine's power
    // supplies.
    arguments << QStringLiteral("--sysfs-root") << sysfs;
    if (arguments.contains(QStringLiteral("--export"))) {
        // --export takes "-" as its value, so the --sysfs-root pair just added is removed from the
        // end.
        arguments.removeLast();
        arguments.removeLast();
    }
    EXPECT_EQ(runCorvane(arguments, captured.streams()), 1);
    ASSERT_EQ(captured.err.size(), 1) << captured.err.join('\n').toStdString();
    // The single line must name all three ways to give a data directory.
    for (const char* named : {"HOME", "XDG_DATA_HOME", "--data-dir"}) {
        EXPECT_TRUE(captured.err[0].contains(QLatin1String(named))) << captured.err[0].toStdString();
    }
    EXPECT_TRUE(captured.out.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Run, NoHome, ::testing::Values("--headless", "--print", "--export -"),
                         [](const auto& p) {
                             const std::string name = p.param;
                             return name == "--headless" ? std::string("Headless")
                                    : name == "--print"  ? std::string("Print")
                                                         : std::string("Export");
                         });

// The order of events that once lost a charge: a recorder runs, its lock file is deleted,
// and a second run starts on the same directory. The second one is refused; nothing
// recorded is lost.
TEST_F(RunTest, ADeletedLockFileLetsNoSecondWriterIn) {
    QProcess first;
    first.start(QStringLiteral(CORVANE_PROGRAM),
                {QStringLiteral("--demo"), QStringLiteral("--headless"), QStringLiteral("--speed"),
                 QStringLiteral("400"), QStringLiteral("--data-dir"), dataDir()});
    ASSERT_TRUE(first.waitForStarted(10000));
    const QString lockFile = QDir(dataDir()).filePath(QStringLiteral(".corvane.lock"));
    QDeadlineTimer deadline(20000);
    // The lock file is polled every 20 ms for up to 20 s.
    while (!QFileInfo::exists(lockFile) && !deadline.hasExpired()) {
        QThread::msleep(20);
    }
    // With the file gone, only the running first process can stop the second run.
    ASSERT_TRUE(QFile::remove(lockFile));

    const QString trace = writeTrace(kChargingTrace);
    EXPECT_EQ(run({QStringLiteral("--replay"), trace, QStringLiteral("--headless"),
                   QStringLiteral("--speed"), QStringLiteral("0")}),
              1);
    // The refusal must name another Corvane holding the directory.
    EXPECT_TRUE(captured.err.join('\n').contains(QStringLiteral("another Corvane")))
        << captured.err.join('\n').toStdString();
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    const QJsonArray stored = storedSessions();
    // The first run's demo charge is still the only session, with startPercent 20.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].toObject()[QStringLiteral("startPercent")].toInt(), 20) << "the demo's charge";
}

// A disk that takes its time with the last save: it is waited for, and said; one that
// does not finish in time is said with the file it concerns, and the run fails.
TEST_F(RunTest, TheLastSaveIsWaitedForAndAFailureToFinishIsSaid) {
    MonitorOptions options;
    options.dataDirectory = dataDir();
    options.settingsFile = dir.filePath(QStringLiteral("preferences.ini"));
    PowerMonitor monitor(Platform{}, nullptr, options);
    QDeadlineTimer loading(10000);
    // The monitor loads on the event loop, so events are pumped until it finishes or 10 s pass.
    while (!monitor.isLoaded() && !loading.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_TRUE(monitor.isLoaded());
    {
        // The gate exists only in this block, so it is gone before the second gate is made.
        SessionStoreProbe::Gate stuck(monitor.store());
        // With the store gated for the whole 600 ms, the final save cannot finish, and
        // finishSaving returns false.
        EXPECT_FALSE(finishSaving(monitor, captured.streams(), 600, 200));
    }
    ASSERT_EQ(captured.err.size(), 2) << captured.err.join('\n').toStdString();
    EXPECT_TRUE(captured.err[0].contains(QStringLiteral("waiting for the disk")));
    // A 600 ms limit is expected to be said as "within 1 s", together with the store's file path.
    EXPECT_TRUE(captured.err[1].contains(QStringLiteral("did not finish within 1 s")));
    EXPECT_TRUE(captured.err[1].contains(monitor.store().filePath()));

    captured = {};
    SessionStoreProbe::Gate slow(monitor.store());
    // Opens the gate from another thread after 500 ms, while finishSaving waits on this one.
    std::thread disk([&slow] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        slow.open();
    });
    // The save completes well inside 10 s, so only the waiting line is said.
    EXPECT_TRUE(finishSaving(monitor, captured.streams(), 10000, 100));
    disk.join();
    ASSERT_EQ(captured.err.size(), 1) << captured.err.join('\n').toStdString();
    EXPECT_TRUE(captured.err[0].contains(QStringLiteral("waiting for the disk")));
}

// The way out on a disk whose every fsync takes 12 s: the run waits for its last save
// rather than leaving it behind, and says that it waits.
TEST_F(RunTest, ASlowDiskDelaysTheExitButLosesNothing) {
    const QString trace = writeTrace(kChargingTrace);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Every fsync in the child is slowed by the preloaded library, 12 s each as set by the next
    // variable.
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SLOW_FSYNC_LIBRARY));
    environment.insert(QStringLiteral("CORVANE_TEST_FSYNC_DELAY_MS"), QStringLiteral("12000"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(CORVANE_PROGRAM),
                  {QStringLiteral("--replay"), trace, QStringLiteral("--headless"),
                   QStringLiteral("--speed"), QStringLiteral("10"), QStringLiteral("--data-dir"),
                   dataDir()});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The 90 s limit covers several 12 s fsyncs and the three ticks at speed 10.
    ASSERT_TRUE(program.waitForFinished(90000));
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("waiting for the disk"))) << said.toStdString();
    const QJsonArray stored = storedSessions();
    ASSERT_EQ(stored.size(), 1) << said.toStdString();
    // 51 % is written only by the last tick, so finding it shows that the exit waited for the
    // final save.
    EXPECT_EQ(stored[0].toObject()[QStringLiteral("endPercent")].toInt(), 51)
        << "the last save is on disk";
}

TEST_F(RunTest, RecordingWritesAHeaderAndOneLinePerTick) {
    const QString trace = dir.filePath(QStringLiteral("recorded.jsonl"));
    // The empty sysfs root keeps the recording off this machine's real readings.
    const QString sysfs = dir.filePath(QStringLiteral("empty-sys"));
    QDir().mkpath(sysfs);
    ASSERT_EQ(run({QStringLiteral("--record"), trace, QStringLiteral("--print"),
                   QStringLiteral("--sysfs-root"), sysfs}),
              0)
        << captured.err.join('\n').toStdString();
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // --print takes one tick, so the file has a header and one tick line. Splitting the text on
    // '\n' also yields an empty last part.
    ASSERT_EQ(lines.size(), 3) << "header, one tick, and the final newline";
    EXPECT_TRUE(lines[0].startsWith("{\"corvaneTrace\":1,"));
    EXPECT_TRUE(lines[1].startsWith("{\"t\":"));
    EXPECT_TRUE(lines[2].isEmpty());

    const QJsonObject doc = QJsonDocument::fromJson(captured.out).object();
    // A recording run reads the live machine, not a replay.
    EXPECT_EQ(doc[QStringLiteral("monitor")].toObject()[QStringLiteral("source")].toObject()[QStringLiteral("kind")].toString(),
              QStringLiteral("live"));

    captured = {};
    ASSERT_EQ(run({QStringLiteral("--record"), trace, QStringLiteral("--print"),
                   QStringLiteral("--sysfs-root"), sysfs}),
              0);
    ASSERT_TRUE(file.seek(0));
    // Three newlines after the second run: one header and two tick lines. The second run appends
    // without writing a new header.
    EXPECT_EQ(file.readAll().count('\n'), 3) << "a second run continues the same trace";
}

TEST_F(RunTest, HeadlessRunsUntilSigtermThenEndsInOrder) {
    const QString trace = writeTrace(kChargingTrace);
    // One tick a second: the signal comes during the second tick's wait.
    QTimer::singleShot(1500, [] { ::raise(SIGTERM); });
    ASSERT_EQ(run({QStringLiteral("--replay"), trace, QStringLiteral("--headless")}), 0)
        << captured.err.join('\n').toStdString();
    // The run was cut short, so it never reaches the end-of-replay message.
    EXPECT_FALSE(captured.err.join('\n').contains(QStringLiteral("replay finished")));
    const QJsonArray stored = storedSessions();
    ASSERT_EQ(stored.size(), 1) << "the open session is saved on the way out";
    EXPECT_EQ(stored[0].toObject()[QStringLiteral("startPercent")].toInt(), 50);
    // std::signal returns the handler that was in place. SIG_DFL means the run put the default
    // back. The call also sets SIG_DFL again.
    EXPECT_EQ(std::signal(SIGTERM, SIG_DFL), SIG_DFL) << "the previous handler is back";
}

TEST_F(RunTest, ADataDirectoryInUseStopsAHeadlessRunUnlessReadOnlyIsAsked) {
    const QString trace = writeTrace(kChargingTrace);
    QDir().mkpath(dataDir());
    // This store, in this test process, holds the directory for writing.
    SessionStore other(QStringLiteral("charge-sessions.json"), dataDir()); // another writer
    ASSERT_FALSE(other.isReadOnly());

    EXPECT_EQ(run({QStringLiteral("--replay"), trace, QStringLiteral("--headless"),
                   QStringLiteral("--speed"), QStringLiteral("0")}),
              1);
    const QString said = captured.err.join('\n');
    // The refusal names the process holding the directory, which is this one, and suggests
    // --read-only.
    EXPECT_TRUE(said.contains(QStringLiteral("(process %1)").arg(QCoreApplication::applicationPid())))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("--read-only"))) << said.toStdString();

    captured = {};
    EXPECT_EQ(run({QStringLiteral("--replay"), trace, QStringLiteral("--headless"),
                   QStringLiteral("--speed"), QStringLiteral("0"), QStringLiteral("--read-only")}),
              0)
        << captured.err.join('\n').toStdString();
    // The read-only run replays the whole trace yet leaves no history file.
    EXPECT_TRUE(storedSessions().isEmpty()) << "a read-only run writes nothing";
}

TEST_F(RunTest, AFinalSaveThatFailsIsSaidWithStatusOne) {
    const QString trace = writeTrace(kChargingTrace);
    QDir().mkpath(dataDir());
    // A link into a directory that is not there (an unmounted disk): no save can succeed.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone/charge-sessions.json")),
                            QDir(dataDir()).filePath(QStringLiteral("charge-sessions.json"))));
    for (const QString& mode : {QStringLiteral("--headless"), QStringLiteral("--print")}) {
        captured = {};
        EXPECT_EQ(run({QStringLiteral("--replay"), trace, mode, QStringLiteral("--speed"),
                       QStringLiteral("0")}),
                  1)
            << mode.toStdString();
        const QString said = captured.err.join('\n');
        // Both modes must report the failed save, and must never claim that the sessions are saved
        // somewhere.
        EXPECT_TRUE(said.contains(QStringLiteral("sessions not saved: cannot write")))
            << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("sessions are in"))) << said.toStdString();
    }
}

TEST_F(RunTest, AnUnreadableHistoryKeptAsideIsSaidOnce) {
    const QString trace = writeTrace(kChargingTrace);
    QDir().mkpath(dataDir());
    QFile history(QDir(dataDir()).filePath(QStringLiteral("charge-sessions.json")));
    ASSERT_TRUE(history.open(QIODevice::WriteOnly));
    history.write("{ not a history");
    history.close();
    // An unreadable history does not stop the run. It goes on with an empty history.
    ASSERT_EQ(run({QStringLiteral("--replay"), trace, QStringLiteral("--headless"),
                   QStringLiteral("--speed"), QStringLiteral("0")}),
              0)
        << captured.err.join('\n').toStdString();
    const QStringList lines = captured.err.filter(QStringLiteral("could not be read"));
    // The file set aside is mentioned exactly once, with its new name containing ".unreadable-".
    ASSERT_EQ(lines.size(), 1) << captured.err.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral(".unreadable-")));
}

// Something other than a regular file where the history or the preferences belong: the
// run neither hangs on it nor loses it.
class NotAFile : public RunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NotAFile, NeitherHangsTheRunNorIsLost) {
    const QString trace = writeTrace(kChargingTrace);
    QDir().mkpath(dataDir());
    const QString fifo = QDir(dataDir()).filePath(QString::fromLatin1(GetParam()));
    // mkfifo returns 0 on success. The FIFO has mode 0600 and sits where the parameter names a
    // file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(run({QStringLiteral("--replay"), trace, QStringLiteral("--headless"),
                   QStringLiteral("--speed"), QStringLiteral("0")}),
              0)
        << captured.err.join('\n').toStdString();
    // A FIFO blocks an open for reading until a writer appears. In the history case this read
    // succeeds only if the run has left a regular file in its place.
    EXPECT_EQ(storedSessions().size(), 1);
    // The message must name the path that was not used.
    EXPECT_TRUE(captured.err.join('\n').contains(QString::fromLatin1(GetParam())))
        << "what was not used is said";
}

INSTANTIATE_TEST_SUITE_P(Run, NotAFile,
                         ::testing::Values("charge-sessions.json", "preferences.ini"),
                         [](const auto& p) {
                             // Parameters starting with 'c' are the history case. The other is
                             // preferences.
                             return std::string(p.param[0] == 'c' ? "History" : "Preferences");
                         });

TEST_F(RunTest, AReplayWithoutADataDirectoryLeavesTheUsersHistoryAlone) {
    const QString home = dir.filePath(QStringLiteral("home-data"));
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // A directory that does not exist yet, so any write into the user's data directory would make
    // it appear.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home));
    const int status = runCorvane({QStringLiteral("corvane"), QStringLiteral("--demo"),
                                   QStringLiteral("--headless"), QStringLiteral("--speed"),
                                   QStringLiteral("0")},
                                  captured.streams());
    // Restored right after the run, before the assertions below can end the test.
    qputenv("XDG_DATA_HOME", saved);
    ASSERT_EQ(status, 0) << captured.err.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(home)) << "nothing in the user's data directory";
    const QStringList said = captured.err.filter(QStringLiteral("apart from your history, in "));
    ASSERT_EQ(said.size(), 1) << captured.err.join('\n').toStdString();
    // The text after ", in " is the separate directory where the demo wrote its history.
    const QString replayDir = said[0].section(QStringLiteral(", in "), 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(replayDir).filePath(QStringLiteral("charge-sessions.json"))))
        << replayDir.toStdString();
    EXPECT_TRUE(captured.err.join('\n').contains(replayDir + QStringLiteral("/charge-sessions.json")))
        << "the closing line names the same file";
    // That directory lies outside the test's temporary directory, so it is removed here.
    QDir(replayDir).removeRecursively();
}

#ifdef CORVANE_HAVE_UI
TEST_F(RunTest, SigtermEndsTheWindowWithAnOrderlySave) {
    const QString trace = writeTrace(kChargingTrace);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the window run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(CORVANE_PROGRAM),
                  {QStringLiteral("--replay"), trace, QStringLiteral("--speed"),
                   QStringLiteral("10"), QStringLiteral("--data-dir"), dataDir()});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The first tick of the charge saves it at 50 %; the trace ends at 51 %, and only the
    // save on the way out writes that.
    const QString history = QDir(dataDir()).filePath(QStringLiteral("charge-sessions.json"));
    QDeadlineTimer deadline(20000);
    while (!QFileInfo::exists(history) && !deadline.hasExpired()) {
        QThread::msleep(50);
    }
    ASSERT_TRUE(QFileInfo::exists(history)) << program.readAllStandardError().toStdString();
    // Waits a further second and checks that no save in between has moved the stored percentage
    // past 50.
    QThread::msleep(1000);
    ASSERT_EQ(storedSessions()[0].toObject()[QStringLiteral("endPercent")].toInt(), 50);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    // NormalExit shows that the program handled SIGTERM and returned, rather than being ended by
    // the signal.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QJsonArray stored = storedSessions();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].toObject()[QStringLiteral("endPercent")].toInt(), 51);
}
#endif

// --print of the live machine lists the accessories UPower knows, all of them, every time:
// it waits for UPower's first answer before its one tick.
class PrintWithUPower : public testing::PrivateBusTest {};

TEST_F(PrintWithUPower, ListsEveryAccessory) {
    const QString upower = QStringLiteral("org.freedesktop.UPower");
    const QString upowerPath = QStringLiteral("/org/freedesktop/UPower");
    QString error;
    // The mock service is started from its upower template on the private bus. The program below
    // reaches it as its system bus.
    testing::ChildProcess mock = bus.startMock(
        {QStringLiteral("--template"), QStringLiteral("upower")}, upower, &error);
    ASSERT_TRUE(mock.isRunning()) << error.toStdString();
    const QString devices = QStringLiteral("/org/freedesktop/UPower/devices/");
    const QString interface = QStringLiteral("org.freedesktop.UPower.Device");
    // Type 5 and type 17 are the object-path suffixes as well, so the two devices never share a
    // path.
    for (const auto& [name, type] : {std::pair{"MX Master 3", 5U}, std::pair{"WH-1000XM4", 17U}}) {
        const QVariantMap properties{{QStringLiteral("Type"), type},
                                     {QStringLiteral("PowerSupply"), false},
                                     {QStringLiteral("IsPresent"), true},
                                     {QStringLiteral("Model"), QString::fromUtf8(name)},
                                     {QStringLiteral("Percentage"), 60.0}};
        const QDBusMessage reply = bus.addMockObject(
            upower, upowerPath, devices + QString::number(type), interface, properties);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    QTemporaryDir data;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the program's system bus at the private bus, so the mock UPower is the one it asks.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.address());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Three separate runs, each of which must list both accessories.
    for (int run = 0; run < 3; ++run) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(CORVANE_PROGRAM),
                      {QStringLiteral("--print"), QStringLiteral("--sysfs-root"),
                       QStringLiteral(CORVANE_FIXTURES_DIR "/desktop-no-battery/sys"),
                       QStringLiteral("--data-dir"), data.path()});
        ASSERT_TRUE(program.waitForFinished(30000));
        ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        const QJsonObject printed = QJsonDocument::fromJson(program.readAllStandardOutput()).object();
        const QJsonArray listed =
            printed[QStringLiteral("monitor")].toObject()[QStringLiteral("devices")].toArray();
        EXPECT_EQ(listed.size(), 2) << "run " << run;
    }
}

TEST_F(RunTest, ADataDirectoryThatCannotBeMadeIsAnError) {
    // A regular file where the data directory should go, so the directory cannot be made.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const int status = runCorvane({QStringLiteral("corvane"), QStringLiteral("--print"),
                                   QStringLiteral("--data-dir"), blocker.fileName()},
                                  captured.streams());
    EXPECT_EQ(status, 1);
    ASSERT_EQ(captured.err.size(), 1);
    // The single error line names the --data-dir option that gave the bad path.
    EXPECT_TRUE(captured.err[0].contains(QStringLiteral("--data-dir")));
}

} // namespace
} // namespace corvane
