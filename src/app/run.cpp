#include "app/run.h"

#include "app/charge_notifications.h"
#include "app/export_command.h"
#include "app/indicator_run.h"
#include "app/print_document.h"
#include "app/recorder_run.h"
#include "app/signal_watcher.h"
#include "app/single_window.h"
#include "app/user_files.h"
#include "app/watch_command.h"
#include "app/window_options.h"
#include "app/window_pages.h"
#include "monitor/device_identity.h"
#include "monitor/fleet_metrics.h"
#include "monitor/power_monitor.h"
#include "monitor/recorder_client.h"
#include "platform/platform_factory.h"
#include "platform/replay/replay_readers.h"
#include "platform/replay/trace_reader.h"
#include "platform/replay/trace_recorder.h"
#include "sessions/session_file.h"
#include "sessions/session_store.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#ifdef CORVANE_HAVE_UI
#include "ui/shell/corvane_app.h"
#include "ui/shell/ui_language.h"
#include <QGuiApplication>
#include <QWindow>
#endif
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>

namespace corvane {

namespace {

// Everything one run needs, built from the command line.
struct RunSetup {
    Platform platform;
    // A replay's own data directory when none was given (kept after the run).
    QString replayDataDirectory;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<ReplayTrace> trace;
    std::shared_ptr<TraceRecorder> recorder;
    MonitorOptions options;
    DataSource source;
    // What standard error should say about the setup that did not stop it.
    QStringList notices;
};

// Returns an error message, or nothing when the setup is complete.
std::optional<QString> prepare(const CommandLine& line, RunSetup& setup) {
    if (!line.dataDirectory && !line.isReplay()) {
        // This device's own history, in the user's data directory; never anywhere shared.
        const auto where = SessionStore::userDataDirectory();
        if (!where.error.isEmpty()) {
            return where.error;
        }
        setup.options.dataDirectory = where.path;
    }
    if (line.dataDirectory) {
        const QString dir = QDir(*line.dataDirectory).absolutePath();
        if (!QDir().mkpath(dir) || !QFileInfo(dir).isDir()) {
            return QStringLiteral("--data-dir %1: cannot create this directory").arg(dir);
        }
        setup.options.dataDirectory = dir;
        setup.options.settingsFile = QDir(dir).filePath(kPreferencesFileName);
    }
    if (line.sysfsRoot) {
        setup.options.sysfsRoot = resolveSysfsRoot(*line.sysfsRoot);
    }
    setup.options.readOnly = line.readOnly;
    if (!line.isReplay() && !line.dataDirectory) {
        // This device's preferences sit beside the window size in the user's configuration
        // directory; those an earlier version kept elsewhere are carried over once.
        setup.options.settingsFile = userPreferencesFile();
        if (!line.readOnly) {
            const QString problem = adoptEarlierPreferences(setup.options.settingsFile);
            if (!problem.isEmpty()) setup.notices.append(problem);
        }
    }
    if (line.isReplay() && !line.dataDirectory) {
        // A replay or the demo is not this device's history: it never goes into the user's
        // real one. Its sessions stay in a directory of their own, kept for a look after.
        QTemporaryDir replayDir(QDir(QDir::tempPath()).filePath(QStringLiteral("corvane-replay-XXXXXX")));
        if (!replayDir.isValid()) {
            return QStringLiteral("cannot create a data directory for the replay in %1: %2")
                .arg(QDir::toNativeSeparators(QDir::tempPath()), replayDir.errorString());
        }
        replayDir.setAutoRemove(false);
        setup.replayDataDirectory = replayDir.path();
        setup.options.dataDirectory = replayDir.path();
        setup.options.settingsFile = replayDir.filePath(kPreferencesFileName);
    }

    if (line.isReplay()) {
        const QString path = line.demo ? demoTracePath : *line.replayFile;
        auto opened = ReplayTrace::open(path);
        if (auto error = std::get_if<TraceLineError>(&opened)) {
            return error->text();
        }
        setup.trace = std::get<std::shared_ptr<ReplayTrace>>(std::move(opened));
        setup.clock = std::make_shared<ReplayClock>(setup.trace);
        setup.platform = makeReplayPlatform(setup.trace);
        setup.source = {setup.trace->header().demo ? DataSource::Kind::demo
                                                   : DataSource::Kind::replay,
                        setup.platform.description, path};
        return std::nullopt;
    }

    PlatformOptions platformOptions;
    if (line.sysfsRoot) {
        platformOptions.sysfsRoot = setup.options.sysfsRoot;
    }
    setup.platform = makeDefaultPlatform(platformOptions);
    // A copied tree is another machine, whose system is not known; a recording keeps the
    // facts of the machine it is made on, for its replays.
    if (line.sysfsRoot || line.recordFile) {
        setup.platform.machine = MachineFacts{
            line.sysfsRoot ? firmwareModel(setup.options.sysfsRoot, std::nullopt)
                           : std::optional<QString>(computeModelIdentifier()),
            line.sysfsRoot ? std::nullopt
                           : std::optional<QString>(QSysInfo::prettyProductName() +
                                                    QStringLiteral(", Linux ") +
                                                    QSysInfo::kernelVersion())};
    }
    setup.clock = std::make_shared<SystemClock>();
    setup.source = {DataSource::Kind::live, setup.platform.description, std::nullopt};
    if (line.recordFile) {
        auto opened = TraceRecorder::open(*line.recordFile, setup.platform, setup.clock);
        if (auto error = std::get_if<QString>(&opened)) {
            return *error;
        }
        setup.recorder = std::get<std::shared_ptr<TraceRecorder>>(std::move(opened));
        setup.platform = recordPlatform(setup.recorder, std::move(setup.platform));
    }
    return std::nullopt;
}

// Runs the event loop until `done` is signalled or SIGINT/SIGTERM arrives.
template <typename Sender, typename Signal>
void waitFor(const Sender* sender, Signal done, const SignalWatcher& signals) {
    QEventLoop loop;
    QObject::connect(sender, done, &loop, &QEventLoop::quit);
    QObject::connect(&signals, &SignalWatcher::signalReceived, &loop, &QEventLoop::quit);
    loop.exec();
}

// Gives the accessory source up to this long to say what is connected before a one-shot
// reading: UPower answers within milliseconds when it runs.
constexpr int kFirstDeviceListWaitMs = 2000;

// Runs the event loop until the accessory bridge has its first device list, the bound
// above passes or SIGINT/SIGTERM arrives. The bridge is polled: it has no signal of its own.
void waitForFirstDeviceList(const PowerMonitor& monitor, const SignalWatcher& signals) {
    const AccessoryBridge& bridge = monitor.batteryCenter();
    if (!bridge.awaitingFirstDeviceList()) {
        return;
    }
    QEventLoop loop;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!bridge.awaitingFirstDeviceList() || elapsed.elapsed() >= kFirstDeviceListWaitMs) {
            loop.quit();
        }
    });
    QObject::connect(&signals, &SignalWatcher::signalReceived, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
}

