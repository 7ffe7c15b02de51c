#pragma once

// How a battery's capacity fades, from its health log: a robust straight-line fit of the
// capacity (as a percent of the design capacity) over time and over charge cycles, and the
// date the fit reaches 80 % of design. Pure functions; the History page shows their results.

#include "model/timestamp.h"
#include "sessions/battery_health.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace corvane {

// One figure of a battery's capacity as a percent of its design capacity.
struct CapacityPoint {
    Timestamp date;
    double percentOfDesign = 0.0;
    std::optional<std::int64_t> cycleCount; // as the battery reported it with this figure

    friend bool operator==(const CapacityPoint&, const CapacityPoint&) = default;
};

// The capacity the battery reported at each entry of `series`, oldest first. An entry
// without a full or a design figure of its own takes the series' latest design figure;
// one without a full figure gives no point.
std::vector<CapacityPoint> reportedCapacity(const HealthSeries& series);
// The capacity Corvane measured from charges, likewise.
std::vector<CapacityPoint> measuredCapacity(const HealthSeries& series);

// The series of the battery in the device now: the one holding the newest entry. Nothing
// for an empty list.
const HealthSeries* currentSeries(const std::vector<HealthSeries>& series);

// A median slope and the range around it (see theilSen).
struct SlopeRange {
    double slope = 0.0;
    double low = 0.0;
    double high = 0.0;
};

// A Theil–Sen line through (x, y): the slope is the median of the slopes between every two
// points of different x, the intercept the median of y − slope·x. Unlike least squares it
// follows the bulk of the points, not a few far off ones (a gauge that misread for a day).
// The range is the 90 % interval of the slope by Sen's rank method: the slopes at the
// order statistics (N ∓ 1.645·σ)/2 of the N pairwise slopes, σ² = n(n−1)(2n+5)/18.
// Nothing with fewer than two distinct x.
struct TheilSenFit {
    SlopeRange slope;
    double intercept = 0.0;
};
std::optional<TheilSenFit> theilSen(std::span<const double> x, std::span<const double> y);

// What a trend needs before anything is projected from it.
inline constexpr double kTrendMinimumDays = 30.0;
inline constexpr std::size_t kTrendMinimumPoints = 6;
// Cycle counts must have risen by this much for a fade per 100 cycles.
inline constexpr std::int64_t kTrendMinimumCycles = 10;
// A fade smaller than this (percent of design a year) either way is a flat trend.
inline constexpr double kFlatFadePerYear = 0.25;
// The capacity whose date is projected, as a percent of design.
inline constexpr double kProjectedPercent = 80.0;
// A fit over more points than this uses this many, evenly picked: the log holds a point a
// day for years, and every pair of points is a slope.
inline constexpr std::size_t kTrendMaximumPoints = 240;

struct HealthTrend {
    enum class Verdict {
        tooFewPoints, // fewer than kTrendMinimumPoints
        tooShortSpan, // the points span less than kTrendMinimumDays
        rising,       // the fit rises by more than kFlatFadePerYear
        flat,         // it moves by less than that either way
        belowAlready, // the fitted capacity today is below kProjectedPercent
        projected,    // falling: the date it reaches kProjectedPercent is projected
    };
    Verdict verdict = Verdict::tooFewPoints;
    std::size_t points = 0;
    double spanDays = 0.0;
    // Percent of design lost a year (positive while it fades), with its range; once there are
    // enough points over enough days.
    std::optional<SlopeRange> fadePerYear;
    // Percent of design lost per 100 charge cycles, when cycle counts were reported and rose.
    std::optional<SlopeRange> fadePer100Cycles;
    // The fitted capacity at the newest point.
    std::optional<double> fittedNow;
    // When the fit reaches kProjectedPercent: the median slope's date, the steepest slope's
    // (earliest) and the shallowest one's (latest; none when that slope does not fall).
    std::optional<Timestamp> projected;
    std::optional<Timestamp> projectedEarliest;
    std::optional<Timestamp> projectedLatest;
};

// The trend of `points` (in any order; one battery's). A projection is made only from
// enough points over enough days, with a falling fit that is still above kProjectedPercent.
HealthTrend healthTrend(std::span<const CapacityPoint> points);

} // namespace corvane
