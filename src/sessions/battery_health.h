#pragma once

#include "model/timestamp.h"
#include "sessions/beside_file.h"
#include "sessions/charge_session.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

// Which battery a figure belongs to, as the battery names itself. Any part may be missing.
struct BatteryIdentity {
    std::optional<QString> manufacturer;
    std::optional<QString> model;
    std::optional<QString> serial;

    bool isNamed() const { return manufacturer || model || serial; }
    friend bool operator==(const BatteryIdentity&, const BatteryIdentity&) = default;
};

// One entry of the battery health log: what the battery reported about its capacity at one
// moment, and, after a charge that allows it, the capacity Corvane measured itself. Every
// figure the battery did not report is absent.
struct HealthEntry {
    enum class Reason { daily, chargeEnd };

    Timestamp date;
    Reason reason = Reason::daily;
    BatteryIdentity battery;
    std::optional<double> fullWattHours;   // the battery's own figure for a full charge now
    std::optional<double> designWattHours; // ... and as designed
    std::optional<std::int64_t> cycleCount;
    // Corvane's own measure of a full charge: the energy that went into the cell during the
    // charge below, divided by the percent it gained. Never the battery's figure.
    std::optional<double> measuredWattHours;
    std::optional<QUuid> chargeId; // the charge this entry was written at the end of

    friend bool operator==(const HealthEntry&, const HealthEntry&) = default;
};

// What a charge must have for Corvane to measure the capacity from it: it gained this many
// percent, and the energy was measured for this fraction of its length at least (the rest
// is left out of the totals, so a charge measured in part would read too small).
inline constexpr std::int64_t kMeasuringMinimumGainPercent = 30;
inline constexpr double kMeasuringMinimumCoverage = 0.9;

// The capacity of a full charge in Wh as measured over `session`, or nothing when the charge
// does not allow it (still open, gained too little, measured for too little of its length,
// or no energy into the cell was measured).
std::optional<double> measuredCapacityWattHours(const ChargeSession& session);

// The entries of one battery, oldest first. A battery is told by its manufacturer, model
// and serial; one that names none of them by its design capacity.
struct HealthSeries {
    BatteryIdentity battery;
    std::optional<double> designWattHours; // the latest design figure of the series
    std::vector<HealthEntry> entries;
};
// The log cut into one series per battery, in the order the batteries first appear.
std::vector<HealthSeries> healthSeries(const std::vector<HealthEntry>& entries);
// Whether two entries belong to the same battery.
bool sameBattery(const HealthEntry& a, const HealthEntry& b);

// The log's file: one compact JSON array of entries, oldest first; dates in seconds since
// 2001-01-01 UTC like the session file. Decoding is strict: anything wrong fails it whole.
std::optional<QByteArray> encodeHealthLog(const std::vector<HealthEntry>& entries);
std::optional<std::vector<HealthEntry>> decodeHealthLog(const QByteArray& document);
const ListCodec<HealthEntry>& healthLogCodec();

inline const QString kHealthLogFileName = QStringLiteral("battery-health.json");

// How often a battery gets an entry of its own when no charge ends.
inline constexpr double kHealthEntryIntervalSeconds = 24 * 3600.0;

// Adds `entry` to the log unless it is a daily entry and the log already holds one of the
// same battery from less than a day before it. Returns whether it was added.
bool addHealthEntry(std::vector<HealthEntry>& log, const HealthEntry& entry);

} // namespace corvane
