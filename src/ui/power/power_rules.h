#pragma once

// The rules of the power ring, the flow bar, the wrapping pill row and the power page's
// figures. Each returns what a view shows (a number, an untranslated text, a colour
// choice, a size); the views only draw it.

#include "ui/components/view_rules.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane::view {

// ---- The headline: the one figure the power ring shows ------------------------------------

// What the ring's figure is; each has its own caption.
enum class HeadlineSource {
    charger,          // "from charger"
    wirelessCharger,  // "from MagSafe" (a wireless pad)
    intoBattery,      // "into battery": plugged in, the input is not measured
    drawnFromBattery, // "drawn from battery": measured on battery
    rateEstimate,     // "from battery (%-rate estimate)": inferred from the percentage
};

struct HeadlineReading {
    double watts = 0.0;
    HeadlineSource source = HeadlineSource::charger;
    friend bool operator==(const HeadlineReading&, const HeadlineReading&) = default;
};

struct PowerState {
    bool externalConnected = false;
    bool wireless = false;
    std::optional<double> inputWatts;
    std::optional<double> batteryWatts;
    std::optional<double> rateEstimateWatts;
};

// The first of: the charger's input (plugged in); what reaches the battery, never below 0
// (plugged in, input unmeasured); the measured draw on battery; the estimate from the
// percentage; nothing.
std::optional<HeadlineReading> headlineReading(const PowerState& state);
// The caption's source text (untranslated, context "Dashboard"; the wireless one is the
// phone wording of a platform text).
const char* headlineCaption(HeadlineSource source);

// The watts that fill the ring: 15 on battery; plugged in, the adapter's rating (25 without
// one) but at least 10 while the input is unmeasured, else the rating (30 without one) but
// at least 5.
double ringFullScale(bool externalConnected, bool inputMeasured,
                     std::optional<double> adapterRatedWatts);

// The page's accent: heat while throttled, then wireless, charger on external power,
// muted on a machine without a battery, caution on battery.
PaletteColour stateTint(bool throttled, bool wireless, bool externalConnected, bool hasBattery);

// ---- The power ring ------------------------------------------------------------------------

// How much of an arc `watts` fills: watts / fullScale clamped to 0…1; 0 when there is no
// reading, no positive scale, or the value is not a number.
double ringFraction(std::optional<double> watts, double fullScale);
// An arc glows once its fraction is above 1 %.
bool arcGlows(double fraction);
// An arc eases from one fraction to the next only when it moves by at least 3 % of the
// ring: plugging in, a new profile, a jump in the load. The jitter of a steady charge from
// tick to tick (a watt or two either way on a 65 W ring) is drawn at once: one small
// repaint a tick instead of half a second of frames every other second.
bool ringEases(double from, double to);
// "%.2f W to cell" (".1f" from 10 W) while more than 0.05 W reaches the battery.
std::optional<QString> toCellText(std::optional<double> batteryWatts);

struct RingTick {
    QPointF inner;
    QPointF outer;
    bool major = false;
};
// The 58 ticks of the scale in a canvas of `size`: from `startAngle` (degrees, clockwise
// from the positive x axis, y down) over a fixed 280°, every seventh one major (9 long,
// the others 5), ending on the circle of radius min(w, h) / 2 − 1.
inline constexpr int ringTickCount = 58;
std::vector<RingTick> ringTicks(QSizeF size, double startAngle);

// What an arc's end sweeps when its fraction moves from `from` to `to`: the bounding box
// of every point within `reach` of the circle (centre, radius) between the two fractions'
// angles (`startAngle` degrees clockwise from the positive x axis, y down, over
// `sweep` × 360°). Repainting this box alone redraws every pixel the move changed, as long
// as `reach` covers the stroke's half width, its glow and its round cap.
QRectF arcMoveBounds(QPointF centre, double radius, double startAngle, double sweep,
                     double from, double to, double reach);

// The part of a ring, in degrees from its start (0 … `sweepDegrees`), whose points on the
// circle (centre, radius; starting `startAngle` degrees clockwise from the positive x axis,
// y down) lie within `reach` of `region`: what must be stroked to repaint the region.
// Nothing when no point comes that near.
struct DegreeSpan {
    double from = 0.0;
    double to = 0.0;
};
std::optional<DegreeSpan> ringDegreesNear(const QRectF& region, QPointF centre, double radius,
                                          double startAngle, double sweepDegrees,
                                          double reach);

// ---- The power flow bar -------------------------------------------------------------------

struct FlowBarWidths {
    double stored = 0.0; // the cell's capsule
    double other = 0.0;  // the rest: the system's load and the losses
};
inline constexpr double flowBarGap = 2.0;
// The stored capsule is (toBattery / input, capped at 1) × width − 1 but never below 2; the
// other takes what is left after the 2-point gap, never less than nothing. An input that is
// not above 0 counts as nothing stored.
FlowBarWidths flowBarWidths(double input, double toBattery, double width);
// The bar is drawn only above 0.2 W in and with power reaching the cell.
bool showsFlowBar(std::optional<double> input, std::optional<double> toBattery);

// ---- The wrapping row ---------------------------------------------------------------------

// Children in order at their own sizes, left to right, wrapping onto a new line (spacing
// apart) when the next would pass the proposed width; a child that alone is too wide keeps
// a line of its own. Height for a proposed width (unspecified: infinite).
double flowRowHeight(const std::vector<QSizeF>& children, double spacing,
                     std::optional<double> proposedWidth);
// Top-left corner of each child placed into `bounds`.
std::vector<QPointF> flowRowPositions(const std::vector<QSizeF>& children, double spacing,
                                      QRectF bounds);

// ---- The power page's figures -------------------------------------------------------------

// Into-cell share of the input in percent (capped at 100): above 0.5 W in and with power
// reaching the cell, else nothing.
std::optional<double> efficiencyPercent(std::optional<double> input,
                                        std::optional<double> toBattery);
// Green from 85 %, amber from 70 %. Below that red, unless the input also feeds the
// running system, where a low share is the system's load rather than a loss: amber.
PaletteColour efficiencyTint(double percent, bool inputFeedsSystem);
// Input minus what reaches the cell, when both are known and the input is the larger.
std::optional<double> notStoredWatts(std::optional<double> input, std::optional<double> toBattery);
// The charge bar: green above 20 %, red at 20 % and below.
PaletteColour chargeLevelTint(std::int64_t percent);
// "full in …" while charging, else "empty in …"; nothing without a time. A time worked out
// from the energy and the power (not reported by the battery) says "(estimated)".
std::optional<QString> timeRemainingText(std::optional<std::int64_t> minutes, bool charging,
                                         bool estimated = false);
// A charge level as "64%", or "~64%" when it is a rough figure from a coarse level.
QString chargeLevelText(std::int64_t percent, bool approximate);
// "42% of adapter": the utilisation's whole percent, truncated.
QString adapterUtilisationText(double utilisation);
// Stored over delivered energy in percent (capped at 100): with more than 0.001 Wh
// delivered and some stored, else nothing.
std::optional<double> roundTripPercent(double inputWattHours, double batteryWattHours);
// The delivered energy in Wh ("%.2f"), or "—" when no more than 0.001 Wh came in.
QString deliveredText(double inputWattHours);

} // namespace corvane::view
