/*
 * Turns one UPower device's D-Bus property map into the accessory property dictionary.
 * accessoryProperties first drops system power supplies and line power, then copies each reported
 * property through the dbus converters, so a value that is missing or of the wrong type leaves its
 * key out. categoryForType and isWireless derive the category and transport numbers from Type and
 * NativePath.
 */
#include "platform/linux/upower_accessories.h"

#include "model/registry_keys.h"
#include "platform/linux/linux_platform_dbus.h"

#include <QRegularExpression>
#include <cmath>

namespace corvane::upower {

namespace {

// UPower's State, WarningLevel and BatteryLevel values used below.
constexpr qint64 stateCharging = 1;
// A WarningLevel at or above this value counts as low battery.
constexpr qint64 warningLow = 3;
constexpr qint64 levelUnknown = 0;
constexpr qint64 levelNone = 1;

// Text that is only white space counts as absent; text that is kept is returned untrimmed.
std::optional<QString> nonEmptyText(const QVariantMap& device, const QString& key) {
    auto text = dbus::textOf(device.value(key));
    if (text && !text->trimmed().isEmpty()) {
        return text;
    }
    return std::nullopt;
}

std::optional<qint64> integerProperty(const QVariantMap& device, const QString& key) {
    return dbus::integerOf(device.value(key));
}

std::optional<bool> boolProperty(const QVariantMap& device, const QString& key) {
    return dbus::boolOf(device.value(key));
}

} // namespace

// Kinds not listed, typeGamingInput among them, fall to category 0.
qint64 categoryForType(qint64 type) {
    switch (type) {
    case typeSpeakers:
        return 1;
    case typeHeadset:
    case typeHeadphones:
        return 2;
    case typeWearable:
        return 3;
    case typeBattery:
    case typeUps:
        return 4;
    case typeKeyboard:
        return 5;
    case typeMouse:
        return 8;
    case typeTouchpad:
        return 6;
    case typePen:
    case typeTablet:
        return 7;
    default:
        return 0;
    }
}

bool isWireless(qint64 type, const QString& nativePath) {
    if (type == typeBluetoothGeneric) {
        return true;
    }
    // Built once on first use. It matches six hex pairs joined by ':' or '_', in either case,
    // anywhere in the path.
    static const QRegularExpression bluetoothAddress(
        QStringLiteral("([0-9a-f]{2}[:_]){5}[0-9a-f]{2}"),
        QRegularExpression::CaseInsensitiveOption);
    // The "hidpp_battery" test is case-sensitive and only checks the start of the path, unlike the
    // two contains tests.
    return nativePath.contains(QStringLiteral("bluez"), Qt::CaseInsensitive) ||
           nativePath.contains(QStringLiteral("bluetooth"), Qt::CaseInsensitive) ||
           nativePath.startsWith(QStringLiteral("hidpp_battery")) ||
           bluetoothAddress.match(nativePath).hasMatch();
}

std::optional<PropertyDictionary> accessoryProperties(const QVariantMap& device,
                                                      const QString& objectPath) {
    // A PowerSupply that is missing or of the wrong type counts as false, so the device is kept.
    if (boolProperty(device, QStringLiteral("PowerSupply")).value_or(false)) {
        return std::nullopt;
    }
    const std::optional<qint64> type = integerProperty(device, QStringLiteral("Type"));
    // Comparing an absent optional with a value is false, so a device with no Type goes on and
    // simply gets no category.
    if (type == typeLinePower) {
        return std::nullopt;
    }

    PropertyDictionary properties;
    if (auto model = nonEmptyText(device, QStringLiteral("Model"))) {
        properties[keys::accessory::name] = *model;
    }
    const std::optional<QString> nativePath = nonEmptyText(device, QStringLiteral("NativePath"));
    // Serial is preferred and NativePath is the fallback; with neither, no identifier is set.
    if (auto serial = nonEmptyText(device, QStringLiteral("Serial"))) {
        properties[keys::accessory::identifier] = *serial;
    } else if (nativePath) {
        properties[keys::accessory::identifier] = *nativePath;
    }
    if (!objectPath.isEmpty()) {
        properties[keys::accessory::accessoryIdentifier] = objectPath;
    }
    if (type) {
        properties[keys::accessory::category] = std::int64_t{categoryForType(*type)};
    }
    if (auto vendor = nonEmptyText(device, QStringLiteral("Vendor"))) {
        properties[keys::accessory::vendor] = *vendor;
    }
    // NaN, infinities and magnitudes of 1e9 or more are skipped so llround stays in range. llround
    // rounds halves away from zero: 57.5 gives 58.
    if (auto percentage = dbus::doubleOf(device.value(QStringLiteral("Percentage")));
        percentage && std::isfinite(*percentage) && std::fabs(*percentage) < 1e9) {
        properties[keys::accessory::percentCharge] =
            static_cast<std::int64_t>(std::llround(*percentage));
    }
    if (auto state = integerProperty(device, QStringLiteral("State"))) {
        properties[keys::accessory::charging] = *state == stateCharging;
    }
    const auto present = boolProperty(device, QStringLiteral("IsPresent"));
    const auto online = boolProperty(device, QStringLiteral("Online"));
    // Set only when at least one of the two was reported, and true when either is true. IsPresent
    // false with Online absent gives false.
    if (present || online) {
        properties[keys::accessory::connected] = present.value_or(false) || online.value_or(false);
    }
    if (auto warning = integerProperty(device, QStringLiteral("WarningLevel"))) {
        properties[keys::accessory::lowBattery] = *warning >= warningLow;
    }
    if (auto level = integerProperty(device, QStringLiteral("BatteryLevel"))) {
        // Levels 0 and 1 give false; any other reported level gives true.
        properties[keys::accessory::approximatesPercentCharge] =
            *level != levelUnknown && *level != levelNone;
    }
    // Always written. With no Type and no NativePath, the kind is 0 and the path empty, which is
    // not wireless, so the value is 2.
    properties[keys::accessory::transportType] =
        std::int64_t{isWireless(type.value_or(0), nativePath.value_or(QString())) ? 3 : 2};
    return properties;
}

} // namespace corvane::upower
