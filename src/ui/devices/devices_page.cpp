/*
 * Builds everything the devices page shows from the PowerMonitor each time a property is read,
 * with nothing cached. This device's level, status and power line come from the monitor's
 * snapshot. The accessory cards come from its device list, which view::deviceGroups groups into
 * products; the helpers below turn each group into chips and either one bar or one gauge per part.
 * The ViewGate is noted on the monitor's snapshot and device signals. Through the ChangeFilter it
 * emits changed only when a shown value differs, and while the window is off screen it holds the
 * change until setOnScreen(true).
 */
#include "ui/devices/devices_page.h"

#include "model/battery_presence.h"
#include "monitor/power_monitor.h"
#include "ui/devices/devices_rules.h"
#include "ui/thermal/thermal_rules.h"

#include <QCoreApplication>
#include <algorithm>

namespace corvane {

namespace {

// This file's texts, translated in the context "DevicesView".
struct DevicesViewTexts {
    Q_DECLARE_TR_FUNCTIONS(DevicesView)
};

AccessoryChip chip(const QString& text, const QString& icon, view::PaletteColour tint,
                   bool strong) {
    return {text, icon, Palette::tintOf(tint), strong};
}

QList<AccessoryChip> chipsOf(const view::DeviceGroup& group) {
    // front() relies on deviceGroups never yielding an empty group; transport and vendor come from
    // the first entry alone.
    const ExternalBatteryDevice& first = group.entries.front();
    QList<AccessoryChip> chips;
    if (const QString transport = view::transportChip(first.transport); !transport.isEmpty())
        chips.append(chip(transport, {}, view::PaletteColour::muted, false));
    if (first.vendor && !first.vendor->isEmpty())
        chips.append(chip(*first.vendor, {}, view::PaletteColour::muted, false));
    // A pointer to a bool member lets one helper test any flag across every entry. For example,
    // earbuds whose case alone is charging still get the "charging" chip.
    const auto any = [&](bool ExternalBatteryDevice::*flag) {
        return std::any_of(group.entries.begin(), group.entries.end(),
                           [&](const auto& entry) { return entry.*flag; });
    };
    if (any(&ExternalBatteryDevice::isCharging))
        chips.append(chip(DevicesViewTexts::tr("charging"), QStringLiteral("bolt.fill"), view::PaletteColour::cell, true));
    if (any(&ExternalBatteryDevice::isLowBattery))
        chips.append(chip(DevicesViewTexts::tr("low"), QStringLiteral("exclamationmark.triangle.fill"),
                          view::PaletteColour::heat, true));
    return chips;
}

AccessoryPart gaugeOf(const ExternalBatteryDevice& entry) {
    // A part without a label of its own falls back to the device name. A missing level shows the
    // dash, a zero gauge and, through partGaugeTint, the heat tint.
    return {entry.id,
            entry.partLabel().value_or(entry.name),
            entry.isCharging,
            view::percentText(entry.percent, true),
            static_cast<double>(entry.percent.value_or(0)),
            Palette::tintOf(view::partGaugeTint(entry.percent))};
}

AccessoryCard cardOf(const view::DeviceGroup& group) {
    const ExternalBatteryDevice& first = group.entries.front();
    // The card's figure is the weakest entry's level: buds at 80 and 35 with a case at 90 read 35.
    const auto lowest = view::lowestPercent(group);
    const bool single = view::showsSingleBar(group);
    AccessoryCard card;
    card.id = group.id;
    card.name = first.name;
    card.icon = first.iconName();
    card.chips = chipsOf(group);
    // Both approximate and singleBar require a level, so a dash is never marked rough or drawn as
    // a bar.
    card.approximate = first.isApproximate && lowest.has_value();
    card.percentText = view::percentText(lowest, false);
    card.singleBar = single && lowest.has_value();
    card.barPercent = static_cast<double>(lowest.value_or(0));
    // The bar's charging state and tint follow the first entry only, while the chips consider
    // every entry.
    card.barCharging = first.isCharging;
    card.barTint =
        Palette::tintOf(view::accessoryBarTint(lowest.value_or(0), first.isCharging));
    // Gauges are filled only for multi-part cards, so a single-bar card keeps an empty gauge list.
    if (!single) {
        for (const auto& entry : group.entries) card.gauges.append(gaugeOf(entry));
    }
    return card;
}

} // namespace

DevicesPage::DevicesPage(PowerMonitor& monitor, QObject* parent)
    : QObject(parent), m_monitor(monitor) {
    // Both monitor signals feed the same gate, so either one leads to a comparison of everything
    // the page shows.
    m_gate.noteOn(&monitor, &PowerMonitor::snapshotChanged, &PowerMonitor::devicesChanged);
}

QString DevicesPage::modelIdentifier() const { return m_monitor.modelIdentifier(); }

QString DevicesPage::deviceIcon() const { return view::deviceIcon(m_monitor.deviceForm()); }
QString DevicesPage::largeDeviceIcon() const {
    return view::deviceIcon(m_monitor.deviceForm(), true);
}

bool DevicesPage::hasBattery() const { return corvane::hasBattery(m_monitor.snapshot()); }

QString DevicesPage::statusText() const {
    if (!hasBattery()) return view::noBatteryText();
    // The snapshot's status is an untranslated source string, looked up in the "PowerSnapshot"
    // context.
    return QCoreApplication::translate("PowerSnapshot",
                                       m_monitor.snapshot().statusText().toUtf8().constData());
}

QString DevicesPage::powerLine() const {
    const auto& s = m_monitor.snapshot();
    return view::ownPowerLine(hasBattery(), s.externalConnected(), s.inputWatts());
}

QString DevicesPage::percentText() const {
    return view::percentText(m_monitor.snapshot().percent(), false);
}

bool DevicesPage::hasPercent() const { return m_monitor.snapshot().percent().has_value(); }

bool DevicesPage::percentApproximate() const {
    // The hasPercent check keeps a missing level from being flagged as rough.
    return hasPercent() && m_monitor.snapshot().percentIsApproximate();
}

double DevicesPage::percent() const {
    // A missing level reads as 0, which gives an empty bar and, in barTint, the heat tint because
    // 0 is not above 20.
    return static_cast<double>(m_monitor.snapshot().percent().value_or(0));
}

bool DevicesPage::charging() const { return m_monitor.snapshot().isCharging(); }

Palette::Tint DevicesPage::barTint() const {
    return Palette::tintOf(view::ownBarTint(m_monitor.snapshot().percent().value_or(0)));
}

QList<AccessoryCard> DevicesPage::cards() const {
    QList<AccessoryCard> list;
    for (const auto& group : view::deviceGroups(m_monitor.devices())) list.append(cardOf(group));
    return list;
}

QString DevicesPage::accessoriesNote() const {
    return view::accessoriesNote(m_monitor.batteryCenter().status());
}

QString DevicesPage::accessoriesNoteIcon() const {
    return view::accessoriesNoteIcon(m_monitor.batteryCenter().status());
}

double DevicesPage::barFillWidth(double percent, double trackWidth, double height) const {
    return view::chargeBarFillWidth(percent, trackWidth, height);
}

} // namespace corvane
