// PowerMonitor's charge session recorder (the rest of the class is in power_monitor.cpp): it
// turns the ticks into charge sessions, keeps the finished ones newest first and hands the
// list to the store.
#include "monitor/power_monitor.h"

#include "model/registry_keys.h"
#include "sessions/session_store.h"

#include <QPointer>
#include <QSet>
#include <algorithm>
#include <cmath>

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

// A session saved while open and never closed ends at its last sample.
void closeInterruptedSession(ChargeSession& session) {
    if (!session.end) {
        session.end = session.samples.empty() ? session.start
                                              : session.start + session.samples.back().offset;
    }
}

void sortNewestFirst(std::vector<ChargeSession>& sessions) {
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const ChargeSession& a, const ChargeSession& b) {
                         return a.start > b.start;
                     });
}

} // namespace

void PowerMonitor::recordSession(const PowerSnapshot& snapshot) {
    if (snapshot.externalConnected()) {
        assign(m_lastConnectedObservation, std::optional<Timestamp>(snapshot.date()),
               &PowerMonitor::lastConnectedObservationChanged);
        if (!m_currentSession) {
            beginSession(snapshot);
        }
        m_energy.add(snapshot);
        assign(m_sessionTotals, m_energy.totals(), &PowerMonitor::sessionTotalsChanged);
        updateSession(snapshot);
    } else {
        finishSession();
    }
    if (m_currentSession && snapshot.date() - m_lastPersist >= persistIntervalSeconds) {
        persistSessions();
    }
}

void PowerMonitor::beginSession(const PowerSnapshot& snapshot) {
    m_energy.reset();
    assign(m_sessionTotals, EnergyTotals{}, &PowerMonitor::sessionTotalsChanged);

    ChargeSession session;
    session.id = QUuid::createUuid();
    session.start = snapshot.date();
    session.startPercent = snapshot.percent().value_or(0);
    session.endPercent = session.startPercent;
    session.adapterName = snapshot.adapterName();
    session.adapterRatedWatts = snapshot.adapterRatedWatts();
    session.isWireless = snapshot.isWirelessInput();
    assign(m_currentSession, std::optional<ChargeSession>(std::move(session)),
           &PowerMonitor::currentSessionChanged);

    // The same tick's update writes the first sample, at offset 0.
    assign(m_lastSampleWrite, Timestamp::distantPast(), &PowerMonitor::lastSampleWriteChanged);
}

