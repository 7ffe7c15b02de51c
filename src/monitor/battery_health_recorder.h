#pragma once

#include "model/power_snapshot.h"
#include "model/timestamp.h"
#include "sessions/battery_health.h"

#include <QString>
#include <optional>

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
// process that writes the history; what went wrong is in the store's status.
class BatteryHealthRecorder {
public:
    explicit BatteryHealthRecorder(SessionStore& store);

    QString filePath() const { return m_path; }

    // Each tick: at most once an hour (and at once for a battery not seen before) asks for
    // the day's entry, which is written only when the log has none from the last day.
    void observe(const PowerSnapshot& snapshot);
    // A charge that was kept in the history has ended.
    void chargeFinished(const ChargeSession& session, const PowerSnapshot& snapshot);

    // The capacity Corvane measured over the last charge that allowed it, in this run.
    std::optional<double> latestMeasuredWattHours() const { return m_latestMeasured; }

    // How often observe() looks at the log.
    static constexpr double checkIntervalSeconds = 3600.0;

private:
    void add(const HealthEntry& entry);

    SessionStore& m_store;
    QString m_path;
    std::optional<Timestamp> m_lastCheck;
    std::optional<HealthEntry> m_lastBattery; // the battery of the last check
    std::optional<double> m_latestMeasured;
};

} // namespace corvane