// Plays the trace: a tick, then the delay for the speed, until the trace or the run ends
// (a signal, or `ended` saying so).
void playTrace(PowerMonitor& monitor, ReplayTrace& trace, int tickDelay,
               const SignalWatcher& signals, const std::function<bool()>& ended = {}) {
    const auto over = [&] { return signals.received() || (ended && ended()); };
    if (tickDelay == 0) {
        // As fast as possible; the event loop still runs between ticks so that a signal
        // and the store's replies get through.
        int sinceEvents = 0;
        while (!over() && trace.hasNext()) {
            monitor.refresh();
            if (++sinceEvents == 50) {
                sinceEvents = 0;
                QCoreApplication::processEvents();
            }
        }
        return;
    }
    const int delayMs = tickDelay;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QEventLoop loop;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (!trace.hasNext() || over()) {
            loop.quit();
            return;
        }
        monitor.refresh();
        timer.start(delayMs); // counted from the end of the tick
    });
    QObject::connect(&signals, &SignalWatcher::signalReceived, &loop, &QEventLoop::quit);
    timer.start(0);
    loop.exec();
}


// Why this run only reads the history, in one line.
QString readOnlyReason(const StoreStatus& status, const SessionStore& store) {
    const QString dir = QDir::toNativeSeparators(store.directory());
    if (status.lock == DataDirectoryLock::State::heldElsewhere) {
        return status.lockHolderPid
                   ? QStringLiteral("another Corvane (process %1) records into %2; the "
                                    "history is read-only")
                         .arg(*status.lockHolderPid)
                         .arg(dir)
                   : QStringLiteral("another Corvane records into %1; the history is read-only")
                         .arg(dir);
    }
    return QStringLiteral("cannot lock %1 (%2); the history is read-only")
        .arg(dir, status.lockError);
}

