#include "model/energy_accumulator.h"

#include "model/power_snapshot.h"
#include "model/registry_keys.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace corvane {

namespace {

// Longest gap between two snapshots that is still integrated; anything longer is a stretch
// the program did not watch.
constexpr double maximumIntervalSeconds = 10.0;

double positiveOrZero(double value) {
    return value > 0.0 ? value : 0.0;
}

// A reading that is not finite (an overflowing product of absurd volts and amps) counts as
// no reading: one bad tick must not make every later total infinite.
double finiteOrZero(std::optional<double> value) {
    return value && std::isfinite(*value) ? *value : 0.0;
}

EnergyAccumulator::Sample sampleOf(const PowerSnapshot& snapshot) {
    EnergyAccumulator::Sample sample;
    sample.date = snapshot.date();
    sample.inputWatts = finiteOrZero(snapshot.inputWatts());
    sample.batteryWatts = positiveOrZero(finiteOrZero(snapshot.batteryWatts()));
    double amps = 0.0;
    if (auto milliamps = integerValue(snapshot.registry(), keys::registry::instantAmperage)) {
        amps = static_cast<double>(*milliamps) / 1000.0;
    } else if (auto rail = snapshot.batteryRailCurrent()) {
        amps = *rail;
    }
    sample.batteryAmps = positiveOrZero(finiteOrZero(amps));
    return sample;
}

} // namespace

void EnergyAccumulator::reset() {
    m_totals = EnergyTotals{};
    m_previous.reset();
}

void EnergyAccumulator::resume(const EnergyTotals& totals) {
    m_totals = totals;
    m_previous.reset();
}

void EnergyAccumulator::add(const PowerSnapshot& snapshot) {
    const Sample sample = sampleOf(snapshot);
    if (m_previous) {
        const double dt = sample.date - m_previous->date;
        if (dt > 0.0 && dt <= maximumIntervalSeconds) {
            const double hours = dt / 3600.0;
            m_totals.inputWattHours += hours * (sample.inputWatts + m_previous->inputWatts) / 2.0;
            m_totals.batteryWattHours +=
                hours * (sample.batteryWatts + m_previous->batteryWatts) / 2.0;
            m_totals.batteryMilliAmpHours +=
                hours * (sample.batteryAmps + m_previous->batteryAmps) / 2.0 * 1000.0;
            m_totals.integratedSeconds += dt;
        }
    }
    m_previous = sample;
}

} // namespace corvane
