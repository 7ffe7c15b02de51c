/*
 * Turns power snapshots into battery health entries and passes them to the session store's queue,
 * which edits the health log file beside the charge history. observe() asks for a daily entry at
 * most once per check interval, or at once when the battery's identity changes. chargeFinished()
 * adds a charge-end entry carrying the capacity measured over the charge. Every add() queues the
 * file edit and then a load(), so the reread runs after the edit and m_log mirrors the file.
 * logChanged() fires only when the reread list differs from the one held.
 */
#include "monitor/battery_health_recorder.h"

#include "model/registry_keys.h"
#include "sessions/session_store.h"

#include <QDir>
#include <QPointer>
#include <cmath>

namespace corvane {

BatteryIdentity batteryIdentity(const PowerSnapshot& snapshot) {
    const PropertyDictionary& registry = snapshot.registry();
    return BatteryIdentity{textValue(registry, keys::registry::batteryManufacturer),
                           textValue(registry, keys::registry::batteryModel),
                           textValue(registry, keys::registry::batterySerial)};
}

std::optional<HealthEntry> reportedHealth(const PowerSnapshot& snapshot, Timestamp date,
                                          HealthEntry::Reason reason) {
    // Only finite, strictly positive readings count, so a full energy of 0.0 Wh or NaN is left
    // unset rather than logged.
    const auto positive = [](std::optional<double> value) {
        return value && std::isfinite(*value) && *value > 0 ? value : std::nullopt;
    };
    HealthEntry entry;
    entry.date = date;
    entry.reason = reason;
    entry.battery = batteryIdentity(snapshot);
    entry.fullWattHours = positive(snapshot.fullEnergyWattHours());
    entry.designWattHours = positive(snapshot.designEnergyWattHours());
    entry.cycleCount = snapshot.cycleCount();
    // A cycle count alone is enough to keep the entry; nothing is returned only when all three
    // values are missing.
    if (!entry.fullWattHours && !entry.designWattHours && !entry.cycleCount) {
        return std::nullopt;
    }
    return entry;
}

BatteryHealthRecorder::BatteryHealthRecorder(SessionStore& store, QObject* parent)
    : QObject(parent), m_store(store),
      m_path(QDir(store.directory()).filePath(kHealthLogFileName)) {}

void BatteryHealthRecorder::load() {
    if (m_store.directory().isEmpty()) {
        return;
    }
    // The read runs later on the store's queue, so the recorder may be gone when the result comes
    // back; the QPointer is null then and the reply is ignored.
    QPointer<BatteryHealthRecorder> self(this);
    SessionStore* store = &m_store; // lives on this thread, and longer than the queue
    m_store.readBesideFile([self, store, path = m_path] {
        auto read = readListFile(path, healthLogCodec());
        // A failed read, meaning any alternative other than the entry list, gives an empty log
        // instead of keeping the old one.
        auto log = std::holds_alternative<std::vector<HealthEntry>>(read)
                       ? std::get<std::vector<HealthEntry>>(std::move(read))
                       : std::vector<HealthEntry>{};
        // Posting to the store object runs the assignment on the thread the store lives on, so
        // m_log is never touched from the queue.
        QMetaObject::invokeMethod(
            store,
            [self, log = std::move(log)]() mutable {
                if (self && log != self->m_log) {
                    self->m_log = std::move(log);
                    Q_EMIT self->logChanged();
                }
            },
            Qt::QueuedConnection);
    });
}

void BatteryHealthRecorder::observe(const PowerSnapshot& snapshot) {
    const Timestamp now = snapshot.date();
    const std::optional<HealthEntry> entry =
        reportedHealth(snapshot, now, HealthEntry::Reason::daily);
    if (!entry) {
        return;
    }
    const bool newBattery = !m_lastBattery || !sameBattery(*m_lastBattery, *entry);
    // The absolute difference makes a clock set back count too: a snapshot 3600 s before the last
    // check is as due as one 3600 s after it.
    const bool due = !m_lastCheck || std::abs(now - *m_lastCheck) >= checkIntervalSeconds;
    if (!newBattery && !due) {
        return;
    }
    // The whole entry is kept so that sameBattery can compare the next snapshot's battery with it.
    m_lastCheck = now;
    m_lastBattery = entry;
    add(*entry);
}

void BatteryHealthRecorder::chargeFinished(const ChargeSession& session,
                                           const PowerSnapshot& snapshot) {
    // A session with no end time takes the snapshot's time as the entry date.
    const Timestamp date = session.end.value_or(snapshot.date());
    std::optional<HealthEntry> entry =
        reportedHealth(snapshot, date, HealthEntry::Reason::chargeEnd);
    const std::optional<double> measured = measuredCapacityWattHours(session);
    // Kept for latestMeasuredWattHours() before any decision about the entry, so it stays set even
    // when the log later turns the entry down.
    if (measured) {
        m_latestMeasured = measured;
    }
    if (!entry && !measured) {
        return;
    }
    // The battery reported nothing, but a capacity was measured. The entry is built bare, with
    // identity, date and reason, and the measured value is added below.
    if (!entry) {
        entry = HealthEntry{};
        entry->date = date;
        entry->reason = HealthEntry::Reason::chargeEnd;
        entry->battery = batteryIdentity(snapshot);
    }
    entry->measuredWattHours = measured;
    entry->chargeId = session.id;
    add(*entry);
}

void BatteryHealthRecorder::add(const HealthEntry& entry) {
    SessionStore* store = &m_store;
    // The entry is captured by value because the lambda runs later on the queue. addHealthEntry's
    // result is what editListFile acts on, and any set-aside path or error goes to the store under
    // the health log's name.
    m_store.changeBesideFile([store, path = m_path, entry] {
        const BesideFileOutcome outcome = editListFile<HealthEntry>(
            path, healthLogCodec(),
            [&entry](std::vector<HealthEntry>& log) { return addHealthEntry(log, entry); });
        store->noteBesideFile(kHealthLogFileName, outcome.setAsidePath, outcome.error);
    });
    load(); // after the change, in the queue's order
}

} // namespace corvane
