/*
 * Pure helpers that turn sample spans into axis ranges, tick positions, tick labels, highlighted
 * bands, drawable index runs and a thinned sparkline. The range helpers read only finite values
 * through finiteRange and fall back to fixed ranges when there are none. niceMarks gets a step
 * from niceStep, which scores each of candidateSteps by how close markCount comes to the wanted
 * count, and then lists that step's multiples with marksAt. Month axes go through monthMarks
 * instead. No state is kept between calls.
 */
#include "ui/charts/chart_rules.h"

#include "model/timestamp.h"
#include "ui/components/view_rules.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace corvane::chart {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct MinMax {
    double lo = 0.0;
    double hi = 0.0;
};

// Empty when no value is finite, so each caller can choose its own fallback; NaN and infinities
// are skipped rather than spread. For {3, NaN, −1, 7} the range is −1 … 7.
std::optional<MinMax> finiteRange(std::span<const double> values) {
    std::optional<MinMax> range;
    for (double v : values) {
        if (!std::isfinite(v)) continue;
        if (!range) {
            range = MinMax{v, v};
        } else {
            range->lo = std::min(range->lo, v);
            range->hi = std::max(range->hi, v);
        }
    }
    return range;
}

bool showsWholeNumbers(LabelForm form) {
    return form == LabelForm::watts || form == LabelForm::percent || form == LabelForm::degrees;
}

// Steps for elapsed time: whole seconds, then minutes, then hours, then days.
constexpr std::array<double, 24> elapsedSteps = {
    1,    2,    5,    10,   15,    20,    30,    60,    120,    300,    600,    900,
    1200, 1800, 3600, 7200, 10800, 21600, 43200, 86400, 172800, 432000, 864000, 2592000,
};

// Candidates come finest first, which niceStep's tie rule relies on. top is one past the span's
// decade: a span of 100 gives log10 = 2, top 3, exponents −1 … 3, so steps 0.1 … 5000.
// Whole-number forms drop 0.1, 0.2, 0.25, 0.5 and 2.5. The span must be positive; niceStep checks
// this with usable before calling.
std::vector<double> candidateSteps(Domain domain, LabelForm form) {
    if (form == LabelForm::elapsed) return {elapsedSteps.begin(), elapsedSteps.end()};
    std::vector<double> steps;
    const int top = static_cast<int>(std::floor(std::log10(domain.span()))) + 1;
    for (int exponent = top - 4; exponent <= top; ++exponent) {
        const double scale = std::pow(10.0, exponent);
        for (double mantissa : {1.0, 2.0, 2.5, 5.0}) {
            const double step = mantissa * scale;
            // Whole-number labels need whole steps, or two marks could read the same.
            if (showsWholeNumbers(form) && (step < 1.0 || std::fmod(step, 1.0) != 0.0)) continue;
            steps.push_back(step);
        }
    }
    return steps;
}

// The multiples k × step inside the domain, first and last k; a hair of tolerance keeps an
// end that is itself a multiple (0 … 100 by 50) from being lost to rounding.
std::pair<long long, long long> multiplesIn(Domain domain, double step) {
    // The tolerance scales with step so it stays relative: for 0 … 100 by 50 it is 5e−8, which
    // gives first k = 0 and last k = 2.
    const double tolerance = step * 1e-9;
    return {static_cast<long long>(std::ceil((domain.lo - tolerance) / step)),
            static_cast<long long>(std::floor((domain.hi + tolerance) / step))};
}

std::size_t markCount(Domain domain, double step) {
    const auto [first, last] = multiplesIn(domain, step);
    // last < first means no multiple of the step lies inside the domain; for example 0.2 … 0.8 by
    // 1 gives first 1 and last 0, so 0 marks.
    return last >= first ? static_cast<std::size_t>(last - first + 1) : 0;
}

std::vector<double> marksAt(Domain domain, double step) {
    const auto [first, last] = multiplesIn(domain, step);
    std::vector<double> marks;
    for (long long k = first; k <= last; ++k) {
        const double mark = static_cast<double>(k) * step;
        marks.push_back(mark == 0.0 ? 0.0 : mark); // never −0
    }
    return marks;
}

bool usable(Domain domain) {
    return std::isfinite(domain.lo) && std::isfinite(domain.hi) && domain.hi > domain.lo;
}

} // namespace

