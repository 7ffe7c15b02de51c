#include "monitor/session_recorder.h"

#include "model/charge_limit.h"
#include "model/registry_keys.h"
#include "monitor/battery_health_recorder.h"
#include "monitor/battery_stretch_recorder.h"
#include "platform/thermal_monitor.h"
#include "sessions/session_store.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <utility>

namespace corvane {

namespace {

// A session this small carries nothing worth keeping: almost no energy and no percent.
bool isWorthKeeping(const ChargeSession& session) {
    return session.totals.inputWattHours > 0.001 ||
           session.endPercent - session.startPercent >= 1;
}

// An absurd reading (a product that overflows, a sensor that says "inf") is no reading:
// it must not turn a total or a peak into something the file cannot hold.
std::optional<double> finite(std::optional<double> value) {
    return value && std::isfinite(*value) ? value : std::nullopt;
}

// The battery's temperature in °C: the registry's value (hundredths of a degree), else
// the hottest sensor of the battery zone, else unknown.
std::optional<double> batteryTemperature(const PowerSnapshot& snapshot) {
    if (const auto hundredths = integerValue(snapshot.registry(), keys::registry::temperature)) {
        return static_cast<double>(*hundredths) / 100.0;
    }
    const auto& zones = snapshot.zoneHottest();
    if (const auto it = zones.find(ThermalZone::battery); it != zones.end()) {
        return finite(it->second.value);
    }
    return std::nullopt;
}

// A session saved while open and never closed ends at its last sample, never before its
// start.
void closeInterruptedSession(ChargeSession& session) {
    if (!session.end) {
        session.end = session.samples.empty()
                          ? session.start
                          : std::max(session.start, session.start + session.samples.back().offset);
    }
}

// A date a clock can plausibly give: from 1970 to 2170. Anything else (a trace's 1e300, a
// clock reset to zero by a flat battery) dates no session.
bool isPlausibleDate(Timestamp date) {
    constexpr double earliest = -Timestamp::unixOffset;    // 1970-01-01
    constexpr double latest = 6311433600.0 - Timestamp::unixOffset; // 2170-01-01
    return std::isfinite(date.seconds) && date.seconds >= earliest && date.seconds <= latest;
}

// How far a wall clock may drift from the boot clock between two ticks before it counts
// as set; and, without a boot clock, the longest wait between two ticks of a running loop
// (as for the energy totals, ten seconds).
constexpr double maxClockDriftSeconds = 2.0;
constexpr double maxTickGapSeconds = 10.0;

// The longest a charge left open by another process may have gone unwatched and still be
// the same charge: that process saved it at most 30 s before it ended (a kill), the next one
// takes the directory within seconds (a window retries every 3 s, systemd restarts the
// recorder), and a session samples every 5 s. Beyond this, nothing says the charger stayed
// connected meanwhile: the charge ends where its samples end, and a new one begins.
constexpr double maxResumeGapSeconds = 120.0;

void sortNewestFirst(std::vector<ChargeSession>& sessions) {
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const ChargeSession& a, const ChargeSession& b) {
                         return a.start > b.start;
                     });
}

// The sessions listed, joined by the stored ones worth keeping that are not listed yet
// (closed at their last sample when left open), newest first and no more than the file
// keeps.
std::vector<ChargeSession> withStoredSessions(const std::vector<ChargeSession>& listed,
                                              std::vector<ChargeSession> stored) {
    QSet<QUuid> known;
    for (const auto& session : listed) {
        known.insert(session.id);
    }
    std::vector<ChargeSession> merged = listed;
    for (auto& session : stored) {
        closeInterruptedSession(session);
        if (isWorthKeeping(session) && !known.contains(session.id)) {
            merged.push_back(std::move(session));
        }
    }
    sortNewestFirst(merged);
    if (merged.size() > SessionStore::maxSessions) {
        merged.resize(SessionStore::maxSessions); // the file keeps no more
    }
    return merged;
}