// Says on standard error, once each, what happens to the history file while the run goes
// on: a save that fails, a history that could not be read and was kept aside.
class StoreReport {
public:
    StoreReport(PowerMonitor& monitor, const RunStreams& streams)
        : m_monitor(monitor), m_streams(streams) {
        QObject::connect(&monitor, &PowerMonitor::storeStatusChanged, &m_context,
                         [this] { update(); });
    }

    // After the last save: reports what is new and returns whether that save reached the
    // disk (true for a read-only run, which saves nothing by design).
    bool finish() {
        update();
        return m_monitor.storeStatus().saveError.isEmpty();
    }

private:
    void update() {
        const StoreStatus status = m_monitor.storeStatus();
        if (!status.setAsidePath.isEmpty() && status.setAsidePath != m_setAside) {
            m_setAside = status.setAsidePath;
            m_streams.err(QStringLiteral("corvane: %1 could not be read; it is kept as %2 and "
                                         "a new history is started")
                              .arg(QDir::toNativeSeparators(m_monitor.store().filePath()),
                                   QDir::toNativeSeparators(m_setAside)));
        }
        if (status.foreignWrite != m_foreignWrite) {
            m_foreignWrite = status.foreignWrite;
            if (!m_foreignWrite.isEmpty()) {
                m_streams.err(QStringLiteral("corvane: ") + m_foreignWrite);
            }
        }
        if (status.saveError != m_saveError) {
            m_saveError = status.saveError;
            if (!m_saveError.isEmpty()) {
                m_streams.err(QStringLiteral("corvane: sessions not saved: ") + m_saveError);
            }
        }
        for (const auto& [name, file] : status.besideFiles) {
            StoreStatus::BesideFile& said = m_besideFiles[name];
            if (!file.setAsidePath.isEmpty() && file.setAsidePath != said.setAsidePath) {
                m_streams.err(QStringLiteral("corvane: %1 could not be read; it is kept as %2 "
                                             "and a new one is started")
                                  .arg(name, QDir::toNativeSeparators(file.setAsidePath)));
            }
            if (!file.saveError.isEmpty() && file.saveError != said.saveError) {
                m_streams.err(QStringLiteral("corvane: %1 not saved: %2").arg(name, file.saveError));
            }
            said = file;
        }
    }

    PowerMonitor& m_monitor;
    const RunStreams& m_streams;
    QObject m_context; // ends the connection with this object
    QString m_setAside;
    QString m_saveError;
    QString m_foreignWrite;
    std::map<QString, StoreStatus::BesideFile> m_besideFiles;
};

#ifdef CORVANE_HAVE_UI
// Brings the program's windows to the front, for another start or the desktop that asked.
void bringToFront(const QString& activationToken) {
    // The compositor lets a window take the focus with the token of the start that asked.
    if (!activationToken.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible()) continue;
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->raise();
        window->requestActivate();
    }
}

// Whether this run's window is the one window of its data directory (see SingleWindow): a
// window on this device's own readings or on a chosen --data-dir; a replay without one
// has a new data directory each time, so it is always a window of its own.
bool isSingleWindowRun(const CommandLine& line) {
    return line.mode == CommandLine::Mode::window && !line.screenshotDirectory &&
           !line.exportFile && (!line.isReplay() || line.dataDirectory) &&
           qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

// The window over the monitor until it closes, a signal arrives or the screenshots are
// written. A trace plays at its speed through the monitor's own loop, and its last reading
// stays on screen when it ends.
int runWindow(const CommandLine& line, PowerMonitor& monitor, ReplayTrace* trace,
              const SignalWatcher& signals, const RunStreams& streams) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        streams.err(QStringLiteral("corvane: no display to open the window on ($DISPLAY and "
                                   "$WAYLAND_DISPLAY are empty); try --screenshot DIR, "
                                   "--headless or --print"));
        return 1;
    }
    if (trace) {
        monitor.setTickInterval(line.tickDelayMs());
        // Checked once the tick has read its line, so that no tick runs past the last one.
        QObject::connect(&monitor, &PowerMonitor::snapshotChanged, &monitor, [&monitor, trace] {
            if (!trace->hasNext()) monitor.stop();
        });
    }
    QObject::connect(&signals, &SignalWatcher::signalReceived, qApp, &QCoreApplication::quit);
    return runInterface(monitor, uiOptions(line));
}
#endif

} // namespace

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
#ifdef CORVANE_HAVE_UI
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    const auto parsed = parseCommandLine(arguments);
    const auto* line = std::get_if<CommandLine>(&parsed);
    if (line && line->mode == CommandLine::Mode::window && !line->exportFile &&
        (line->screenshotDirectory || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))) {
        prepareInterface(uiOptions(*line));
        auto application = std::make_unique<QGuiApplication>(argc, argv);
        installTranslation(requestedLanguages());
        return application;
    }
    auto application = std::make_unique<QCoreApplication>(argc, argv);
    // The recorder's notifications and the indicator speak the user's language, as the
    // window does.
    if (line && (line->mode == CommandLine::Mode::recorder ||
                 line->mode == CommandLine::Mode::indicator)) {
        installTranslation(requestedLanguages());
    }
    return application;
