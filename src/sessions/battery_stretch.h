#pragma once

#include "model/timestamp.h"
#include "sessions/beside_file.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

// One stretch on battery: from the first tick without external power to the last one
// before power came back. Only what was observed counts: a gap between two ticks longer
// than a running program leaves (the machine slept, the program was closed) is left out of
// the times and the energy, never estimated.
struct BatteryStretch {
    QUuid id;
    Timestamp start;
    Timestamp end; // the last tick seen on battery
    std::int64_t startPercent = 0;
    std::int64_t endPercent = 0;
    double observedSeconds = 0; // time between observed ticks
    double measuredSeconds = 0; // the part of it with a measured draw
    double drawnWattHours = 0;  // drawn from the battery over measuredSeconds
    std::optional<double> peakWatts; // the highest measured draw
    // A full battery's energy as it reported it during the stretch, for the runtime below.
    std::optional<double> fullWattHours;

    // Percent used, never below 0.
    std::int64_t percentUsed() const;
    // Nothing when no draw was measured.
    std::optional<double> drawn() const;
    std::optional<double> averageWatts() const;
    // How long a full battery would last at this stretch's pace, in seconds: its full energy
    // over the average draw, or else the time observed scaled by the percent used.
    std::optional<double> fullBatteryRuntimeSeconds() const;

    friend bool operator==(const BatteryStretch&, const BatteryStretch&) = default;
};

// The percent a stretch must use before its pace is scaled to a whole battery.
inline constexpr std::int64_t kMinimumPercentForRuntime = 5;

// A stretch this short says nothing: kept only from a minute observed or a percent used.
bool isWorthKeeping(const BatteryStretch& stretch);

// The file: one compact JSON array, newest first, dates in seconds since 2001-01-01 UTC like
// the session file. Decoding is strict: anything wrong fails it whole.
std::optional<QByteArray> encodeBatteryStretches(const std::vector<BatteryStretch>& stretches);
std::optional<std::vector<BatteryStretch>> decodeBatteryStretches(const QByteArray& document);
const ListCodec<BatteryStretch>& batteryStretchCodec();

inline const QString kBatteryStretchFileName = QStringLiteral("battery-stretches.json");
// The file keeps the most recent stretches only.
inline constexpr std::size_t kMaxBatteryStretches = 500;

// Puts `stretch` in the list in place of the one with its id, or adds it; newest first, no
// more than the file keeps.
void upsertStretch(std::vector<BatteryStretch>& list, const BatteryStretch& stretch);
// Removes the stretch with that id; returns whether one was there.
bool removeStretch(std::vector<BatteryStretch>& list, const QUuid& id);

} // namespace corvane
