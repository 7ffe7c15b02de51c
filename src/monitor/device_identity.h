#pragma once

#include <QString>

namespace corvane {

// The device's model identifier:
// - with SIMULATOR_MODEL_IDENTIFIER set in the environment, its value followed by
//   " (simulator)";
// - otherwise the uname machine field ("unknown" when uname fails), preceded by the
//   model's name in the form "<model name> (<machine>)" when the firmware gives one:
//   <sysfsRoot>/class/dmi/id/product_name, else <procRoot>/device-tree/model (a
//   NUL-terminated text). Placeholder names firmware leaves in DMI are not used.
// Empty roots mean "/sys" and "/proc". Computed afresh on every call.
QString computeModelIdentifier(const QString& sysfsRoot = {}, const QString& procRoot = {});

} // namespace corvane
