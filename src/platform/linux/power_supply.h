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

// Batteries: the current's magnitude in µA from current_now, else from power_now (µW) and
// voltage_now (µV).
std::optional<double> batteryCurrentMagnitude(std::optional<std::int64_t> currentNow,
                                              std::optional<std::int64_t> powerNow,
                                              std::optional<std::int64_t> voltageNow);
// +1 for a current into the battery, -1 out of it. Drivers disagree on the sign (ACPI
// prints a magnitude, some Qualcomm gauges invert it), so `status` decides; only when it
// names no direction ("Not charging", "Full", "Unknown") does the driver's own sign stand.
double batteryDirection(const std::optional<QString>& status, std::optional<std::int64_t> raw);

// The 1-based connector number a UCSI supply's name ends with ("...USBC000:001" gives 1).
std::optional<int> ucsiConnector(const QString& supplyName);

} // namespace corvane::sysfs