void PowerMonitor::updateSession(const PowerSnapshot& snapshot) {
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
    const bool throttled = m_thermal->throttled();
    if (throttled) {
        session.throttledSeconds += 1.0; // one tick counts as one second
    }

    if (snapshot.date() - m_lastSampleWrite >= sampleIntervalSeconds) {
        assign(m_lastSampleWrite, snapshot.date(), &PowerMonitor::lastSampleWriteChanged);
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
        if (session.samples.size() > maxSessionSamples) {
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
           &PowerMonitor::currentSessionChanged);
}

void PowerMonitor::finishSession() {
    if (!m_currentSession) {
        return;
    }
    ChargeSession session = std::move(*m_currentSession);
    const Timestamp candidate = m_lastConnectedObservation.value_or(m_snapshot.date());
    session.end = std::max(session.start, candidate);
    assign(m_lastConnectedObservation, std::optional<Timestamp>(),
           &PowerMonitor::lastConnectedObservationChanged);
    session.totals = m_energy.totals();

    m_currentSession.reset();
    Q_EMIT currentSessionChanged();
    m_energy.reset();
    assign(m_sessionTotals, EnergyTotals{}, &PowerMonitor::sessionTotalsChanged);

    if (isWorthKeeping(session)) {
        m_sessions.insert(m_sessions.begin(), std::move(session));
        keepStoredCap();
        Q_EMIT sessionsChanged();
    }
    // Also after a discard, so that the copy saved while it was open leaves the file.
    persistSessions();
}

void PowerMonitor::persistSessions() {
    if (!m_isLoaded) {
        // Until the stored history is merged a save would overwrite it; the next tick
        // tries again.
        return;
    }
    assign(m_lastPersist, m_clock->now(), &PowerMonitor::lastPersistChanged);
    if (!m_storedCopy) {
        // Copied once per change of the finished list (sessionsChanged() drops the copy),
        // not once per save.
        m_storedCopy = std::make_shared<const std::vector<ChargeSession>>(m_sessions);
    }
    m_store->save(m_storedCopy, m_currentSession);
}

void PowerMonitor::keepStoredCap() {
    // The file keeps the most recent sessions only; the list shown keeps no more.
    if (m_sessions.size() > SessionStore::maxSessions) {
        m_sessions.resize(SessionStore::maxSessions);
    }
}

void PowerMonitor::bridgeClockStep(Timestamp previous, Timestamp now) {
    // A wall clock set back (an NTP correction, a user's change) would leave every "time
    // since" negative: no sample, no periodic save, and a session ending before it began.
    // Everything measured from a past date is moved back by the step, so that time goes on
    // from where it was; the step itself counts as a gap, like any pause in the readings.
    // A jump forward needs nothing: the next sample and save come at once, and the energy
    // totals leave out any interval longer than a few ticks.
    const double step = now - previous;
    if (!(step < 0.0) || m_tick <= 1) {
        return;
    }
    if (m_currentSession) {
        ChargeSession session = *m_currentSession;
        session.start = session.start + step;
        assign(m_currentSession, std::optional<ChargeSession>(std::move(session)),
               &PowerMonitor::currentSessionChanged);
    }
    if (m_lastConnectedObservation) {
        assign(m_lastConnectedObservation, std::optional<Timestamp>(*m_lastConnectedObservation + step),
               &PowerMonitor::lastConnectedObservationChanged);
    }
    assign(m_lastSampleWrite, m_lastSampleWrite + step, &PowerMonitor::lastSampleWriteChanged);
    assign(m_lastPersist, m_lastPersist + step, &PowerMonitor::lastPersistChanged);
}

void PowerMonitor::deleteSession(const QUuid& id) {
    if (m_viewer) {
        std::erase_if(m_sessions, [&id](const ChargeSession& session) { return session.id == id; });
        Q_EMIT sessionsChanged();
        QPointer<PowerMonitor> self(this);
        const auto done = [self](const QString& error) {
            if (self) self->setWriterError(error);
        };
        if (m_writer) {
            m_writer->deleteSession(id, done);
        } else {
            done(tr("no Corvane recorder answers for this history, so nothing can be deleted "
                    "from this window"));
        }
        return;
    }
    std::erase_if(m_sessions, [&id](const ChargeSession& session) { return session.id == id; });
    Q_EMIT sessionsChanged();
    persistSessions();
}

void PowerMonitor::deleteAllSessions() {
    if (m_viewer) {
        assign(m_sessions, std::vector<ChargeSession>(), &PowerMonitor::sessionsChanged);
        m_fileOpenSession.reset();
        m_announcedOpenSession.reset();
        showViewedOpenSession();
        QPointer<PowerMonitor> self(this);
        const auto done = [self](const QString& error) {
            if (self) self->setWriterError(error);
        };
        if (m_writer) {
            m_writer->deleteAll(done);
        } else {
            done(tr("no Corvane recorder answers for this history, so nothing can be deleted "
                    "from this window"));
        }
        return;
    }
    assign(m_discardedStoredSessions, true, &PowerMonitor::discardedStoredSessionsChanged);
    assign(m_sessions, std::vector<ChargeSession>(), &PowerMonitor::sessionsChanged);
    assign(m_currentSession, std::optional<ChargeSession>(), &PowerMonitor::currentSessionChanged);
    m_energy.reset();
    assign(m_sessionTotals, EnergyTotals{}, &PowerMonitor::sessionTotalsChanged);
    m_store->deleteAll();
}

void PowerMonitor::loadStoredSessions() {
    // The store delivers on this thread once its worker has read the file; the monitor
    // may be gone by then.
    QPointer<PowerMonitor> self(this);
    m_store->loaded([self](std::vector<ChargeSession> stored) {
        if (self) {
            self->mergeStoredSessions(std::move(stored));
        }
    });
}

void PowerMonitor::adoptWriterSessions(std::vector<ChargeSession> stored) {
    // As at any start: a charge the writer left open ends at its last sample and is kept;
    // a charger still connected begins a session of its own at the next tick.
    for (auto& session : stored) {
        closeInterruptedSession(session);
    }
    std::erase_if(stored, [](const ChargeSession& s) { return !isWorthKeeping(s); });
    sortNewestFirst(stored);
    if (stored.size() > SessionStore::maxSessions) {
        stored.resize(SessionStore::maxSessions);
    }
    m_fileOpenSession.reset();
    assign(m_currentSession, std::optional<ChargeSession>(), &PowerMonitor::currentSessionChanged);
    m_energy.reset();
    assign(m_sessionTotals, EnergyTotals{}, &PowerMonitor::sessionTotalsChanged);
    assign(m_sessions, std::move(stored), &PowerMonitor::sessionsChanged);
    m_storedCopy.reset();
    m_takingOver = false;
    m_writerError.clear();
    Q_EMIT storeStatusChanged();
}

void PowerMonitor::mergeStoredSessions(std::vector<ChargeSession> stored) {
    if (m_isLoaded) {
        return;
    }
    if (m_viewer) {
        applyWriterSessions(std::move(stored));
        m_isLoaded = true;
        Q_EMIT isLoadedChanged();
        return;
    }
    if (!m_discardedStoredSessions) {
        // Sessions finished since launch are already listed; the stored copies (saved
        // while they were open) must not show twice.
        QSet<QUuid> known;
        for (const auto& session : m_sessions) {
            known.insert(session.id);
        }
        std::vector<ChargeSession> merged = m_sessions;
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
        assign(m_sessions, std::move(merged), &PowerMonitor::sessionsChanged);
    }
    m_isLoaded = true;
    Q_EMIT isLoadedChanged();
}

} // namespace corvane
