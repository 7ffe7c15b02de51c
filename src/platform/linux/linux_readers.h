#pragma once

#include "platform/readers.h"

#include <QString>
#include <memory>

namespace corvane {

// The Linux readers over a sysfs tree: "/sys" on a running system, a fixture tree in tests
// (the directory that holds class/). A missing tree gives readers with empty results.
std::unique_ptr<BatteryReader> makeLinuxBatteryReader(const QString& sysfsRoot);
std::unique_ptr<SensorReader> makeLinuxSensorReader(const QString& sysfsRoot);

} // namespace corvane
