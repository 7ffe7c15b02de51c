/*
 * Routes charge alerts to desktop notifications. The notifier gets the monitor, a callback that
 * reads the current notification switches from the preferences on each call, and a sink that shows
 * each alert on m_desktop. Failures that m_desktop reports are written to the run's error stream.
 * m_desktop is declared before m_notifier, so it exists before the sink can reach it.
 */
#include "app/charge_notifications.h"

#include "app/run.h"
#include "monitor/power_monitor.h"

namespace corvane {

ChargeNotifications::ChargeNotifications(PowerMonitor& monitor, const RunStreams& streams)
    : m_notifier(
          monitor, [&monitor] { return monitor.preferences().currentNotificationSwitches(); },
          [this](const Alert& alert) {
              // Each its own id: the portal would replace an earlier one of the same id.
              m_desktop.show(alertTag(alert.kind) + QLatin1Char('-') + QString::number(++m_shown),
                             alert.title, alert.body);
          }) {
    // m_desktop as the context object ends the connection when m_desktop goes. `streams` is
    // captured by reference, so it must outlive this object.
    QObject::connect(&m_desktop, &DesktopNotifications::failed, &m_desktop,
                     [&streams](const QString& reason) {
                         streams.err(QStringLiteral("corvane: cannot show a notification: ") +
                                     reason);
                     });
}

void ChargeNotifications::finish(int timeoutMs) {
    m_desktop.waitUntilSent(timeoutMs);
}

} // namespace corvane
