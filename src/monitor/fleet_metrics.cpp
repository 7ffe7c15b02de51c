/*
 * Turns the monitor's readings into a Prometheus text file. prometheusText formats one snapshot
 * plus the running FleetCounters through Exposition, which writes a HELP line, a TYPE line and one
 * labelled sample per figure. FleetMetricsFile takes each published snapshot, adds time on battery
 * and the energy of each charge that ends to its counters, and remembers the charge still open. It
 * rewrites the file on an interval or when a charge ends.
 */
#include "monitor/fleet_metrics.h"

#include "monitor/battery_health_recorder.h"
#include "monitor/power_monitor.h"
#include "sessions/beside_file.h"

#include <QLocale>
#include <cmath>

namespace corvane {

namespace {

// A label value as the text format wants it: backslash, double quote and line feed escaped.
QByteArray labelValue(const std::optional<QString>& text) {
    QByteArray out;
    // The UTF-8 bytes are escaped one at a time; multibyte characters pass through untouched,
    // since none of their bytes equals an escaped one. An absent field becomes an empty label
    // value.
    for (const char c : text.value_or(QString()).toUtf8()) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

QByteArray number(double value) {
    // Shortest text that reads back as the same double, so 0.1 prints as "0.1".
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

class Exposition {
public:
    // The label set is built once and put on every sample, e.g.
    // corvane_battery_cycles{manufacturer="X",model="Y",serial="Z"} 312.
    explicit Exposition(const BatteryIdentity& battery)
        : m_labels("{manufacturer=\"" + labelValue(battery.manufacturer) + "\",model=\"" +
                   labelValue(battery.model) + "\",serial=\"" + labelValue(battery.serial) +
                   "\"}") {}

    // One metric with one sample; nothing at all when the value is absent or not finite.
    void add(const char* name, const char* type, const char* help, std::optional<double> value) {
        if (!value || !std::isfinite(*value)) {
            return;
        }
        m_text += QByteArray("# HELP ") + name + ' ' + help + '\n';
        m_text += QByteArray("# TYPE ") + name + ' ' + type + '\n';
        m_text += name + m_labels + ' ' + number(*value) + '\n';
    }
    void gauge(const char* name, const char* help, std::optional<double> value) {
        add(name, "gauge", help, value);
    }
    void counter(const char* name, const char* help, std::optional<double> value) {
        add(name, "counter", help, value);
    }
    QByteArray text() const { return m_text; }

private:
    QByteArray m_labels;
    QByteArray m_text;
};

// Energies go out in joules, the base unit Prometheus names energy in.
std::optional<double> joules(std::optional<double> wattHours) {
    // 48.2 Wh becomes 48.2 × 3600 = 173520 J.
    return wattHours ? std::optional(*wattHours * 3600.0) : std::nullopt;
}

std::optional<double> positive(std::optional<double> value) {
    // Zero, negative and non-finite figures are dropped, which also keeps the health ratio below
    // from dividing by zero.
    return value && std::isfinite(*value) && *value > 0 ? value : std::nullopt;
}

} // namespace

QByteArray prometheusText(const PowerSnapshot& snapshot, const FleetCounters& counters,
                          std::optional<double> measuredWattHours) {
    Exposition out(batteryIdentity(snapshot));
    const auto full = positive(snapshot.fullEnergyWattHours());
    const auto design = positive(snapshot.designEnergyWattHours());
    out.gauge("corvane_battery_full_joules",
              "Energy of a full charge as the battery reports it now.", joules(full));
    out.gauge("corvane_battery_design_joules",
              "Energy of a full charge as the battery was designed.", joules(design));
    out.gauge("corvane_battery_health_ratio",
              "Full charge energy over design energy, both as the battery reports them.",
              full && design ? std::optional(*full / *design) : std::nullopt);
    out.gauge("corvane_battery_measured_full_joules",
              "Energy of a full charge as Corvane measured it over the last charge that allowed "
              "it (energy into the cell over percent gained), since the recorder started; not the "
              "battery's own figure.",
              joules(measuredWattHours));
    const auto cycles = snapshot.cycleCount();
    out.gauge("corvane_battery_cycles", "Charge cycles as the battery counts them.",
              cycles ? std::optional(double(*cycles)) : std::nullopt);
    out.gauge("corvane_external_power_connected",
              "1 while a charger or other external power is connected, else 0.",
              snapshot.externalConnected() ? 1.0 : 0.0);
    // A contract is reported only while external power is connected, whatever profile the snapshot
    // still holds.
    const auto contract = snapshot.externalConnected() ? snapshot.activeProfile() : std::nullopt;
    // Millivolts and milliamps to watts: 20000 mV and 3250 mA give 20 × 3.25 = 65 W.
    out.gauge("corvane_charger_contract_watts",
              "Power of the contract the charger agreed with the device (voltage times current "
              "of the profile in use).",
              contract ? std::optional(double(contract->voltageMillivolts) / 1000.0 *
                                       double(contract->currentMilliamps) / 1000.0)
                       : std::nullopt);
    out.counter("corvane_charge_sessions_total", "Charges that ended since the recorder started.",
                double(counters.chargeSessions));
    // Without any measured charger input the sample is left out rather than reported as 0 J.
    out.counter("corvane_charge_delivered_joules_total",
                "Energy delivered by chargers since the recorder started, where the charger's "
                "input is measured.",
                counters.deliveredMeasured ? joules(counters.deliveredWattHours)
                                           : std::nullopt);
    out.counter("corvane_charge_stored_joules_total",
                "Energy that went into the battery while charging since the recorder started.",
                joules(counters.storedWattHours));
    out.counter("corvane_charge_throttled_seconds_total",
                "Seconds the system was thermally throttled while charging since the recorder "
                "started.",
                counters.throttledSeconds);
    out.counter("corvane_on_battery_seconds_total",
                "Seconds observed running on battery since the recorder started.",
                counters.onBatterySeconds);
    out.counter("corvane_on_battery_drawn_joules_total",
                "Energy drawn from the battery since the recorder started, over the time the draw "
                "was measured.",
                counters.drawMeasuredSeconds > 0 ? joules(counters.drawnWattHours)
                                                 : std::nullopt);
    // Joules over seconds: 0.5 Wh drawn over 180 measured seconds gives 1800 / 180 = 10 W.
    out.gauge("corvane_on_battery_average_watts",
              "Average power drawn from the battery over the measured time on battery since the "
              "recorder started.",
              counters.drawMeasuredSeconds > 0
                  ? std::optional(counters.drawnWattHours * 3600.0 / counters.drawMeasuredSeconds)
                  : std::nullopt);
    return out.text();
}

FleetMetricsFile::FleetMetricsFile(PowerMonitor& monitor, QString path, QObject* parent)
    : QObject(parent), m_monitor(monitor), m_path(std::move(path)) {
    // Queued: the snapshot is published early in a tick, the session it closes or opens only
    // later in it; once the tick has returned, everything is of the same moment.
    connect(&monitor, &PowerMonitor::snapshotChanged, this, &FleetMetricsFile::onTick,
            Qt::QueuedConnection);
}

void FleetMetricsFile::onTick() {
    const PowerSnapshot& snapshot = m_monitor.snapshot();
    const Timestamp now = snapshot.date();

    // Time on battery: between two ticks that both ran on battery, unless the machine slept.
    const bool onBattery = !snapshot.externalConnected() && snapshot.percent().has_value();
    if (onBattery && m_lastOnBattery) {
        const double gap = now - *m_lastOnBattery;
        // Ticks at 100 s and 160 s add 60 s. A gap over 90 s, or a clock that went back, adds
        // nothing, but this tick still starts the next gap.
        if (gap > 0 && gap <= maxOnBatteryGapSeconds) {
            m_counters.onBatterySeconds += gap;
            const auto watts = snapshot.batteryWatts();
            // A reading of 0 W or below is draw: -8 W over 60 s adds 8 × 60 / 3600 ≈ 0.133 Wh.
            // Other readings leave the time out of drawMeasuredSeconds, so the average covers only
            // measured time.
            if (watts && std::isfinite(*watts) && *watts <= 0) {
                m_counters.drawnWattHours += -*watts * gap / 3600.0;
                m_counters.drawMeasuredSeconds += gap;
            }
        }
    }
    m_lastOnBattery = onBattery ? std::optional(now) : std::nullopt;

    // A charge that ended: counted once, with what it had when last seen open (a discarded
    // one too, so that the energy counters never go back).
    const auto& open = m_monitor.currentSession();
    bool ended = false;
    // The remembered charge has ended once it is no longer current, whether none is open now or
    // another opened in the same tick.
    if (m_openId && (!open || open->id != *m_openId)) {
        ended = true;
        EnergyTotals totals = m_openTotals;
        double throttled = m_openThrottledSeconds;
        // A finished session found in the list supplies its final figures and counts as a charge.
        // One not found adds the totals last seen without adding to chargeSessions.
        for (const auto& session : m_monitor.sessions()) {
            if (session.id == *m_openId) {
                totals = session.totals;
                throttled = session.throttledSeconds;
                ++m_counters.chargeSessions;
                break;
            }
        }
        // Negative totals are clamped to zero so the counters never decrease; an input of 0.001 Wh
        // or less does not mark delivery as measured.
        m_counters.deliveredWattHours += std::max(0.0, totals.inputWattHours);
        m_counters.deliveredMeasured = m_counters.deliveredMeasured || totals.inputWattHours > 0.001;
        m_counters.storedWattHours += std::max(0.0, totals.batteryWattHours);
        m_counters.throttledSeconds += throttled;
        m_openId.reset();
    }
    // Runs after the end check, so when one charge replaced another in a single tick, the old one
    // is already counted and the new one is remembered here.
    if (open) {
        m_openId = open->id;
        m_openTotals = open->totals;
        m_openThrottledSeconds = open->throttledSeconds;
    }
    // std::abs makes a clock that jumped back write too. With the last write at 1000 s, a tick at
    // 1020 s skips and one at 1031 s writes; the first tick always writes.
    if (ended || !m_lastWrite || std::abs(now - *m_lastWrite) >= intervalSeconds) {
        m_lastWrite = now;
        write();
    }
}

std::optional<QString> FleetMetricsFile::write() {
    // A copy: the open charge's figures are added only for this file, since m_counters takes them
    // when the charge ends and would otherwise count them twice.
    FleetCounters counters = m_counters;
    // The charge in progress counts as far as it has come.
    if (m_openId) {
        counters.deliveredWattHours += std::max(0.0, m_openTotals.inputWattHours);
        counters.deliveredMeasured = counters.deliveredMeasured || m_openTotals.inputWattHours > 0.001;
        counters.storedWattHours += std::max(0.0, m_openTotals.batteryWattHours);
        counters.throttledSeconds += m_openThrottledSeconds;
    }
    const QByteArray text = prometheusText(m_monitor.snapshot(), counters,
                                           m_monitor.health().latestMeasuredWattHours());
    const BesideFileOutcome outcome = beside_file::replace(m_path, text);
    // errorChanged fires only when the text changes, including the change to empty on the first
    // success after a failure.
    if (outcome.error != m_error) {
        m_error = outcome.error;
        Q_EMIT errorChanged();
    }
    return outcome.error.isEmpty() ? std::nullopt : std::optional(outcome.error);
}

} // namespace corvane
