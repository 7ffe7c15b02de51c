// The background recorder and a window on one data directory, on a private session bus: the
// recorder (the built program, replaying a charge) is the only writer; the window side (a
// monitor in this process) shows what it records and sends deletions to it.
#include "monitor/power_monitor.h"
#include "monitor/recorder_client.h"
#include "monitor/recorder_service.h"
#include "platform/replay/replay_readers.h"
#include "platform/replay/trace_reader.h"
#include "private_bus.h"
#include "sessions/session_json.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace corvane {
namespace {

using testing::ChildProcess;
using testing::waitUntil;

// A trace of stretches on and off the charger, one tick a second from `startedAt`: the
// percentage rises a point every ten ticks on the charger and stays put off it.
struct Stretch {
    // True makes every tick of the stretch report ExternalConnected and IsCharging as true with an
    // InstantAmperage of 2000; false reports -800 and leaves the percentage where it was.
    bool plugged;
    // How many one-second lines the stretch adds. The tick counter runs on across stretches, so a
    // later stretch starts where the earlier one ended.
    int ticks;
};
// Builds the header line with `startedAt`, then one JSON line per tick, each ending in a newline.
// For {{true, 600}, {false, 20}} the percentage rises at i = 10, 20, …, 590: that is 59 rises, so
// it goes from 20 to 79, which is the endPercent the halfway-window test expects. Ticks 600 to 619
// stay at 79.
QByteArray chargeTrace(const std::vector<Stretch>& stretches, int startedAt = 700000000) {
    QByteArray text =
        QStringLiteral(R"({"corvaneTrace":1,"startedAt":%1,"description":"test charge"})")
            .arg(startedAt)
            .toUtf8() +
        "\n";
    // Absolute tick number across all stretches; it becomes each line's "t", so the lines are one
    // second apart from `startedAt`.
    int t = 0;
    // Every charge built here starts at 20 %, which is the startPercent the tests check.
    int percent = 20;
    for (const Stretch& stretch : stretches) {
        for (int i = 0; i < stretch.ticks; ++i, ++t) {
            // `i > 0` keeps the first tick of each plugged stretch at the earlier percentage, even
            // after an unplugged pause, because `i` restarts at 0. std::min holds the value at 100
            // on very long stretches.
            if (stretch.plugged && i > 0 && i % 10 == 0) percent = std::min(100, percent + 1);
            // `%2` appears twice, so ExternalConnected and IsCharging always agree. With Voltage
            // 4000 and InstantAmperage 2000, the tests count 2 A at 4 V, which is 8 W into the
            // battery. The empty readings give no charger figures, which is why InputWatts is
            // absent later.
            text += QStringLiteral(R"({"t":%1,"registry":{"ExternalConnected":%2,"IsCharging":%2,)"
                                   R"("CurrentCapacity":%3,"Voltage":4000,"InstantAmperage":%4},)"
                                   R"("readings":[],"thermalState":0,"devices":[]})")
                        .arg(t)
                        .arg(QLatin1String(stretch.plugged ? "true" : "false"))
                        .arg(percent)
                        .arg(stretch.plugged ? 2000 : -800)
                        .toUtf8() +
                    "\n";
        }
    }
    // The text ends with a newline, so splitting it on '\n' leaves one empty last element.
    return text;
}

// The ticks [from, to) of a trace, under its header: one time line cut between two processes.
QByteArray traceSlice(const QByteArray& trace, int from, int to) {
    // lines[0] is the header and lines[k + 1] is tick k. The trailing newline adds one empty
    // element at the end.
    const QList<QByteArray> lines = trace.split('\n');
    // Every slice keeps the original header, so both halves share one startedAt.
    QByteArray slice = lines.front() + "\n";
    // `tick + 1 < lines.size()` stops at the end of the trace. A 405-tick trace splits into 407
    // parts, so slice(200, 405) takes parts 201 to 405. Ticks keep their own "t" values, so the
    // second half goes on from t = 200 rather than starting over.
    for (int tick = from; tick < to && tick + 1 < lines.size(); ++tick) {
        // Skips the empty element left by the final newline.
        if (!lines[tick + 1].isEmpty()) slice += lines[tick + 1] + "\n";
    }
    return slice;
}

// Each test gets a fresh QTemporaryDir on the private bus that PrivateBusTest provides. The
// recorder child and the in-process window meet only through `dataDir()` and that bus.
class RecorderTest : public testing::PrivateBusTest {
protected:

