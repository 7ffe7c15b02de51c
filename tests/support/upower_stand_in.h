#pragma once

// A stand-in for upowerd on a private bus: dbusmock's UPower template and one battery object,
// BAT0, with or without UPower's charge-limit properties. Its EnableChargeThreshold switches
// ChargeThresholdEnabled (announced as UPower does) or refuses the way it is told; dbusmock
// keeps every call, read with calls().

#include "private_bus.h"

#include <QDBusObjectPath>

namespace corvane::testing {

class UPowerStandIn {
public:
    static inline const QString service = QStringLiteral("org.freedesktop.UPower");
    static inline const QString path = QStringLiteral("/org/freedesktop/UPower");
    static inline const QString batteryPath =
        QStringLiteral("/org/freedesktop/UPower/devices/battery_BAT0");
    static inline const QString deviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
    static inline const QString enable = QStringLiteral("EnableChargeThreshold");

    // What EnableChargeThreshold does: switch the limit, or refuse with this D-Bus error.
    struct Answer {
        QString errorName;   // empty: switches
        QString errorMessage;
    };

    // UPower 1.90.5 and later: the limit's properties, with the preset start and end
    // (UPower's "leave it alone" value, 4294967295, where there is none).
    static QVariantMap thresholdProperties(bool enabled, uint start, uint end) {
        return {{QStringLiteral("ChargeThresholdSupported"), true},
                {QStringLiteral("ChargeThresholdEnabled"), enabled},
                {QStringLiteral("ChargeStartThreshold"), start},
                {QStringLiteral("ChargeEndThreshold"), end}};
    }

    explicit UPowerStandIn(PrivateBus& bus) : m_bus(bus) {}

    // Starts the daemon with BAT0 carrying `extra` besides the battery's usual properties (none
    // of the limit's: the UPower of Debian 12).
    void start(const QVariantMap& extra = {}, const Answer& answer = {}) {
        QString error;
        m_process = m_bus.startMock({QStringLiteral("--template"), QStringLiteral("upower"),
                                     QStringLiteral("-p"), QStringLiteral(R"({"DaemonVersion": "1.90.6"})")},
                                    service, &error);
        ASSERT_TRUE(m_process.isRunning()) << error.toStdString();
        QVariantMap properties{{QStringLiteral("Type"), 2U},
                               {QStringLiteral("PowerSupply"), true},
                               {QStringLiteral("IsPresent"), true},
                               {QStringLiteral("NativePath"), QStringLiteral("BAT0")},
                               {QStringLiteral("Percentage"), 60.0},
                               {QStringLiteral("State"), 1U}};
        properties.insert(extra);
        QList<MockMethod> methods;
        if (extra.contains(QStringLiteral("ChargeThresholdSupported"))) {
            const QString code =
                answer.errorName.isEmpty()
                    ? QStringLiteral("self.Set('%1', 'ChargeThresholdEnabled', args[0])").arg(deviceInterface)
                    : QStringLiteral("raise dbus.exceptions.DBusException('%1', name='%2')")
                          .arg(answer.errorMessage, answer.errorName);
            methods << MockMethod{enable, QStringLiteral("b"), QString(), code};
        }
        const QDBusMessage added =
            m_bus.addMockObject(service, path, batteryPath, deviceInterface, properties, methods);
        ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();
        const QDBusMessage announced = m_bus.call(
            service, path, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"),
            {service, QStringLiteral("DeviceAdded"), QStringLiteral("o"),
             QVariantList{QVariant::fromValue(QDBusObjectPath(batteryPath))}});
        ASSERT_EQ(announced.type(), QDBusMessage::ReplyMessage)
            << announced.errorMessage().toStdString();
    }

    // The argument of every EnableChargeThreshold call so far.
    QList<bool> calls() const {
        QList<bool> switches;
        for (const QVariantList& arguments : m_bus.mockCalls(service, batteryPath, enable)) {
            switches << (!arguments.isEmpty() && arguments.constFirst().toBool());
        }
        return switches;
    }

private:
    PrivateBus& m_bus;
    ChildProcess m_process;
};

} // namespace corvane::testing
