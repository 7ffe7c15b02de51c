/*
 * Exposes the monitor's live samples to the charts as a window starting at index m_first, with
 * keys and column values read straight from the monitor's list on each call. refresh recomputes
 * m_first and the time, power and temperature ranges, then emits changed. It is run once at
 * construction and again through the gate when the monitor signals a change.
 */
#include "ui/charts/live_history.h"

#include "monitor/power_monitor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane {

LiveHistory::LiveHistory(const PowerMonitor& monitor, QObject* parent)
    : ChartSource(parent), m_monitor(monitor) {
    m_gate.noteOn(&monitor, &PowerMonitor::liveChanged);
    refresh();
}

void LiveHistory::refresh() {
    const auto& live = m_monitor.live();
    std::vector<double> dates;
    dates.reserve(live.size());
    for (const LiveSample& s : live) dates.push_back(s.date.seconds);
    // key and value add m_first to their index, so it must be recomputed whenever the monitor's
    // list changes.
    m_first = chart::firstInLiveWindow(dates);

    std::vector<double> watts;
    std::vector<double> celsius;
    m_hasDraw = false;
    for (std::size_t i = m_first; i < live.size(); ++i) {
        if (live[i].inputWatts) watts.push_back(*live[i].inputWatts);
        // Battery power enters as its magnitude so the power range also covers draw, not only
        // charging.
        if (live[i].batteryWatts) watts.push_back(std::abs(*live[i].batteryWatts));
        m_hasDraw = m_hasDraw || live[i].batteryWatts.value_or(0.0) < 0.0;
        if (live[i].hottestTemperature) celsius.push_back(*live[i].hottestTemperature);
    }
    // With no samples the window still spans 180 s, ending at 0.
    m_time = dates.empty() ? chart::Domain{-chart::liveWindowSeconds, 0.0}
                           : chart::liveTimeDomain(dates.back());
    m_power = chart::zeroBasedDomain(watts, chart::livePowerHeadroom);
    m_temperature = chart::liveTemperatureDomain(celsius);
    Q_EMIT changed();
}

qsizetype LiveHistory::count() const {
    // The min gives 0 instead of a wrapped count if the list has shrunk below m_first before the
    // next refresh.
    return static_cast<qsizetype>(m_monitor.live().size() - std::min(m_first, m_monitor.live().size()));
}

double LiveHistory::key(qsizetype index) const {
    return m_monitor.live()[m_first + static_cast<std::size_t>(index)].date.seconds;
}

int LiveHistory::column(QStringView role) const {
    if (role == u"inputWatts") return inputWatts;
    if (role == u"batteryWatts") return batteryWatts;
    if (role == u"drawnWatts") return drawnWatts;
    if (role == u"hottestTemperature") return hottestTemperature;
    return -1;
}

double LiveHistory::value(qsizetype index, int column) const {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    const LiveSample& s = m_monitor.live()[m_first + static_cast<std::size_t>(index)];
    switch (column) {
    case inputWatts: return s.inputWatts.value_or(none);
    // A battery power of exactly zero counts as charging: it shows in batteryWatts, and drawnWatts
    // is NaN.
    case batteryWatts: return s.batteryWatts && *s.batteryWatts >= 0.0 ? *s.batteryWatts : none;
    case drawnWatts: return s.batteryWatts && *s.batteryWatts < 0.0 ? -*s.batteryWatts : none;
    case hottestTemperature: return s.hottestTemperature.value_or(none);
    }
    return none;
}

} // namespace corvane
