/*
 * Turns power readings into what the power ring, the flow bar, the wrapping pill row and the power
 * page show: figures, texts, palette choices and geometry. The functions keep no state, and views
 * call them with the latest readings and only draw what comes back. On the ring, headlineReading
 * picks a watt figure and ringFullScale its scale, and ringFraction turns the two into a 0…1 fill.
 * When that fill changes, arcMoveBounds and ringDegreesNear bound the area to repaint. The two
 * flow-row functions wrap at the same point when given the same children and spacing, with the
 * bounds' width as the proposed width.
 */
#include "ui/power/power_rules.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace corvane::view {

// The checks run in a fixed order. While plugged in, a measured input wins. Failing that, the
// battery reading is used, and if neither exists the result is empty; the rate estimate is never
// used while plugged in.
std::optional<HeadlineReading> headlineReading(const PowerState& s) {
    if (s.externalConnected) {
        if (s.inputWatts) {
            return HeadlineReading{*s.inputWatts, s.wireless ? HeadlineSource::wirelessCharger
                                                             : HeadlineSource::charger};
        }
        if (s.batteryWatts) {
            // A negative battery reading while plugged in (the system drawing more than arrives)
            // is shown as 0 rather than as a draw.
            return HeadlineReading{std::max(*s.batteryWatts, 0.0), HeadlineSource::intoBattery};
        }
        return std::nullopt;
    }
    // A reading of exactly 0 counts as absent so the percentage estimate can stand in. fabs drops
    // the sign of a draw, so −7.5 W shows as 7.5.
    if (s.batteryWatts && *s.batteryWatts != 0.0) {
        return HeadlineReading{std::fabs(*s.batteryWatts), HeadlineSource::drawnFromBattery};
    }
    if (s.rateEstimateWatts) {
        return HeadlineReading{std::fabs(*s.rateEstimateWatts), HeadlineSource::rateEstimate};
    }
    return std::nullopt;
}

// QT_TRANSLATE_NOOP only marks a string for extraction and yields it unchanged, so callers must
// translate the result in the "Dashboard" context.
const char* headlineCaption(HeadlineSource source) {
    switch (source) {
    case HeadlineSource::charger:
        return QT_TRANSLATE_NOOP("Dashboard", "from charger");
    case HeadlineSource::wirelessCharger:
        return "from MagSafe";
    case HeadlineSource::intoBattery:
        return QT_TRANSLATE_NOOP("Dashboard", "into battery");
    case HeadlineSource::drawnFromBattery:
        return QT_TRANSLATE_NOOP("Dashboard", "drawn from battery");
    case HeadlineSource::rateEstimate:
        return QT_TRANSLATE_NOOP("Dashboard", "from battery (%-rate estimate)");
    }
    // This line is reached only with a value outside the listed enumerators, such as one cast from
    // an integer.
    return "";
}

// The rating is ignored on battery. Plugged in and unmeasured, a rating of 8 W gives max(8, 10) =
// 10 and no rating gives 25. Measured, a rating of 3 W gives 5 and no rating gives 30.
double ringFullScale(bool externalConnected, bool inputMeasured,
                     std::optional<double> adapterRatedWatts) {
    if (!externalConnected)
        return 15.0;
    if (!inputMeasured)
        return std::max(adapterRatedWatts.value_or(25.0), 10.0);
    return std::max(adapterRatedWatts.value_or(30.0), 5.0);
}

// Order decides ties. Throttling overrides everything, and wireless is tested before
// externalConnected so a wireless pad keeps its own tint. hasBattery matters only off external
// power.
PaletteColour stateTint(bool throttled, bool wireless, bool externalConnected, bool hasBattery) {
    if (throttled)
        return PaletteColour::heat;
    if (wireless)
        return PaletteColour::wireless;
    if (externalConnected)
        return PaletteColour::charger;
    if (!hasBattery)
        return PaletteColour::muted;
    return PaletteColour::caution;
}

double ringFraction(std::optional<double> watts, double fullScale) {
    // Written as !(fullScale > 0.0), the test rejects zero, negative and NaN scales at once,
    // because every comparison with NaN is false.
    if (!watts || !(fullScale > 0.0) || std::isnan(*watts))
        return 0.0;
    // 45 W on a 30 W scale gives 1.5, clamped to 1; a negative reading clamps to 0.
    return std::clamp(*watts / fullScale, 0.0, 1.0);
}

bool arcGlows(double fraction) {
    return fraction > 0.01;
}

bool ringEases(double from, double to) {
    // Moving from 0.40 to 0.45 eases; moving from 0.50 to 0.52 is drawn at once.
    return std::abs(to - from) >= 0.03;
}

std::optional<QString> toCellText(std::optional<double> batteryWatts) {
    // The negated comparison also rejects NaN, and it rejects discharge, which reads as a negative
    // value.
    if (!batteryWatts || !(*batteryWatts > 0.05))
        return std::nullopt;
    return QCoreApplication::translate("Dashboard", "%1 W to cell").arg(wattsText(*batteryWatts));
}

