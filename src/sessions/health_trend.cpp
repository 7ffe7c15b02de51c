/*
 * Turns a battery's health log into a fade trend. capacityPoints converts entries to percents of
 * design; healthTrend sorts them, checks their count and span, thins them to at most
 * kTrendMaximumPoints, and fits capacity against days with theilSen and, separately, against cycle
 * counts. The verdict comes from the fitted level and the yearly fade. reaching() turns the median
 * and range slopes into dates only when the fade is at least kFlatFadePerYear and the fitted level
 * is still at or above kProjectedPercent.
 */
#include "sessions/health_trend.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kDaysPerYear = 365.25;
// The normal quantile of a two-sided 90 % interval.
constexpr double kIntervalZ = 1.645;

std::optional<double> percentOf(std::optional<double> part, std::optional<double> whole) {
    // Rejects a zero or negative design figure and any non-finite value, so no division by zero
    // reaches a point; 45 of 50 Wh gives 90.
    if (!part || !whole || !std::isfinite(*part) || !std::isfinite(*whole) || !(*whole > 0)) {
        return std::nullopt;
    }
    return *part / *whole * 100.0;
}

template <typename Figure>
std::vector<CapacityPoint> capacityPoints(const HealthSeries& series, Figure figure) {
    std::vector<CapacityPoint> points;
    for (const HealthEntry& entry : series.entries) {
        const auto design = entry.designWattHours ? entry.designWattHours : series.designWattHours;
        if (const auto percent = percentOf(figure(entry), design)) {
            points.push_back(CapacityPoint{entry.date, *percent, entry.cycleCount});
        }
    }
    return points;
}

// Reorders values in part and needs at least one. For an even count the lower middle is the
// largest of the first half: {4, 1, 3, 2} gives upper 3, lower 2, median 2.5.
double median(std::vector<double>& values) {
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    const double upper = values[mid];
    if (values.size() % 2 == 1) {
        return upper;
    }
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2.0;
}

// Up to kTrendMaximumPoints of `points`, evenly picked, first and last kept.
std::vector<CapacityPoint> thinned(std::vector<CapacityPoint> points) {
    const std::size_t n = points.size();
    if (n <= kTrendMaximumPoints) {
        return points;
    }
    std::vector<CapacityPoint> kept;
    kept.reserve(kTrendMaximumPoints);
    for (std::size_t i = 0; i < kTrendMaximumPoints; ++i) {
        // Index i maps to round(i·(n−1)/239): with 481 points, i = 1 picks 2 and i = 239 picks
        // 480, the last.
        const double at = static_cast<double>(i) * static_cast<double>(n - 1) /
                          static_cast<double>(kTrendMaximumPoints - 1);
        kept.push_back(points[static_cast<std::size_t>(std::lround(at))]);
    }
    return kept;
}

// The fit against charge cycles, over the points that carry a count.
std::optional<SlopeRange> fadePer100Cycles(std::span<const CapacityPoint> points) {
    std::vector<double> cycles;
    std::vector<double> percents;
    for (const CapacityPoint& p : points) {
        if (p.cycleCount) {
            cycles.push_back(static_cast<double>(*p.cycleCount));
            percents.push_back(p.percentOfDesign);
        }
    }
    if (cycles.size() < kTrendMinimumPoints) {
        return std::nullopt;
    }
    const auto [lo, hi] = std::minmax_element(cycles.begin(), cycles.end());
    if (*hi - *lo < static_cast<double>(kTrendMinimumCycles)) {
        return std::nullopt;
    }
    const auto fit = theilSen(cycles, percents);
    if (!fit) {
        return std::nullopt;
    }
    // Negated so a fade is positive, which makes the slope's high bound the fade's low one and the
    // other way round.
    return SlopeRange{-fit->slope.slope * 100.0, -fit->slope.high * 100.0, -fit->slope.low * 100.0};
}

// The date the line falling by `perDay` from `level` at `from` reaches kProjectedPercent.
std::optional<Timestamp> reaching(Timestamp from, double level, double perDay) {
    // Only a falling line reaches the level from above: 90 % falling 0.01 a day gives (80 − 90) /
    // −0.01 = 1000 days, added as seconds.
    if (!(perDay < 0)) {
        return std::nullopt;
    }
    return from + (kProjectedPercent - level) / perDay * kSecondsPerDay;
}

} // namespace

std::vector<CapacityPoint> reportedCapacity(const HealthSeries& series) {
    return capacityPoints(series, [](const HealthEntry& e) { return e.fullWattHours; });
}

std::vector<CapacityPoint> measuredCapacity(const HealthSeries& series) {
    return capacityPoints(series, [](const HealthEntry& e) { return e.measuredWattHours; });
}

const HealthSeries* currentSeries(const std::vector<HealthSeries>& series) {
    const HealthSeries* newest = nullptr;
    for (const HealthSeries& s : series) {
        // With >=, a later series in the list wins a tie on the newest date.
        if (!s.entries.empty() &&
            (!newest || s.entries.back().date >= newest->entries.back().date)) {
            newest = &s;
        }
    }
    return newest;
}

