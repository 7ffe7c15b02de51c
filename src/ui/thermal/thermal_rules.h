#pragma once

// What the Thermal page computes: the severity bar, the throttling note, the heat map's
// outline and spots, the three temperature figures and the sensor bars. Pure functions
// over the engine's values; the page's view model (thermal_page.h) calls them.

#include "model/power_snapshot.h"
#include "platform/device_form.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane::view {

// Fill of the severity bar: nominal 0.15, fair 0.45, serious 0.75, critical 1, else 0.
double severityFraction(std::int64_t state);
// Which of the four names under the bar is highlighted: the state 0–3, else −1 (none).
int highlightedSeverity(std::int64_t state);
// The note that a charge below the adapter's rating is the system's limit: only while on
// external power, throttled (serious or critical), and drawing well under the rating
// (`utilisation`, the draw over the rating, below the adapter page's "well under"); never
// when the draw or the rating is unknown, nor while the draw is at the rating.
bool showsThrottlingNote(bool externalConnected, std::int64_t state,
                         std::optional<double> utilisation);

// A sensor's bar: 20 °C empty, 50 °C full (the bar clamps).
double sensorBarFraction(double celsius);
// "%.1f °C".
QString celsiusText(double celsius);

// The temperature legend: its stops and their labels ("46+" from 46 on).
inline constexpr std::array<int, 5> scaleStops = {25, 31, 36, 41, 46};
QString scaleStopLabel(int stop);

// The heat map's drawing for each outline: its width for a given height, where each zone
// sits (fractions of width from the left and of height from the top), and the phone's
// camera island.
struct Spot {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const Spot&, const Spot&) = default;
};
double heatMapWidth(DeviceForm form, double height);
Spot zonePosition(ThermalZone zone, DeviceForm form);
struct Island {
    double width = 0.0;
    double height = 0.0;
    double centreX = 0.0;
    double centreY = 0.0;
};
// The phone's island: 0.3 W × 0.035 H centred at (0.5 W, 0.055 H); other outlines have none.
std::optional<Island> heatMapIsland(DeviceForm form, double height);

// The glyph of the device itself for its form ("iphone", "laptopcomputer",
// "desktopcomputer"): the Devices page's "This device", the settings' "Device" header, the
// heat map's panel. `large` asks for the phone's full-face glyph ("iphone.gen3").
QString deviceIcon(DeviceForm form, bool large = false);
// A zone's glyph on this device: the chassis is the device's own outline; every other zone
// has its own glyph.
QString zoneIcon(ThermalZone zone, DeviceForm form);

// One glow and chip of the map: each zone with a hottest value, in the list's order.
struct HeatSpot {
    ThermalZone zone = ThermalZone::other;
    double celsius = 0.0;
    Spot at;
};
std::vector<HeatSpot> heatSpots(const std::vector<ZoneTemperatures>& zones, DeviceForm form);

// A temperature figure under the map: its text ("—" when absent), the value its colour
// follows (none with "—") and its footnote.
struct TemperatureFigure {
    QString value;
    std::optional<double> celsius;
    std::optional<QString> footnote;
    friend bool operator==(const TemperatureFigure&, const TemperatureFigure&) = default;
};
// The hottest sensor, with its name.
TemperatureFigure hottestFigure(const PowerSnapshot& snapshot);
// The battery cell's temperature in °C: the registry's "Temperature" (hundredths of °C)
// when the registry has it, whatever the sensors say; else the battery zone's hottest
// reading, with the sensor's name. Nothing when neither is there.
struct CellTemperature {
    double celsius = 0.0;
    std::optional<QString> sensor; // none when the figure is the registry's
};
std::optional<CellTemperature> cellTemperature(const PowerSnapshot& snapshot);
// The battery: the cell's temperature, with `registryFootnote` when it is the registry's
// and the sensor's name when it is a sensor's; else "—".
TemperatureFigure batteryFigure(const PowerSnapshot& snapshot, const QString& registryFootnote);
// The charge IC: the charger zone's hottest reading with its name, else "—".
TemperatureFigure chargeIcFigure(const PowerSnapshot& snapshot);

} // namespace corvane::view
