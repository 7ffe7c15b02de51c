#include "sessions/health_trend.h"
#include "param_names.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>

using namespace corvane;
using corvane::testing::ByLabel;

namespace {

constexpr double kDay = 86400.0;
constexpr double kYear = 365.25 * kDay;
const Timestamp kStart = Timestamp::fromSince2001(820000000.0);

BatteryIdentity battery(const char* serial) {
    return BatteryIdentity{QStringLiteral("Sunwoda"), QStringLiteral("5B10W13930"),
                           QString::fromLatin1(serial)};
}

// `count` daily entries of one battery (design 50 Wh) from `firstDay` on, one every
// `everyDays`, whose capacity in percent of design is `percent(i)`; cycle counts rise by
// one every three days when `cycles` is set.
std::vector<HealthEntry> entries(const char* serial, int firstDay, int count, double everyDays,
                                 const std::function<double(int)>& percent, bool cycles = true) {
    std::vector<HealthEntry> log;
    for (int i = 0; i < count; ++i) {
        const double day = firstDay + i * everyDays;
        HealthEntry e;
        e.date = kStart + day * kDay;
        e.battery = battery(serial);
        e.designWattHours = 50.0;
        e.fullWattHours = percent(i) / 100.0 * 50.0;
        if (cycles) e.cycleCount = 40 + static_cast<std::int64_t>(day / 3.0);
        log.push_back(e);
    }
    return log;
}

std::vector<HealthEntry> joined(std::vector<HealthEntry> a, const std::vector<HealthEntry>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A small wobble of ±0.2 points, as a gauge reads from one day to the next.
double wobble(int i) { return ((i * 7) % 5 - 2) * 0.1; }

// Falling `perYear` points a year from `from`, one entry every `everyDays`.
std::function<double(int)> fading(double from, double perYear, double everyDays) {
    return [=](int i) { return from - perYear * (i * everyDays) / 365.25 + wobble(i); };
}

struct TrendCase {
    const char* label;
    std::vector<HealthEntry> log;
    HealthTrend::Verdict verdict;
    std::optional<double> fadePerYear;      // ±0.25
    std::optional<double> fadePer100Cycles; // ±0.25
    std::optional<double> yearsTo80;        // from the newest point, ±0.25
};

class HealthTrendCases : public ::testing::TestWithParam<TrendCase> {};

TEST_P(HealthTrendCases, FitsTheCurrentBatteryAndProjectsOnlyFromEnough) {
    const TrendCase& c = GetParam();
    const auto series = healthSeries(c.log);
    const HealthSeries* current = currentSeries(series);
    ASSERT_NE(current, nullptr);
    const auto points = reportedCapacity(*current);
    const HealthTrend trend = healthTrend(points);

    EXPECT_EQ(trend.verdict, c.verdict);
    ASSERT_EQ(trend.fadePerYear.has_value(), c.fadePerYear.has_value());
    if (c.fadePerYear) {
        EXPECT_NEAR(trend.fadePerYear->slope, *c.fadePerYear, 0.25);
        EXPECT_LE(trend.fadePerYear->low, trend.fadePerYear->slope);
        EXPECT_GE(trend.fadePerYear->high, trend.fadePerYear->slope);
    }
    ASSERT_EQ(trend.fadePer100Cycles.has_value(), c.fadePer100Cycles.has_value());
    if (c.fadePer100Cycles) {
        EXPECT_NEAR(trend.fadePer100Cycles->slope, *c.fadePer100Cycles, 0.25);
    }
    ASSERT_EQ(trend.projected.has_value(), c.yearsTo80.has_value());
    if (c.yearsTo80) {
        const Timestamp newest = points.back().date;
        EXPECT_NEAR((*trend.projected - newest) / kYear, *c.yearsTo80, 0.25);
        ASSERT_TRUE(trend.projectedEarliest.has_value());
        EXPECT_LE(*trend.projectedEarliest, *trend.projected);
        if (trend.projectedLatest) {
            EXPECT_GE(*trend.projectedLatest, *trend.projected);
        }
    } else {
        EXPECT_FALSE(trend.projectedEarliest.has_value());
        EXPECT_FALSE(trend.projectedLatest.has_value());
    }
}

// A gauge that misread badly on a few days near the end: a least-squares line through these
// points falls about 14 points a year and would project 80 % within a year.
std::vector<HealthEntry> withOutliers() {
    auto log = entries("A1", 0, 60, 6.0, fading(98.0, 4.0, 6.0));
    for (int i : {52, 55, 58}) log[static_cast<std::size_t>(i)].fullWattHours = 0.55 * 50.0;
    return log;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HealthTrendCases,
    ::testing::Values(
        TrendCase{"too few points", entries("A1", 0, 5, 30.0, fading(98.0, 4.0, 30.0)),
                  HealthTrend::Verdict::tooFewPoints, {}, {}, {}},
        TrendCase{"too short a span", entries("A1", 0, 25, 1.0, fading(98.0, 40.0, 1.0)),
                  HealthTrend::Verdict::tooShortSpan, {}, {}, {}},
        // 4 points a year from 98 % over one year: 94 % now, 80 % in 3.5 years; 122 cycles.
        TrendCase{"steady fade", entries("A1", 0, 61, 6.0, fading(98.0, 4.0, 6.0)),
                  HealthTrend::Verdict::projected, 4.0, 3.28, 3.5},
        TrendCase{"outliers a least squares fit would follow", withOutliers(),
                  HealthTrend::Verdict::projected, 4.0, 3.28, 3.5},
        TrendCase{"flat, without cycle counts",
                  entries("A1", 0, 40, 3.0, [](int i) { return 95.0 + wobble(i); }, false),
                  HealthTrend::Verdict::flat, 0.0, {}, {}},
        // A recalibrated gauge reads more every month.
        TrendCase{"rising", entries("A1", 0, 40, 3.0, fading(92.0, -6.0, 3.0)),
                  HealthTrend::Verdict::rising, -6.0, -4.93, {}},
        TrendCase{"already below 80 percent", entries("A1", 0, 61, 6.0, fading(83.0, 4.0, 6.0)),
                  HealthTrend::Verdict::belowAlready, 4.0, 3.28, {}},
        // The old battery was at 85 % and fading fast; the new one fades 4 points a year
        // from 100 % over 90 days. Fitted together they would rise.
        TrendCase{"battery changed mid way",
                  joined(entries("A1", 0, 50, 6.0, fading(95.0, 10.0, 6.0)),
                         entries("B2", 300, 31, 3.0, fading(100.0, 4.0, 3.0))),
                  HealthTrend::Verdict::projected, 4.0, 3.28, 4.75},
        TrendCase{"new battery too recent",
                  joined(entries("A1", 0, 50, 6.0, fading(95.0, 10.0, 6.0)),
                         entries("B2", 300, 10, 1.0, fading(100.0, 4.0, 1.0))),
                  HealthTrend::Verdict::tooShortSpan, {}, {}, {}}),
    ByLabel());

TEST(HealthTrend, ThinsALongLogAndStillFitsIt) {
    // Ten years of daily entries: far more pairs than a fit needs.
    const auto log = entries("A1", 0, 3653, 1.0, fading(100.0, 2.0, 1.0));
    const HealthTrend trend = healthTrend(reportedCapacity(healthSeries(log).front()));
    EXPECT_EQ(trend.points, log.size());
    ASSERT_TRUE(trend.fadePerYear.has_value());
    EXPECT_NEAR(trend.fadePerYear->slope, 2.0, 0.05);
    ASSERT_TRUE(trend.fittedNow.has_value());
    EXPECT_NEAR(*trend.fittedNow, 80.0, 0.3);
}

TEST(HealthTrend, CapacityPointsTakeTheSeriesDesignAndSkipMissingFigures) {
    HealthSeries series;
    series.designWattHours = 50.0;
    HealthEntry daily;
    daily.date = kStart;
    daily.fullWattHours = 45.0;
    daily.designWattHours = 50.0;
    daily.cycleCount = 12;
    HealthEntry chargeEnd; // reported no capacity of its own, but Corvane measured one
    chargeEnd.date = kStart + kDay;
    chargeEnd.reason = HealthEntry::Reason::chargeEnd;
    chargeEnd.measuredWattHours = 46.0;
    series.entries = {daily, chargeEnd};

    EXPECT_EQ(reportedCapacity(series), (std::vector<CapacityPoint>{{kStart, 90.0, 12}}));
    EXPECT_EQ(measuredCapacity(series),
              (std::vector<CapacityPoint>{{kStart + kDay, 92.0, std::nullopt}}));
    series.designWattHours.reset();
    EXPECT_TRUE(measuredCapacity(series).empty()); // no design figure: no percent
}

TEST(HealthTrend, CurrentSeriesIsTheOneWithTheNewestEntry) {
    // Battery A, then B, then A put back in.
    auto log = joined(entries("A1", 0, 3, 1.0, fading(90, 0, 1)),
                      joined(entries("B2", 10, 3, 1.0, fading(99, 0, 1)),
                             entries("A1", 20, 2, 1.0, fading(90, 0, 1))));
    const auto series = healthSeries(log);
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(currentSeries(series)->battery, battery("A1"));
    EXPECT_EQ(currentSeries({}), nullptr);
}

} // namespace