Domain zeroBasedDomain(std::span<const double> values, double headroom) {
    const auto range = finiteRange(values);
    if (!range) return {0.0, 5.0};
    // Only the largest value sets the top. Largest 40 with headroom 1.25 gives 0 … 50, and largest
    // 2 gives 0 … 5. If every value is negative, the top is also 5.
    return {0.0, std::max(headroom * range->hi, 5.0)};
}

Domain paddedDomain(std::span<const double> values, double padShare, double minimumPad,
                    Domain fallback) {
    const auto range = finiteRange(values);
    if (!range) return fallback;
    // minimumPad keeps a flat series from giving a zero-width domain. Values 30 and 40 with share
    // 0.3 and minimum 1.5 give pad 3 and 27 … 43; a lone 35 gives pad 1.5 and 33.5 … 36.5.
    const double pad = std::max(padShare * (range->hi - range->lo), minimumPad);
    return {range->lo - pad, range->hi + pad};
}

Domain liveTemperatureDomain(std::span<const double> celsius) {
    return paddedDomain(celsius, 0.3, 1.5, {20.0, 50.0});
}

Domain cellTemperatureDomain(std::span<const double> celsius) {
    return paddedDomain(celsius, 0.2, 1.0, {20.0, 50.0});
}

Domain elapsedDomain(std::span<const double> offsets) {
    if (offsets.empty() || !std::isfinite(offsets.back())) return {0.0, 1.0};
    return {0.0, std::max(offsets.back(), 1.0)};
}

Domain liveTimeDomain(double newestKey) { return {newestKey - liveWindowSeconds, newestKey}; }

std::size_t firstInLiveWindow(std::span<const double> keys) {
    if (keys.empty()) return 0;
    const double start = keys.back() - liveWindowSeconds;
    // lower_bound needs ascending keys and finds the first key not below start, so a key exactly
    // 180 s before the newest is kept. Keys 0, 100, 200, 300 give start 120 and index 2.
    const auto first = std::lower_bound(keys.begin(), keys.end(), start);
    return static_cast<std::size_t>(first - keys.begin());
}

QString markLabel(double value, LabelForm form) {
    switch (form) {
    case LabelForm::none: return {};
    case LabelForm::watts:
        // trunc cuts toward zero, so 12.9 shows as 12W and −0.5 as 0W; degrees instead round
        // through %.0f.
        return QString::number(static_cast<long long>(std::trunc(value))) + QLatin1Char('W');
    case LabelForm::percent:
        return view::percentText(QString::number(static_cast<long long>(std::trunc(value))));
    case LabelForm::degrees: return QString::asprintf("%.0f\u00b0", value);
    case LabelForm::elapsed: return view::durationText(value);
    case LabelForm::months:
        return QLocale().toString(Timestamp::fromSince2001(value).toDateTime().date(),
                                  QStringLiteral("MMM ’yy"));
    }
    return {};
}

double niceStep(Domain domain, int count, LabelForm form) {
    if (!usable(domain) || count < 1) return 0.0;
    double best = 0.0;
    std::size_t bestMiss = std::numeric_limits<std::size_t>::max();
    for (double step : candidateSteps(domain, form)) {
        const std::size_t marks = markCount(domain, step);
        if (marks == 0) continue;
        const auto wanted = static_cast<std::size_t>(count);
        // The absolute difference is taken without signed arithmetic: 7 marks or 3 marks against a
        // wanted 5 both miss by 2. Steps with no marks were skipped above; if all are skipped,
        // best stays 0.
        const std::size_t miss = marks > wanted ? marks - wanted : wanted - marks;
        // Steps come finest first, so a tie keeps the finer step.
        if (miss < bestMiss) {
            best = step;
            bestMiss = miss;
        }
    }
    return best;
}

