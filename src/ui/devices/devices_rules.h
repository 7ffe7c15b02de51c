#pragma once

// What the devices page shows: the accessories grouped into products, each product's
// figure, chips and bars, and what the page says when there is nothing to show.

#include "platform/external_battery_device.h"
#include "platform/readers.h"
#include "ui/components/view_rules.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane::view {

// The parts of one product (earbuds and their case, a watch, a keyboard…).
struct DeviceGroup {
    QString id; // the members' group name, or the single member's id
    std::vector<ExternalBatteryDevice> entries; // never empty, ordered by parts

    friend bool operator==(const DeviceGroup&, const DeviceGroup&) = default;
};

// The accessories (the device itself left out) grouped by group name, else by id; members
// ordered by parts, groups by their first member's name. Equal names are ordered by the
// group's id, so cards never swap places between two reads of the same devices.
std::vector<DeviceGroup> deviceGroups(const std::vector<ExternalBatteryDevice>& devices);

// The smallest percentage among the group's entries; none when no entry has one.
std::optional<std::int64_t> lowestPercent(const DeviceGroup& group);

// A level as "64%" (or "64" without the sign), "—" when absent.
QString percentText(std::optional<std::int64_t> percent, bool withSign);

// Fill of a charge bar `trackWidth` wide: percent/100 clamped to 0…1, never thinner than
// the bar is high.
double chargeBarFillWidth(double percent, double trackWidth, double height);

// Bar colours. The device's own bar: cell above 20 %, else heat. A single accessory's bar:
// heat at 20 % or below, cell while charging, wireless otherwise. A part's gauge: heat when
// absent or at 20 % or below, else cell.
PaletteColour ownBarTint(std::int64_t percent);
PaletteColour accessoryBarTint(std::int64_t percent, bool charging);
PaletteColour partGaugeTint(std::optional<std::int64_t> percent);

// Whether the card shows one bar (a single entry of parts 0) rather than a gauge per part.
bool showsSingleBar(const DeviceGroup& group);

// "Internal", "Wired", "Wireless" (translated); empty for none.
QString transportChip(std::optional<ExternalBatteryDevice::Transport> transport);

// The device's own second line: "12.3 W in" on external power ("— W in" without a
// reading), "on battery" otherwise. A machine without a battery is never on battery: it
// shows a measured input, else nothing.
QString ownPowerLine(bool hasBattery, bool externalConnected, std::optional<double> inputWatts);

// The note of the accessories panel when no accessory is shown: why, by the bridge's
// status (the accessory service missing or not answering reads differently from "none").
QString accessoriesNote(const BridgeStatus& status);
QString accessoriesNoteIcon(const BridgeStatus& status);

} // namespace corvane::view
