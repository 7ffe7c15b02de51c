#pragma once

// The rules the screens compute with: colours, formats, sizes and geometry. QML draws what
// these functions return; nothing here touches a window.

#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane::view {

enum class Appearance { light, dark };

// The program's colour set; every colour has a light and a dark value.
enum class PaletteColour {
    charger,
    cell,
    caution,
    heat,
    wireless,
    muted,
    surface,
    hairline,
    grid,
    backgroundTop,
    backgroundBottom,
};

QColor paletteColour(PaletteColour colour, Appearance appearance);

// `colour` with its opacity multiplied by `opacity` (0…1).
QColor withOpacity(QColor colour, double opacity);

// The five temperature bands; a value belongs to the first band whose upper limit it is
// below, and a value that is not a number to the last.
enum class TemperatureBand { cool, normal, warm, hot, veryHot };
TemperatureBand temperatureBand(double celsius);
QColor temperatureColour(double celsius, Appearance appearance);

// "%.2f" while the magnitude is below 10 W, "%.1f" from there on (so 9.996 gives 10.00);
// "—" for a value that is not finite.
QString wattsText(double watts);

// "—" when not finite; "42s" under a minute, "12m 34s" under an hour, "1h 23m" beyond.
QString durationText(double seconds);

// printf-style fixed-point text ("%.*f"), the form every figure on screen uses, with the
// decimal mark of the interface's language ("65.0" in English, "65,0" in German).
QString fixed(double value, int decimals);
// A number followed by a percent sign as the interface's language writes it: "38%" in
// English, "38 %" in German (with a space that never breaks the line).
QString percentText(const QString& number);
// The language the figures on screen are written in, as installTranslation gives it ("de";
// empty for English). Exports, --print and messages on stderr never go through these.
void setFigureLanguage(const QString& language);

// Width of a bar's fill over a track `trackWidth` wide: the fraction clamped to 0…1, but
// never thinner than a 3-point sliver.
double barFillWidth(double fraction, double trackWidth);

// The missing-value mark.
inline const QString dash = QStringLiteral("\u2014");

// Point sizes of a metric's figure and unit: a missing figure ("—") is drawn at 70 % of
// the size, and the unit always at 48 % of the full size.
struct MetricSizes {
    double value = 0.0;
    double unit = 0.0;
    bool missing = false;
};
MetricSizes metricSizes(const QString& value, double size);

// Positions of the backdrop's grid lines along one axis: 0, spacing, 2 × spacing, … for
// every position not beyond `extent`. Nothing for a spacing that is not above 0.
std::vector<double> gridLines(double spacing, double extent);

// The display table of the system thermal state (raw values 0–3; anything else unknown).
QString thermalName(std::int64_t state);        // untranslated, context "Thermal"
QString thermalIcon(std::int64_t state);
PaletteColour thermalTint(std::int64_t state);
QString thermalExplanation(std::int64_t state); // untranslated, context "Thermal"
// The same on a machine without a battery, where no charge current is limited: what the
// state means for the processor's clocks. Untranslated, context "Thermal".
QString thermalExplanationWithoutBattery(std::int64_t state);

// What a machine without a battery is, said once on each page that would otherwise speak of
// a battery, a charger or a charge (translated, context "Device").
QString noBatteryText();

// How a label/value row lays out its value: hidden when there is none or it is empty,
// stacked under the label when longer than 34 characters or holding a line break,
// otherwise on the label's line.
enum class DetailLayout { hidden, inlined, stacked };
DetailLayout detailLayout(const std::optional<QString>& value);

// The battery-energy stepper: 5 to 40 Wh in steps of 0.1. One step in `direction` (+1 up,
// −1 down) from `current`, kept on the 0.1 grid and inside the range.
inline constexpr double batteryWattHoursMinimum = 5.0;
inline constexpr double batteryWattHoursMaximum = 40.0;
inline constexpr double batteryWattHoursStep = 0.1;
double stepBatteryWattHours(double current, int direction);

// "Battery health": maximum over design capacity as "%.0f%%"; nothing unless both are
// known and the design capacity is at least 1.
std::optional<QString> batteryHealthText(std::optional<std::int64_t> maxCapacity,
                                         std::optional<std::int64_t> designCapacity);
// The same from the pack's energies in Wh, for a battery that gives no charge in mAh.
std::optional<QString> energyHealthText(std::optional<double> fullWattHours,
                                        std::optional<double> designWattHours);
// A capacity as the settings show it: the pack's energy as "%.1f Wh" where the battery
// gives one, else its charge as "%lld mAh"; nothing when it gives neither.
std::optional<QString> capacityText(std::optional<double> wattHours,
                                    std::optional<std::int64_t> milliAmpHours);
// Whether the estimate uses the design capacity (present and at least 1), which the
// settings page says in a note.
bool usesDesignCapacity(std::optional<std::int64_t> designCapacity);

} // namespace corvane::view
