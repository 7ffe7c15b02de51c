/*
 * Parameterised GoogleTest checks of the chart rules: the value ranges for the power, temperature
 * and elapsed-time axes, the live three-minute window, the nice tick marks and their labels,
 * flagged bands, measured runs, and the sparkline's reduction and top. Each group pairs a case
 * struct with a TestWithParam fixture and an INSTANTIATE_TEST_SUITE_P list, and caseName gives
 * each case its own name in the output. NaN and infinities recur across groups to pin down where
 * non-finite input is skipped and where it breaks a run. The month-label test changes the
 * process-wide default QLocale and sets it back at the end.
 */
#include "ui/charts/chart_rules.h"
#include "model/timestamp.h"

#include <QLocale>
#include <QStringList>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace corvane::chart {
namespace {

// Shared non-finite inputs, so each group can state how quiet NaN and both infinities are treated.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Gives each instantiated case its `name` field as a suffix. GoogleTest accepts only letters,
// digits and underscores there, and the names within a suite must be unique.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// --- Ranges -------------------------------------------------------------------------------

struct RangeCase {
    const char* name;
    std::vector<double> values;
    // Power and elapsed cases compare this exactly; temperature cases compare each bound with
    // EXPECT_DOUBLE_EQ because their padding yields fractions.
    Domain expected;
};

class LivePowerRange : public ::testing::TestWithParam<RangeCase> {};
// PeakOfTwenty traces the headroom: 20 × 1.25 = 25. With {2, 2, 2, 2} the same rule gives only
// 2.5, so the floor of five applies. Negative and non-finite values never move the bottom off
// zero.
TEST_P(LivePowerRange, ZeroToAQuarterAboveThePeakAndAtLeastFive) {
    EXPECT_EQ(zeroBasedDomain(GetParam().values, livePowerHeadroom), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, LivePowerRange,
    ::testing::Values(RangeCase{"AllAtTwoWatts", {2, 2, 2, 2}, {0, 5}},
                      RangeCase{"PeakOfTwenty", {3, 20, 12, 0}, {0, 25}},
                      RangeCase{"NoValue", {}, {0, 5}},
                      RangeCase{"NonFiniteBatteryIgnored", {8, nan, inf, -inf}, {0, 10}},
                      RangeCase{"NegativeBatteryKeepsZeroBottom", {-30, 4}, {0, 5}},
                      RangeCase{"OnlyNegative", {-12, -3}, {0, 5}}),
    caseName<RangeCase>);

class SessionPowerRange : public ::testing::TestWithParam<RangeCase> {};
// Here the headroom is a fifth: a peak of 60 gives 60 × 1.2 = 72. An all-zero wireless session
// still gets the five-watt floor.
TEST_P(SessionPowerRange, ZeroToAFifthAboveThePeakAndAtLeastFive) {
    EXPECT_EQ(zeroBasedDomain(GetParam().values, sessionPowerHeadroom), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionPowerRange,
    ::testing::Values(RangeCase{"WirelessSessionAllZero", {0, 0, 0}, {0, 5}},
                      RangeCase{"PeakOfSixty", {20, 60, 45}, {0, 72}},
                      RangeCase{"NoSamples", {}, {0, 5}}),
    caseName<RangeCase>);

class LiveTemperatureRange : public ::testing::TestWithParam<RangeCase> {};
// Padding is the larger of 1.5 and three tenths of the span. For 30 … 31, 0.3 is less than 1.5,
// giving 28.5 … 32.5. For 30 … 40 the pad is 3, giving 27 … 43. With no finite reading the domain
// falls back to 20 … 50.
TEST_P(LiveTemperatureRange, PaddedByAtLeastOneAndAHalf) {
    const Domain d = liveTemperatureDomain(GetParam().values);
    EXPECT_DOUBLE_EQ(d.lo, GetParam().expected.lo);
    EXPECT_DOUBLE_EQ(d.hi, GetParam().expected.hi);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, LiveTemperatureRange,
    ::testing::Values(RangeCase{"WithinOneDegree", {30.0, 30.4, 31.0}, {28.5, 32.5}},
                      RangeCase{"NoTemperature", {}, {20, 50}},
                      RangeCase{"OnlyNotANumber", {nan, nan}, {20, 50}},
                      RangeCase{"WideRangePadsThreeTenths", {30, 40}, {27, 43}},
                      RangeCase{"OneReading", {35}, {33.5, 36.5}}),
    caseName<RangeCase>);

class CellTemperatureRange : public ::testing::TestWithParam<RangeCase> {};
// Same shape with a smaller pad: at least 1, or two tenths of the span. For 25 … 35 that is 2,
// giving 23 … 37.
TEST_P(CellTemperatureRange, PaddedByAtLeastOne) {
    const Domain d = cellTemperatureDomain(GetParam().values);
    EXPECT_DOUBLE_EQ(d.lo, GetParam().expected.lo);
    EXPECT_DOUBLE_EQ(d.hi, GetParam().expected.hi);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, CellTemperatureRange,
    ::testing::Values(RangeCase{"AllEqual", {35, 35, 35}, {34, 36}},
                      RangeCase{"WideRangePadsTwoTenths", {25, 35}, {23, 37}}),
    caseName<RangeCase>);

class ElapsedRange : public ::testing::TestWithParam<RangeCase> {};
// The domain runs from zero to the last offset and is at least one second wide, so a lone sample
// at zero still gets a drawable range.
TEST_P(ElapsedRange, ZeroToTheLastOffsetAndAtLeastOne) {
    EXPECT_EQ(elapsedDomain(GetParam().values), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, ElapsedRange,
                         ::testing::Values(RangeCase{"OneSampleAtZero", {0}, {0, 1}},
                                           RangeCase{"NoSamples", {}, {0, 1}},
                                           RangeCase{"AnHour", {0, 5, 3600}, {0, 3600}}),
                         caseName<RangeCase>);

TEST(LiveWindow, ShowsTheLastThreeMinutesUpToTheNewestSample) {
    // The window is the 180 seconds ending at the newest key, so 1000 gives 820 … 1000.
    EXPECT_EQ(liveTimeDomain(1000.0), (Domain{820.0, 1000.0}));
    // Samples kept from before a ten-minute pause fall outside the window.
    std::vector<double> keys;
    for (int t = 0; t < 50; ++t) keys.push_back(t);
    for (int t = 650; t < 660; ++t) keys.push_back(t);
    // The newest key is 659, so the cutoff is 479. The first key at or past it is 650, at index
    // 50.
    EXPECT_EQ(firstInLiveWindow(keys), 50u);
    // The sample exactly three minutes old is still inside.
    EXPECT_EQ(firstInLiveWindow(std::vector<double>{0, 179, 180}), 0u);
    // Newest 181 puts the cutoff at 1, so index 0 drops out. An empty series yields index 0 rather
    // than failing.
    EXPECT_EQ(firstInLiveWindow(std::vector<double>{0, 1, 181}), 1u);
    EXPECT_EQ(firstInLiveWindow({}), 0u);
}

// --- Marks and labels ---------------------------------------------------------------------

struct MarksCase {
    const char* name;
    Domain domain;
    int count;
    LabelForm form;
    std::vector<double> marks;
};
class NiceMarks : public ::testing::TestWithParam<MarksCase> {};
// A date at midnight UTC in seconds since 2001, as the health chart's keys.
double utc(int year, int month, int day) {
    return Timestamp::fromDateTime(QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC)).seconds;
}
TEST_P(NiceMarks, NiceStepsAboutTheAskedNumber) {
    // Only the count and values of the marks are checked, each with EXPECT_DOUBLE_EQ. The ASSERT
    // stops the loop from indexing past a shorter list.
    const auto marks = niceMarks(GetParam().domain, GetParam().count, GetParam().form);
    ASSERT_EQ(marks.size(), GetParam().marks.size());
    for (std::size_t i = 0; i < marks.size(); ++i) EXPECT_DOUBLE_EQ(marks[i], GetParam().marks[i]);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, NiceMarks,
    ::testing::Values(
        MarksCase{"FiveWatts", {0, 5}, 3, LabelForm::watts, {0, 2, 4}},
        MarksCase{"TwentyFiveWatts", {0, 25}, 3, LabelForm::watts, {0, 10, 20}},
        // 2.5 would label 0W, 2W, 5W: whole-number labels take whole steps only.
        MarksCase{"SixWattsWholeSteps", {0, 6.25}, 3, LabelForm::watts, {0, 2, 4, 6}},
        MarksCase{"SeventyTwoWatts", {0, 72}, 3, LabelForm::watts, {0, 25, 50}},
        MarksCase{"TemperatureAroundThirty", {28.5, 32.5}, 3, LabelForm::degrees,
                  {29, 30, 31, 32}},
        MarksCase{"NoTemperature", {20, 50}, 3, LabelForm::degrees, {20, 30, 40, 50}},
        MarksCase{"PercentFullRange", {0, 100}, 3, LabelForm::percent, {0, 50, 100}},
        MarksCase{"FractionalStepsWithoutWholeLabels", {0, 1}, 3, LabelForm::none,
                  {0, 0.5, 1}},
        MarksCase{"NarrowWholeRangeGivesOneMark", {34.2, 34.8}, 3, LabelForm::degrees, {}},
        MarksCase{"ElapsedHour", {0, 3600}, 4, LabelForm::elapsed, {0, 1200, 2400, 3600}},
        MarksCase{"ElapsedTenMinutes", {0, 600}, 4, LabelForm::elapsed, {0, 300, 600}},
        MarksCase{"ElapsedOneSecond", {0, 1}, 4, LabelForm::elapsed, {0, 1}},
        // Months counted from January: every second month beats every third on a tie.
        MarksCase{"MonthsOfAYear", {utc(2027, 1, 15), utc(2027, 12, 20)}, 4, LabelForm::months,
                  {utc(2027, 3, 1), utc(2027, 5, 1), utc(2027, 7, 1), utc(2027, 9, 1),
                   utc(2027, 11, 1)}},
        MarksCase{"YearsFromAMonthStart", {utc(2026, 3, 1), utc(2029, 2, 1)}, 4, LabelForm::months,
                  {utc(2027, 1, 1), utc(2028, 1, 1), utc(2029, 1, 1)}},
        MarksCase{"EmptyDomain", {5, 5}, 3, LabelForm::watts, {}},
        MarksCase{"NotANumber", {nan, 5}, 3, LabelForm::watts, {}},
        MarksCase{"NoMarksAsked", {0, 5}, 0, LabelForm::watts, {}}),
    caseName<MarksCase>);

// Sweeps the top from 5 up to 400, growing 7% per step, with three bottoms: zero, 30% of the top,
// and the top mirrored below zero. For every rounded-label form, no two marks may print the same
// label and each range must keep at least two marks.
TEST(NiceMarks, WholeNumberLabelsNeverRepeat) {
    for (LabelForm form : {LabelForm::watts, LabelForm::percent, LabelForm::degrees}) {
        for (double top = 5.0; top < 400.0; top *= 1.07) {
            for (double bottom : {0.0, top * 0.3, -top}) {
                const auto marks = niceMarks({bottom, top}, 3, form);
                QStringList labels;
                for (double m : marks) labels.append(markLabel(m, form));
                labels.removeDuplicates();
                EXPECT_EQ(labels.size(), static_cast<qsizetype>(marks.size()))
                    << bottom << " … " << top;
                EXPECT_GE(marks.size(), 2u) << bottom << " … " << top;
            }
        }
    }
}

struct LabelCase {
    const char* name;
    double value;
    LabelForm form;
    const char* text;
};
class MarkLabels : public ::testing::TestWithParam<LabelCase> {};
TEST_P(MarkLabels, Form) {
    // Watts and percent truncate toward zero (12.9 gives 12W, −2.5 gives −2W), while degrees round
    // (31.5 gives 32°). Elapsed labels switch units at minutes and hours, and the none form prints
    // nothing.
    EXPECT_EQ(markLabel(GetParam().value, GetParam().form), QString::fromUtf8(GetParam().text));
}
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkLabels,
    ::testing::Values(LabelCase{"WattsTruncated", 12.9, LabelForm::watts, "12W"},
                      LabelCase{"WattsZero", 0, LabelForm::watts, "0W"},
                      LabelCase{"NegativeWattsTruncateTowardZero", -2.5, LabelForm::watts, "-2W"},
                      LabelCase{"PercentTruncated", 99.9, LabelForm::percent, "99%"},
                      LabelCase{"DegreesRounded", 31.5, LabelForm::degrees, "32°"},
                      LabelCase{"DegreesWhole", 30, LabelForm::degrees, "30°"},
                      LabelCase{"ElapsedSeconds", 45, LabelForm::elapsed, "45s"},
                      LabelCase{"ElapsedMinutes", 300, LabelForm::elapsed, "5m 00s"},
                      LabelCase{"ElapsedHours", 3600, LabelForm::elapsed, "1h 00m"},
                      LabelCase{"NoLabel", 5, LabelForm::none, ""}),
    caseName<LabelCase>);

// A date mark names its month as the interface's language does.
TEST(MonthLabels, FollowTheInterfaceLanguage) {
    // Saved before the default changes so the tests that follow see the original locale. EXPECT_EQ
    // does not return early, so the restore always runs.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(markLabel(utc(2027, 3, 1), LabelForm::months), QStringLiteral("Mar ’27"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(markLabel(utc(2027, 3, 1), LabelForm::months), QStringLiteral("März ’27"));
    QLocale::setDefault(before);
}

// --- Bands and sparkline ------------------------------------------------------------------

struct BandsCase {
    const char* name;
    std::vector<double> keys;
    std::vector<double> flags;
    std::vector<Band> bands;
};
class FlaggedRuns : public ::testing::TestWithParam<BandsCase> {};
TEST_P(FlaggedRuns, ConsecutiveFlaggedPointsMergeIntoOneBand) {
    // A band spans from the key of the first flagged point to the key of the last one in a run. A
    // lone flagged point gives a band of zero width.
    EXPECT_EQ(flaggedRuns(GetParam().keys, GetParam().flags), GetParam().bands);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, FlaggedRuns,
    ::testing::Values(
        BandsCase{"TwoRuns", {0, 5, 10, 15, 20, 25}, {1, 1, 0, 1, 1, 1}, {{0, 5}, {15, 25}}},
        BandsCase{"LonePoint", {0, 5, 10}, {0, 1, 0}, {{5, 5}}},
        BandsCase{"NoneFlagged", {0, 5}, {0, 0}, {}},
        BandsCase{"NotANumberBreaksARun", {0, 5, 10}, {1, nan, 1}, {{0, 0}, {10, 10}}},
        BandsCase{"MoreFlagsThanKeys", {0, 5}, {1, 1, 1}, {{0, 5}}}),
    caseName<BandsCase>);

struct RunsCase {
    const char* name;
    std::vector<double> keys;
    std::vector<double> values;
    std::vector<Run> runs;
};
class MeasuredRuns : public ::testing::TestWithParam<RunsCase> {};
TEST_P(MeasuredRuns, AMissingValueBreaksTheLine) {
    // A NaN in either the key or the value ends the current run. Any values beyond the last key
    // are ignored, as with the flags above.
    EXPECT_EQ(measuredRuns(GetParam().keys, GetParam().values), GetParam().runs);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, MeasuredRuns,
    ::testing::Values(
        RunsCase{"AllMeasured", {0, 1, 2}, {3, 0, 4}, {{0, 2}}},
        RunsCase{"GapInTheMiddle", {0, 1, 2, 3, 4}, {3, 4, nan, 5, 6}, {{0, 1}, {3, 4}}},
        RunsCase{"LonePointBetweenGaps", {0, 1, 2}, {nan, 7, nan}, {{1, 1}}},
        RunsCase{"NothingMeasured", {0, 1}, {nan, nan}, {}},
        RunsCase{"KeyNotANumber", {0, nan, 2}, {1, 1, 1}, {{0, 0}, {2, 2}}},
        RunsCase{"MoreValuesThanKeys", {0, 1}, {1, 1, 1}, {{0, 1}}}),
    caseName<RunsCase>);

TEST(Sparkline, SixtyFiveValuesKeepTheLargerOfTheLastBucket) {
    std::vector<double> values;
    for (int i = 0; i < 65; ++i) values.push_back(i);
    // Sixty-five values reduce to 64 points. The first 63 pass through unchanged, and the last
    // point covers values 63 and 64.
    const auto points = sparklinePoints(values);
    ASSERT_EQ(points.size(), 64u);
    for (int i = 0; i < 63; ++i) EXPECT_EQ(points[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(points[63], 64); // values 63 and 64
}

TEST(Sparkline, NoPeakIsLostAndShortSeriesStayWhole) {
    // A single 40 among a thousand ones must survive the reduction to 64 points, so each bucket
    // keeps its largest value rather than an average. Series already short enough come back
    // untouched.
    std::vector<double> values(1000, 1.0);
    values[517] = 40.0;
    const auto points = sparklinePoints(values);
    ASSERT_EQ(points.size(), 64u);
    EXPECT_EQ(*std::max_element(points.begin(), points.end()), 40.0);
    EXPECT_EQ(sparklinePoints(std::vector<double>{3, 1, 2}), (std::vector<double>{3, 1, 2}));
    EXPECT_TRUE(sparklinePoints({}).empty());
}

TEST(Sparkline, TopIsTheLargestPointButNeverBelowAThousandth) {
    // The top is the largest finite point, but never below 0.001, so all-zero or all-negative
    // input still scales to a nonzero height. NaN is skipped. An empty series gives 1.0.
    EXPECT_EQ(sparklineTop(std::vector<double>{0, 0, 0}), 0.001); // all zeros: flat at the bottom
    EXPECT_EQ(sparklineTop({}), 1.0);
    EXPECT_EQ(sparklineTop(std::vector<double>{2, 9, nan, 4}), 9.0);
    EXPECT_EQ(sparklineTop(std::vector<double>{-5, -1}), 0.001);
}

} // namespace
} // namespace corvane::chart
