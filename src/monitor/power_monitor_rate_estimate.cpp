// PowerMonitor's on-battery power estimate (the rest of the class is in power_monitor.cpp):
// the battery energy that the estimator (rate_estimator.h) converts percent with.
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
    return m_preferences.configuredBatteryWattHours();
}

void PowerMonitor::updateRateEstimate(const PowerSnapshot& snapshot) {
    if (m_rateEstimator.update(snapshot, effectiveBatteryWattHours(snapshot))) {
        Q_EMIT rateEstimateWattsChanged();
    }
}

} // namespace corvane
