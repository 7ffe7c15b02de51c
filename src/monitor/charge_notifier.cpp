#include "monitor/charge_notifier.h"

#include "monitor/power_monitor.h"

namespace corvane {

ChargeNotifier::ChargeNotifier(PowerMonitor& monitor, Switches switches, Show show,
                               QObject* parent)
    : QObject(parent), m_monitor(monitor), m_switches(std::move(switches)),
      m_show(std::move(show)) {
    connect(&monitor, &PowerMonitor::tickChanged, this, &ChargeNotifier::onTick);
}

void ChargeNotifier::onTick() {
    if (m_monitor.isViewer()) return;
    const EnergyTotals& totals = m_monitor.sessionTotals();
    // Nothing measured into the battery is no figure, not 0 Wh.
    const std::optional<double> charged =
        totals.batteryWattHours > 0.0 ? std::optional(totals.batteryWattHours) : std::nullopt;
    const AlertTick tick{m_monitor.snapshot(), m_monitor.thermal()->throttled(),
                         m_monitor.devices(), charged};
    // Every kind is worked out, so that one switched off still counts as told; the switches
    // are read (the settings file again) only when something is due, not at every tick.
    const std::vector<Alert> due = m_alerts.update(tick, AlertSwitches{});
    if (due.empty()) return;
    const AlertSwitches switches = m_switches();
    for (const Alert& alert : due) {
        if (switches.allows(alert.kind)) m_show(alert);
    }
}

QString alertTag(AlertKind kind) {
    switch (kind) {
    case AlertKind::charged: return QStringLiteral("charged");
    case AlertKind::slowedByHeat: return QStringLiteral("slowed-by-heat");
    case AlertKind::chargerLimited: return QStringLiteral("charger-limited");
    case AlertKind::accessoryLow: return QStringLiteral("accessory-low");
    }
    return QStringLiteral("charge");
}

} // namespace corvane
