#pragma once

#include "model/property_value.h"
#include "platform/linux/sysfs/supply_files.h"

// The charger as the adapter details describe it: its names, the kind of source, the PD
// menu its port's partner advertises and the contract in force.
namespace corvane::sysfs {

// Whether a port has a partner and takes power from it.
bool portSinks(const PortFiles& port);

// The adapter details of `charger` on `port`; either may be null (a port with no supply
// bound to it, a supply on no known port).
PropertyDictionary adapterDictionary(const ChargerFiles* charger, const PortFiles* port);

} // namespace corvane::sysfs
