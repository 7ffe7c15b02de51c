#pragma once

namespace corvane {

class PowerSnapshot;

// Whether any battery was read: the registry entry holds a value or a power-source record
// exists. A desktop or a virtual machine has neither, and is then neither charging nor
// on battery.
bool hasBattery(const PowerSnapshot& snapshot);

} // namespace corvane
