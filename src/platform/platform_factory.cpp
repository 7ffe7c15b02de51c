/*
 * Builds the Linux platform. Every reader is created over the given sysfs root, and the thermal
 * source and the UPower accessory bridge share one system bus connection.
 */
#include "platform/platform_factory.h"

#include "platform/linux/linux_platform_dbus.h"
#include "platform/linux/linux_readers.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>

namespace corvane {

MissingAccessoryBridge::MissingAccessoryBridge(QString reason) : m_reason(std::move(reason)) {}

QString resolveSysfsRoot(const QString& directory) {
    const QDir dir(directory);
    // For "/tmp/dump" holding sys/class but no class/, the result is "/tmp/dump/sys"; a directory
    // that holds class/ is returned unchanged.
    if (!QFileInfo(dir.filePath(QStringLiteral("class"))).isDir() &&
        QFileInfo(dir.filePath(QStringLiteral("sys/class"))).isDir()) {
        return dir.filePath(QStringLiteral("sys"));
    }
    return directory;
}

Platform makeDefaultPlatform(const PlatformOptions& options) {
    // The Linux readers: sysfs for the battery, chargers, USB-PD, hwmon and thermal zones;
    // UPower for accessory batteries and power-profiles-daemon for the low-power flag.
    const QDBusConnection system = QDBusConnection::systemBus();
    Platform platform;
    platform.thermal = makeLinuxThermalSource(options.sysfsRoot, system);
    platform.battery = makeLinuxBatteryReader(options.sysfsRoot);
    platform.sensors = makeLinuxSensorReader(options.sysfsRoot);
    platform.accessories = makeUPowerBridge(system);
    platform.description = QStringLiteral("Linux: sysfs at %1, UPower, power-profiles-daemon")
                               .arg(options.sysfsRoot);
    platform.deviceForm = readDeviceForm(options.sysfsRoot);
    return platform;
}

} // namespace corvane
