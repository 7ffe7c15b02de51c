/*
 * Builds the UPower accessory bridge and the Linux thermal source. Also supplies the helpers
 * readers use to probe the bus and to read D-Bus values by exact type. nameIsAvailable asks the
 * bus daemon synchronously: first whether the name has an owner, then whether it can be activated.
 * The typed readers give an absent value or an empty container whenever a QVariant's stored type
 * is not the expected one, rather than converting it.
 */
#include "platform/linux/linux_platform_dbus.h"

#include "platform/bridge/battery_center_bridge.h"
#include "platform/linux/sysfs/linux_thermal_source.h"
#include "platform/linux/power_profiles.h"
#include "platform/linux/upower_bridge.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <limits>

namespace corvane {

namespace {

// Asks the bus daemon itself; a failed or late answer is absent.
QDBusMessage askBusDaemon(const QDBusConnection& bus, const QString& method,
                          const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), method);
    call.setArguments(arguments);
    // Blocks for at most the probe timeout; an error or timeout comes back as an error message,
    // which firstReplyValue turns into an empty QVariant.
    return bus.call(call, QDBus::Block, dbus::kProbeTimeoutMs);
}

QVariant firstReplyValue(const QDBusMessage& reply) {
    // Only a method reply with at least one argument yields a value; error and empty replies give
    // an invalid QVariant, which every typed reader below treats as absent.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    return reply.arguments().constFirst();
}

} // namespace

std::unique_ptr<AccessoryBridge> makeUPowerBridge(QDBusConnection system) {
    return std::make_unique<BatteryCenterBridge>(std::make_shared<UPowerObjectRuntime>(system));
}

std::unique_ptr<ThermalSource> makeLinuxThermalSource(const QString& sysfsRoot,
                                                      QDBusConnection system) {
    // With no connected bus, the profiles client stays null and the thermal source gets none;
    // sysfs is read either way.
    std::shared_ptr<PowerProfilesClient> profiles;
    if (system.isConnected()) {
        profiles = std::make_shared<PowerProfilesClient>(system);
    }
    return std::make_unique<LinuxThermalSource>(sysfsRoot, std::move(profiles));
}

namespace dbus {

bool nameIsAvailable(const QDBusConnection& bus, const QString& name) {
    if (!bus.isConnected()) {
        return false;
    }
    // Checking the owner first means the list of activatable names is only fetched when the name
    // is not running now.
    const QVariant owned = firstReplyValue(askBusDaemon(bus, QStringLiteral("NameHasOwner"), {name}));
    if (boolOf(owned).value_or(false)) {
        return true;
    }
    const QVariant activatable =
        firstReplyValue(askBusDaemon(bus, QStringLiteral("ListActivatableNames"), {}));
    return stringListOf(activatable).contains(name);
}

std::optional<QString> textOf(const QVariant& value) {
    // Exact-type checks: a string holding "42" is not an integer, and an int is not a double.
    if (value.metaType() == QMetaType::fromType<QString>()) {
        return value.toString();
    }
    return std::nullopt;
}

std::optional<qint64> integerOf(const QVariant& value) {
    // Every listed type fits qint64 unchanged; only the unsigned 64-bit case can overflow. 2^63 -
    // 1 is returned as is, and 2^63 is absent.
    switch (value.metaType().id()) {
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        if (v > static_cast<qulonglong>(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return static_cast<qint64>(v);
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> doubleOf(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<double>()) {
        return value.toDouble();
    }
    return std::nullopt;
}

std::optional<bool> boolOf(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<bool>()) {
        return value.toBool();
    }
    return std::nullopt;
}

QVariantMap mapOf(const QVariant& argument) {
    // Only a QDBusArgument positioned at a map is demarshalled, so an array or struct gives an
    // empty map rather than a failed extraction.
    if (argument.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const auto dbusArgument = argument.value<QDBusArgument>();
        if (dbusArgument.currentType() != QDBusArgument::MapType) {
            return {};
        }
        QVariantMap map;
        dbusArgument >> map;
        return map;
    }
    if (argument.metaType() == QMetaType::fromType<QVariantMap>()) {
        return argument.toMap();
    }
    return {};
}

QStringList stringListOf(const QVariant& argument) {
    // An already converted QStringList is taken as is. A raw argument must be an array with
    // signature exactly "as", so an array of object paths gives an empty list.
    if (argument.metaType() == QMetaType::fromType<QStringList>()) {
        return argument.toStringList();
    }
    if (argument.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const auto dbusArgument = argument.value<QDBusArgument>();
        if (dbusArgument.currentType() == QDBusArgument::ArrayType &&
            dbusArgument.currentSignature() == QLatin1String("as")) {
            QStringList list;
            dbusArgument >> list;
            return list;
        }
    }
    return {};
}

} // namespace dbus
} // namespace corvane
