#pragma once

#include "model/clock.h"
#include "model/power_snapshot.h"
#include "model/timestamp.h"
#include "monitor/changed_value.h"
#include "monitor/history_viewer.h"
#include "monitor/live_sample.h"
#include "monitor/preferences.h"
#include "monitor/rate_estimator.h"
#include "monitor/session_recorder.h"
#include "monitor/session_writer.h"
#include "platform/external_battery_device.h"
#include "platform/platform_factory.h"
#include "platform/readers.h"
#include "platform/thermal_monitor.h"
#include "sessions/charge_session.h"
#include "sessions/session_store.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUuid>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

class BatteryHealthRecorder;
class BatteryStretchRecorder;

struct MonitorOptions {
    // Where "charge-sessions.json" lives; empty: the per-user data directory.
    QString dataDirectory;
    // The settings file holding the two preferences (INI format); empty: the
    // application's default settings.
    QString settingsFile;
    // Roots under which the device's model name is looked up (DMI under sysfs, the
    // device tree under proc); empty: "/sys" and "/proc".
    QString sysfsRoot;
    QString procRoot;
    // Only read the history and the preferences, never write them (another process
    // records into the same directory).
    bool readOnly = false;
    // The data directory's lock when the caller already holds it (a recorder that waited
    // for the directory); the store takes it over without letting it go in between.
    std::shared_ptr<DataDirectoryLock> heldLock;
};

