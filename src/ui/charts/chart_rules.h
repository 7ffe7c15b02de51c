#pragma once

// What the charts compute before they draw: value ranges, axis marks and their labels,
// throttled bands and sparkline thinning. Pure functions; the chart item (chart_item.h)
// and the pages' view models call them, and tests check them directly.

#include <QString>
#include <cstddef>
#include <span>
#include <vector>

namespace corvane::chart {

// A closed range of values along one axis.
struct Domain {
    double lo = 0.0;
    double hi = 1.0;
    double span() const { return hi - lo; }
    friend bool operator==(const Domain&, const Domain&) = default;
};

// 0 … max(headroom × M, 5) where M is the largest finite value; 0 … 5 without one. The
// bottom stays at 0 whatever negative values there are.
Domain zeroBasedDomain(std::span<const double> values, double headroom);
// The power charts' headroom over their largest power: live 1.25, a recorded session 1.2.
// Both count the charger's and the battery's power, so that a charge without an input
// sensor keeps its battery line inside the chart.
inline constexpr double livePowerHeadroom = 1.25;
inline constexpr double sessionPowerHeadroom = 1.2;

// (lo − pad) … (hi + pad) over the finite values, pad = max(padShare × (hi − lo),
// minimumPad); `fallback` when no value is finite.
Domain paddedDomain(std::span<const double> values, double padShare, double minimumPad,
                    Domain fallback);
// The hottest sensor over the live history: pad 0.3 of the range, at least 1.5 °C; 20 … 50
// without a reading.
Domain liveTemperatureDomain(std::span<const double> celsius);
// A session's cell temperature: pad 0.2 of the range, at least 1 °C. Only asked for when
// the session holds at least one temperature; 20 … 50 otherwise, like the live chart.
Domain cellTemperatureDomain(std::span<const double> celsius);

// Elapsed time of a session: 0 … max(last offset, 1) seconds; 0 … 1 without samples.
Domain elapsedDomain(std::span<const double> offsets);

// The live charts always span the last three minutes up to the newest sample, even when
// the history still holds older samples from before a pause.
inline constexpr double liveWindowSeconds = 180.0;
Domain liveTimeDomain(double newestKey);
// Index of the first key inside the live window ending at the last key (keys ascending);
// keys.size() for no keys.
std::size_t firstInLiveWindow(std::span<const double> keys);

// How an axis labels its marks.
enum class LabelForm {
    none,    // grid lines only
    watts,   // value truncated to a whole number, then "W" (12W)
    percent, // value truncated to a whole number, then "%"
    degrees, // "%.0f°"
    elapsed, // the duration text of the value in seconds (1m 30s)
    months,  // a date in seconds since 2001 as its month and year ("Mar ’27", UTC)
};
QString markLabel(double value, LabelForm form);

// About `count` marks inside `domain` (ends included), at multiples of a "nice" step:
// 1, 2, 2.5 or 5 × 10ⁿ; for labels that show whole numbers only whole steps, so that no
// two marks read the same; for elapsed time, steps of whole seconds, minutes or hours.
// The step whose number of marks is nearest `count` wins; on a tie the finer one.
// Nothing for an empty or non-finite domain or a count below 1.
std::vector<double> niceMarks(Domain domain, int count, LabelForm form);
// For dates (LabelForm::months), the first days of months (UTC) inside the domain instead,
// every 1, 2, 3, 4, 6, 12, 24 or 60 months counted from January: the step whose number of
// marks is nearest `count`, the finer on a tie.
// The step niceMarks chose (0 when it made no marks; not asked for dates).
double niceStep(Domain domain, int count, LabelForm form);

// Throttled stretches: each run of consecutive flagged points is one band, from the first
// to the last key of the run (a lone flagged point gives a band of zero length, which the
// chart widens to its minimum width). Points whose flag is not finite count as unflagged.
struct Band {
    double from = 0.0;
    double to = 0.0;
    friend bool operator==(const Band&, const Band&) = default;
};
std::vector<Band> flaggedRuns(std::span<const double> keys, std::span<const double> flags);

// The stretches a line or an area is drawn over: each run of consecutive points whose key
// and value are both numbers, as [first, last] indices. A value that is not a number (a
// figure the platform did not report) ends a run, so the line breaks there instead of
// bridging the gap or falling to 0.
struct Run {
    std::size_t first = 0;
    std::size_t last = 0;
    friend bool operator==(const Run&, const Run&) = default;
};
std::vector<Run> measuredRuns(std::span<const double> keys, std::span<const double> values);

// Sparkline thinning: up to 64 values are kept as they are; more are cut into exactly 64
// buckets (bucket i covers [⌊s·i⌋, max(⌊s·(i+1)⌋, ⌊s·i⌋ + 1)) with s = n / 64) and each
// bucket shows its largest value, so no peak is lost. A bucket without a finite value is
// not a number.
inline constexpr std::size_t sparklinePointCount = 64;
std::vector<double> sparklinePoints(std::span<const double> values);
// The top of the sparkline's box: the largest finite point (1 without any), at least 0.001.
double sparklineTop(std::span<const double> points);

} // namespace corvane::chart
