/*
 * Sorts the entries under class/power_supply by kind and scope, reads Type-C charger supply names,
 * and turns a battery's raw current and power readings into a signed flow. listPowerSupplies reads
 * each entry's type and scope once. The name helpers tell UCSI and TCPM contract supplies from
 * supplies that measure their input, and extract a UCSI connector number. batteryFlow asks
 * batteryDirection for the sign, then works out current and power from whichever readings exist,
 * and checks a suspect current_now against the battery's capacity.
 */
#include "platform/linux/sysfs/power_supply.h"

#include "platform/linux/sysfs/sysfs_file.h"

#include <cmath>

namespace corvane::sysfs {

namespace {
const QLatin1StringView kUcsiPrefix("ucsi-source-psy-");
const QLatin1StringView kTcpmPrefix("tcpm-source-psy-");
// No battery is filled or drained at more than twice its capacity per hour (a full charge in
// thirty minutes); a reading that says so is not what it claims to be.
constexpr double kMaxBatteryCRate = 2.0;
} // namespace

SupplyKind supplyKindFromType(const QString& type) {
    if (type == QLatin1StringView("Battery")) {
        return SupplyKind::battery;
    }
    if (type == QLatin1StringView("Mains")) {
        return SupplyKind::mains;
    }
    if (type == QLatin1StringView("Wireless")) {
        return SupplyKind::wireless;
    }
    // USB, USB_DCP, USB_CDP, USB_ACA, USB_C, USB_PD, USB_PD_DRP, and vendor USB_* types.
    if (type == QLatin1StringView("USB") || type.startsWith(QLatin1StringView("USB_")) ||
        type == QLatin1StringView("BrickID")) {
        return SupplyKind::usb;
    }
    return SupplyKind::other;
}

std::vector<PowerSupplyEntry> listPowerSupplies(const QString& sysfsRoot) {
    std::vector<PowerSupplyEntry> entries;
    const QString classDir = sysfsRoot + QLatin1StringView("/class/power_supply");
    for (const QString& name : listDirectory(classDir)) {
        PowerSupplyEntry entry;
        entry.name = name;
        entry.path = classDir + QLatin1Char('/') + name;
        if (!isDirectory(entry.path)) {
            continue;
        }
        entry.kind = supplyKindFromType(
            readText(entry.path + QLatin1StringView("/type")).value_or(QString()));
        // Only an explicit "Device" scope makes a supply an accessory; a missing or unreadable
        // scope counts as system.
        entry.systemScope = readText(entry.path + QLatin1StringView("/scope")) !=
                            QStringLiteral("Device");
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool reportsContract(const QString& supplyName) {
    return supplyName.startsWith(kUcsiPrefix) || supplyName.startsWith(kTcpmPrefix);
}

// False both for contract-reporting Type-C supplies and for any name containing "-charger".
bool measuresInput(const QString& supplyName) {
    return !reportsContract(supplyName) && !supplyName.contains(QLatin1StringView("-charger"));
}

QString hwmonMirrorName(const QString& supplyName) {
    QString name = supplyName;
    // For example, "ucsi-source-psy-x" becomes "ucsi_source_psy_x".
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    return name;
}

BatteryFlow batteryFlow(const BatteryFlowInputs& in) {
    // Status decides the sign. When status is neither charging nor discharging, the sign of
    // current_now decides, or of power_now when there is no current.
    const double direction =
        batteryDirection(in.status, in.currentNow ? in.currentNow : in.powerNow);
    std::optional<double> volts;
    if (in.voltageNow && *in.voltageNow > 0) {
        volts = static_cast<double>(*in.voltageNow) / 1.0e6;
    }
    BatteryFlow flow;
    if (in.powerNow) {
        flow.powerUw = direction * std::fabs(static_cast<double>(*in.powerNow));
        if (volts) {
            // Current is derived from power so the two agree: 15,000,000 µW at 12 V gives
            // 1,250,000 µA.
            flow.currentUa = *flow.powerUw / *volts;
        } else if (in.currentNow) {
            flow.currentUa = direction * std::fabs(static_cast<double>(*in.currentNow));
        }
        return flow;
    }
    if (!in.currentNow) {
        return flow;
    }
    const double raw = std::fabs(static_cast<double>(*in.currentNow));
    // In charge units current_now is taken as µA, and power is current times volts.
    if (!in.energyUnits) {
        flow.currentUa = direction * raw;
        if (volts) {
            flow.powerUw = *flow.currentUa * *volts;
        }
        return flow;
    }
    // Energy units without power_now: a current in µA, or the power in µW?
    if (volts && in.energyFull && *in.energyFull > 0) {
        // With energyFull at 50,000,000 µWh the ceiling is 100 W. A raw 20,000,000 read at 12 V
        // would be 240 W as a current but 20 W as a power, so it is taken as power. Otherwise the
        // flow stays empty.
        const double ceilingWatts = kMaxBatteryCRate * static_cast<double>(*in.energyFull) / 1.0e6;
        const double asCurrentWatts = raw / 1.0e6 * *volts;
        const double asPowerWatts = raw / 1.0e6;
        if (asCurrentWatts > ceilingWatts && asPowerWatts <= ceilingWatts) {
            flow.powerUw = direction * raw;
            flow.currentUa = *flow.powerUw / *volts;
        }
    }
    return flow;
}

double batteryDirection(const std::optional<QString>& status, std::optional<std::int64_t> raw) {
    if (status == QLatin1StringView("Charging")) {
        return 1.0;
    }
    if (status == QLatin1StringView("Discharging")) {
        return -1.0;
    }
    // With no status to go by, a missing or zero reading gives +1.
    return raw && *raw < 0 ? -1.0 : 1.0;
}

std::optional<int> ucsiConnector(const QString& supplyName) {
    // At least three characters must follow the prefix to hold the connector digits.
    if (!supplyName.startsWith(kUcsiPrefix) || supplyName.size() < kUcsiPrefix.size() + 3) {
        return std::nullopt;
    }
    // The name is the prefix, the UCSI device's name, then the connector as %03d.
    bool ok = false;
    const int number = supplyName.right(3).toInt(&ok);
    for (const QChar c : supplyName.right(3)) {
        if (!c.isDigit()) {
            return std::nullopt;
        }
    }
    // All three last characters must be digits, and the number must be at least 1: "-001" gives 1,
    // while "-000" gives nothing.
    if (!ok || number < 1) {
        return std::nullopt;
    }
    return number;
}

} // namespace corvane::sysfs
