#pragma once

#include "model/clock.h"
#include "model/energy_accumulator.h"
#include "model/power_snapshot.h"
#include "model/timestamp.h"
#include "monitor/changed_value.h"
#include "sessions/charge_session.h"

#include <QObject>
#include <QUuid>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

class BatteryHealthRecorder;
class BatteryStretchRecorder;
class SessionStore;
class ThermalMonitor;

// Turns the ticks into charge sessions: it opens one when the charger is connected, samples
// it every five seconds, closes it when the charger goes, keeps the finished ones newest
// first and hands the list and the open one to the store. It holds the list the history
// shows: while another process records, the history viewer fills it instead (the show...
// functions) and no tick reaches record().
//
// Notification as in PowerMonitor: an equal value is stored silently, a removal always
// notifies.
class SessionRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t maxSamples = 1500;
    static constexpr double sampleIntervalSeconds = 5.0;
    static constexpr double persistIntervalSeconds = 30.0;

    SessionRecorder(SessionStore& store, std::shared_ptr<const Clock> clock,
                    const ThermalMonitor& thermal, BatteryHealthRecorder& health,
                    BatteryStretchRecorder& stretches, QObject* parent = nullptr);

    // --- Each tick ---------------------------------------------------------------------
    // Moves what is measured from a past date by a step of the wall clock (every tick, before
    // the snapshot is taken), so that a clock being set leaves no step in a session.
    void bridgeClockStep(Timestamp now);
    // The loop stopped: the time until the next tick is a pause, not a clock step.
    void notePause() { m_pausedSinceLastTick = true; }
    // Takes a tick's snapshot into the sessions, the health log and the stretches.
    void record(const PowerSnapshot& snapshot);

    // --- The stored history --------------------------------------------------------------
    // Hands the finished sessions and the open one to the store; nothing before the load.
    void persist();
    // Removes a finished session (the open one is never touched) and saves.
    void deleteSession(const QUuid& id);
    // Removes every session, the open one included, and the file. No save follows.
    void deleteAll();
    // The first read of the file, while this process records: the stored sessions join the
    // list, and the charge left open goes on at the next tick when still connected.
    void mergeStoredSessions(std::vector<ChargeSession> stored);
    // Sessions another program put into the file while this one wrote it.
    void mergeAdoptedSessions(std::vector<ChargeSession> adopted);
    // This process took the directory over from the one it viewed: the writer's last file
    // becomes the history, as at any start.
    void adoptWriterSessions(std::vector<ChargeSession> stored);
    // The stored history is in (merged, or shown by the viewer): saves may replace it now.
    void markLoaded();

    // --- Showing another process's history ---------------------------------------------
    void showSessions(std::vector<ChargeSession> finished);
    // The charge in progress and its totals (none: nothing in progress).
    void showOpenSession(std::optional<ChargeSession> open);
    // Takes a session off the list shown; the writer deletes it from the file.
    void hideSession(const QUuid& id);

    const std::vector<ChargeSession>& sessions() const { return m_sessions; }
    const std::optional<ChargeSession>& currentSession() const { return m_currentSession; }
    const EnergyTotals& sessionTotals() const { return m_sessionTotals; }
    const EnergyAccumulator& energy() const { return m_energy; }
    bool isLoaded() const { return m_isLoaded; }
    Timestamp lastPersist() const { return m_lastPersist; }
    std::optional<Timestamp> lastConnectedObservation() const {
        return m_lastConnectedObservation;
    }
    bool discardedStoredSessions() const { return m_discardedStoredSessions; }

Q_SIGNALS:
    void sessionsChanged();
    void currentSessionChanged();
    void sessionTotalsChanged();
    void isLoadedChanged();
    void lastPersistChanged();

private:
    using Signal = void (SessionRecorder::*)();

    // Stores `value`; notifies through `signal` only when it differs from the old value.
    template <typename T> void assign(T& field, T value, Signal signal) {
        assignNotifying(this, field, std::move(value), signal);
    }

    void beginSession(const PowerSnapshot& snapshot);
    void updateSession(const PowerSnapshot& snapshot);
    void finishSession(const PowerSnapshot& snapshot);
    void keepStoredCap();
    std::optional<ChargeSession> takeResumableSession(std::vector<ChargeSession>& stored);
    void settleResumableSession(const PowerSnapshot& snapshot);

    SessionStore& m_store;
    std::shared_ptr<const Clock> m_clock;
    const ThermalMonitor& m_thermal;
    BatteryHealthRecorder& m_health;
    BatteryStretchRecorder& m_stretches;

    std::vector<ChargeSession> m_sessions;
    std::optional<ChargeSession> m_currentSession;
    EnergyTotals m_sessionTotals;
    EnergyAccumulator m_energy;
    bool m_isLoaded = false;
    // The finished sessions as last handed to the store; shared with it until they change,
    // so that the periodic saves of an open session do not copy the whole history.
    std::shared_ptr<const std::vector<ChargeSession>> m_storedCopy;

    Timestamp m_lastSampleWrite = Timestamp::distantPast();
    Timestamp m_lastPersist = Timestamp::distantPast();
    std::optional<Timestamp> m_lastConnectedObservation;
    bool m_discardedStoredSessions = false;
    // The charge another process left open when it handed this one the data directory (a
    // window closing while the recorder waits, the recorder stopping under a window): the
    // first tick goes on with it when the charger is still connected (see
    // settleResumableSession()).
    std::optional<ChargeSession> m_resumableSession;
    // The clock as last read (a plausible date only), and whether the loop was stopped
    // since: what tells a clock that was set from a pause (bridgeClockStep).
    std::optional<Timestamp> m_lastClockDate;
    std::optional<double> m_lastElapsedSeconds;
    bool m_pausedSinceLastTick = false;
};

} // namespace corvane
