#pragma once

#include <QString>
#include <optional>

namespace corvane {

// What kind of device the program runs on, for the outline the heat map draws.
enum class DeviceForm { phone, laptop, desktop };

// "phone", "laptop", "desktop" (the names trace files use).
QString deviceFormName(DeviceForm form);
std::optional<DeviceForm> deviceFormFromName(const QString& name);

// The device under `sysfsRoot` ("/sys" on a running system):
// - a phone when the device tree's chassis-type (firmware/devicetree/base/chassis-type) is
//   "handset", and a tablet too (there or DMI chassis_type 30): a handheld slate;
// - a laptop when it is "laptop" or "convertible", or when DMI's chassis_type
//   (class/dmi/id/chassis_type) is one of the SMBIOS portable kinds: 8 portable, 9 laptop,
//   10 notebook, 14 sub-notebook, 31 convertible, 32 detachable;
// - a desktop otherwise, also when neither file exists or can be read.
DeviceForm readDeviceForm(const QString& sysfsRoot);

} // namespace corvane