#else
    return std::make_unique<QCoreApplication>(argc, argv);
#endif
}

RunStreams standardStreams() {
    return {[](const QByteArray& bytes) -> std::optional<QString> {
                // Every write and the flush are checked: output cut short by a full disk or
                // a closed pipe is a failure, never a success.
                const auto size = static_cast<size_t>(bytes.size());
                errno = 0;
                if (std::fwrite(bytes.constData(), 1, size, stdout) != size ||
                    std::fflush(stdout) != 0) {
                    const int error = errno;
                    std::clearerr(stdout);
                    return error != 0 ? systemErrorText(error)
                                      : QStringLiteral("the output was cut short");
                }
                return std::nullopt;
            },
            [](const QString& message) {
                std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
                std::fflush(stderr);
            }};
}

bool finishSaving(PowerMonitor& monitor, const RunStreams& streams, int timeoutMs,
                  int noticeAfterMs) {
    const int first = std::min(noticeAfterMs, timeoutMs);
    if (monitor.shutdown(first)) {
        return true;
    }
    const QString file = QDir::toNativeSeparators(monitor.store().filePath());
    if (timeoutMs > first) {
        streams.err(QStringLiteral("corvane: waiting for the disk to finish saving the sessions "
                                   "to %1")
                        .arg(file));
        if (monitor.shutdown(timeoutMs - first)) {
            return true;
        }
    }
    streams.err(QStringLiteral("corvane: the last save of the sessions did not finish within "
                               "%1 s; what was recorded since the last save that reached the "
                               "disk may be missing from %2")
                    .arg((timeoutMs + 999) / 1000)
                    .arg(file));
    return false;
}

bool writeOutput(const RunStreams& streams, const QByteArray& bytes) {
    if (const auto why = streams.out(bytes)) {
        streams.err(QStringLiteral("corvane: cannot write to standard output: ") + *why);
        return false;
    }
    return true;
}

void setApplicationIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("corvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
#ifdef CORVANE_HAVE_UI
    // The window's application id on Wayland: the launcher matches it to the installed
    // desktop entry, which gives the window its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.corvane.Corvane"));
#endif
}

int runCorvane(const QStringList& arguments, const RunStreams& streams) {
    auto parsed = parseCommandLine(arguments);
    if (auto exit = std::get_if<CommandLineExit>(&parsed)) {
        if (!exit->standardOutput.isEmpty() &&
            !writeOutput(streams, exit->standardOutput.toUtf8())) {
            return 1;
        }
        if (!exit->standardError.isEmpty()) {
            streams.err(exit->standardError);
        }
        return exit->status;
    }
    return runCommandLine(std::get<CommandLine>(parsed), streams);
}