// The radius keeps one unit inside the canvas; a 200×160 size gives r = 79 around (100, 80). The
// ticks sit 280/57 ≈ 4.91° apart, so the first lands on startAngle and the last on startAngle +
// 280. Indices 0, 7, … 56 make nine major ticks. Each tick runs inward from the circle by its
// length.
std::vector<RingTick> ringTicks(QSizeF size, double startAngle) {
    const double r = std::min(size.width(), size.height()) / 2 - 1;
    const QPointF centre(size.width() / 2, size.height() / 2);
    std::vector<RingTick> ticks;
    ticks.reserve(ringTickCount);
    for (int i = 0; i < ringTickCount; ++i) {
        const bool major = i % 7 == 0;
        const double length = major ? 9.0 : 5.0;
        const double theta =
            (startAngle + i * 280.0 / (ringTickCount - 1)) * std::numbers::pi / 180.0;
        const QPointF direction(std::cos(theta), std::sin(theta));
        ticks.push_back({centre + (r - length) * direction, centre + r * direction, major});
    }
    return ticks;
}

QRectF arcMoveBounds(QPointF centre, double radius, double startAngle, double sweep,
                     double from, double to, double reach) {
    // Clamping and ordering the fractions makes the box the same for a rise and a fall.
    const double first = std::clamp(std::min(from, to), 0.0, 1.0);
    const double last = std::clamp(std::max(from, to), 0.0, 1.0);
    const auto pointAt = [&](double degrees) {
        const double theta = degrees * std::numbers::pi / 180.0;
        return centre + radius * QPointF(std::cos(theta), std::sin(theta));
    };
    // sweep is a share of a full turn. With a start of 130° and a sweep of 280/360, a fraction of
    // 0.5 lands at 130 + 140 = 270°.
    const double a = startAngle + first * sweep * 360.0;
    const double b = startAngle + last * sweep * 360.0;
    // The two ends and every axis direction the arc passes: its extreme points.
    double left = std::numeric_limits<double>::infinity();
    // The bounds start at ±infinity so that the first included point sets all four edges.
    double top = left;
    double right = -left;
    double bottom = -left;
    const auto include = [&](QPointF p) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    };
    include(pointAt(a));
    include(pointAt(b));
    // The loop visits each multiple of 90° strictly between the ends. From 130° to 270° it adds
    // 180°, the leftmost point, while 270° is already included as an end. When from equals to, the
    // box is a single point grown by reach.
    for (double axis = std::ceil(a / 90.0) * 90.0; axis < b; axis += 90.0)
        include(pointAt(axis));
    return QRectF(QPointF(left - reach, top - reach), QPointF(right + reach, bottom + reach));
}

std::optional<DegreeSpan> ringDegreesNear(const QRectF& region, QPointF centre, double radius,
                                          double startAngle, double sweepDegrees,
                                          double reach) {
    // Points a degree apart are at most this far apart along the circle: a point between
    // two samples is within it of one of them.
    const double step = 1.0;
    // At a radius of 90 the slack is about 1.57.
    const double slack = radius * step * std::numbers::pi / 180.0;
    const QRectF near = region.adjusted(-reach - slack, -reach - slack, reach + slack,
                                        reach + slack);
    std::optional<DegreeSpan> span;
    // The last sample is clamped to sweepDegrees, so a fractional sweep such as 280.5° still
    // samples its end.
    const int samples = static_cast<int>(std::ceil(sweepDegrees / step));
    for (int i = 0; i <= samples; ++i) {
        const double degrees = std::min(i * step, sweepDegrees);
        const double theta = (startAngle + degrees) * std::numbers::pi / 180.0;
        const QPointF p = centre + radius * QPointF(std::cos(theta), std::sin(theta));
        if (!near.contains(p))
            continue;
        // The span runs from the first hit to the last, so misses between two hits do not split
        // it.
        if (!span)
            span = DegreeSpan{degrees, degrees};
        span->to = degrees;
    }
    if (span) {
        // Each end is widened by one step to cover the arc between the last miss and the first
        // hit, kept within 0…sweepDegrees.
        span->from = std::max(span->from - step, 0.0);
        span->to = std::min(span->to + step, sweepDegrees);
    }
    return span;
}

FlowBarWidths flowBarWidths(double input, double toBattery, double width) {
    double fraction = 0.0;
    // An input of 0 or less, a NaN input, or a NaN toBattery leaves the fraction at 0.
    if (input > 0.0 && !std::isnan(toBattery))
        fraction = std::clamp(toBattery / input, 0.0, 1.0);
    // The capsule is floored at 2, so it shows even when nothing is stored. With 30 of 40 W on a
    // width of 200: stored is 0.75 × 200 − 1 = 149, and other is 200 − 149 − 2 = 49.
    const double stored = std::max(fraction * width - 1.0, 2.0);
    return {stored, std::max(width - stored - flowBarGap, 0.0)};
}

bool showsFlowBar(std::optional<double> input, std::optional<double> toBattery) {
    // NaN fails both comparisons, so it hides the bar.
    return input && *input > 0.2 && toBattery && *toBattery > 0.0;
}

