#pragma once

#include "model/power_snapshot.h"
#include "model/timestamp.h"
#include "sessions/battery_health.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

namespace corvane {

class PowerMonitor;

// What the recorder has counted since it started: Prometheus counters, which start again
// from zero with the process (rate() and increase() read a restart as such).
struct FleetCounters {
    std::int64_t chargeSessions = 0;      // charges that ended
    double deliveredWattHours = 0;        // from the charger, where it was measured
    bool deliveredMeasured = false;       // the charger's input was measured at all
    double storedWattHours = 0;           // into the battery
    double throttledSeconds = 0;          // thermally throttled while charging
    double onBatterySeconds = 0;          // observed running on battery
    double drawnWattHours = 0;            // drawn from the battery where the draw was measured
    double drawMeasuredSeconds = 0;       // the part of onBatterySeconds with a measured draw
};

// The figures as a Prometheus text exposition: HELP and TYPE lines, a `corvane_` prefix,
// Prometheus's base units in the names (energy in joules, as promtool insists), the
// battery's identity as labels. A figure the battery or the
// charger does not report gets no sample at all, never a 0.
QByteArray prometheusText(const PowerSnapshot& snapshot, const FleetCounters& counters,
                          std::optional<double> measuredWattHours);

// Keeps a metrics file for node_exporter's textfile collector up to date from the monitor's
// ticks: counts what happens, and replaces the file whole (never a half-written file for a
// scrape to find) at most every `intervalSeconds` and whenever a charge ends.
class FleetMetricsFile : public QObject {
    Q_OBJECT
public:
    FleetMetricsFile(PowerMonitor& monitor, QString path, QObject* parent = nullptr);

    const FleetCounters& counters() const { return m_counters; }
    // Why the last write failed; empty once one succeeded.
    QString error() const { return m_error; }
    // Writes the file now; returns what went wrong.
    std::optional<QString> write();

    static constexpr double intervalSeconds = 30.0;
    // The longest wait between two ticks that still counts as time on battery: the recorder
    // ticks once a minute on battery, and a longer gap is a suspended machine.
    static constexpr double maxOnBatteryGapSeconds = 90.0;

Q_SIGNALS:
    void errorChanged();

private:
    void onTick();

    PowerMonitor& m_monitor;
    QString m_path;
    FleetCounters m_counters;
    QString m_error;
    std::optional<Timestamp> m_lastWrite;
    std::optional<Timestamp> m_lastOnBattery; // the previous tick, when it was on battery
    // The charge in progress as last seen, to count it once it ends.
    std::optional<QUuid> m_openId;
    EnergyTotals m_openTotals;
    double m_openThrottledSeconds = 0;
};

} // namespace corvane
