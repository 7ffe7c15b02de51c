#pragma once

// The Linux readers that talk to system services over D-Bus: the accessory bridge over
// UPower and the thermal source (sysfs thermal zones plus power-profiles-daemon). Nothing
// here blocks a tick: values come from caches that signals and asynchronous calls fill.

#include "platform/readers.h"

#include <QDBusConnection>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace corvane {

// The accessory bridge over UPower on the given (system) bus. When UPower is not on the bus
// its status is frameworkMissing("UPower is not running on the system bus").
std::unique_ptr<AccessoryBridge> makeUPowerBridge(QDBusConnection system);

// The thermal source reading thermal zones and cooling devices under sysfsRoot ("/sys" on a
// running system) and power-profiles-daemon on the given bus (when it is connected).
std::unique_ptr<ThermalSource> makeLinuxThermalSource(const QString& sysfsRoot,
                                                      QDBusConnection system);

namespace dbus {

// Timeout of every asynchronous call.
inline constexpr int kCallTimeoutMs = 5000;
// Timeout of the one blocking probe made while a reader is constructed.
inline constexpr int kProbeTimeoutMs = 1000;

inline const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Whether the name is owned on the bus now, or can be started on demand. Blocks for at most
// two calls of kProbeTimeoutMs to the bus daemon; meant for construction only.
bool nameIsAvailable(const QDBusConnection& bus, const QString& name);

// Typed reads of property values as QtDBus delivers them; a value of another type is absent.
std::optional<QString> textOf(const QVariant& value);
// Any integer type (D-Bus y, n, q, i, u, x, t).
std::optional<qint64> integerOf(const QVariant& value);
std::optional<double> doubleOf(const QVariant& value);
std::optional<bool> boolOf(const QVariant& value);
// An a{sv} argument (as a QDBusArgument or an already converted map); empty otherwise.
QVariantMap mapOf(const QVariant& argument);
// An "as" argument; empty otherwise.
QStringList stringListOf(const QVariant& argument);

} // namespace dbus
} // namespace corvane
