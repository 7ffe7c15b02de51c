#pragma once

#include "model/power_snapshot.h"
#include "model/timestamp.h"
#include "sessions/battery_health.h"

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

namespace corvane {

class SessionStore;

// The battery's identity as the snapshot's registry entry names it.
BatteryIdentity batteryIdentity(const PowerSnapshot& snapshot);

// An entry with what the battery reports now; nothing when it reports neither its capacity
// nor its cycle count.
std::optional<HealthEntry> reportedHealth(const PowerSnapshot& snapshot, Timestamp date,
                                          HealthEntry::Reason reason);

// Keeps the battery health log beside the charge history: an entry a day for each battery,
// and one at the end of each charge carrying, when the charge allows it, the capacity
// Corvane measured over it. The file is changed on the session store's queue and only by the
// process that writes the history; what went wrong is in the store's status. It also keeps
// the log as the file holds it, for the History page, read again after every change.
class BatteryHealthRecorder : public QObject {
    Q_OBJECT
public:
    explicit BatteryHealthRecorder(SessionStore& store, QObject* parent = nullptr);

    QString filePath() const { return m_path; }

    // Reads the file again (on the store's queue); logChanged() says when it differs. A
    // file that cannot be read gives an empty log: the store sets it aside at the next change.
    void load();
    const std::vector<HealthEntry>& log() const { return m_log; }

    // Each tick: at most once an hour (and at once for a battery not seen before) asks for
    // the day's entry, which is written only when the log has none from the last day.
    void observe(const PowerSnapshot& snapshot);
    // A charge that was kept in the history has ended.
    void chargeFinished(const ChargeSession& session, const PowerSnapshot& snapshot);

    // The capacity Corvane measured over the last charge that allowed it, in this run.
    std::optional<double> latestMeasuredWattHours() const { return m_latestMeasured; }

    // How often observe() looks at the log.
    static constexpr double checkIntervalSeconds = 3600.0;

Q_SIGNALS:
    void logChanged();

private:
    void add(const HealthEntry& entry);

    SessionStore& m_store;
    QString m_path;
    std::optional<Timestamp> m_lastCheck;
    std::optional<HealthEntry> m_lastBattery; // the battery of the last check
    std::optional<double> m_latestMeasured;
    std::vector<HealthEntry> m_log;
};

} // namespace corvane
