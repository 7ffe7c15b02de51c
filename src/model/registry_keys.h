#pragma once

// The names under which readers hand their figures to the power model: the keys of the
// battery's registry entry, of the power-source list, of the adapter's details and of the
// charge status, the names of the charger's sensor readings, and the properties of an
// accessory's battery. The Linux readers write them, the trace recorder and the replay carry
// them, the readout reads them. Every side spells a key through these constants, so a
// misspelt key fails to compile instead of silently reading nothing.
//
// The strings are part of the trace file format: renaming one breaks every recorded trace.

#include <QString>

namespace corvane::keys {

// The registry class whose entry holds the battery.
inline const QString powerSourceClass = QStringLiteral("IOPMPowerSource");

// The battery's registry entry.
namespace registry {
inline const QString isCharging = QStringLiteral("IsCharging");
inline const QString externalConnected = QStringLiteral("ExternalConnected");
inline const QString fullyCharged = QStringLiteral("FullyCharged");
inline const QString currentCapacity = QStringLiteral("CurrentCapacity"); // percent
// True when CurrentCapacity is a rough figure from a coarse level ("Normal", "Low", ...).
inline const QString currentCapacityIsApproximate = QStringLiteral("CurrentCapacityIsApproximate");
inline const QString timeRemaining = QStringLiteral("TimeRemaining");     // minutes
// True when TimeRemaining was worked out from the energy and the power, not reported.
inline const QString timeRemainingIsEstimate = QStringLiteral("TimeRemainingIsEstimate");
inline const QString cycleCount = QStringLiteral("CycleCount");
inline const QString designCapacity = QStringLiteral("DesignCapacity");               // mAh
inline const QString rawMaxCapacity = QStringLiteral("AppleRawMaxCapacity");          // mAh
inline const QString nominalChargeCapacity = QStringLiteral("NominalChargeCapacity"); // mAh
// The pack's own energy, for batteries that know it (a laptop's pack of several cells).
inline const QString designEnergy = QStringLiteral("DesignEnergy");         // mWh
inline const QString fullChargeEnergy = QStringLiteral("FullChargeEnergy"); // mWh
// The battery's own names for itself, where its gauge gives them: what tells one battery
// from the next one put in its place.
inline const QString batteryManufacturer = QStringLiteral("Manufacturer");
inline const QString batteryModel = QStringLiteral("DeviceName");
inline const QString batterySerial = QStringLiteral("Serial");
inline const QString voltage = QStringLiteral("Voltage");                 // mV
inline const QString instantAmperage = QStringLiteral("InstantAmperage"); // mA, + into the cell
inline const QString temperature = QStringLiteral("Temperature");         // hundredths of °C
inline const QString adapterDetails = QStringLiteral("AdapterDetails");
inline const QString rawAdapterDetails = QStringLiteral("AppleRawAdapterDetails");
} // namespace registry

// An entry of the power-source list.
namespace source {
inline const QString type = QStringLiteral("Type");
inline const QString name = QStringLiteral("Name");
inline const QString internalBatteryType = QStringLiteral("InternalBattery"); // a value of type
inline const QString powerSourceState = QStringLiteral("Power Source State");
inline const QString acPower = QStringLiteral("AC Power"); // a value of powerSourceState
inline const QString batteryPower = QStringLiteral("Battery Power");
inline const QString isCharging = QStringLiteral("Is Charging");
inline const QString isCharged = QStringLiteral("Is Charged");
inline const QString isFinishingCharge = QStringLiteral("Is Finishing Charge");
inline const QString rawExternalConnected = QStringLiteral("Raw External Connected");
inline const QString lowPowerModeActive = QStringLiteral("LPM Active");
inline const QString currentCapacity = QStringLiteral("Current Capacity"); // percent
inline const QString timeToEmpty = QStringLiteral("Time to Empty");        // minutes
inline const QString timeToFullCharge = QStringLiteral("Time to Full Charge");
} // namespace source

// The adapter's details, and the entries of its USB Power Delivery menu.
namespace adapter {
inline const QString watts = QStringLiteral("Watts");
inline const QString voltage = QStringLiteral("Voltage");               // mV
inline const QString adapterVoltage = QStringLiteral("AdapterVoltage"); // mV
inline const QString current = QStringLiteral("Current");               // mA
inline const QString isWireless = QStringLiteral("IsWireless");
inline const QString source = QStringLiteral("Source");
inline const QString name = QStringLiteral("Name");
inline const QString description = QStringLiteral("Description");
inline const QString manufacturer = QStringLiteral("Manufacturer");
inline const QString model = QStringLiteral("Model");
inline const QString serialString = QStringLiteral("SerialString");
inline const QString pdMenu = QStringLiteral("UsbHvcMenu");
inline const QString pdMenuIndex = QStringLiteral("UsbHvcHvcIndex"); // the profile in use
inline const QString profileIndex = QStringLiteral("Index");
inline const QString profileType = QStringLiteral("Type"); // "fixed", "variable", …
inline const QString profileMaxVoltage = QStringLiteral("MaxVoltage"); // mV
inline const QString profileMinVoltage = QStringLiteral("MinVoltage"); // mV
inline const QString profileMaxCurrent = QStringLiteral("MaxCurrent"); // mA
} // namespace adapter

// The charge status dictionary.
namespace status {
inline const QString chargeStatus = QStringLiteral("chargeStatus");
inline const QString onHold = QStringLiteral("Charging On Hold"); // a value of chargeStatus
} // namespace status

// The names of the charger's sensor readings.
namespace reading {
// Spelt as Latin-1 views so that tables of constants can hold them.
inline constexpr QLatin1StringView usbInputVoltage{"Charger VQ0u"};
inline constexpr QLatin1StringView usbInputCurrent{"Charger IQ0u"};
inline constexpr QLatin1StringView wirelessInputVoltage{"Charger VQ1u"};
inline constexpr QLatin1StringView wirelessInputCurrent{"Charger IQ1u"};
inline constexpr QLatin1StringView batteryRailVoltage{"Charger VQ0l"};
inline constexpr QLatin1StringView batteryRailCurrent{"Charger IQ0B"};
inline constexpr QLatin1StringView batteryPackVoltage{"PMU VP0u"};
} // namespace reading

// The properties of an accessory's battery.
namespace accessory {
inline const QString name = QStringLiteral("name");
inline const QString groupName = QStringLiteral("groupName");
inline const QString identifier = QStringLiteral("identifier");
inline const QString matchIdentifier = QStringLiteral("matchIdentifier");
inline const QString accessoryIdentifier = QStringLiteral("accessoryIdentifier");
inline const QString category = QStringLiteral("accessoryCategory");
inline const QString vendor = QStringLiteral("vendor");
inline const QString percentCharge = QStringLiteral("percentCharge");
inline const QString charging = QStringLiteral("charging");
inline const QString connected = QStringLiteral("connected");
inline const QString internal = QStringLiteral("internal");
inline const QString lowBattery = QStringLiteral("lowBattery");
inline const QString approximatesPercentCharge = QStringLiteral("approximatesPercentCharge");
inline const QString parts = QStringLiteral("parts");
inline const QString transportType = QStringLiteral("transportType");
} // namespace accessory

} // namespace corvane::keys
