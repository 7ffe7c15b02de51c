#pragma once

#include <QString>
#include <optional>

namespace corvane {

// The device's model identifier:
// - with SIMULATOR_MODEL_IDENTIFIER set in the environment, its value followed by
//   " (simulator)";
// - otherwise the model as the firmware names it: the DMI vendor and product name
//   (<sysfsRoot>/class/dmi/id/sys_vendor and product_name), else the DMI board's vendor and
//   name (desktop boards leave the product name a placeholder), else
//   <procRoot>/device-tree/model (a NUL-terminated text); placeholder names firmware leaves
//   in DMI are not used, and a vendor already at the start of the name is not repeated;
// - only when the firmware names nothing, the uname machine field ("unknown" when uname
//   fails).
// Empty roots mean "/sys" and "/proc". Computed afresh on every call.
QString computeModelIdentifier(const QString& sysfsRoot = {}, const QString& procRoot = {});

// The model as the firmware of the machine under `sysfsRoot` names it (DMI, else the device
// tree's model under <sysfsRoot>/firmware/devicetree/base, else, with a proc root, its
// device-tree/model); absent when the firmware names nothing. Without a proc root nothing of
// the running system is read: a copied tree of another machine is named by its own files
// or not at all, never by this machine's architecture.
std::optional<QString> firmwareModel(const QString& sysfsRoot,
                                     const std::optional<QString>& procRoot);

} // namespace corvane
