/*
 * Publishes the live figures as D-Bus properties. Each snapshot or thermal change recomputes the
 * property map into m_latest, and publish() compares it with m_published to send one
 * PropertiesChanged holding the changed values and the keys that vanished. Signals are spaced at
 * least minimumIntervalMs apart by m_sinceSignal and a single-shot timer; when the timer fires it
 * publishes whatever m_latest holds then. Get, GetAll and Set check the caller and the interface
 * first, then answer only from m_published, so a reader never sees figures the last signal did not
 * announce.
 */
#include "monitor/live_figures_service.h"

#include "monitor/bus_caller.h"
#include "monitor/power_monitor.h"

#include <QDBusMessage>
#include <QStringList>

namespace corvane {

namespace {

const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Separates a real figure that is absent right now from a name that was never a property, so the
// error reply can say which one it is.
bool isFigure(const QString& name) {
    static const QStringList names{
        live_property::inputWatts,    live_property::batteryWatts,   live_property::percent,
        live_property::stateText,     live_property::state,          live_property::secondsToFull,
        live_property::secondsToEmpty, live_property::throttled,     live_property::source};
    return names.contains(name);
}

} // namespace

LiveFiguresService::LiveFiguresService(QObject* owner, const QDBusContext& ownerContext,
                                       PowerMonitor& monitor, QDBusConnection bus, QString path,
                                       int minimumIntervalMs)
    : QDBusAbstractAdaptor(owner), m_call(ownerContext), m_monitor(monitor), m_bus(std::move(bus)),
      m_path(std::move(path)), m_minimumIntervalMs(minimumIntervalMs) {
    m_pending.setSingleShot(true);
    connect(&m_pending, &QTimer::timeout, this, &LiveFiguresService::publish);
    connect(&monitor, &PowerMonitor::snapshotChanged, this, &LiveFiguresService::onTick);
    connect(monitor.thermal(), &ThermalMonitor::stateChanged, this, &LiveFiguresService::onTick);
    // When the monitor has already ticked before this adaptor exists, its current figures are
    // published at once instead of waiting for the next change.
    if (monitor.tick() > 0) onTick();
}

void LiveFiguresService::onTick() {
    // A viewing window's readings are its own; the process that records publishes.
    m_latest = m_monitor.isViewer()
                   ? QVariantMap()
                   : liveFiguresProperties(
                         liveFigures(m_monitor.snapshot(), m_monitor.thermal()->throttled()));
    // If a send is already pending, the timer's publish will pick up this newer m_latest, so the
    // timer is not restarted. A viewer's empty map invalidates every key published so far.
    if (m_latest == m_published || m_pending.isActive()) return;
    // A burst of ticks (a replay played fast, a charger's events) becomes one signal a
    // second carrying the newest figures.
    const qint64 since = m_sinceSignal.isValid() ? m_sinceSignal.elapsed() : m_minimumIntervalMs;
    // Before the first signal, the elapsed time counts as a full interval, so the first change is
    // sent at once.
    if (since >= m_minimumIntervalMs) {
        publish();
    } else {
        // For example, with a 1000 ms interval and the last signal 300 ms ago, the send waits 700
        // ms.
        m_pending.start(static_cast<int>(m_minimumIntervalMs - since));
    }
}

void LiveFiguresService::publish() {
    QVariantMap changed;
    QStringList invalidated;
    for (auto it = m_latest.cbegin(); it != m_latest.cend(); ++it) {
        // A key missing from m_published yields an invalid QVariant, which never equals a real
        // value, so new figures count as changed.
        if (m_published.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
    }
    for (auto it = m_published.cbegin(); it != m_published.cend(); ++it) {
        if (!m_latest.contains(it.key())) invalidated << it.key();
    }
    // m_published is taken over even when nothing differs. The interval clock restarts only when a
    // signal actually goes out.
    m_published = m_latest;
    if (changed.isEmpty() && invalidated.isEmpty()) return;
    m_sinceSignal.start();
    QDBusMessage signal = QDBusMessage::createSignal(m_path, kPropertiesInterface,
                                                     QStringLiteral("PropertiesChanged"));
    // PropertiesChanged carries the interface name, a map of changed values and a list of
    // invalidated names, in this order.
    signal << liveFiguresInterface << changed << invalidated;
    m_bus.send(signal);
}

bool LiveFiguresService::callAllowed(const QString& interface) {
    if (!callerIsThisUser(m_call, QStringLiteral("only the user Corvane runs for may read its "
                                                "live figures"))) {
        return false;
    }
    if (interface != liveFiguresInterface) {
        // Only the figures' interface has properties on this object.
        m_call.sendErrorReply(QDBusError::UnknownInterface,
                       QStringLiteral("no properties of interface %1 here").arg(interface));
        return false;
    }
    return true;
}

QDBusVariant LiveFiguresService::Get(const QString& interface, const QString& name) {
    // After an error reply has been sent through the context, the empty return value is not what
    // the caller receives.
    if (!callAllowed(interface)) return {};
    // The answer comes from m_published, not m_latest, so a change held back by the interval is
    // invisible until its signal is sent.
    const auto it = m_published.constFind(name);
    if (it != m_published.cend()) return QDBusVariant(*it);
    // Unknown names are cut to 64 characters in the message, so a long name is not echoed back
    // whole.
    m_call.sendErrorReply(QDBusError::UnknownProperty,
                   isFigure(name) ? QStringLiteral("%1 is not known now: this device does not "
                                                   "report it, or nothing is recorded")
                                        .arg(name)
                                  : QStringLiteral("no property %1").arg(name.left(64)));
    return {};
}

QVariantMap LiveFiguresService::GetAll(const QString& interface) {
    if (!callAllowed(interface)) return {};
    return m_published;
}

// Every Set that passes the checks is refused: a figure gets PropertyReadOnly, and any other name
// gets UnknownProperty.
void LiveFiguresService::Set(const QString& interface, const QString& name, const QDBusVariant&) {
    if (!callAllowed(interface)) return;
    m_call.sendErrorReply(isFigure(name) ? QDBusError::PropertyReadOnly : QDBusError::UnknownProperty,
                   isFigure(name) ? QStringLiteral("%1 is a reading; it cannot be set").arg(name)
                                  : QStringLiteral("no property %1").arg(name.left(64)));
}

} // namespace corvane
