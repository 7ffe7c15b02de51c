#include "monitor/rate_estimator.h"

namespace corvane {

namespace {
// Milliamp-hours to watt-hours at a typical lithium-ion cell voltage.
constexpr double kNominalCellVolts = 3.87;
} // namespace

double batteryWattHours(const PowerSnapshot& snapshot, double configuredWattHours) {
    // The pack's own energy where it states one: a laptop's pack of cells in series holds
    // several times what its mAh make at one cell's voltage.
    if (const auto energy = snapshot.designEnergyWattHours()) {
        return *energy;
    }
    // A charge alone, with no pack voltage: a phone's single cell.
    if (const auto design = snapshot.designCapacity(); design && *design >= 1) {
        return static_cast<double>(*design) * kNominalCellVolts / 1000.0;
    }
    return configuredWattHours;
}

bool RateEstimator::update(const PowerSnapshot& snapshot, double batteryWattHours) {
    const std::optional<double> before = m_watts;
    const std::optional<std::int64_t> percent = snapshot.percent();
    if (!percent) {
        // The log is kept: the next tick with a percentage can restore the estimate.
        m_watts.reset();
        return m_watts != before;
    }

    const bool charging = snapshot.isCharging();
    if (m_lastChargingFlag != charging) {
        // One estimate never spans a change between charging and not charging.
        m_lastChargingFlag = charging;
        m_log.clear();
        m_watts.reset();
    }

    if (m_log.empty() || m_log.back().percent != *percent) {
        m_log.push_back({snapshot.date(), *percent});
        if (m_log.size() > logCapacity) {
            m_log.erase(m_log.begin(), m_log.end() - static_cast<std::ptrdiff_t>(logCapacity));
        }
    }

    if (m_log.size() >= 3) {
        // The first entry is left out: the percentage it marks may have been reached long
        // before it was first seen.
        const PercentLogEntry& first = m_log[1];
        const PercentLogEntry& last = m_log.back();
        const double hours = (last.date - first.date) / 3600.0;
        if (hours > 0.0) {
            const double fraction = static_cast<double>(last.percent - first.percent) / 100.0;
            m_watts = fraction * batteryWattHours / hours;
        }
    }
    return m_watts != before;
}

} // namespace corvane
