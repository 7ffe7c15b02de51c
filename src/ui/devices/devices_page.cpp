#include "ui/devices/devices_page.h"

#include "model/battery_presence.h"
#include "monitor/power_monitor.h"
#include "ui/devices/devices_rules.h"
#include "ui/thermal/thermal_rules.h"

#include <QCoreApplication>
#include <QVariantMap>
#include <algorithm>

namespace corvane {

namespace {

// This file's texts, translated in the context "DevicesView".
struct DevicesViewTexts {
    Q_DECLARE_TR_FUNCTIONS(DevicesView)
};

QVariantMap chip(const QString& text, const QString& icon, view::PaletteColour tint, bool strong) {
    return {{QStringLiteral("text"), text},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("tint"), view::paletteColourName(tint)},
            {QStringLiteral("strong"), strong}};
}

QVariantList chipsOf(const view::DeviceGroup& group) {
    const ExternalBatteryDevice& first = group.entries.front();
    QVariantList chips;
    if (const QString transport = view::transportChip(first.transport); !transport.isEmpty())
        chips.append(chip(transport, {}, view::PaletteColour::muted, false));
    if (first.vendor && !first.vendor->isEmpty())
        chips.append(chip(*first.vendor, {}, view::PaletteColour::muted, false));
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

QVariantMap gaugeOf(const ExternalBatteryDevice& entry) {
    return {{QStringLiteral("id"), entry.id},
            {QStringLiteral("label"), entry.partLabel().value_or(entry.name)},
            {QStringLiteral("charging"), entry.isCharging},
            {QStringLiteral("percentText"), view::percentText(entry.percent, true)},
            {QStringLiteral("percent"), static_cast<double>(entry.percent.value_or(0))},
            {QStringLiteral("tint"), view::paletteColourName(view::partGaugeTint(entry.percent))}};
}

QVariantMap cardOf(const view::DeviceGroup& group) {
    const ExternalBatteryDevice& first = group.entries.front();
    const auto lowest = view::lowestPercent(group);
    const bool single = view::showsSingleBar(group);
    QVariantList gauges;
    if (!single) {
        for (const auto& entry : group.entries) gauges.append(gaugeOf(entry));
    }
    return {
        {QStringLiteral("id"), group.id},
        {QStringLiteral("name"), first.name},
        {QStringLiteral("icon"), first.iconName()},
        {QStringLiteral("chips"), chipsOf(group)},
        {QStringLiteral("approximate"), first.isApproximate && lowest.has_value()},
        {QStringLiteral("percentText"), view::percentText(lowest, false)},
        {QStringLiteral("singleBar"), single && lowest.has_value()},
        {QStringLiteral("barPercent"), static_cast<double>(lowest.value_or(0))},
        {QStringLiteral("barCharging"), first.isCharging},
        {QStringLiteral("barTint"),
         view::paletteColourName(view::accessoryBarTint(lowest.value_or(0), first.isCharging))},
        {QStringLiteral("gauges"), gauges},
    };
}

} // namespace

DevicesPage::DevicesPage(PowerMonitor& monitor, QObject* parent)
    : QObject(parent), m_monitor(monitor) {
    const auto note = [this] { m_gate.note(); };
    connect(&monitor, &PowerMonitor::snapshotChanged, this, note);
    connect(&monitor, &PowerMonitor::devicesChanged, this, note);
}

QString DevicesPage::modelIdentifier() const { return m_monitor.modelIdentifier(); }

QString DevicesPage::deviceIcon() const { return view::deviceIcon(m_monitor.deviceForm()); }
QString DevicesPage::largeDeviceIcon() const {
    return view::deviceIcon(m_monitor.deviceForm(), true);
}

bool DevicesPage::hasBattery() const { return corvane::hasBattery(m_monitor.snapshot()); }

QString DevicesPage::statusText() const {
    if (!hasBattery()) return view::noBatteryText();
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
    return hasPercent() && m_monitor.snapshot().percentIsApproximate();
}

double DevicesPage::percent() const {
    return static_cast<double>(m_monitor.snapshot().percent().value_or(0));
}

bool DevicesPage::charging() const { return m_monitor.snapshot().isCharging(); }

QString DevicesPage::barTint() const {
    return view::paletteColourName(view::ownBarTint(m_monitor.snapshot().percent().value_or(0)));
}

QVariantList DevicesPage::cards() const {
    QVariantList list;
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