std::optional<TheilSenFit> theilSen(std::span<const double> x, std::span<const double> y) {
    const std::size_t n = std::min(x.size(), y.size());
    std::vector<double> slopes;
    // n·(n−1)/2 pairs; the conditional keeps n = 0 from wrapping around.
    slopes.reserve(n * (n - (n > 0 ? 1 : 0)) / 2);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            // Pairs with equal x give no slope, so repeated x values leave fewer slopes than
            // pairs.
            if (x[j] != x[i]) {
                slopes.push_back((y[j] - y[i]) / (x[j] - x[i]));
            }
        }
    }
    if (slopes.empty()) {
        return std::nullopt;
    }
    std::sort(slopes.begin(), slopes.end());
    const auto count = static_cast<double>(slopes.size());
    const double points = static_cast<double>(n);
    // With n = 6 distinct x there are 15 slopes; spread = 1.645·√(6·5·17/18) ≈ 8.76, so low is
    // slopes[floor(3.12)] = slopes[3] and high is slopes[ceil(11.88)] = slopes[12].
    const double spread = kIntervalZ * std::sqrt(points * (points - 1) * (2 * points + 5) / 18.0);
    const auto rank = [&](double r) {
        return slopes[static_cast<std::size_t>(std::clamp(r, 0.0, count - 1))];
    };
    TheilSenFit fit;
    const std::size_t mid = slopes.size() / 2;
    fit.slope.slope = slopes.size() % 2 == 1 ? slopes[mid] : (slopes[mid - 1] + slopes[mid]) / 2.0;
    // The min and max keep the median slope inside its own range even when a clamped rank lands on
    // its other side.
    fit.slope.low = std::min(rank(std::floor((count - spread) / 2.0)), fit.slope.slope);
    fit.slope.high = std::max(rank(std::ceil((count + spread) / 2.0)), fit.slope.slope);
    std::vector<double> offsets;
    offsets.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        offsets.push_back(y[i] - fit.slope.slope * x[i]);
    }
    fit.intercept = median(offsets);
    return fit;
}

HealthTrend healthTrend(std::span<const CapacityPoint> given) {
    std::vector<CapacityPoint> points(given.begin(), given.end());
    std::stable_sort(points.begin(), points.end(),
                     [](const CapacityPoint& a, const CapacityPoint& b) { return a.date < b.date; });
    HealthTrend trend;
    // The count before thinning is the one reported.
    trend.points = points.size();
    if (points.empty()) {
        return trend;
    }
    trend.spanDays = (points.back().date - points.front().date) / kSecondsPerDay;
    if (points.size() < kTrendMinimumPoints) {
        trend.verdict = HealthTrend::Verdict::tooFewPoints;
        return trend;
    }
    if (trend.spanDays < kTrendMinimumDays) {
        trend.verdict = HealthTrend::Verdict::tooShortSpan;
        return trend;
    }
    // Thinning comes after the count and span checks, so both see every point.
    points = thinned(std::move(points));
    const Timestamp origin = points.front().date;
    std::vector<double> days;
    std::vector<double> percents;
    for (const CapacityPoint& p : points) {
        days.push_back((p.date - origin) / kSecondsPerDay);
        percents.push_back(p.percentOfDesign);
    }
    const auto fit = theilSen(days, percents);
    // Only points all sharing one date fail here, reported as too short a span.
    if (!fit) {
        trend.verdict = HealthTrend::Verdict::tooShortSpan;
        return trend;
    }
    const SlopeRange perDay = fit->slope;
    // Per day to per year, negated: −0.01 % a day becomes a fade of 3.65 % a year.
    trend.fadePerYear = SlopeRange{-perDay.slope * kDaysPerYear, -perDay.high * kDaysPerYear,
                                   -perDay.low * kDaysPerYear};
    trend.fadePer100Cycles = fadePer100Cycles(points);
    const Timestamp newest = points.back().date;
    const double now = fit->intercept + perDay.slope * days.back();
    trend.fittedNow = now;
    // Checked before the slope, so a capacity already below 80 % gets no projection even while it
    // falls.
    if (now < kProjectedPercent) {
        trend.verdict = HealthTrend::Verdict::belowAlready;
    } else if (trend.fadePerYear->slope <= -kFlatFadePerYear) {
        trend.verdict = HealthTrend::Verdict::rising;
    } else if (trend.fadePerYear->slope < kFlatFadePerYear) {
        trend.verdict = HealthTrend::Verdict::flat;
    } else {
        trend.verdict = HealthTrend::Verdict::projected;
        trend.projected = reaching(newest, now, perDay.slope);
        trend.projectedEarliest = reaching(newest, now, perDay.low);
        // perDay.high is the shallowest slope; when it is not negative, reaching() gives no latest
        // date.
        trend.projectedLatest = reaching(newest, now, perDay.high);
    }
    return trend;
}

} // namespace corvane
