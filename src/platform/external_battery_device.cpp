/*
 * Derives display text for an ExternalBatteryDevice and hashes it. partLabel turns the parts count
 * into a label. iconName picks an icon symbol from the internal flag first, then the category,
 * then keywords in the name. The std::hash specialization folds the fields that the defaulted
 * operator== compares into one seed, including the optional transport and every raw entry.
 */
#include "platform/external_battery_device.h"

namespace corvane {

std::optional<QString> ExternalBatteryDevice::partLabel() const {
    switch (parts) {
    case 0:
        return std::nullopt;
    case 1:
        return QStringLiteral("Left");
    case 2:
        return QStringLiteral("Right");
    case 3:
        return QStringLiteral("Left + Right");
    case 4:
        return QStringLiteral("Case");
    // Any parts value above 4, and any negative value, gets "Earbuds + Case".
    default:
        return QStringLiteral("Earbuds + Case");
    }
}

QString ExternalBatteryDevice::iconName() const {
    // The internal flag outranks the category: an internal device in the headphone category still
    // gets the phone icon.
    if (isInternal) {
        return QStringLiteral("iphone");
    }
    switch (category) {
    case Category::speaker:
        return QStringLiteral("hifispeaker");
    case Category::headphone:
        // The name match ignores case, so "AirPods" and "airpods" both pick the earbud icon.
        return name.contains(QStringLiteral("airpods"), Qt::CaseInsensitive)
                   ? QStringLiteral("airpods")
                   : QStringLiteral("headphones");
    case Category::watch:
        return QStringLiteral("applewatch");
    case Category::batteryCase:
        return QStringLiteral("battery.100.bolt");
    case Category::keyboard:
        return QStringLiteral("keyboard");
    case Category::trackpad:
        return QStringLiteral("magictrackpad");
    case Category::pencil:
        return QStringLiteral("applepencil");
    case Category::mouse:
        return QStringLiteral("computermouse");
    // Only an unknown category falls through to the name keywords below.
    case Category::unknown:
        break;
    }
    // Keywords are tried in order, so a name holding both "watch" and "battery" gets the watch
    // icon.
    const QString lower = name.toLower();
    if (lower.contains(QStringLiteral("watch"))) {
        return QStringLiteral("applewatch");
    }
    if (lower.contains(QStringLiteral("airpods"))) {
        return QStringLiteral("airpods");
    }
    if (lower.contains(QStringLiteral("battery")) || lower.contains(QStringLiteral("magsafe"))) {
        return QStringLiteral("battery.100.bolt");
    }
    return QStringLiteral("battery.100");
}

} // namespace corvane

std::size_t std::hash<corvane::ExternalBatteryDevice>::operator()(
    const corvane::ExternalBatteryDevice& d) const noexcept {
    std::size_t seed = corvane::hashAll(d.id, d.name, d.groupName,
                                        static_cast<std::int64_t>(d.category), d.vendor,
                                        d.percent, d.isCharging, d.isConnected, d.isInternal,
                                        d.isLowBattery, d.isApproximate, d.parts);
    // An absent transport hashes as 0, which no set transport uses, since those values start at 1.
    corvane::hashCombine(seed, d.transport ? static_cast<std::size_t>(*d.transport) : 0U);
    // std::map iterates in key order, so equal maps hash alike whatever order their entries were
    // inserted in.
    for (const auto& [key, value] : d.raw) {
        corvane::hashCombine(seed, ::qHash(key));
        corvane::hashCombine(seed, ::qHash(value));
    }
    return seed;
}