namespace {

// Months since January 2001 of a date in seconds since 2001 (UTC), and back to seconds.
int monthIndex(double seconds) {
    const QDate date = Timestamp::fromSince2001(seconds).toDateTime().date();
    return (date.year() - 2001) * 12 + date.month() - 1;
}

double monthStart(int index) {
    // Floor division for negative indices: index −1 gives (−12)/12 = −1, so year 2000, then month
    // −1 + 12 + 1 = 12, which is December 2000.
    const int year = 2001 + (index >= 0 ? index / 12 : (index - 11) / 12);
    const int month = index - (year - 2001) * 12 + 1;
    return Timestamp::fromDateTime(QDateTime(QDate(year, month, 1), QTime(0, 0), Qt::UTC)).seconds;
}

std::vector<double> monthMarks(Domain domain, int count) {
    int first = monthIndex(domain.lo);
    if (monthStart(first) < domain.lo) ++first;
    const int last = monthIndex(domain.hi);
    std::vector<double> best;
    std::size_t bestMiss = std::numeric_limits<std::size_t>::max();
    for (int step : {1, 2, 3, 4, 6, 12, 24, 60}) {
        std::vector<double> marks;
        for (int m = first; m <= last; ++m) {
            // The remainder is normalised so that months before 2001 line up too. m = −2 with step
            // 3 gives −2 % 3 = −2, then (−2 + 3) % 3 = 1, so no mark. Multiples of 12 fall on
            // January.
            if (((m % step) + step) % step == 0) marks.push_back(monthStart(m));
        }
        if (marks.empty()) continue;
        const auto wanted = static_cast<std::size_t>(count);
        const std::size_t miss = marks.size() > wanted ? marks.size() - wanted : wanted - marks.size();
        if (miss < bestMiss) {
            best = std::move(marks);
            bestMiss = miss;
        }
    }
    return best;
}

} // namespace

std::vector<double> niceMarks(Domain domain, int count, LabelForm form) {
    if (form == LabelForm::months) {
        return usable(domain) && count >= 1 ? monthMarks(domain, count) : std::vector<double>{};
    }
    const double step = niceStep(domain, count, form);
    return step > 0.0 ? marksAt(domain, step) : std::vector<double>{};
}

std::vector<Band> flaggedRuns(std::span<const double> keys, std::span<const double> flags) {
    std::vector<Band> bands;
    const std::size_t n = std::min(keys.size(), flags.size());
    bool inRun = false;
    for (std::size_t i = 0; i < n; ++i) {
        // Any non-zero finite flag counts, so −1 is flagged and NaN ends a run.
        const bool flagged = std::isfinite(flags[i]) && flags[i] != 0.0;
        if (!flagged) {
            inRun = false;
            continue;
        }
        if (inRun) {
            bands.back().to = keys[i];
        } else {
            bands.push_back({keys[i], keys[i]});
            inRun = true;
        }
    }
    return bands;
}

std::vector<Run> measuredRuns(std::span<const double> keys, std::span<const double> values) {
    std::vector<Run> runs;
    const std::size_t n = std::min(keys.size(), values.size());
    bool inRun = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(keys[i]) || !std::isfinite(values[i])) {
            inRun = false;
            continue;
        }
        if (inRun) {
            runs.back().last = i;
        } else {
            runs.push_back({i, i});
            inRun = true;
        }
    }
    return runs;
}

std::vector<double> sparklinePoints(std::span<const double> values) {
    const std::size_t n = values.size();
    if (n <= sparklinePointCount) return {values.begin(), values.end()};
    std::vector<double> points;
    points.reserve(sparklinePointCount);
    const double s = static_cast<double>(n) / static_cast<double>(sparklinePointCount);
    for (std::size_t i = 0; i < sparklinePointCount; ++i) {
        // For n = 100, s = 1.5625: bucket 0 is [0, 1), bucket 1 is [1, 3), and the last ends at
        // ⌊s·64⌋ = 100. Because 64 is a power of two, s·64 is exactly n, so the buckets cover
        // every value once.
        const auto start = static_cast<std::size_t>(std::floor(s * static_cast<double>(i)));
        const auto end = std::min(
            n, std::max(static_cast<std::size_t>(std::floor(s * static_cast<double>(i + 1))),
                        start + 1));
        double peak = nan;
        for (std::size_t j = start; j < end; ++j) {
            // While peak is NaN the comparison is false, so the first finite value is taken; after
            // that only larger values replace it.
            if (std::isfinite(values[j]) && !(values[j] <= peak)) peak = values[j];
        }
        points.push_back(peak);
    }
    return points;
}

double sparklineTop(std::span<const double> points) {
    const auto range = finiteRange(points);
    const double top = range ? range->hi : 1.0;
    // The floor keeps the box height positive: all-zero or all-negative points give a top of
    // 0.001.
    return top <= 0.001 ? 0.001 : top;
}

} // namespace corvane::chart