// Removes the first session with that id, newest first. A file written by hand may hold
// two sessions with one id; one deletion takes one of them, never both.
bool eraseOneSession(std::vector<ChargeSession>& sessions, const QUuid& id) {
    const auto found = std::find_if(sessions.begin(), sessions.end(),
                                    [&id](const ChargeSession& session) { return session.id == id; });
    if (found == sessions.end()) {
        return false;
    }
    sessions.erase(found);
    return true;
}

} // namespace
SessionRecorder::SessionRecorder(SessionStore& store, std::shared_ptr<const Clock> clock,
                                 const ThermalMonitor& thermal, BatteryHealthRecorder& health,
                                 BatteryStretchRecorder& stretches, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_clock(std::move(clock)),
      m_thermal(thermal),
      m_health(health),
      m_stretches(stretches) {
    // Connected first, so that whoever hears of a change and saves hands over the new list.
    connect(this, &SessionRecorder::sessionsChanged, this, [this] { m_storedCopy.reset(); });
    connect(&m_store, &SessionStore::sessionsAdopted, this,
            &SessionRecorder::mergeAdoptedSessions);
}

void SessionRecorder::record(const PowerSnapshot& snapshot) {
    if (!isPlausibleDate(snapshot.date())) {
        return; // a clock gone wild (or a trace's absurd time) dates no session
    }
    m_health.observe(snapshot);
    m_stretches.observe(snapshot);
    settleResumableSession(snapshot);
    if (snapshot.externalConnected()) {
        m_lastConnectedObservation = snapshot.date();
        if (!m_currentSession) {
            beginSession(snapshot);
        }
        m_energy.add(snapshot);
        assign(m_sessionTotals, m_energy.totals(), &SessionRecorder::sessionTotalsChanged);
        updateSession(snapshot);
    } else {
        finishSession(snapshot);
    }
    if (m_currentSession && snapshot.date() - m_lastPersist >= persistIntervalSeconds) {
        persist();
    }
}

std::optional<ChargeSession> SessionRecorder::takeResumableSession(std::vector<ChargeSession>& stored) {
    std::optional<ChargeSession> open = takeNewestOpenSession(stored);
    // One left long ago cannot go on, whatever the next tick says: it is closed at once with
    // the others. (A clock that reads earlier than its samples, as a trace's does before its
    // first tick, decides nothing yet.)
    if (open && m_clock->now() - open->lastEvidence() > maxResumeGapSeconds) {
        stored.push_back(std::move(*open));
        return std::nullopt;
    }
    return open;
}

void SessionRecorder::settleResumableSession(const PowerSnapshot& snapshot) {
    if (!m_resumableSession) {
        return;
    }
    ChargeSession session = std::move(*m_resumableSession);
    m_resumableSession.reset();
    // Until now it showed as the charge in progress, as it did in the other process.
    const bool shown = m_currentSession && m_currentSession->id == session.id;
    const double unwatched = snapshot.date() - session.lastEvidence();
    if (snapshot.externalConnected() && (shown || !m_currentSession) && unwatched >= 0.0 &&
        unwatched <= maxResumeGapSeconds) {
        // One plug-in stays one session whoever records it: its id, start, samples, peaks
        // and totals go on; the unwatched stretch adds nothing to the totals.
        m_energy.resume(session.totals);
        assign(m_sessionTotals, session.totals, &SessionRecorder::sessionTotalsChanged);
        m_lastSampleWrite =
            session.samples.empty() ? Timestamp::distantPast() : session.start + session.samples.back().offset;
        assign(m_currentSession, std::optional<ChargeSession>(std::move(session)),
               &SessionRecorder::currentSessionChanged);
        return;
    }
    // Unplugged since, or too long ago to tell: the charge ended where its samples end.
    if (shown) {
        assign(m_currentSession, std::optional<ChargeSession>(), &SessionRecorder::currentSessionChanged);
        assign(m_sessionTotals, EnergyTotals{}, &SessionRecorder::sessionTotalsChanged);
    }
    closeInterruptedSession(session);
    if (isWorthKeeping(session)) {
        assign(m_sessions, withStoredSessions(m_sessions, {std::move(session)}),
               &SessionRecorder::sessionsChanged);
    }
}

void SessionRecorder::beginSession(const PowerSnapshot& snapshot) {
    m_energy.reset();
    assign(m_sessionTotals, EnergyTotals{}, &SessionRecorder::sessionTotalsChanged);

    ChargeSession session;
    session.id = QUuid::createUuid();
    session.start = snapshot.date();
    session.startPercent = snapshot.percent().value_or(0);
    session.endPercent = session.startPercent;
    session.adapterName = snapshot.adapterName();
    session.adapterRatedWatts = snapshot.adapterRatedWatts();
    session.isWireless = snapshot.isWirelessInput();
    assign(m_currentSession, std::optional<ChargeSession>(std::move(session)),
           &SessionRecorder::currentSessionChanged);

    // The same tick's update writes the first sample, at offset 0.
    m_lastSampleWrite = Timestamp::distantPast();
}

void SessionRecorder::updateSession(const PowerSnapshot& snapshot) {
    if (!m_currentSession) {
        return;
    }
    ChargeSession session = *m_currentSession;
    if (const auto percent = snapshot.percent()) {
        session.endPercent = *percent;
    }
    session.totals = m_energy.totals();
    const double inputWatts = finite(snapshot.inputWatts()).value_or(0.0);
    const double batteryWatts = finite(snapshot.batteryWatts()).value_or(0.0);
    session.peakInputWatts = std::max(session.peakInputWatts, inputWatts);
    session.peakBatteryWatts = std::max(session.peakBatteryWatts, batteryWatts);
    const std::optional<double> temperature = batteryTemperature(snapshot);
    if (temperature) {
        session.peakBatteryTemperature =
            std::max(session.peakBatteryTemperature.value_or(*temperature), *temperature);
    }
    if (!session.adapterName) {
        session.adapterName = snapshot.adapterName();
    }
    if (!session.adapterRatedWatts) {
        session.adapterRatedWatts = snapshot.adapterRatedWatts();
    }
    const bool throttled = m_thermal.throttled();
    if (throttled) {
        session.throttledSeconds += 1.0; // one tick counts as one second
    }
    if (isHeldAtLimit(snapshot)) {
        session.heldAtLimit = chargeLimit(snapshot)->end;
    }

    if (snapshot.date() - m_lastSampleWrite >= sampleIntervalSeconds) {
        m_lastSampleWrite = snapshot.date();
        ChargeSample sample;
        sample.offset = snapshot.date() - session.start;
        sample.inputWatts = inputWatts;
        sample.batteryWatts = batteryWatts;
        sample.percent = session.endPercent;
        sample.batteryTemperature = temperature;
        if (const auto& hottest = snapshot.hottestSensor()) {
            sample.hottestTemperature = finite(hottest->value);
        }
        sample.throttled = throttled;
        session.samples.push_back(sample);
        if (session.samples.size() > maxSamples) {
            // Keep every other sample, the first and (with an odd count) the newest
            // included: older stretches end up more thinly sampled.
            std::size_t kept = 0;
            for (std::size_t i = 0; i < session.samples.size(); i += 2) {
                session.samples[kept++] = session.samples[i];
            }
            session.samples.resize(kept);
        }
    }
    assign(m_currentSession, std::optional<ChargeSession>(std::move(session)),
           &SessionRecorder::currentSessionChanged);
}

void SessionRecorder::finishSession(const PowerSnapshot& snapshot) {
    if (!m_currentSession) {
        return;
    }
    ChargeSession session = std::move(*m_currentSession);
    const Timestamp candidate = m_lastConnectedObservation.value_or(snapshot.date());
    session.end = std::max(session.start, candidate);
    m_lastConnectedObservation.reset();
    session.totals = m_energy.totals();

    m_currentSession.reset();
    Q_EMIT currentSessionChanged();
    m_energy.reset();
    assign(m_sessionTotals, EnergyTotals{}, &SessionRecorder::sessionTotalsChanged);

    if (isWorthKeeping(session)) {
        m_health.chargeFinished(session, snapshot);
        m_sessions.insert(m_sessions.begin(), std::move(session));
        keepStoredCap();
        Q_EMIT sessionsChanged();
    }
    // Also after a discard, so that the copy saved while it was open leaves the file.
    persist();
}

void SessionRecorder::persist() {
    if (!m_isLoaded) {
        // Until the stored history is merged a save would overwrite it; the next tick
        // tries again.
        return;
    }
    assign(m_lastPersist, m_clock->now(), &SessionRecorder::lastPersistChanged);
    if (!m_storedCopy) {
        // Copied once per change of the finished list (sessionsChanged() drops the copy),
        // not once per save.
        m_storedCopy = std::make_shared<const std::vector<ChargeSession>>(m_sessions);
    }
    m_store.save(m_storedCopy, m_currentSession);
}

void SessionRecorder::keepStoredCap() {
    // The file keeps the most recent sessions only; the list shown keeps no more.
    if (m_sessions.size() > SessionStore::maxSessions) {
        m_sessions.resize(SessionStore::maxSessions);
    }
}

void SessionRecorder::bridgeClockStep(Timestamp now) {
    // A wall clock that is set (an NTP correction, a user's change, a clock that jumps ahead
    // for a moment) would otherwise leave its step in the session: set back, every "time
    // since" turns negative (no sample, no periodic save, an end before the start); set
    // ahead and back again, the session grows by the step. Everything measured from a past
    // date is moved by the step, so that time goes on from where it was; the step itself
    // counts as a gap, like any pause in the readings.
    if (!isPlausibleDate(now)) {
        return; // this tick is left out of the sessions altogether (record)
    }
    const std::optional<double> elapsed = m_clock->elapsedSeconds();
    const bool paused = std::exchange(m_pausedSinceLastTick, false);
    const std::optional<Timestamp> previous = std::exchange(m_lastClockDate, now);
    const std::optional<double> previousElapsed = std::exchange(m_lastElapsedSeconds, elapsed);
    if (!previous) {
        return;
    }
    const double moved = now - *previous;
    double step = 0.0;
    if (elapsed && previousElapsed) {
        // A clock that is never set says how much time really passed, sleep included.
        step = moved - (*elapsed - *previousElapsed);
        if (moved >= 0.0 && std::abs(step) <= maxClockDriftSeconds) {
            return;
        }
    } else if (moved < 0.0) {
        step = moved;
    } else if (moved > maxTickGapSeconds && !paused && m_currentSession) {
        // Without such a clock (a trace, a test), a jump ahead between two ticks of a loop
        // that never stopped is taken for a clock being set; a stopped loop's is a pause.
        step = moved;
    } else {
        return;
    }
    if (m_currentSession) {
        ChargeSession session = *m_currentSession;
        session.start = session.start + step;
        assign(m_currentSession, std::optional<ChargeSession>(std::move(session)),
               &SessionRecorder::currentSessionChanged);
    }
    if (m_lastConnectedObservation) {
        m_lastConnectedObservation = *m_lastConnectedObservation + step;
    }
    m_lastSampleWrite = m_lastSampleWrite + step;
    assign(m_lastPersist, m_lastPersist + step, &SessionRecorder::lastPersistChanged);
}

void SessionRecorder::deleteSession(const QUuid& id) {
    eraseOneSession(m_sessions, id);
    Q_EMIT sessionsChanged();
    persist();
}

void SessionRecorder::deleteAll() {
    m_resumableSession.reset();
    m_discardedStoredSessions = true;
    assign(m_sessions, std::vector<ChargeSession>(), &SessionRecorder::sessionsChanged);
    assign(m_currentSession, std::optional<ChargeSession>(), &SessionRecorder::currentSessionChanged);
    m_energy.reset();
    assign(m_sessionTotals, EnergyTotals{}, &SessionRecorder::sessionTotalsChanged);
    m_store.deleteAll();
}

void SessionRecorder::adoptWriterSessions(std::vector<ChargeSession> stored) {
    // As at any start: the charge the writer left open goes on at the next tick when the
    // charger is still connected, else it ends at its last sample and is kept.
    m_resumableSession = takeResumableSession(stored);
    for (auto& session : stored) {
        closeInterruptedSession(session);
    }
    std::erase_if(stored, [](const ChargeSession& s) { return !isWorthKeeping(s); });
    sortNewestFirst(stored);
    if (stored.size() > SessionStore::maxSessions) {
        stored.resize(SessionStore::maxSessions);
    }
    m_energy.reset();
    // Shown in progress, as it was while viewing, until the next tick settles it.
    assign(m_currentSession, m_resumableSession, &SessionRecorder::currentSessionChanged);
    assign(m_sessionTotals, m_resumableSession ? m_resumableSession->totals : EnergyTotals{},
           &SessionRecorder::sessionTotalsChanged);
    assign(m_sessions, std::move(stored), &SessionRecorder::sessionsChanged);
    m_storedCopy.reset();
}

void SessionRecorder::mergeAdoptedSessions(std::vector<ChargeSession> adopted) {
    // Sessions another program put into the file while this one wrote it: the store kept
    // them, and from now on they are part of the history like any other.
    assign(m_sessions, withStoredSessions(m_sessions, std::move(adopted)),
           &SessionRecorder::sessionsChanged);
}

void SessionRecorder::mergeStoredSessions(std::vector<ChargeSession> stored) {
    if (m_isLoaded) {
        return;
    }
    if (!m_discardedStoredSessions) {
        if (!m_currentSession) {
            // Shown in progress until the first tick settles it.
            m_resumableSession = takeResumableSession(stored);
            assign(m_currentSession, m_resumableSession, &SessionRecorder::currentSessionChanged);
            if (m_resumableSession) {
                assign(m_sessionTotals, m_resumableSession->totals,
                       &SessionRecorder::sessionTotalsChanged);
            }
        }
        // Sessions finished since launch are already listed; the stored copies (saved
        // while they were open) must not show twice.
        assign(m_sessions, withStoredSessions(m_sessions, std::move(stored)),
               &SessionRecorder::sessionsChanged);
    }
    markLoaded();
}

void SessionRecorder::markLoaded() {
    if (m_isLoaded) {
        return;
    }
    m_isLoaded = true;
    Q_EMIT isLoadedChanged();
}

// --- Showing another process's history -------------------------------------------------

void SessionRecorder::showSessions(std::vector<ChargeSession> finished) {
    assign(m_sessions, std::move(finished), &SessionRecorder::sessionsChanged);
}

void SessionRecorder::showOpenSession(std::optional<ChargeSession> open) {
    const EnergyTotals totals = open ? open->totals : EnergyTotals{};
    assign(m_currentSession, std::move(open), &SessionRecorder::currentSessionChanged);
    assign(m_sessionTotals, totals, &SessionRecorder::sessionTotalsChanged);
}

void SessionRecorder::hideSession(const QUuid& id) {
    eraseOneSession(m_sessions, id);
    Q_EMIT sessionsChanged();
}

} // namespace corvane