    // The one data directory that every process in a test is pointed at.
    QString dataDir() const { return dir.filePath(QStringLiteral("data")); }

    // Trace files are numbered through `traces`, so a recorder's trace and a window's own trace in
    // the same test do not overwrite each other. The first is trace-1.jsonl.
    QString writeTrace(const QByteArray& trace) {
        const QString path = dir.filePath(QStringLiteral("trace-%1.jsonl").arg(++traces));
        QFile file(path);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(trace);
        return path;
    }

    // The recorder replaying `trace` at `speed` ticks a second, once it answers on the bus.
    // The built program with `arguments`, on this test's bus; its errors go to the test's.
    std::unique_ptr<QProcess> startProgram(const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        // Copies this process's environment and changes only the session bus address, so the child
        // registers its names on the test's private bus.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        process->setProcessEnvironment(env);
        // Only standard error is forwarded. Standard output stays readable through the QProcess,
        // which the --watch test relies on.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(CORVANE_PROGRAM), arguments);
        EXPECT_TRUE(process->waitForStarted(5000));
        return process;
    }

    // Writes the trace, starts the program as a recorder on the shared data directory, and returns
    // once recorder_bus::service has an owner. A window opened after this therefore always finds
    // the recorder already there.
    ChildProcess startRecorder(const QByteArray& trace, double speed) {
        const QString path = writeTrace(trace);
        auto process = startProgram({QStringLiteral("--recorder"), QStringLiteral("--replay"),
                                     path, QStringLiteral("--speed"), QString::number(speed),
                                     QStringLiteral("--data-dir"), dataDir()});
        EXPECT_TRUE(waitUntil([this] { return bus.hasOwner(recorder_bus::service); }))
            << "the recorder never answered on the bus";
        return ChildProcess(std::move(process));
    }

    // The window's side on the same directory: a monitor over no readers of its own, or
    // over a trace of its own that its test ticks through.
    std::unique_ptr<PowerMonitor> openWindow(const QByteArray& ownTrace = {}) {
        // Both settings and history live under the shared data directory, so the window loads the
        // same charge-sessions.json the recorder writes.
        MonitorOptions options;
        options.dataDirectory = dataDir();
        options.settingsFile = QDir(dataDir()).filePath(QStringLiteral("preferences.ini"));
        Platform platform;
        std::shared_ptr<Clock> clock;
        // With no trace of its own, the window gets a default Platform and a null clock. With one,
        // both the readers and the clock come from that replay, so `refresh()` steps through it
        // one tick at a time.
        if (!ownTrace.isEmpty()) {
            auto opened = ReplayTrace::open(writeTrace(ownTrace));
            // std::get throws std::bad_variant_access if ReplayTrace::open returned its other
            // alternative, so an unreadable trace fails the test there.
            auto trace = std::get<std::shared_ptr<ReplayTrace>>(std::move(opened));
            platform = makeReplayPlatform(trace);
            clock = std::make_shared<ReplayClock>(trace);
        }
        auto monitor = std::make_unique<PowerMonitor>(std::move(platform), clock, options);
        // The client is kept in the fixture as well as handed to the monitor. The test that closes
        // a window early resets it itself.
        link = std::make_shared<RecorderClient>(bus.connection(), *monitor);
        monitor->setSessionWriter(link);
        // Returns only after the monitor has loaded the directory, so the checks that follow see
        // the recorder's history.
        EXPECT_TRUE(waitUntil([&] { return monitor->isLoaded(); }));
        return monitor;
    }

