/*
 * Holds the stateless rules behind the devices page. They group the monitor's devices into
 * products, pick each bar's colour, and choose between one bar and per-part gauges. They also word
 * this device's power line and the accessories panel's note. Each function maps its inputs
 * straight to a value, and DevicesPage calls them on every read. Words come either from
 * translation in the DevicesView context or from the platform wording table by id.
 */
#include "ui/devices/devices_rules.h"

#include "ui/components/platform_texts.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace corvane::view {

namespace {
// This file's texts, translated in the context "DevicesView".
struct DevicesViewTexts {
    Q_DECLARE_TR_FUNCTIONS(DevicesView)
};
} // namespace

std::vector<DeviceGroup> deviceGroups(const std::vector<ExternalBatteryDevice>& devices) {
    std::vector<DeviceGroup> groups;
    for (const auto& device : devices) {
        // The device's own battery is left out here, so it never forms a card.
        if (device.isInternal) continue;
        // Devices that share a group name merge into one product; an ungrouped device forms a
        // group of its own, keyed by its id.
        const QString key = device.groupName.value_or(device.id);
        // The linear search keeps the groups in first-seen order before the final sort.
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const DeviceGroup& g) { return g.id == key; });
        if (it == groups.end()) it = groups.insert(groups.end(), DeviceGroup{key, {}});
        it->entries.push_back(device);
    }
    for (auto& group : groups) {
        // stable_sort keeps entries with equal parts in the order the monitor listed them.
        std::stable_sort(group.entries.begin(), group.entries.end(),
                         [](const auto& a, const auto& b) { return a.parts < b.parts; });
    }
    // Every group was created with an entry pushed into it, so front() is valid. The id tie-break
    // makes the order total, so std::sort's instability cannot swap two cards with the same name.
    std::sort(groups.begin(), groups.end(), [](const DeviceGroup& a, const DeviceGroup& b) {
        const QString& left = a.entries.front().name;
        const QString& right = b.entries.front().name;
        if (left != right) return left < right;
        return a.id < b.id;
    });
    return groups;
}

std::optional<std::int64_t> lowestPercent(const DeviceGroup& group) {
    std::optional<std::int64_t> lowest;
    for (const auto& entry : group.entries) {
        // Entries without a level are skipped: levels 80, none and 35 give 35.
        if (entry.percent && (!lowest || *entry.percent < *lowest)) lowest = entry.percent;
    }
    return lowest;
}

QString percentText(std::optional<std::int64_t> percent, bool withSign) {
    if (!percent) return dash;
    const QString number = QString::number(*percent);
    return withSign ? percentText(number) : number;
}

double chargeBarFillWidth(double percent, double trackWidth, double height) {
    double p = percent / 100.0;
    // !(p > 0.0) also turns NaN into 0. For example, percent 50 on a 200-wide track of height 8
    // gives 100; percent 2 gives 4, which is raised to 8.
    if (!(p > 0.0)) p = 0.0;
    if (p > 1.0) p = 1.0;
    return std::max(height, trackWidth * p);
}

PaletteColour ownBarTint(std::int64_t percent) {
    return percent > 20 ? PaletteColour::cell : PaletteColour::heat;
}

PaletteColour accessoryBarTint(std::int64_t percent, bool charging) {
    // Exactly 20 is already heat here, matching partGaugeTint; ownBarTint likewise needs more than
    // 20 for cell.
    if (percent <= 20) return PaletteColour::heat;
    return charging ? PaletteColour::cell : PaletteColour::wireless;
}

PaletteColour partGaugeTint(std::optional<std::int64_t> percent) {
    return !percent || *percent <= 20 ? PaletteColour::heat : PaletteColour::cell;
}

bool showsSingleBar(const DeviceGroup& group) {
    return group.entries.size() == 1 && group.entries.front().parts == 0;
}

QString transportChip(std::optional<ExternalBatteryDevice::Transport> transport) {
    if (!transport) return {};
    switch (*transport) {
    case ExternalBatteryDevice::Transport::internalPower: return DevicesViewTexts::tr("Internal");
    case ExternalBatteryDevice::Transport::wired: return DevicesViewTexts::tr("Wired");
    case ExternalBatteryDevice::Transport::wireless: return DevicesViewTexts::tr("Wireless");
    }
    // This return covers a transport value outside the three enumerators.
    return {};
}

QString ownPowerLine(bool hasBattery, bool externalConnected, std::optional<double> inputWatts) {
    // Without a battery there is no "on battery" state: a reading gives the watts followed by " W
    // in", and no reading gives an empty line.
    if (!hasBattery) return inputWatts ? wattsText(*inputWatts) + DevicesViewTexts::tr(" W in") : QString();
    if (!externalConnected) return DevicesViewTexts::tr("on battery");
    // On external power with no reading, the dash takes the number's place, so the line reads "— W
    // in".
    return (inputWatts ? wattsText(*inputWatts) : dash) + DevicesViewTexts::tr(" W in");
}

QString accessoriesNote(const BridgeStatus& status) {
    using Case = BridgeStatus::Case;
    switch (status.value) {
    case Case::frameworkMissing: {
        QString why = status.message.trimmed();
        // A message that is blank once trimmed selects the generic wording; otherwise the message
        // is translated in the UPowerObjectRuntime context and placed into the wording that gives
        // a reason.
        if (why.isEmpty()) return platform_text::text(QStringLiteral("devices.bridge.missing"));
        why = QCoreApplication::translate("UPowerObjectRuntime", why.toUtf8().constData());
        return platform_text::text(QStringLiteral("devices.bridge.missingBecause")).arg(why);
    }
    case Case::controllerClassMissing:
    case Case::controllerUnavailable:
        return platform_text::text(QStringLiteral("devices.bridge.unavailable"));
    case Case::deviceListMissing:
        return platform_text::text(QStringLiteral("devices.bridge.noList"));
    case Case::ready:
    // Both ready and empty fall through to the plain "none" wording, because the bridge answered
    // and there is simply nothing to show.
    case Case::empty: break;
    }
    return platform_text::text(QStringLiteral("devices.none"));
}

QString accessoriesNoteIcon(const BridgeStatus& status) {
    using Case = BridgeStatus::Case;
    // Only the ready and empty statuses get the info icon; every failure status gets the warning
    // triangle.
    return status.value == Case::ready || status.value == Case::empty
               ? QStringLiteral("info.circle")
               : QStringLiteral("exclamationmark.triangle.fill");
}

} // namespace corvane::view
