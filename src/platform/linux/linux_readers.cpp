/*
 * Creates the sysfs-backed battery and sensor readers for a given tree root, behind their abstract
 * reader interfaces.
 */
#include "platform/linux/linux_readers.h"

#include "platform/linux/sysfs/battery_reader.h"
#include "platform/linux/sysfs/sensor_reader.h"

namespace corvane {

std::unique_ptr<BatteryReader> makeLinuxBatteryReader(const QString& sysfsRoot) {
    return std::make_unique<SysfsBatteryReader>(sysfsRoot);
}

std::unique_ptr<SensorReader> makeLinuxSensorReader(const QString& sysfsRoot) {
    return std::make_unique<SysfsSensorReader>(sysfsRoot);
}

} // namespace corvane
