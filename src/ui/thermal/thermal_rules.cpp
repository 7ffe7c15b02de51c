/*
 * Turns the engine's thermal values into what the Thermal page draws: the severity fill and
 * highlight, the throttling note, the sensor bars and legend labels, the heat map's outline, spots
 * and island, and the three temperature figures. Each function reads only its arguments and keeps
 * no state. The heat-map helpers build on one another: heatSpots places each measured zone through
 * zonePosition, and heatMapIsland sizes the island from heatMapWidth. The figure functions read
 * three parts of a PowerSnapshot: its hottest sensor, its per-zone hottest map and its registry.
 */
#include "ui/thermal/thermal_rules.h"

#include "model/property_value.h"
#include "model/registry_keys.h"
#include "model/thermal_zone.h"
#include "ui/adapter/adapter_rules.h"
#include "ui/components/view_rules.h"

namespace corvane::view {

// A state outside 0–3, negative or too large, leaves the bar empty rather than falling back to the
// nearest level.
double severityFraction(std::int64_t state) {
    switch (state) {
    case 0: return 0.15;
    case 1: return 0.45;
    case 2: return 0.75;
    case 3: return 1.0;
    default: return 0.0;
    }
}

// Uses the same 0–3 range as severityFraction, so a state that empties the bar also highlights no
// name; for example, 5 gives -1.
int highlightedSeverity(std::int64_t state) {
    return state >= 0 && state <= 3 ? static_cast<int>(state) : -1;
}

// The && chain stops at an empty utilisation before dereferencing it, and the strict comparison
// means a utilisation exactly equal to wellUnderRating shows no note.
bool showsThrottlingNote(bool externalConnected, std::int64_t state,
                         std::optional<double> utilisation) {
    return externalConnected && (state == 2 || state == 3) && utilisation &&
           *utilisation < wellUnderRating;
}

// A linear map with no clamping, left to the bar: 35 °C gives (35 − 20) / 30 = 0.5, 14 °C gives
// −0.2 and 65 °C gives 1.5.
double sensorBarFraction(double celsius) { return (celsius - 20.0) / 30.0; }

// The number as fixed formats it with one decimal, followed by a space and the degree sign.
QString celsiusText(double celsius) { return fixed(celsius, 1) + QStringLiteral(" \u00b0C"); }

// Any stop of 46 or more reads "46+", which keeps the top of the legend open-ended; 41 reads "41".
QString scaleStopLabel(int stop) {
    return stop >= 46 ? QStringLiteral("46+") : QString::number(stop);
}

// The phone case breaks out of the switch to share the final return with any form value outside
// the enum, so both get the phone glyph.
QString deviceIcon(DeviceForm form, bool large) {
    switch (form) {
    case DeviceForm::phone: break;
    case DeviceForm::laptop: return QStringLiteral("laptopcomputer");
    case DeviceForm::desktop: return QStringLiteral("desktopcomputer");
    }
    return large ? QStringLiteral("iphone.gen3") : QStringLiteral("iphone");
}

// Only the surface zone borrows the device's glyph; a laptop's surface, for example, shows
// "laptopcomputer".
QString zoneIcon(ThermalZone zone, DeviceForm form) {
    if (zone == ThermalZone::surface) return deviceIcon(form);
    return thermal_zone::iconName(zone);
}

// Width is a fixed ratio of height for each outline; a phone map 400 high is 196 wide. The
// trailing return uses the phone ratio for a form value outside the enum.
double heatMapWidth(DeviceForm form, double height) {
    switch (form) {
    case DeviceForm::phone: return 0.49 * height;
    case DeviceForm::laptop: return 0.78 * height; // lid and base opened flat, seen from above
    case DeviceForm::desktop: return 0.62 * height; // a tower seen from its side panel
    }
    return 0.49 * height;
}

// Every zone of every form has its own case, so the centre {0.5, 0.5} is reached only for a form
// or zone value outside its enum.
Spot zonePosition(ThermalZone zone, DeviceForm form) {
    // Sensors report no position; each outline has a fixed spot per zone after the usual
    // layout of such a device.
    switch (form) {
    case DeviceForm::phone:
        switch (zone) {
        case ThermalZone::battery: return {0.44, 0.65};
        case ThermalZone::charger: return {0.50, 0.87};
        case ThermalZone::wirelessCoil: return {0.52, 0.50};
        case ThermalZone::soc: return {0.37, 0.24};
        case ThermalZone::storage: return {0.31, 0.35};
        case ThermalZone::radio: return {0.63, 0.12};
        case ThermalZone::display: return {0.70, 0.31};
        case ThermalZone::camera: return {0.28, 0.11};
        case ThermalZone::surface: return {0.73, 0.71};
        case ThermalZone::other: return {0.26, 0.83};
        }
        break;
    case DeviceForm::laptop: // lid above (y < 0.47), hinge, keyboard deck below
        switch (zone) {
        case ThermalZone::battery: return {0.50, 0.86};      // along the palm rest
        case ThermalZone::charger: return {0.10, 0.66};      // by the side port
        case ThermalZone::wirelessCoil: return {0.82, 0.86};
        case ThermalZone::soc: return {0.40, 0.62};          // under the keyboard
        case ThermalZone::storage: return {0.64, 0.62};      // beside the processor
        case ThermalZone::radio: return {0.80, 0.43};        // near the hinge
        case ThermalZone::display: return {0.50, 0.24};      // in the lid
        case ThermalZone::camera: return {0.50, 0.05};       // top of the lid
        case ThermalZone::surface: return {0.18, 0.86};
        case ThermalZone::other: return {0.86, 0.56};
        }
        break;
    case DeviceForm::desktop: // board at the top, power supply at the bottom
        switch (zone) {
        case ThermalZone::battery: return {0.80, 0.70};
        case ThermalZone::charger: return {0.45, 0.88};      // the power supply
        case ThermalZone::wirelessCoil: return {0.80, 0.52};
        case ThermalZone::soc: return {0.40, 0.20};          // processor socket
        case ThermalZone::storage: return {0.30, 0.47};      // drive slot below it
        case ThermalZone::radio: return {0.72, 0.09};        // network card by the rear ports
        case ThermalZone::display: return {0.70, 0.33};
        case ThermalZone::camera: return {0.91, 0.08};
        case ThermalZone::surface: return {0.18, 0.70};
        case ThermalZone::other: return {0.47, 0.70};
        }
        break;
    }
    return {0.5, 0.5};
}

std::optional<Island> heatMapIsland(DeviceForm form, double height) {
    if (form != DeviceForm::phone) return std::nullopt;
    const double width = heatMapWidth(form, height);
    return Island{0.3 * width, 0.035 * height, 0.5 * width, 0.055 * height};
}

// Zones without a hottest value are skipped, so the result can be shorter than the input and keeps
// the input's order; an empty list gives no spots.
std::vector<HeatSpot> heatSpots(const std::vector<ZoneTemperatures>& zones, DeviceForm form) {
    std::vector<HeatSpot> spots;
    for (const ZoneTemperatures& z : zones) {
        if (z.hottest) spots.push_back({z.zone, *z.hottest, zonePosition(z.zone, form)});
    }
    return spots;
}

namespace {

// The figure shown when nothing was measured: dash as its text, with no value to colour by and no
// footnote.
TemperatureFigure absent() { return {dash, std::nullopt, std::nullopt}; }

// Text, colour value and footnote all come from the same reading, so the colour always matches the
// number shown.
TemperatureFigure ofReading(const Reading& r) { return {fixed(r.value, 1), r.value, r.name}; }

// A zone missing from the snapshot's hottest map gives the absent figure, never a zero reading.
TemperatureFigure zoneFigure(const PowerSnapshot& snapshot, ThermalZone zone) {
    const auto& hottest = snapshot.zoneHottest();
    const auto it = hottest.find(zone);
    return it == hottest.end() ? absent() : ofReading(it->second);
}

} // namespace

// An empty hottestSensor gives the absent figure.
TemperatureFigure hottestFigure(const PowerSnapshot& snapshot) {
    return snapshot.hottestSensor() ? ofReading(*snapshot.hottestSensor()) : absent();
}

// The registry wins even when a battery sensor reads differently. For example, a registry value of
// 3150 becomes 31.5 °C with no sensor name, and batteryFigure then substitutes its footnote.
std::optional<CellTemperature> cellTemperature(const PowerSnapshot& snapshot) {
    if (const auto hundredths = integerValue(snapshot.registry(), keys::registry::temperature))
        return CellTemperature{static_cast<double>(*hundredths) / 100.0, std::nullopt};
    const auto& hottest = snapshot.zoneHottest();
    if (const auto it = hottest.find(ThermalZone::battery); it != hottest.end())
        return CellTemperature{it->second.value, it->second.name};
    return std::nullopt;
}

TemperatureFigure batteryFigure(const PowerSnapshot& snapshot, const QString& registryFootnote) {
    const auto cell = cellTemperature(snapshot);
    if (!cell) return absent();
    // value_or picks the registry footnote only when the cell came from the registry, because only
    // that branch leaves sensor empty.
    return {fixed(cell->celsius, 1), cell->celsius, cell->sensor.value_or(registryFootnote)};
}

// Only the charger zone is consulted; a missing charger reading gives "—" even when other zones
// have readings.
TemperatureFigure chargeIcFigure(const PowerSnapshot& snapshot) {
    return zoneFigure(snapshot, ThermalZone::charger);
}

} // namespace corvane::view
