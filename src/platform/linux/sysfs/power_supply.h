#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// What both sysfs readers need to know about /sys/class/power_supply: which entries are the
// machine's own batteries, which are its chargers, and which drivers report a negotiated
// contract rather than a measurement.
namespace corvane::sysfs {

enum class SupplyKind {
    battery,  // type Battery
    mains,    // type Mains
    usb,      // type USB and its variants (USB_C, USB_PD, USB_DCP, ..., BrickID)
    wireless, // type Wireless
    other,    // UPS, Unknown, vendor types (BMS, Main, Parallel, ...)
};

struct PowerSupplyEntry {
    QString name;      // the directory name, e.g. "BAT0", "ucsi-source-psy-USBC000:001"
    QString path;      // <root>/class/power_supply/<name>
    SupplyKind kind = SupplyKind::other;
    // Scope Device marks an accessory's battery (mouse, pad, pen); a missing or Unknown
    // scope counts as the system's own.
    bool systemScope = true;

    bool isCharger() const {
        return kind == SupplyKind::mains || kind == SupplyKind::usb ||
               kind == SupplyKind::wireless;
    }
};

SupplyKind supplyKindFromType(const QString& type);

// The entries of <root>/class/power_supply in name order (type and scope read once).
std::vector<PowerSupplyEntry> listPowerSupplies(const QString& sysfsRoot);

// UCSI and TCPM supplies print the negotiated USB Power Delivery contract (the voltage of
// the chosen profile and the requested current) in voltage_now/current_now: never a
// measurement, so never an input rail.
bool reportsContract(const QString& supplyName);

// Whether a charger's voltage_now/current_now are its measured input: not a contract, and
// not a charger IC ("bq25890-charger" and its kin print the battery side there).
bool measuresInput(const QString& supplyName);

// The hwmon name the power supply class registers for a supply (dashes become
// underscores), used to recognise hwmon mirrors of supplies.
QString hwmonMirrorName(const QString& supplyName);

// What a battery's files say at one instant about the power through it.
struct BatteryFlowInputs {
    std::optional<QString> status;
    std::optional<std::int64_t> currentNow; // µA by the ABI; µW on old ACPI energy batteries
    std::optional<std::int64_t> powerNow;   // µW
    std::optional<std::int64_t> voltageNow; // µV
    // The battery counts its charge in energy (energy_now/energy_full, µWh) rather than in
    // charge; energyFull is its full energy (or the design energy) when known.
    bool energyUnits = false;
    std::optional<std::int64_t> energyFull;
};

// The current (µA) and power (µW) through a battery, + into it, each absent when the files do
// not tell it truthfully.
struct BatteryFlow {
    std::optional<double> currentUa;
    std::optional<double> powerUw;
};

// power_now is preferred where the driver gives it (a full battery's power_now of 0 is the
// truth even when current_now still shows a small load); the current then follows from the
// power and the voltage. Without power_now, current_now is the current, except on a battery
// in energy units: the ACPI driver of older kernels printed such a battery's power there, in
// µW. Read as µA it gives a power the voltage multiplies by ten or more, so it is taken as
// µW only when it cannot be a current (read so, the pack would be drained or filled in under
// half an hour) while it can be a power; when either reading could be true, neither is given.
BatteryFlow batteryFlow(const BatteryFlowInputs& in);

// +1 for a current into the battery, -1 out of it. Drivers disagree on the sign (ACPI
// prints a magnitude, some Qualcomm gauges invert it), so `status` decides; only when it
// names no direction ("Not charging", "Full", "Unknown") does the driver's own sign stand.
double batteryDirection(const std::optional<QString>& status, std::optional<std::int64_t> raw);

// The 1-based connector number a UCSI supply's name ends with ("...USBC000:001" gives 1).
std::optional<int> ucsiConnector(const QString& supplyName);

} // namespace corvane::sysfs
