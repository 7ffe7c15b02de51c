#pragma once

#include "monitor/live_figures.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QTimer>
#include <QVariantMap>

namespace corvane {

class PowerMonitor;

inline const QString liveFiguresInterface = QStringLiteral("io.github.corvane.LiveFigures1");

// The live figures as properties of io.github.corvane.LiveFigures1 on the bus object of the
// process that records: the background recorder's, or the window's when no recorder runs.
// A panel, a status bar or `corvane --watch` reads them instead of sampling the device a
// second time.
//
//   InputWatts    d  watts from the charger
//   BatteryWatts  d  watts into the battery (+) or drawn from it (−)
//   Percent       d  the charge level, 0 to 100
//   State         s  the state in words ("Charging", "On battery", "Charging on hold"…)
//   StateCode     u  the state as a number (see LiveState)
//   TimeToFull    x  seconds until full, while charging and when the gauge says
//   TimeToEmpty   x  seconds until empty, on battery and when the gauge says
//   Throttled     b  whether the system is thermally throttling
//   Source        s  where the power comes from ("USB-C", "Wireless", "Battery"…)
//
// A figure the device does not report is absent rather than a made-up 0: GetAll leaves it
// out, Get answers it with UnknownProperty, and PropertiesChanged lists it among the
// invalidated properties when it goes away. PropertiesChanged is sent at most once a
// second, with only the figures that changed since the last one.
//
// The bus library's own property handling would give each figure the type of its C++
// property, a variant inside the variant for a figure that may be absent. So this adaptor
// answers org.freedesktop.DBus.Properties of its object itself (the library hands a call
// to an adaptor before its own handling), with each figure in its own type, and serves
// only callers of this user, as the recorder's methods do. The owner object is registered
// with ExportAdaptors; its own methods stay as they are, and it has no Qt properties on the
// bus that this would hide. The library tells an adaptor's caller to its owner, so the
// owner is a QDBusContext too, and the adaptor asks it.
//
// A window that only views another process's history publishes nothing (the recorder
// does): its properties are absent until it takes over the recording.
class LiveFiguresService : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.Properties")
    // What Introspect shows of this adaptor: the figures' interface (the bus library adds
    // the standard Properties interface itself).
    Q_CLASSINFO("D-Bus Introspection",
                "  <interface name=\"io.github.corvane.LiveFigures1\">\n"
                "    <property name=\"InputWatts\" type=\"d\" access=\"read\"/>\n"
                "    <property name=\"BatteryWatts\" type=\"d\" access=\"read\"/>\n"
                "    <property name=\"Percent\" type=\"d\" access=\"read\"/>\n"
                "    <property name=\"State\" type=\"s\" access=\"read\"/>\n"
                "    <property name=\"StateCode\" type=\"u\" access=\"read\"/>\n"
                "    <property name=\"TimeToFull\" type=\"x\" access=\"read\"/>\n"
                "    <property name=\"TimeToEmpty\" type=\"x\" access=\"read\"/>\n"
                "    <property name=\"Throttled\" type=\"b\" access=\"read\"/>\n"
                "    <property name=\"Source\" type=\"s\" access=\"read\"/>\n"
                "  </interface>\n")
public:
    // Publishes on `bus` at `path`, the path `owner` is (or will be) registered at;
    // `ownerContext` is the owner as the bus library's context of a call.
    LiveFiguresService(QObject* owner, const QDBusContext& ownerContext, PowerMonitor& monitor,
                       QDBusConnection bus, QString path, int minimumIntervalMs = 1000);

    // What the properties answer now: what the last PropertiesChanged said.
    const QVariantMap& published() const { return m_published; }

public Q_SLOTS:
    QDBusVariant Get(const QString& interface, const QString& name);
    QVariantMap GetAll(const QString& interface);
    void Set(const QString& interface, const QString& name, const QDBusVariant& value);

private:
    void onTick();
    void publish();
    // Whether a call may be answered: from this user, about the figures' interface.
    bool callAllowed(const QString& interface);

    const QDBusContext& m_call;
    PowerMonitor& m_monitor;
    QDBusConnection m_bus;
    QString m_path;
    int m_minimumIntervalMs;
    QVariantMap m_latest;    // the figures of the newest tick
    QVariantMap m_published; // what the properties answer and the last signal said
    QElapsedTimer m_sinceSignal;
    QTimer m_pending;
};

} // namespace corvane