int runCommandLine(const CommandLine& line, const RunStreams& streams) {
    if (line.exportFile) {
        return runExport(line, streams);
    }
    if (line.mode == CommandLine::Mode::indicator) {
        return runIndicator(line, streams);
    }
    std::optional<WatchOutput> watch;
    if (line.mode == CommandLine::Mode::watch) {
        // A reader that goes away is the normal end of a watch: the write says so (EPIPE)
        // instead of the signal ending the process.
        std::signal(SIGPIPE, SIG_IGN);
        watch.emplace(streams, line.watchFormat);
        if (!line.isReplay() && !line.sysfsRoot) {
            const SignalWatcher signals;
            if (const auto status = watchFromBus(line, *watch, signals)) return *status;
            if (signals.received()) return 0;
        }
    }
#ifdef CORVANE_HAVE_UI
    // A second window over the same data directory brings the first to the front instead.
    std::unique_ptr<SingleWindow> singleWindow;
    if (isSingleWindowRun(line)) {
        singleWindow = std::make_unique<SingleWindow>(
            QDBusConnection::sessionBus(),
            windowBusName(line.dataDirectory ? QDir(*line.dataDirectory).absolutePath() : QString()));
        if (singleWindow->claim() == SingleWindow::Claim::heldElsewhere) {
            if (singleWindow->activateOther(activationPlatformData(), line.page.value_or(QString()))) {
                streams.err(QStringLiteral("corvane: Corvane is already open on this data "
                                           "directory; its window is brought to the front"));
                return 0;
            }
            streams.err(QStringLiteral("corvane: the Corvane window already open did not "
                                       "answer; opening another"));
        }
        QObject::connect(singleWindow.get(), &SingleWindow::activationRequested, qApp,
                         &bringToFront);
        QObject::connect(singleWindow.get(), &SingleWindow::pageRequested, qApp, &showWindowPage);
    }
#endif
    RunSetup setup;
    if (auto error = prepare(line, setup)) {
        streams.err(QStringLiteral("corvane: ") + *error);
        return 1;
    }
    for (const QString& notice : setup.notices) {
        streams.err(QStringLiteral("corvane: ") + notice);
    }
    const std::shared_ptr<ReplayTrace> trace = setup.trace;
    const std::shared_ptr<TraceRecorder> recorder = setup.recorder;

    SignalWatcher signals;
    if (line.mode == CommandLine::Mode::recorder && !line.readOnly) {
        // The one writer: it waits for a window that holds the directory to close.
        setup.options.heldLock =
            waitForDataDirectory(setup.options.dataDirectory, signals, streams);
        if (!setup.options.heldLock) {
            return 0;
        }
    }
    PowerMonitor monitor(std::move(setup.platform), setup.clock, setup.options);
    if (recorder) {
        QObject::connect(&monitor, &PowerMonitor::snapshotChanged, &monitor, [&] {
            recorder->noteSnapshotDate(monitor.snapshot().date());
        });
    }
#ifdef CORVANE_HAVE_UI
    // The window publishes the live figures while it records: with no recorder running, or
    // once it takes over from one that stopped.
    if (singleWindow) singleWindow->publishLiveFigures(monitor);
#endif
    // The process that records tells the user about the charge: the background recorder, or
    // a window while no recorder runs (the notifier keeps quiet while its monitor views).
    std::optional<ChargeNotifications> notifications;
    if (line.mode == CommandLine::Mode::recorder ||
        (line.mode == CommandLine::Mode::window && !line.screenshotDirectory)) {
        notifications.emplace(monitor, streams);
    }
    if (!setup.replayDataDirectory.isEmpty() && !watch) {
        streams.err(QStringLiteral("corvane: this replay keeps its sessions apart from your "
                                   "history, in %1")
                        .arg(QDir::toNativeSeparators(setup.replayDataDirectory)));
    }
    if (!monitor.preferencesError().isEmpty()) {
        streams.err(QStringLiteral("corvane: ") + monitor.preferencesError());
    }
    std::shared_ptr<RecorderClient> recorderLink;
    if (monitor.isViewer() && line.mode == CommandLine::Mode::window) {
        // Another process writes this history: deletions go to it, and it says what the
        // charge in progress looks like between its saves.
        recorderLink = std::make_shared<RecorderClient>(QDBusConnection::sessionBus(), monitor);
        monitor.setSessionWriter(recorderLink);
    }
    StoreReport report(monitor, streams);
    if (const StoreStatus store = monitor.storeStatus(); store.readOnly && !line.readOnly) {
        streams.err(QStringLiteral("corvane: ") + readOnlyReason(store, monitor.store()));
        if (line.mode != CommandLine::Mode::window) {
            // Nothing this run records could be kept: say so rather than run for nothing.
            streams.err(QStringLiteral("corvane: not running; use --read-only to run anyway "
                                       "without saving"));
            return 1;
        }
    }

    // Ticks wait for the stored sessions, so that this run's saves merge with them.
    if (!monitor.isLoaded()) {
        waitFor(&monitor, &PowerMonitor::isLoadedChanged, signals);
    }

    bool print = false;
    int status = 0;
    if (!signals.received()) {
        switch (line.mode) {
        case CommandLine::Mode::window:
#ifdef CORVANE_HAVE_UI
            status = runWindow(line, monitor, trace.get(), signals, streams);
            break;
#else
            streams.err(QStringLiteral("corvane: this build has no window; printing the "
                                       "state instead (see --help)"));
            [[fallthrough]];
#endif
        case CommandLine::Mode::print:
            if (trace) {
                playTrace(monitor, *trace, 0, signals);
            } else {
                // The one tick lists the accessories: let their source answer first.
                waitForFirstDeviceList(monitor, signals);
                monitor.refresh();
            }
            print = !signals.received();
            break;
        case CommandLine::Mode::headless:
            streams.err(QStringLiteral("corvane: data from %1").arg(setup.source.description));
            if (trace) {
                playTrace(monitor, *trace, line.tickDelayMs(), signals);
            } else {
                QEventLoop loop;
                QObject::connect(&signals, &SignalWatcher::signalReceived, &loop,
                                 &QEventLoop::quit);
                if (recorder) {
                    // A trace that can no longer be written ends the run.
                    QObject::connect(&monitor, &PowerMonitor::snapshotChanged, &loop, [&] {
                        if (recorder->error()) {
                            loop.quit();
                        }
                    });
                }
                monitor.start();
                loop.exec();
            }
            break;
        case CommandLine::Mode::watch: {
            followMonitor(monitor, *watch);
            const auto ended = [&watch] { return watch->ended(); };
            if (trace) {
                playTrace(monitor, *trace, line.tickDelayMs(), signals, ended);
            } else {
                QEventLoop loop;
                QObject::connect(&signals, &SignalWatcher::signalReceived, &loop,
                                 &QEventLoop::quit);
                QObject::connect(&monitor, &PowerMonitor::runningChanged, &loop, [&] {
                    if (!monitor.isRunning()) loop.quit(); // the output ended
                });
                monitor.start();
                loop.exec();
            }
            status = watch->status();
            break;
        }
        case CommandLine::Mode::indicator:
            break; // runs on its own (runIndicator), without a monitor
        case CommandLine::Mode::recorder: {
            streams.err(QStringLiteral("corvane: recording charges from %1 into %2")
                            .arg(setup.source.description,
                                 QDir::toNativeSeparators(monitor.store().filePath())));
            const RecorderBusPresence presence(monitor, streams);
            std::unique_ptr<FleetMetricsFile> metrics;
            if (line.metricsFile) {
                metrics = startMetricsFile(monitor, QDir::current().absoluteFilePath(*line.metricsFile),
                                           streams);
            }
            if (trace) {
                playTrace(monitor, *trace, line.tickDelayMs(), signals);
            } else {
                runLiveRecorder(monitor, signals, streams);
            }
            break;
        }
        }
    }

    if (notifications) notifications->finish();
    const bool finished = finishSaving(monitor, streams);
    const bool saved = report.finish();
    if (recorder) {
        recorder->finish();
        if (recorder->error()) {
            streams.err(QStringLiteral("corvane: ") + *recorder->error());
            status = 1;
        }
    }
    if (trace && trace->error()) {
        streams.err(QStringLiteral("corvane: ") + trace->error()->text());
        return 1;
    }
    if (print && status == 0 && !writeOutput(streams, printDocument(monitor, setup.source))) {
        status = 1;
    }
    if ((!saved && line.mode != CommandLine::Mode::window) || !finished) {
        status = 1; // the state is still printed: it is right, only the file is not
    }
    if (line.mode == CommandLine::Mode::headless && trace && !signals.received() && saved &&
        finished &&
        !monitor.storeStatus().readOnly) {
        streams.err(QStringLiteral("corvane: replay finished after %1 ticks; sessions are in %2")
                        .arg(trace->ticksPlayed())
                        .arg(monitor.store().filePath()));
    }
    return status;
}

} // namespace corvane
