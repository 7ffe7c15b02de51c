/*
 * Builds the monitor's parts and drives them. The constructor opens the session store, wires the
 * recorders, the history viewer and the preferences to the monitor's own signals, and launches the
 * stored-session load. A single-shot timer re-armed after each tick runs refresh(), which reads
 * the battery, sensors and accessories into one snapshot. That snapshot then feeds the live
 * history, the rate estimator and, while recording, the session recorder. Deletions and the loaded
 * history go to the viewer or the recorder, depending on isViewer(). shutdown() stops the loop,
 * waits within one deadline for the load, saves, and waits for the store to drain.
 */
#include "monitor/power_monitor.h"

#include "monitor/battery_health_recorder.h"
#include "monitor/battery_stretch_recorder.h"

#include "model/registry_keys.h"
#include "monitor/device_identity.h"
#include "sessions/session_store.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>

namespace corvane {

namespace {

const QString kSessionFileName = QStringLiteral("charge-sessions.json");

// The caller's lock is handed to the store only when it allows writing and the monitor is not
// read-only. Otherwise the store opens the directory itself with the access the options ask for.
// The lock object the caller shares is moved from.
std::unique_ptr<SessionStore> makeStore(const MonitorOptions& options) {
    if (options.heldLock && options.heldLock->canWrite() && !options.readOnly) {
        return std::make_unique<SessionStore>(kSessionFileName, std::move(*options.heldLock));
    }
    return std::make_unique<SessionStore>(kSessionFileName, options.dataDirectory,
                                          options.readOnly ? SessionStore::Access::readOnly
                                                           : SessionStore::Access::readWrite);
}
// Only marks the text for extraction; the constructor translates it with the same
// "AccessoryBridge" context.
const char* const kNoAccessorySource =
    QT_TRANSLATE_NOOP("AccessoryBridge", "No source of accessory batteries is available.");

std::shared_ptr<Clock> orSystemClock(std::shared_ptr<Clock> clock) {
    return clock ? std::move(clock) : std::make_shared<SystemClock>();
}

// The internal battery's record: the first entry typed "InternalBattery" (text only),
// else the first entry, else none.
std::optional<PropertyDictionary> internalBatterySource(
    const std::vector<PropertyDictionary>& sources) {
    // Example: sources [UPS, InternalBattery] give the second entry, [UPS] gives UPS, and an empty
    // list gives none.
    for (const auto& source : sources) {
        if (textValue(source, keys::source::type) == keys::source::internalBatteryType) {
            return source;
        }
    }
    if (!sources.empty()) {
        return sources.front();
    }
    return std::nullopt;
}

} // namespace

// Members initialise in header declaration order. m_clock precedes m_snapshot and m_thermal, which
// call it, and m_options precedes m_preferences and m_store, which read it; reordering the header
// would break this.
PowerMonitor::PowerMonitor(Platform platform, std::shared_ptr<Clock> clock,
                           MonitorOptions options, QObject* parent)
    : QObject(parent),
      m_clock(orSystemClock(std::move(clock))),
      m_deviceForm(platform.deviceForm.value_or(DeviceForm::desktop)),
      m_machine(std::move(platform.machine)),
      m_options(std::move(options)),
      m_preferences(m_options.settingsFile),
      m_snapshot(PowerSnapshot::empty(m_clock->now())),
      // Parented as well, so that QML never takes ownership of it.
      m_thermal(std::make_unique<ThermalMonitor>(std::move(platform.thermal), m_clock, this)),
      m_battery(std::move(platform.battery)),
      m_sensors(std::move(platform.sensors)),
      m_batteryCenter(std::move(platform.accessories)),
      m_store(makeStore(m_options)) {
    // Another process holds the directory: its preferences are not ours to write either,
    // and the sessions are the ones it records.
    m_preferences.setWritable(!m_options.readOnly && !m_store->isReadOnly());
    // Depends only on the option, not on the store, so a monitor viewing another process's
    // directory can still change the notification switches.
    m_preferences.setNotificationsWritable(!m_options.readOnly);
    connect(&m_preferences, &Preferences::keepScreenAwakeWhileChargingChanged, this,
            &PowerMonitor::keepScreenAwakeWhileChargingChanged);
    connect(&m_preferences, &Preferences::configuredBatteryWattHoursChanged, this,
            &PowerMonitor::configuredBatteryWattHoursChanged);
    // Both recorders need the store and must load before the session recorder, which holds
    // references to them, is built.
    m_health = std::make_unique<BatteryHealthRecorder>(*m_store);
    m_health->load();
    m_stretches = std::make_unique<BatteryStretchRecorder>(*m_store);
    m_stretches->load();
    m_sessionRecorder =
        std::make_unique<SessionRecorder>(*m_store, m_clock, *m_thermal, *m_health, *m_stretches);
    connect(m_sessionRecorder.get(), &SessionRecorder::sessionsChanged, this,
            &PowerMonitor::sessionsChanged);
    connect(m_sessionRecorder.get(), &SessionRecorder::currentSessionChanged, this,
            &PowerMonitor::currentSessionChanged);
    connect(m_sessionRecorder.get(), &SessionRecorder::sessionTotalsChanged, this,
            &PowerMonitor::sessionTotalsChanged);
    connect(m_sessionRecorder.get(), &SessionRecorder::isLoadedChanged, this,
            &PowerMonitor::isLoadedChanged);
    connect(m_sessionRecorder.get(), &SessionRecorder::lastPersistChanged, this,
            &PowerMonitor::lastPersistChanged);
    // The last argument makes the viewer start out viewing exactly when another process holds the
    // directory's lock.
    m_historyViewer = std::make_unique<HistoryViewer>(
        *m_store, *m_sessionRecorder, *m_health, *m_stretches,
        m_store->status().lock == DataDirectoryLock::State::heldElsewhere);
    // On takeover the preferences become writable again, unless the options forbid writing.
    connect(m_historyViewer.get(), &HistoryViewer::takingOver, this,
            [this] { m_preferences.setWritable(!m_options.readOnly); });
    connect(m_historyViewer.get(), &HistoryViewer::statusChanged, this,
            &PowerMonitor::storeStatusChanged);
    connect(m_store.get(), &SessionStore::statusChanged, this, &PowerMonitor::storeStatusChanged);
    // A null bridge is replaced so that batteryCenter() and refresh() can dereference it without a
    // check.
    if (!m_batteryCenter) {
        m_batteryCenter = std::make_unique<MissingAccessoryBridge>(
            QCoreApplication::translate("AccessoryBridge", kNoAccessorySource));
    }
    // Single-shot and re-armed after each tick, so a slow tick delays the next one instead of
    // stacking timeouts.
    m_loop.setSingleShot(true);
    m_loop.setTimerType(Qt::PreciseTimer);
    connect(&m_loop, &QTimer::timeout, this, &PowerMonitor::onLoopTimeout);

    // Launched after every connection is made, so the recorder's isLoadedChanged reaches the
    // monitor's observers.
    loadStoredSessions();
    if (isViewer()) {
        m_historyViewer->watchWriterFile();
    }
}

PowerMonitor::~PowerMonitor() = default;

// --- The sampling loop -----------------------------------------------------------------

void PowerMonitor::start() {
    if (m_running) {
        return;
    }
    // The first tick runs synchronously, before m_running is set, so observers of that tick still
    // see isRunning() false.
    refresh();
    m_running = true;
    Q_EMIT runningChanged();
    armLoop();
}

void PowerMonitor::stop() {
    m_loop.stop();
    // Runs even when the loop was not running.
    m_sessionRecorder->notePause();
    if (m_running) {
        m_running = false;
        Q_EMIT runningChanged();
    }
}

void PowerMonitor::setTickInterval(int milliseconds) {
    // Negative values clamp to 0. A timer already armed keeps its old delay; the new one applies
    // from the next armLoop().
    const int interval = std::max(milliseconds, 0);
    if (interval == m_tickIntervalMs) {
        return;
    }
    m_tickIntervalMs = interval;
}

void PowerMonitor::armLoop() {
    // The delay counts from the end of the tick: a fixed delay, not a fixed rate.
    m_loop.start(m_tickIntervalMs);
}

void PowerMonitor::onLoopTimeout() {
    if (!m_running) {
        return;
    }
    refresh();
    // An observer may have stopped the loop during the tick.
    if (m_running) {
        armLoop();
    }
}

void PowerMonitor::refresh() {
    // Counted first, so the modulo checks below see the new value. m_tick starts at 0, so the
    // first tick is 1: devices are polled on ticks 1, 6, 11 and so on, and sensor services refresh
    // on tick 15, 30 and so on.
    assignAlways(m_tick, m_tick + 1, &PowerMonitor::tickChanged);
    m_thermal->poll();

    PropertyDictionary registry;
    std::vector<PropertyDictionary> sources;
    if (m_battery) {
        registry = m_battery->registryProperties(keys::powerSourceClass).value_or(PropertyDictionary{});
        sources = m_battery->powerSourceList();
    }
    std::optional<PropertyDictionary> powerSource = internalBatterySource(sources);
    const Timestamp now = m_clock->now();
    // Given the new time before the snapshot is recorded, so the recorder can absorb a jump in the
    // clock first.
    m_sessionRecorder->bridgeClockStep(now);
    std::optional<PropertyDictionary> adapterDetails;
    if (m_battery) {
        adapterDetails = m_battery->externalAdapterDetails();
    }
    std::vector<Reading> readings;
    if (m_sensors) {
        readings = m_sensors->readAll();
    }
    std::optional<PropertyDictionary> chargeStatus;
    if (m_battery) {
        chargeStatus = m_battery->chargeStatusDictionary();
    }
    // Always notifies, even when the new snapshot equals the old one, so every tick is observable.
    assignAlways(m_snapshot,
                 PowerSnapshot(now, std::move(registry), std::move(powerSource),
                               std::move(adapterDetails), std::move(readings),
                               std::move(chargeStatus)),
                 &PowerMonitor::snapshotChanged);

    // m_lastExternalConnected still holds the previous tick's value here; it is updated only at
    // the end of refresh().
    const bool connected = m_snapshot.externalConnected();
    // Services also refresh on the first tick, while no previous value exists, and whenever the
    // connection flips.
    if (m_sensors && (!m_lastExternalConnected || *m_lastExternalConnected != connected ||
                      m_tick % 15 == 0)) {
        m_sensors->refreshServices();
    }
    if (m_tick % 5 == 1) {
        assign(m_devices, m_batteryCenter->currentDevices(), &PowerMonitor::devicesChanged);
    }

    // Each step below sees the snapshot published above, never a newer one.
    const PowerSnapshot& snapshot = m_snapshot;
    appendLiveSample(snapshot);
    // Notifies only when update() reports a change.
    if (m_rateEstimator.update(snapshot, effectiveBatteryWattHours(snapshot))) {
        Q_EMIT rateEstimateWattsChanged();
    }
    // While viewing or taking over, the snapshot is still published but no session records it.
    if (isRecording()) {
        m_sessionRecorder->record(snapshot);
    }
    assign(m_lastExternalConnected, std::optional<bool>(connected),
           &PowerMonitor::lastExternalConnectedChanged);
}

void PowerMonitor::appendLiveSample(const PowerSnapshot& snapshot) {
    m_live.push_back(LiveSample::from(snapshot));
    // Keeps the newest 180 samples, which is three minutes at the default 1000 ms interval.
    // Example: 181 samples lose the oldest one.
    if (m_live.size() > liveCapacity) {
        m_live.erase(m_live.begin(),
                     m_live.begin() + static_cast<std::ptrdiff_t>(m_live.size() - liveCapacity));
    }
    Q_EMIT liveChanged();
}

// --- Sessions -------------------------------------------------------------------------

void PowerMonitor::persistSessions() {
    m_sessionRecorder->persist();
}

void PowerMonitor::deleteSession(const QUuid& id) {
    if (isViewer()) {
        m_historyViewer->deleteSession(id);
    } else {
        m_sessionRecorder->deleteSession(id);
    }
}

void PowerMonitor::deleteAllSessions() {
    if (isViewer()) {
        m_historyViewer->deleteAll();
    } else {
        m_sessionRecorder->deleteAll();
    }
}

void PowerMonitor::loadStoredSessions() {
    // The store delivers on this thread once its worker has read the file; the monitor
    // may be gone by then.
    QPointer<PowerMonitor> self(this);
    // The QPointer turns a late delivery after destruction into a no-op.
    m_store->loaded([self](std::vector<ChargeSession> stored) {
        if (self) {
            self->takeStoredSessions(std::move(stored));
        }
    });
}

void PowerMonitor::takeStoredSessions(std::vector<ChargeSession> stored) {
    // Recording: the stored sessions merge with any recorded since start.
    if (!isViewer()) {
        m_sessionRecorder->mergeStoredSessions(std::move(stored));
        return;
    }
    // Viewing: only the first delivery is shown. markLoaded() then lets shutdown() and the saves
    // proceed; later file changes reach the viewer through its own watch.
    if (!m_sessionRecorder->isLoaded()) {
        m_historyViewer->showWriterSessions(std::move(stored));
        m_sessionRecorder->markLoaded();
    }
}

// --- Shutdown --------------------------------------------------------------------------

bool PowerMonitor::shutdown(int timeoutMs) {
    stop();
    // One deadline shared by both waits below. A negative timeout clamps to 0, which is already
    // expired, so nothing waits.
    QDeadlineTimer deadline(std::max(timeoutMs, 0));
    if (!isLoaded()) {
        // Saving is refused until the stored history is merged, so that a save can never
        // replace it with this run's sessions alone. Wait for the load (it delivers on
        // this thread), then save; if it does not come in time, nothing is written and
        // the last copy the store holds stands.
        QEventLoop wait;
        connect(this, &PowerMonitor::isLoadedChanged, &wait, &QEventLoop::quit);
        QTimer expiry;
        expiry.setSingleShot(true);
        connect(&expiry, &QTimer::timeout, &wait, &QEventLoop::quit);
        expiry.start(static_cast<int>(deadline.remainingTime()));
        // The load can only arrive through this thread's event loop, so exec() runs it until
        // isLoadedChanged or the expiry quits.
        if (!isLoaded()) {
            wait.exec();
        }
    }
    if (!isLoaded()) {
        // A read-only store has nothing to lose and reports success; a writable one reports
        // failure.
        return m_store->isReadOnly(); // nothing could be saved: the load never came
    }
    persistSessions();
    m_stretches->persist();
    // The drain gets only what the load wait left of the same deadline.
    return m_store->waitForDrained(static_cast<int>(deadline.remainingTime()));
}

// --- Identity ---------------------------------------------------------------

double PowerMonitor::effectiveBatteryWattHours(const PowerSnapshot& snapshot) const {
    // The configured value is only the fallback when the snapshot states neither design energy nor
    // design capacity.
    return batteryWattHours(snapshot, m_preferences.configuredBatteryWattHours());
}

QString PowerMonitor::modelIdentifier() const {
    // With given machine facts, their model is used, or empty, and this system is never probed.
    if (m_machine) return m_machine->model.value_or(QString());
    // Once per monitor: the firmware's names do not change while it runs.
    if (!m_modelIdentifier)
        m_modelIdentifier = computeModelIdentifier(m_options.sysfsRoot, m_options.procRoot);
    return *m_modelIdentifier;
}

StoreStatus PowerMonitor::storeStatus() const {
    StoreStatus status = m_store->status();
    // A failed deletion sent to the writer overrides the store's writerError; an empty one leaves
    // the store's own value.
    if (const QString error = writerError(); !error.isEmpty()) {
        status.writerError = error;
    }
    return status;
}

} // namespace corvane
