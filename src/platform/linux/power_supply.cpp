/*
 * Classifies the entries under <root>/class/power_supply and interprets their raw readings: the
 * type file picks a SupplyKind, the scope file separates accessory batteries, and the name tells
 * apart contract-reporting and charger-IC drivers. Battery current is turned into a magnitude and,
 * separately, a sign.
 */
#include "platform/linux/power_supply.h"

#include "platform/linux/sysfs_file.h"

#include <cmath>

namespace corvane::sysfs {

namespace {
const QLatin1StringView kUcsiPrefix("ucsi-source-psy-");
const QLatin1StringView kTcpmPrefix("tcpm-source-psy-");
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
        // A missing type file reads as the empty string, which falls through to other.
        entry.kind = supplyKindFromType(
            readText(entry.path + QLatin1StringView("/type")).value_or(QString()));
        // A missing scope file gives nullopt, which differs from Device, so the entry counts as
        // the system's own.
        entry.systemScope = readText(entry.path + QLatin1StringView("/scope")) !=
                            QStringLiteral("Device");
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool reportsContract(const QString& supplyName) {
    return supplyName.startsWith(kUcsiPrefix) || supplyName.startsWith(kTcpmPrefix);
}

bool measuresInput(const QString& supplyName) {
    return !reportsContract(supplyName) && !supplyName.contains(QLatin1StringView("-charger"));
}

QString hwmonMirrorName(const QString& supplyName) {
    QString name = supplyName;
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    return name;
}

std::optional<double> batteryCurrentMagnitude(std::optional<std::int64_t> currentNow,
                                              std::optional<std::int64_t> powerNow,
                                              std::optional<std::int64_t> voltageNow) {
    if (currentNow) {
        return std::fabs(static_cast<double>(*currentNow));
    }
    if (powerNow && voltageNow && *voltageNow > 0) {
        // µW divided by µV gives amperes, and times 1e6 gives µA. Example: 15000000 µW at 12000000
        // µV is 1.25 A, returned as 1250000.
        return std::fabs(static_cast<double>(*powerNow)) / static_cast<double>(*voltageNow) *
               1.0e6;
    }
    return std::nullopt;
}

double batteryDirection(const std::optional<QString>& status, std::optional<std::int64_t> raw) {
    if (status == QLatin1StringView("Charging")) {
        return 1.0;
    }
    if (status == QLatin1StringView("Discharging")) {
        return -1.0;
    }
    // A missing reading, or zero, counts as +1.
    return raw && *raw < 0 ? -1.0 : 1.0;
}

std::optional<int> ucsiConnector(const QString& supplyName) {
    if (!supplyName.startsWith(kUcsiPrefix) || supplyName.size() < kUcsiPrefix.size() + 3) {
        return std::nullopt;
    }
    // The name is the prefix, the UCSI device's name, then the connector as %03d.
    bool ok = false;
    const int number = supplyName.right(3).toInt(&ok);
    // toInt alone would accept a sign, as in "+12", so each of the three characters must be a
    // digit.
    for (const QChar c : supplyName.right(3)) {
        if (!c.isDigit()) {
            return std::nullopt;
        }
    }
    // Connectors are 1-based, so "000" is rejected; a name ending "USBC000:002" gives 2.
    if (!ok || number < 1) {
        return std::nullopt;
    }
    return number;
}

} // namespace corvane::sysfs
