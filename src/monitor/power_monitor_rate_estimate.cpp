// PowerMonitor's on-battery power estimate (the rest of the class is in power_monitor.cpp):
// the slope of the battery percentage over its latest steps, converted to watts with the
// battery's energy.
#include "monitor/power_monitor.h"

namespace corvane {

namespace {
// Milliamp-hours to watt-hours at a typical lithium-ion cell voltage.
constexpr double kNominalCellVolts = 3.87;
} // namespace

double PowerMonitor::effectiveBatteryWattHours(const PowerSnapshot& snapshot) const {
    // The pack's own energy where it states one: a laptop's pack of cells in series holds
    // several times what its mAh make at one cell's voltage.
    if (const auto energy = snapshot.designEnergyWattHours()) {
        return *energy;
    }
    // A charge alone, with no pack voltage: a phone's single cell.
    if (const auto design = snapshot.designCapacity(); design && *design >= 1) {
        return static_cast<double>(*design) * kNominalCellVolts / 1000.0;
    }
    return m_configuredBatteryWattHours;
}

void PowerMonitor::updateRateEstimate(const PowerSnapshot& snapshot) {
    const std::optional<std::int64_t> percent = snapshot.percent();
    if (!percent) {
        // The log is kept: the next tick with a percentage can restore the estimate.
        assign(m_rateEstimateWatts, std::optional<double>(), &PowerMonitor::rateEstimateWattsChanged);
        return;
    }

    const bool charging = snapshot.isCharging();
    if (m_lastChargingFlag != charging) {
        // One estimate never spans a change between charging and not charging.
        m_lastChargingFlag = charging;
        m_percentLog.clear();
        assign(m_rateEstimateWatts, std::optional<double>(),
               &PowerMonitor::rateEstimateWattsChanged);
    }

    if (m_percentLog.empty() || m_percentLog.back().percent != *percent) {
        m_percentLog.push_back({snapshot.date(), *percent});
        if (m_percentLog.size() > percentLogCapacity) {
            m_percentLog.erase(m_percentLog.begin(),
                               m_percentLog.end() -
                                   static_cast<std::ptrdiff_t>(percentLogCapacity));
        }
    }

    if (m_percentLog.size() >= 3) {
        // The first entry is left out: the percentage it marks may have been reached long
        // before it was first seen.
        const PercentLogEntry& first = m_percentLog[1];
        const PercentLogEntry& last = m_percentLog.back();
        const double hours = (last.date - first.date) / 3600.0;
        if (hours > 0.0) {
            const double fraction = static_cast<double>(last.percent - first.percent) / 100.0;
            assign(m_rateEstimateWatts,
                   std::optional<double>(fraction * effectiveBatteryWattHours(snapshot) / hours),
                   &PowerMonitor::rateEstimateWattsChanged);
        }
    }
}

} // namespace corvane