    // The charge as one process alone records the whole trace (in a directory of its own).
    static ChargeSession recordedAlone(const QByteArray& trace, int ticks) {
        QTemporaryDir own;
        const QString path = own.filePath(QStringLiteral("trace.jsonl"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(trace);
        file.close();
        auto replay = std::get<std::shared_ptr<ReplayTrace>>(ReplayTrace::open(path));
        MonitorOptions options;
        options.dataDirectory = own.filePath(QStringLiteral("data"));
        options.settingsFile = own.filePath(QStringLiteral("preferences.ini"));
        PowerMonitor alone(makeReplayPlatform(replay), std::make_shared<ReplayClock>(replay), options);
        EXPECT_TRUE(waitUntil([&] { return alone.isLoaded(); }));
        // One refresh uses one replay tick. Passing the full tick count plays the whole trace,
        // including the unplugged tail that closes the charge.
        for (int tick = 0; tick < ticks; ++tick) alone.refresh();
        EXPECT_EQ(alone.sessions().size(), 1u);
        // Returns an empty ChargeSession when nothing was recorded, so the failed expectation
        // above is reported without reading front() of an empty list.
        return alone.sessions().empty() ? ChargeSession{} : alone.sessions().front();
    }

    // One plug-in recorded by two processes in turn is the charge one process records alone:
    // the same start and percentages, and the energy of all but the one tick between them.
    static void expectOneCharge(const ChargeSession& handedOver, const ChargeSession& alone) {
        EXPECT_EQ(handedOver.start.seconds, alone.start.seconds);
        EXPECT_EQ(handedOver.end.has_value(), alone.end.has_value());
        EXPECT_EQ(handedOver.startPercent, alone.startPercent);
        EXPECT_EQ(handedOver.endPercent, alone.endPercent);
        // 8 W for one second is 8 / 3600, about 0.00222 Wh. The factor 1.01 adds slack for
        // floating-point rounding.
        const double oneTickWattHours = 8.0 / 3600.0; // 2 A at 4 V for a second
        EXPECT_NEAR(handedOver.totals.batteryWattHours, alone.totals.batteryWattHours,
                    oneTickWattHours * 1.01);
        EXPECT_NEAR(handedOver.totals.integratedSeconds, alone.totals.integratedSeconds, 1.0);
        EXPECT_EQ(handedOver.peakBatteryWatts, alone.peakBatteryWatts);
        EXPECT_NEAR(static_cast<double>(handedOver.samples.size()),
                    static_cast<double>(alone.samples.size()), 1.0);
    }

    // Reads the file straight from disk, bypassing any monitor. A missing file and a file that
    // will not decode both give an empty list.
    std::vector<ChargeSession> fileSessions() const {
        QFile file(QDir(dataDir()).filePath(QStringLiteral("charge-sessions.json")));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QByteArray bytes = file.readAll();
        // The buffer's capacity is raised by kSessionDecodePadding before decodeSessions sees it.
        bytes.reserve(bytes.size() + kSessionDecodePadding);
        return decodeSessions(bytes).value_or(std::vector<ChargeSession>{});
    }

    static bool ended(ChildProcess& process, int timeoutMs = 30000) {
        // A process that has already exited counts as ended. Otherwise it waits up to `timeoutMs`,
        // 30 s by default.
        return !process.isRunning() || process.get()->waitForFinished(timeoutMs);
    }

    QTemporaryDir dir;
    std::shared_ptr<RecorderClient> link;
    // Counter behind the trace-N.jsonl names.
    int traces = 0;
};

TEST_F(RecorderTest, AWindowOpenedHalfwayShowsTheWholeChargeAndTheFileHoldsItOnce) {
    // 600 s of charging at 100 ticks a second: the window opens while it goes on.
    ChildProcess recorder = startRecorder(chargeTrace({{true, 600}, {false, 20}}), 100);
    // Waiting for the first save means the window opens while the charge is still going on.
    ASSERT_TRUE(waitUntil([this] { return !fileSessions().empty(); }))
        << "the recorder saved nothing while charging";

    const auto window = openWindow();
    // The recorder holds the directory, so the window only watches it.
    ASSERT_TRUE(window->isViewer());
    ASSERT_TRUE(waitUntil([&] { return window->currentSession().has_value(); }))
        << "the recorder's open session is not in progress in the window";
    // Only the open charge exists, and it is not listed among the finished sessions.
    EXPECT_TRUE(window->sessions().empty());
    const QUuid id = window->currentSession()->id;
    // Sample growth after the window opened shows that it follows the recorder live, not just from
    // its first load.
    const std::size_t seenSamples = window->currentSession()->samples.size();
    EXPECT_TRUE(waitUntil([&] {
        return window->currentSession() && window->currentSession()->samples.size() > seenSamples;
    })) << "the charge in progress does not grow in the window";

    ASSERT_TRUE(ended(recorder)) << "the replay did not end";
    EXPECT_EQ(recorder.get()->exitCode(), 0);
    // After the recorder exits, its charge has been closed by the unplugged tail.
    ASSERT_TRUE(waitUntil([&] { return window->sessions().size() == 1; }));
    EXPECT_FALSE(window->currentSession()) << "a finished charge is listed once, not in progress";
    const ChargeSession& shown = window->sessions().front();
    EXPECT_EQ(shown.id, id);
    // 700000000 is chargeTrace's default startedAt plus tick 0.
    EXPECT_EQ(shown.start.seconds, 700000000.0) << "the charge starts at its first tick";
    EXPECT_EQ(shown.startPercent, 20);
    // 79 comes from 59 one-point rises over the 600 plugged ticks, as traced in chargeTrace.
    EXPECT_EQ(shown.endPercent, 79);
    // The last plugged tick is t = 599, so 590 leaves room for a few late samples.
    EXPECT_GE(shown.samples.back().offset, 590.0);

    const auto stored = fileSessions();
    ASSERT_EQ(stored.size(), 1u) << "the file holds the charge exactly once";
    // The window's copy must be identical to the stored record, not just share its id.
    EXPECT_EQ(stored.front(), shown);
}

TEST_F(RecorderTest, ADeletionFromTheWindowReachesTheFileOnce) {
    // A short charge, a pause, then a long one that keeps the recorder running.
    ChildProcess recorder =
        startRecorder(chargeTrace({{true, 60}, {false, 10}, {true, 100000}}), 100);
    const auto window = openWindow();
    // Waits until the short charge is finished and the long one is in progress.
    ASSERT_TRUE(waitUntil([&] { return window->sessions().size() == 1 && window->currentSession(); }));
    const QUuid first = window->sessions().front().id;
    // Rereads the file on every call, so it can be polled until a deletion lands.
    const auto holdsFirst = [&] {
        const auto stored = fileSessions();
        return std::any_of(stored.begin(), stored.end(),
                           [&](const ChargeSession& s) { return s.id == first; });
    };
    ASSERT_TRUE(holdsFirst());

    // The window does not write the file. The deletion goes through the RecorderClient to the
    // recorder.
    window->deleteSession(first);
    EXPECT_TRUE(window->sessions().empty()) << "the window takes it off at once";
    EXPECT_TRUE(waitUntil([&] { return !holdsFirst(); })) << "the deletion never reached the file";
    // Gives the recorder time to save again and the window time to reload, so a deletion lost in
    // either step would show up as the session coming back.
    testing::spin(300); // a reload after the recorder's next save
    EXPECT_TRUE(window->sessions().empty()) << "the deleted session came back";
    EXPECT_TRUE(window->writerError().isEmpty()) << window->writerError().toStdString();
    EXPECT_TRUE(window->store().isReadOnly()) << "the window never writes";

    // Once gone, it cannot be deleted again: the window says so.
    window->deleteSession(first);
    EXPECT_TRUE(waitUntil([&] { return !window->writerError().isEmpty(); }));
    EXPECT_TRUE(window->storeStatus().writerError.contains(first.toString(QUuid::WithoutBraces)))
        << window->storeStatus().writerError.toStdString();
    EXPECT_FALSE(holdsFirst());
    ASSERT_TRUE(window->currentSession()) << "the charge in progress is untouched";
}

TEST_F(RecorderTest, AKilledRecorderLosesAtMostItsLastThirtySeconds) {
    // At 50 ticks a second, the 120 s offset waited for below takes about 2.4 s of real time.
    ChildProcess recorder = startRecorder(chargeTrace({{true, 100000}}), 50);
    const auto window = openWindow();
    ASSERT_TRUE(waitUntil([&] {
        return window->currentSession() && !window->currentSession()->samples.empty() &&
               window->currentSession()->samples.back().offset >= 120.0;
    }));
    ::kill(static_cast<pid_t>(recorder.get()->processId()), SIGKILL);
    ASSERT_TRUE(ended(recorder));
    // The window still holds the last state announced before the kill, which is the baseline for
    // the loss check.
    const ChargeSession seen = *window->currentSession(); // as announced before the kill

    auto stored = fileSessions();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().id, seen.id);
    // The check allows 35 s: the 30 s stated in the test name plus 5 s of slack for ticks
    // announced after the last save.
    EXPECT_GE(stored.front().samples.back().offset, seen.samples.back().offset - 35.0)
        << "more than the last 30 s of the charge were lost";

    // The next recorder keeps the interrupted charge, closed where its samples end.
    ChildProcess next = startRecorder(chargeTrace({{false, 5}}), 100);
    ASSERT_TRUE(ended(next));
    stored = fileSessions();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().id, seen.id);
    EXPECT_TRUE(stored.front().end.has_value());
    // The window's listing follows the file, so the closed charge moves from in progress to
    // finished.
    EXPECT_TRUE(waitUntil([&] { return window->sessions().size() == 1; }))
        << "the window does not list the interrupted charge";
}

TEST_F(RecorderTest, TheWindowRecordsInTheRecordersSteadOnceItStops) {
    ChildProcess recorder = startRecorder(chargeTrace({{true, 100000}}), 50);
    // The window's own trace starts at 800000000, well after the recorder's charge, so the charge
    // the window records later is a separate session.
    const auto window = openWindow(chargeTrace({{true, 100}}, 800000000));
    ASSERT_TRUE(window->isViewer());
    ASSERT_TRUE(waitUntil([&] {
        // More than 12 samples shows that the recorder's charge is under way before it is stopped.
        return window->currentSession() && window->currentSession()->samples.size() > 12;
    })) << "the recorder's charge never got under way";
    const QUuid recorders = window->currentSession()->id;

    recorder.stop(); // SIGTERM, as when the switch turns it off
    // Takeover may take up to 15 s. Before then the window stays a viewer.
    ASSERT_TRUE(waitUntil([&] { return !window->isViewer(); }, 15000))
        << "the window never took the directory over";
    ASSERT_TRUE(waitUntil([&] { return window->sessions().size() == 1; }))
        << window->sessions().size() << " listed, " << fileSessions().size() << " in the file";
    // Once the window has taken over, its store is writable.
    EXPECT_FALSE(window->storeStatus().readOnly);
    EXPECT_EQ(window->sessions().front().id, recorders);
    EXPECT_TRUE(window->sessions().front().end) << "the recorder's charge is kept, closed";

    // 40 ticks of the window's own plugged trace make it open a charge of its own.
    for (int tick = 0; tick < 40; ++tick) window->refresh();
    ASSERT_TRUE(window->currentSession()) << "the window records the charge from now on";
    // Persists and waits for the store to drain, so the file read below includes the window's new
    // charge.
    window->persistSessions();
    ASSERT_TRUE(window->store().waitForDrained());
    const auto stored = fileSessions();
    ASSERT_EQ(stored.size(), 2u);
    // The window's newer charge comes first in the file, and the recorder's earlier one comes
    // second.
    EXPECT_EQ(stored[0].id, window->currentSession()->id);
    EXPECT_EQ(stored[1].id, recorders);
}

TEST_F(RecorderTest, AChargeTheWindowBeganGoesOnInTheRecorderAsOneSession) {
    // 400 plugged ticks and 5 unplugged ones make 405 ticks. The window records ticks 0 to 199 and
    // the recorder records 200 to 404.
    const QByteArray charge = chargeTrace({{true, 400}, {false, 5}});
    QUuid windows;
    {
        const auto window = openWindow(traceSlice(charge, 0, 200));
        // With no recorder running, the window owns the directory and records.
        ASSERT_FALSE(window->isViewer());
        for (int tick = 0; tick < 200; ++tick) window->refresh();
        ASSERT_TRUE(window->currentSession());
        windows = window->currentSession()->id;
        // The window must finish saving within 5000 ms. It leaves the charge open, because the
        // charger is still connected at tick 199.
        ASSERT_TRUE(window->shutdown(5000));
        // Drops the fixture's reference to the client before the window itself is destroyed at the
        // end of the block.
        link.reset();
    } // the window closes while the charger stays connected; the recorder waits for it

    // The slice keeps t from 200 under the same header, so the recorder picks up the saved open
    // charge on the same time line.
    ChildProcess recorder = startRecorder(traceSlice(charge, 200, 405), 100);
    ASSERT_TRUE(ended(recorder));
    EXPECT_EQ(recorder.get()->exitCode(), 0);
    const auto stored = fileSessions();
    ASSERT_EQ(stored.size(), 1u) << "one plug-in, one session";
    EXPECT_EQ(stored.front().id, windows);
    // The reference is the same 405 ticks recorded by a single process.
    expectOneCharge(stored.front(), recordedAlone(charge, 405));
}

TEST_F(RecorderTest, AChargeTheRecorderBeganGoesOnInTheWindowAsOneSession) {
    const QByteArray charge = chargeTrace({{true, 400}, {false, 5}});
    // The recorder replays the first 300 s and ends with the charger connected.
    ChildProcess recorder = startRecorder(traceSlice(charge, 0, 300), 20);
    // The window's trace holds only ticks 300 to 404, so it has nothing of its own to record until
    // it takes over.
    const auto window = openWindow(traceSlice(charge, 300, 405));
    ASSERT_TRUE(window->isViewer());
    ASSERT_TRUE(ended(recorder));
    // Takeover happens only after the recorder has exited with the charger still connected. Up to
    // 15 s is allowed.
    ASSERT_TRUE(waitUntil([&] { return window->isRecording(); }, 15000))
        << "the window never took the directory over";
    ASSERT_TRUE(window->currentSession()) << "the recorder's charge is not in progress";
    const QUuid recorders = window->currentSession()->id;
    EXPECT_TRUE(window->sessions().empty()) << "the charge is in progress, not finished";

    // The loop variable only counts 105 refreshes. The window's replay supplies ticks 300 to 404
    // in turn.
    for (int tick = 300; tick < 405; ++tick) window->refresh();
    ASSERT_TRUE(window->store().waitForDrained());
    const auto stored = fileSessions();
    ASSERT_EQ(stored.size(), 1u) << "one plug-in, one session";
    EXPECT_EQ(stored.front().id, recorders);
    expectOneCharge(stored.front(), recordedAlone(charge, 405));
}

TEST_F(RecorderTest, AKilledWindowTakesNothingFromTheRecorder) {
    // At 50 ticks a second, the 305 ticks last about 6 s, which is long enough for a whole window
    // to start and be killed meanwhile.
    ChildProcess recorder = startRecorder(chargeTrace({{true, 300}, {false, 5}}), 50);
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    // The offscreen platform lets the --demo window run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(env);
    // The --demo window gets the same data directory and bus as the recorder.
    process->start(QStringLiteral(CORVANE_PROGRAM),
                   {QStringLiteral("--demo"), QStringLiteral("--data-dir"), dataDir()});
    ASSERT_TRUE(process->waitForStarted(5000));
    ChildProcess window(std::move(process));
    testing::spin(1500);
    // The window must still be running so that the kill lands in the middle of its run.
    ASSERT_TRUE(window.isRunning());
    ::kill(static_cast<pid_t>(window.get()->processId()), SIGKILL);

    // Killing the window must not disturb the recorder: it still finishes normally with exit code
    // 0.
    ASSERT_TRUE(ended(recorder));
    EXPECT_EQ(recorder.get()->exitCode(), 0);
    const auto stored = fileSessions();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().startPercent, 20);
    // Ticks run to t = 299, so 295 allows only a few lost samples.
    EXPECT_GE(stored.front().samples.back().offset, 295.0);
}