// The one engine of the program. While its loop runs it reads every source once a second,
// publishes the reading as a snapshot, keeps a three-minute live history and polls accessory
// batteries; each tick it hands the snapshot to its parts: the rate estimator (the drawn
// power from the percentage on battery), the session recorder (each charge as a session) or,
// while another process records, the history viewer. Everything runs on the thread that
// created it.
//
// Notification: assigning a value equal to the current one stores it silently; appends,
// inserts and removals always notify, and so does every assignment of snapshot, live and
// tick.
class PowerMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t liveCapacity = 180;
    static constexpr int defaultTickIntervalMs = 1000;

    // Takes the readers, reads the two preferences and launches the load of the stored
    // sessions without waiting for it. Runs no tick. A null clock is the system clock; a
    // null thermal source reads as nominal; a null accessory bridge is a missing one.
    PowerMonitor(Platform platform, std::shared_ptr<Clock> clock = {},
                 MonitorOptions options = {}, QObject* parent = nullptr);
    ~PowerMonitor() override;

    // --- The sampling loop -------------------------------------------------------------
    // One tick at once, then a tick each `tickInterval` after the previous one ended; does
    // nothing at all while the loop already runs.
    Q_INVOKABLE void start();
    // Cancels the loop; a stopped loop runs no further tick.
    Q_INVOKABLE void stop();
    // One tick. Called by start() and the loop; replays and tests may drive it directly.
    void refresh();
    // The delay between the end of one tick and the next; 0 ticks as fast as events allow.
    void setTickInterval(int milliseconds);
    int tickInterval() const { return m_tickIntervalMs; }
    bool isRunning() const { return m_running; }

    // Orderly exit: stops the loop, waits (bounded) for the stored sessions to be loaded
    // so that the save below cannot be refused, persists, and waits for the store to write.
    // All waits together take at most `timeoutMs`. Returns whether the last save was done
    // (written, or failed with a reason in storeStatus()) within that time; a read-only
    // monitor has nothing to save and returns true.
    bool shutdown(int timeoutMs = 5000);

    // --- Sessions -------------------------------------------------------------------------
    // Hands the finished sessions and the open one to the store; nothing before the load.
    Q_INVOKABLE void persistSessions();
    // Removes a finished session; the open one is never touched.
    void deleteSession(const QUuid& id);
    Q_INVOKABLE void deleteSession(const QString& id) { deleteSession(QUuid(id)); }
    // Removes every session, the open one included, and the file. No save follows.
    Q_INVOKABLE void deleteAllSessions();

    // --- Viewing the history another process records ----------------------------------------
    // Another process holds the data directory (the background recorder, or another window):
    // this monitor still reads the device for the live figures, but records no session. Its
    // sessions are the ones that process saves, reloaded whenever the file is replaced; the
    // open one shows as the charge in progress. Deletions go to that process.
    // When the writer goes away (the recorder stopped), this monitor takes the directory
    // within a few seconds and records from then on (see history_viewer.h).
    bool isViewer() const { return m_historyViewer->isViewing(); }
    // Whether the ticks go into the sessions now: neither viewing nor between the writer
    // going away and its last save being read.
    bool isRecording() const { return !isViewer() && !m_historyViewer->isTakingOver(); }
    // Where deletions go while viewing; without one they are refused with a reason.
    void setSessionWriter(std::shared_ptr<SessionWriter> writer) {
        m_historyViewer->setSessionWriter(std::move(writer));
    }
    // The writer's open session as it announces it (fresher than the file, saved every 30 s);
    // nothing once it has none. Ignored unless viewing.
    void showWriterOpenSession(std::optional<ChargeSession> session) {
        m_historyViewer->showWriterOpenSession(std::move(session));
    }
    // The writer is gone or was never heard: its file alone says what is open.
    void forgetWriterOpenSession() { m_historyViewer->forgetWriterOpenSession(); }
    // Why the last deletion sent to the writer did not happen; empty when it did.
    QString writerError() const { return m_historyViewer->writerError(); }

    // --- Preferences and identity --------------------------------------------------------
    bool keepScreenAwakeWhileCharging() const {
        return m_preferences.keepScreenAwakeWhileCharging();
    }
    void setKeepScreenAwakeWhileCharging(bool keep) {
        m_preferences.setKeepScreenAwakeWhileCharging(keep);
    }
    double configuredBatteryWattHours() const { return m_preferences.configuredBatteryWattHours(); }
    void setConfiguredBatteryWattHours(double wattHours) {
        m_preferences.setConfiguredBatteryWattHours(wattHours);
    }
    // The preferences themselves (the notification switches live there too).
    Preferences& preferences() { return m_preferences; }
    // The device's model: a recording's own (empty when it does not say), else this
    // system's, computed once (see device_identity.h).
    QString modelIdentifier() const;
    // The facts of the machine read when they are not this running system's (a replay, a
    // copied tree); absent: this system's.
    const std::optional<MachineFacts>& machine() const { return m_machine; }
    // The battery energy the estimate converts percent into: the pack's design energy when
    // the battery states it, else its design capacity at one cell's 3.87 V, else the
    // configured value.
    double effectiveBatteryWattHours(const PowerSnapshot& snapshot) const;

    // --- Observable fields ----------------------------------------------------------------
    const PowerSnapshot& snapshot() const { return m_snapshot; }
    const std::vector<LiveSample>& live() const { return m_live; }
    const std::vector<ExternalBatteryDevice>& devices() const { return m_devices; }
    const std::vector<ChargeSession>& sessions() const { return m_sessionRecorder->sessions(); }
    const std::optional<ChargeSession>& currentSession() const {
        return m_sessionRecorder->currentSession();
    }
    const EnergyTotals& sessionTotals() const { return m_sessionRecorder->sessionTotals(); }
    std::optional<double> rateEstimateWatts() const { return m_rateEstimator.watts(); }
    bool isLoaded() const { return m_sessionRecorder->isLoaded(); }
    std::int64_t tick() const { return m_tick; }
    Timestamp lastPersist() const { return m_sessionRecorder->lastPersist(); }
    std::optional<bool> lastExternalConnected() const { return m_lastExternalConnected; }
    std::optional<Timestamp> lastConnectedObservation() const {
        return m_sessionRecorder->lastConnectedObservation();
    }
    bool discardedStoredSessions() const { return m_sessionRecorder->discardedStoredSessions(); }
    const std::vector<PercentLogEntry>& percentLog() const { return m_rateEstimator.log(); }

    // --- Constant references --------------------------------------------------------------
    ThermalMonitor* thermal() const { return m_thermal.get(); }
    BatteryReader* battery() const { return m_battery.get(); }
    SensorReader* sensors() const { return m_sensors.get(); }
    bool hasSensors() const { return m_sensors != nullptr; }
    // The kind of device read (for the heat map's outline); a desktop when not known.
    DeviceForm deviceForm() const { return m_deviceForm; }
    qint64 sensorServiceCount() const { return m_sensors ? m_sensors->serviceCount() : 0; }
    AccessoryBridge& batteryCenter() const { return *m_batteryCenter; }
    const EnergyAccumulator& energy() const { return m_sessionRecorder->energy(); }
    SessionStore& store() const { return *m_store; }
    // Keeps the battery health log beside the sessions.
    BatteryHealthRecorder& health() const { return *m_health; }
    // Records the stretches on battery beside the sessions, and lists them.
    BatteryStretchRecorder& stretches() const { return *m_stretches; }
    // What the store says about the history file (read-only, a failed save, a file kept
    // aside); follows storeStatusChanged().
    StoreStatus storeStatus() const;
    // Why the preferences file is not used (it is not a regular file), else empty.
    QString preferencesError() const { return m_preferences.error(); }
    const Clock& clock() const { return *m_clock; }

