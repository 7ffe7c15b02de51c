/*
 * Keeps a thermal state and low-power flag in step with a ThermalSource: the constructor takes one
 * reading of each, and every poll() reads both again and emits a signal only for a field whose
 * value moved.
 */
#include "platform/thermal_monitor.h"

namespace corvane {

ThermalMonitor::ThermalMonitor(std::unique_ptr<ThermalSource> source,
                               std::shared_ptr<const Clock> clock, QObject* parent)
    : QObject(parent), m_source(std::move(source)), m_clock(std::move(clock)) {
    if (!m_source) {
        m_source = std::make_unique<NominalThermalSource>();
    }
    if (!m_clock) {
        m_clock = std::make_shared<SystemClock>();
    }
    m_state = m_source->thermalState();
    m_lowPowerMode = m_source->isLowPowerModeEnabled();
    m_stateSince = m_clock->now();
}

ThermalMonitor::~ThermalMonitor() = default;

void ThermalMonitor::poll() {
    const ThermalState state = m_source->thermalState();
    if (state != m_state) {
        m_state = state;
        // Only a change of state restarts stateSince; a change of the low-power flag alone leaves
        // it and secondsInState() running.
        m_stateSince = m_clock->now();
        Q_EMIT stateChanged();
        Q_EMIT stateSinceChanged();
    }
    const bool lowPower = m_source->isLowPowerModeEnabled();
    if (lowPower != m_lowPowerMode) {
        m_lowPowerMode = lowPower;
        Q_EMIT lowPowerModeChanged();
    }
}

} // namespace corvane