// The recorder publishes the live figures on its object, and --watch reads them from there
// rather than from this machine's own battery (the trace's +8.0 W could come from nowhere
// else).
TEST_F(RecorderTest, TheRecordersLiveFiguresReachAWatchOverTheBus) {
    // The object may not answer the first calls. Each failed or incomplete poll returns false, and
    // waitUntil tries again.
    ChildProcess recorder = startRecorder(chargeTrace({{true, 600}}), 20);
    QDBusConnection client = bus.connection();
    QVariantMap figures;
    ASSERT_TRUE(waitUntil([&] {
        QDBusMessage call = QDBusMessage::createMethodCall(
            recorder_bus::service, recorder_bus::path,
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
        // Properties.GetAll takes the interface name and returns a single a{sv}, which qdbus_cast
        // turns into a QVariantMap.
        call << QStringLiteral("io.github.corvane.LiveFigures1");
        const QDBusMessage reply = client.call(call, QDBus::Block, 2000);
        if (reply.type() != QDBusMessage::ReplyMessage) return false;
        figures = qdbus_cast<QVariantMap>(reply.arguments().value(0));
        // Percent is treated as the sign that the first figures have been published.
        return figures.contains(QStringLiteral("Percent"));
    })) << "the recorder publishes no figures";
    // 4 V times 2 A from every trace line. The test machine's own battery could not produce this
    // exact figure.
    EXPECT_DOUBLE_EQ(figures.value(QStringLiteral("BatteryWatts")).toDouble(), 8.0);
    EXPECT_EQ(figures.value(QStringLiteral("State")).toString(), QStringLiteral("Charging"));
    // The trace's empty readings give no charger figure, and the property is left out rather than
    // set to 0.
    EXPECT_FALSE(figures.contains(QStringLiteral("InputWatts")))
        << "the trace reads no charger: its watts are absent, not 0";

    ChildProcess watch(
        startProgram({QStringLiteral("--watch"), QStringLiteral("--data-dir"), dataDir()}));
    QStringList lines;
    ASSERT_TRUE(waitUntil([&] {
        // Drains every complete line available on this turn, so lines are collected across polls
        // until there are two.
        while (watch.get()->canReadLine()) {
            lines << QString::fromUtf8(watch.get()->readLine()).trimmed();
        }
        return lines.size() >= 2;
    })) << "the watch printed " << lines.join(QLatin1Char('|')).toStdString();
    // The watts must read +8.0 and the percentage must be two digits from 20 to 99. The trace
    // climbs from 20 toward 79, so only the percentage can change between lines.
    const QRegularExpression fromTheTrace(QStringLiteral("^\\+8\\.0 W [2-9][0-9] %$"));
    for (const QString& line : lines) {
        EXPECT_TRUE(fromTheTrace.match(line).hasMatch()) << line.toStdString();
    }
    // The watts never change, so two different lines show that printing follows changes in the
    // percentage.
    EXPECT_NE(lines[0], lines[1]) << "a line is printed only when the figures change";
}

} // namespace
} // namespace corvane