double flowRowHeight(const std::vector<QSizeF>& children, double spacing,
                     std::optional<double> proposedWidth) {
    const double limit = proposedWidth.value_or(std::numeric_limits<double>::infinity());
    double lineWidth = 0.0;
    double lineHeight = 0.0;
    double finished = 0.0;
    for (const QSizeF& child : children) {
        // The lineWidth > 0 test means the first child on a line never wraps, however wide it is.
        // With a limit of 100 and spacing 8, children 60×20 and 50×24 give 60 + 8 + 50 = 118 >
        // 100. That wraps, so finished becomes 28 and the height is 28 + 24 = 52. An empty list
        // gives 0.
        if (lineWidth > 0.0 && limit < lineWidth + spacing + child.width()) {
            finished += spacing + lineHeight;
            lineWidth = child.width();
            lineHeight = child.height();
        } else {
            lineHeight = std::max(lineHeight, child.height());
            lineWidth += child.width() + (lineWidth > 0.0 ? spacing : 0.0);
        }
    }
    return finished + lineHeight;
}

std::vector<QPointF> flowRowPositions(const std::vector<QSizeF>& children, double spacing,
                                      QRectF bounds) {
    std::vector<QPointF> positions;
    positions.reserve(children.size());
    double x = bounds.left();
    double y = bounds.top();
    double lineHeight = 0.0;
    for (const QSizeF& child : children) {
        // x already includes the trailing spacing, so this is the same wrap test as
        // flowRowHeight's with the bounds' width as the limit. Positions are not clipped to the
        // bottom of bounds.
        if (x > bounds.left() && x + child.width() > bounds.right()) {
            x = bounds.left();
            y += lineHeight + spacing;
            lineHeight = 0.0;
        }
        positions.emplace_back(x, y);
        lineHeight = std::max(lineHeight, child.height());
        x += child.width() + spacing;
    }
    return positions;
}

std::optional<double> efficiencyPercent(std::optional<double> input,
                                        std::optional<double> toBattery) {
    // 45 of 60 W gives 75. If more reaches the cell than comes in, the result is capped at 100.
    if (!input || !(*input > 0.5) || !toBattery || !(*toBattery > 0.0))
        return std::nullopt;
    return std::min(*toBattery / *input, 1.0) * 100.0;
}

PaletteColour efficiencyTint(double percent, bool inputFeedsSystem) {
    // The thresholds are inclusive. 75 gives caution, and 50 gives caution only when the input
    // feeds the system, otherwise heat.
    if (percent >= 85.0)
        return PaletteColour::cell;
    if (percent >= 70.0 || inputFeedsSystem)
        return PaletteColour::caution;
    return PaletteColour::heat;
}

std::optional<double> notStoredWatts(std::optional<double> input, std::optional<double> toBattery) {
    // Equal values give nothing; 60 and 45 give 15.
    if (!input || !toBattery || !(*input > *toBattery))
        return std::nullopt;
    return *input - *toBattery;
}

PaletteColour chargeLevelTint(std::int64_t percent) {
    // 20 gives heat and 21 gives cell.
    return percent > 20 ? PaletteColour::cell : PaletteColour::heat;
}

std::optional<QString> timeRemainingText(std::optional<std::int64_t> minutes, bool charging,
                                         bool estimated) {
    if (!minutes)
        return std::nullopt;
    // Minutes are passed to durationText as seconds. A time of 0 minutes still produces a text,
    // because only a missing time returns nothing.
    const QString duration = durationText(static_cast<double>(*minutes) * 60.0);
    if (estimated) {
        return charging
                   ? QCoreApplication::translate("Dashboard", "full in %1 (estimated)").arg(duration)
                   : QCoreApplication::translate("Dashboard", "empty in %1 (estimated)").arg(duration);
    }
    return charging ? QCoreApplication::translate("Dashboard", "full in %1").arg(duration)
                    : QCoreApplication::translate("Dashboard", "empty in %1").arg(duration);
}

QString chargeLevelText(std::int64_t percent, bool approximate) {
    return (approximate ? QStringLiteral("~") : QString()) + percentText(QString::number(percent));
}

QString adapterUtilisationText(double utilisation) {
    // The value is truncated toward zero: 0.429 gives 42. NaN and infinities fall back to 0, and
    // %lld matches the long long.
    const double percent = std::trunc(utilisation * 100.0);
    const auto whole = std::isfinite(percent) ? static_cast<long long>(percent) : 0LL;
    return QCoreApplication::translate("Dashboard", "%1 of adapter")
        .arg(percentText(QString::asprintf("%lld", whole)));
}

std::optional<double> roundTripPercent(double inputWattHours, double batteryWattHours) {
    // The negated comparisons also reject NaN energies.
    if (!(inputWattHours > 0.001) || !(batteryWattHours > 0.0))
        return std::nullopt;
    return std::min(batteryWattHours / inputWattHours, 1.0) * 100.0;
}

QString deliveredText(double inputWattHours) {
    // Energies at or below 0.001 Wh, and NaN, show the dash instead of a number.
    return inputWattHours > 0.001 ? fixed(inputWattHours, 2) : dash;
}

} // namespace corvane::view