Q_SIGNALS:
    void snapshotChanged();
    void liveChanged();
    void devicesChanged();
    void sessionsChanged();
    void currentSessionChanged();
    void sessionTotalsChanged();
    void rateEstimateWattsChanged();
    void isLoadedChanged();
    void keepScreenAwakeWhileChargingChanged();
    void configuredBatteryWattHoursChanged();
    void runningChanged();
    void tickChanged();
    void lastPersistChanged();
    void lastExternalConnectedChanged();
    void storeStatusChanged();

private:
    using Signal = void (PowerMonitor::*)();

    // Stores `value`; notifies through `signal` only when it differs from the old value.
    template <typename T> void assign(T& field, T value, Signal signal) {
        assignNotifying(this, field, std::move(value), signal);
    }
    // Stores `value` and always notifies.
    template <typename T> void assignAlways(T& field, T value, Signal signal) {
        field = std::move(value);
        Q_EMIT(this->*signal)();
    }

    void armLoop();
    void onLoopTimeout();
    void appendLiveSample(const PowerSnapshot& snapshot);

    // The first read of the stored sessions: the recorder's while recording, the viewer's
    // while viewing.
    void loadStoredSessions();
    void takeStoredSessions(std::vector<ChargeSession> stored);

    // Construction inputs.
    std::shared_ptr<Clock> m_clock;
    DeviceForm m_deviceForm = DeviceForm::desktop;
    std::optional<MachineFacts> m_machine;
    mutable std::optional<QString> m_modelIdentifier;
    MonitorOptions m_options;
    Preferences m_preferences;

    // Observable fields, in the order they are set up.
    PowerSnapshot m_snapshot;
    std::vector<LiveSample> m_live;
    std::vector<ExternalBatteryDevice> m_devices;
    RateEstimator m_rateEstimator;

    // Constant references, created in this order.
    std::unique_ptr<ThermalMonitor> m_thermal;
    std::unique_ptr<BatteryReader> m_battery;
    std::unique_ptr<SensorReader> m_sensors;
    std::unique_ptr<AccessoryBridge> m_batteryCenter;
    std::unique_ptr<SessionStore> m_store;
    std::unique_ptr<BatteryHealthRecorder> m_health;
    std::unique_ptr<BatteryStretchRecorder> m_stretches;
    // The sessions, the charge in progress and their hand-off to the store.
    std::unique_ptr<SessionRecorder> m_sessionRecorder;
    // Another process's history, while it records (see isViewer()).
    std::unique_ptr<HistoryViewer> m_historyViewer;

    // The loop and the bookkeeping.
    QTimer m_loop;
    int m_tickIntervalMs = defaultTickIntervalMs;
    bool m_running = false;
    std::int64_t m_tick = 0;
    std::optional<bool> m_lastExternalConnected;

};

} // namespace corvane