namespace corvane {
namespace {

// What a deletion over the bus takes: a whole session id and nothing else. Text around an
// id is no id (it once deleted the id it began with), and what was sent is not sent back.
struct IdCase {
    // Names the test instance through the name generator in INSTANTIATE_TEST_SUITE_P.
    const char* label;
    const char* text; // %1 stands for the stored session's id
};

// A fresh directory and monitor for each case, with the service on the private bus.
class DeleteSessionOverTheBus : public testing::PrivateBusTest,
                                public ::testing::WithParamInterface<IdCase> {};

TEST_P(DeleteSessionOverTheBus, TakesOnlyAWholeIdAndDoesNotEchoIt) {
    // Unlike the fixture above, each case makes its own directory and writes the history file
    // before any monitor loads it.
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    ChargeSession stored;
    // The one stored session whose id the cases wrap. The NoHyphens case is these same 32 hex
    // digits without hyphens.
    stored.id = QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-000000000002"));
    stored.start = Timestamp::fromSince2001(700000000.0);
    stored.end = stored.start + 600.0;
    stored.startPercent = 20;
    stored.endPercent = 60;
    QFile file(QDir(data).filePath(QStringLiteral("charge-sessions.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*encodeSessions({stored}));
    file.close();

    MonitorOptions options;
    options.dataDirectory = data;
    options.settingsFile = QDir(data).filePath(QStringLiteral("preferences.ini"));
    // No platform and no clock: the monitor only loads the file and serves deletions.
    PowerMonitor monitor(Platform{}, nullptr, options);
    ASSERT_TRUE(waitUntil([&] { return monitor.isLoaded(); }));
    RecorderService service(monitor);
    // The test continues only if registerOn gives back a false value.
    ASSERT_FALSE(service.registerOn(bus.connection()));

    // A second, named connection, so the call reaches the service through the bus as it would from
    // another process. It is disconnected by the same name afterwards.
    QDBusConnection caller = QDBusConnection::connectToBus(bus.address(), QStringLiteral("caller"));
    const QString text = QString::fromLatin1(GetParam().text)
                             .arg(stored.id.toString(QUuid::WithoutBraces).toUpper());
    QDBusMessage call = QDBusMessage::createMethodCall(recorder_bus::service, recorder_bus::path,
                                                       recorder_bus::interface,
                                                       QStringLiteral("DeleteSession"));
    call << text;
    // The service answers on this same thread, so the reply is awaited by pumping events in
    // waitUntil rather than with a blocking call.
    QDBusPendingCall pending = caller.asyncCall(call, 5000);
    ASSERT_TRUE(waitUntil([&] { return pending.isFinished(); }));
    const QDBusMessage reply = pending.reply();
    QDBusConnection::disconnectFromBus(QStringLiteral("caller"));

    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    // The error is bounded at 120 characters, so the LongText case cannot come back in full.
    EXPECT_LE(reply.errorMessage().size(), 120) << reply.errorMessage().toStdString();
    // "garbage" appears only in what was sent, so finding it in the error would mean the input was
    // echoed back.
    EXPECT_FALSE(reply.errorMessage().contains(QStringLiteral("garbage")));
    // The stored session survives every malformed id, including the ones that begin with a valid
    // id.
    ASSERT_EQ(monitor.sessions().size(), 1U) << "a session was deleted";
}

INSTANTIATE_TEST_SUITE_P(
    Recorder, DeleteSessionOverTheBus,
    ::testing::Values(IdCase{"TrailingText", "%1garbage"}, IdCase{"LeadingText", "garbage%1"},
                      IdCase{"Braces", "{%1}"}, IdCase{"Spaces", " %1 "},
                      IdCase{"LongText", "%1garbagegarbagegarbagegarbagegarbagegarbagegarbage"
                                         "garbagegarbagegarbagegarbagegarbagegarbagegarbage"},
                      IdCase{"NoHyphens", "00000000000040008000000000000002"}),
    [](const auto& p) { return std::string(p.param.label); });

} // namespace
} // namespace corvane
