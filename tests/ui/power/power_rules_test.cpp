// The rules of the power ring, the flow bar, the wrapping row and the power's figures.
#include "ui/power/power_rules.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace corvane::view {
namespace {

// Names parameterised cases after their `label`.
struct ByLabel {
    // Builds gtest's per-case name from the parameter's `label` field, so a failure reads like
    // Cases/Headline.FirstRuleThatAppliesWins/wiredInput rather than a bare index; any parameter
    // struct with a `label` works.
    template <typename T> std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        return info.param.label;
    }
};

// A quiet NaN used to show that a reading that is not a number ends the same way as an absent one:
// fraction 0, no to-cell text, no flow text, "0% of adapter".
constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
// Short name so a case can write an absent optional reading inline inside its brace list.
constexpr auto none = std::nullopt;

// ---- Headline -------------------------------------------------------------------------------

struct HeadlineCase {
    const char* label;
    PowerState state;
    // nullopt means no headline at all is expected, not a zero reading.
    std::optional<HeadlineReading> expected;
};
class Headline : public ::testing::TestWithParam<HeadlineCase> {};
TEST_P(Headline, FirstRuleThatAppliesWins) {
    // Each case gives several readings at once, so the match shows which rule took priority. In
    // pluggedNoInputBattery there are both a battery reading and an estimate, and the battery
    // reading wins.
    EXPECT_EQ(headlineReading(GetParam().state), GetParam().expected);
}
using S = HeadlineSource;
// Worked cases: a wired 12 W input beats the 9 W battery reading. A plugged-in battery reading of
// -0.4 is shown as 0.0 into the battery. On battery, -1.8 is shown as its size, 1.8. A zero or
// missing battery reading falls back to the estimate's size, 0.9. The 3.0 input is ignored when
// not plugged in. Plugged in with no input and no battery reading gives nothing, even with an
// estimate.
INSTANTIATE_TEST_SUITE_P(
    Cases, Headline,
    ::testing::Values(
        HeadlineCase{
            "wiredInput", {true, false, 12.0, 9.0, none}, HeadlineReading{12.0, S::charger}},
        HeadlineCase{"wirelessInput",
                     {true, true, 7.5, 5.0, none},
                     HeadlineReading{7.5, S::wirelessCharger}},
        HeadlineCase{"pluggedNoInputNegativeBattery",
                     {true, false, none, -0.4, none},
                     HeadlineReading{0.0, S::intoBattery}},
        HeadlineCase{"pluggedNoInputBattery",
                     {true, true, none, 4.2, 3.0},
                     HeadlineReading{4.2, S::intoBattery}},
        HeadlineCase{"pluggedNothingMeasured", {true, false, none, none, -0.9}, std::nullopt},
        HeadlineCase{"onBatteryMeasuredDraw",
                     {false, false, none, -1.8, -0.9},
                     HeadlineReading{1.8, S::drawnFromBattery}},
        HeadlineCase{"onBatteryZeroFallsToEstimate",
                     {false, false, none, 0.0, -0.9},
                     HeadlineReading{0.9, S::rateEstimate}},
        HeadlineCase{"onBatteryUnreportedFallsToEstimate",
                     {false, false, 3.0, none, -0.9},
                     HeadlineReading{0.9, S::rateEstimate}},
        HeadlineCase{"onBatteryNoEstimate", {false, false, none, 0.0, none}, std::nullopt},
        HeadlineCase{"onBatteryNothing", {false, false, none, none, none}, std::nullopt}),
    ByLabel());

TEST(HeadlineCaption, EverySourceHasItsOwnCaption) {
    // STREQ compares the strings' characters, so each caption only has to match in content, not in
    // pointer.
    EXPECT_STREQ(headlineCaption(S::charger), "from charger");
    EXPECT_STREQ(headlineCaption(S::wirelessCharger), "from MagSafe");
    EXPECT_STREQ(headlineCaption(S::intoBattery), "into battery");
    EXPECT_STREQ(headlineCaption(S::drawnFromBattery), "drawn from battery");
    EXPECT_STREQ(headlineCaption(S::rateEstimate), "from battery (%-rate estimate)");
}

// ---- Ring scale and tint --------------------------------------------------------------------

struct ScaleCase {
    const char* label;
    bool connected;
    bool inputMeasured;
    std::optional<double> rated;
    // The full-scale watts that ringFullScale is expected to return for the three inputs above.
    double fullScale;
};
class RingScale : public ::testing::TestWithParam<ScaleCase> {};
TEST_P(RingScale, FullScaleWatts) {
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(ringFullScale(c.connected, c.inputMeasured, c.rated), c.fullScale);
}
// From the cases: on battery the scale is 15 W whatever the rating. Measured with a rating of 20
// uses 20, and a rating of 3 is raised to 5. Measured without a rating gives 30. Unmeasured gives
// 10 for a rating of 7.5, 65 for a rating of 65 and 25 without a rating.
INSTANTIATE_TEST_SUITE_P(
    Cases, RingScale,
    ::testing::Values(ScaleCase{"onBattery", false, false, 65.0, 15.0},
                      ScaleCase{"ratedTwenty", true, true, 20.0, 20.0},
                      ScaleCase{"unratedMeasured", true, true, none, 30.0},
                      ScaleCase{"ratedThreeRaisedToFive", true, true, 3.0, 5.0},
                      ScaleCase{"unmeasuredRatedSevenAndAHalf", true, false, 7.5, 10.0},
                      ScaleCase{"unmeasuredUnrated", true, false, none, 25.0},
                      ScaleCase{"unmeasuredRatedSixtyFive", true, false, 65.0, 65.0}),
    ByLabel());

struct TintCase {
    const char* label;
    // Passed to stateTint in this order; the cases change them one by one to show the priority.
    bool throttled, wireless, connected, battery;
    PaletteColour tint;
};
class StateTint : public ::testing::TestWithParam<TintCase> {};
TEST_P(StateTint, FirstMatchWins) {
    const auto& c = GetParam();
    EXPECT_EQ(stateTint(c.throttled, c.wireless, c.connected, c.battery), c.tint);
}
// Priority shown: throttled beats everything; then wireless; then connected (charger); then
// battery only (caution); with none of these the tint is muted.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateTint,
    ::testing::Values(TintCase{"throttledBeatsAll", true, true, true, true, PaletteColour::heat},
                      TintCase{"wireless", false, true, true, true, PaletteColour::wireless},
                      TintCase{"charger", false, false, true, true, PaletteColour::charger},
                      TintCase{"onBattery", false, false, false, true, PaletteColour::caution},
                      TintCase{"noBattery", false, false, false, false, PaletteColour::muted}),
    ByLabel());

// ---- Ring fractions, glow, the line to the cell ---------------------------------------------

struct FractionCase {
    const char* label;
    std::optional<double> watts;
    double fullScale;
    double fraction;
};
class RingFraction : public ::testing::TestWithParam<FractionCase> {};
TEST_P(RingFraction, ClampedToTheArc) {
    // DOUBLE_EQ allows a few units of rounding, so 15/30 has to give 0.5 to within floating-point
    // precision.
    EXPECT_DOUBLE_EQ(ringFraction(GetParam().watts, GetParam().fullScale), GetParam().fraction);
}
// The fraction is watts over scale, clamped to [0, 1]: 15/30 = 0.5 and 40/30 caps at 1. An absent,
// negative or NaN reading, or a zero or negative scale, gives 0. Infinity gives a full arc rather
// than an empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, RingFraction,
    ::testing::Values(
        FractionCase{"absent", none, 30.0, 0.0}, FractionCase{"half", 15.0, 30.0, 0.5},
        FractionCase{"overFullCapped", 40.0, 30.0, 1.0},
        FractionCase{"negativeIsEmpty", -2.0, 30.0, 0.0}, FractionCase{"zeroScale", 10.0, 0.0, 0.0},
        FractionCase{"negativeScale", 10.0, -5.0, 0.0}, FractionCase{"notANumber", nan, 30.0, 0.0},
        FractionCase{"infinite", std::numeric_limits<double>::infinity(), 30.0, 1.0}),
    ByLabel());

TEST(RingGlow, OnlyAboveOnePercent) {
    // The boundary is strict: exactly 0.01 does not glow, and 0.011 does.
    EXPECT_FALSE(arcGlows(0.0));
    EXPECT_FALSE(arcGlows(0.01));
    EXPECT_TRUE(arcGlows(0.011));
}

TEST(RingEase, OnlyAVisibleMoveOfTheArcEases) {
    // The arc eases only when it moves by more than 0.03 of the ring, in either direction. 0.40 to
    // 0.429 moves it by 0.029, so it jumps; 0.40 to 0.431 moves it by 0.031, so it eases.
    EXPECT_FALSE(ringEases(0.40, 0.42));  // a steady charge's wiggle
    EXPECT_FALSE(ringEases(0.42, 0.40));
    EXPECT_FALSE(ringEases(0.40, 0.429));
    EXPECT_TRUE(ringEases(0.40, 0.431));  // more than 3 % of the ring
    EXPECT_TRUE(ringEases(0.0, 0.6));     // plugged in
    EXPECT_TRUE(ringEases(0.6, 0.0));     // unplugged
}

TEST(RingToCell, ShownAboveFiveHundredthsOfAWatt) {
    // Strictly above 0.05 W. Below 10 W the text uses two decimals (0.06, 9.99), and from 10 W it
    // uses one (10.0). Negative, absent and NaN values give no text.
    EXPECT_EQ(toCellText(0.05), std::nullopt);
    EXPECT_EQ(toCellText(0.06), QStringLiteral("0.06 W to cell"));
    EXPECT_EQ(toCellText(9.99), QStringLiteral("9.99 W to cell"));
    EXPECT_EQ(toCellText(10.0), QStringLiteral("10.0 W to cell"));
    EXPECT_EQ(toCellText(-3.0), std::nullopt);
    EXPECT_EQ(toCellText(none), std::nullopt);
    EXPECT_EQ(toCellText(nan), std::nullopt);
}

TEST(RingTicks, FiftyEightTicksOverTwoHundredEightyDegrees) {
    // A 232×232 canvas has its centre at (116, 116), and the outer tick ends lie 115 from it. The
    // 130.0 is the angle of the first tick, as the later check confirms.
    const auto ticks = ringTicks(QSizeF(232, 232), 130.0);
    ASSERT_EQ(ticks.size(), 58u);
    int majors = 0;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        // Every seventh tick is major; `<< i` adds the tick's index to any failure message.
        EXPECT_EQ(ticks[i].major, i % 7 == 0) << i;
        // Adding the bool counts one for each major tick.
        majors += ticks[i].major;
        const QPointF along = ticks[i].outer - ticks[i].inner;
        // A tick's length is the distance between its two ends: 9 for a major tick, 5 for a minor
        // one.
        EXPECT_NEAR(std::hypot(along.x(), along.y()), ticks[i].major ? 9.0 : 5.0, 1e-9) << i;
        const QPointF fromCentre = ticks[i].outer - QPointF(116, 116);
        EXPECT_NEAR(std::hypot(fromCentre.x(), fromCentre.y()), 115.0, 1e-9) << i;
    }
    EXPECT_EQ(majors, 9); // 0, 7, … 56
    // The first at 130° (lower left, y down), the last at 410° = 50° (lower right).
    const double r = 115.0;
    // Degrees to radians. Screen y grows downward, so a positive sine lies below the centre; that
    // puts 130° at the lower left.
    const double rad = 3.14159265358979323846 / 180.0;
    EXPECT_NEAR(ticks.front().outer.x(), 116 + r * std::cos(130 * rad), 1e-9);
    EXPECT_NEAR(ticks.front().outer.y(), 116 + r * std::sin(130 * rad), 1e-9);
    // 58 ticks span 57 steps over 280°, so the last tick sits at 130 + 280 = 410°, the same
    // direction as 50°.
    EXPECT_NEAR(ticks.back().outer.x(), 116 + r * std::cos(50 * rad), 1e-9);
    EXPECT_NEAR(ticks.back().outer.y(), 116 + r * std::sin(50 * rad), 1e-9);
}

TEST(RingTicks, ARectangularCanvasUsesItsShorterSide) {
    // A 300×100 canvas has its centre at (150, 50), and its radius comes from the shorter side,
    // 49. A start angle of 0 points right, so the first outer end is at (199, 50).
    const auto ticks = ringTicks(QSizeF(300, 100), 0.0);
    EXPECT_NEAR(ticks.front().outer.x(), 150 + 49, 1e-9);
    EXPECT_NEAR(ticks.front().outer.y(), 50, 1e-9);
}

// ---- Flow bar -------------------------------------------------------------------------------

struct FlowCase {
    const char* label;
    double input, toBattery, width;
    double stored, other;
};
class FlowBar : public ::testing::TestWithParam<FlowCase> {};
TEST_P(FlowBar, CapsuleWidths) {
    const auto& c = GetParam();
    const auto w = flowBarWidths(c.input, c.toBattery, c.width);
    EXPECT_DOUBLE_EQ(w.stored, c.stored);
    EXPECT_DOUBLE_EQ(w.other, c.other);
}
// The figures fit stored = max(2, min(1, toBattery/input) × width − 1) and other = max(0, width −
// stored − 2). For threeQuarters: 0.75 × 301 − 1 = 224.75, and 301 − 224.75 − 2 = 74.25. For
// veryNarrow, 0.1 × 20 − 1 = 1 is raised to 2, leaving 20 − 2 − 2 = 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowBar,
    ::testing::Values(FlowCase{"threeQuarters", 20.0, 15.0, 301.0, 224.75, 74.25},
                      FlowCase{"batteryAboveInputFillsAll", 10.0, 12.0, 300.0, 299.0, 0.0},
                      FlowCase{"equalFillsAll", 10.0, 10.0, 300.0, 299.0, 0.0},
                      FlowCase{"veryNarrowKeepsTwoPoints", 10.0, 1.0, 20.0, 2.0, 16.0},
                      FlowCase{"narrowerThanTheSliver", 10.0, 5.0, 3.0, 2.0, 0.0},
                      FlowCase{"zeroWidth", 10.0, 5.0, 0.0, 2.0, 0.0},
                      FlowCase{"noInputStoresNothing", 0.0, 5.0, 300.0, 2.0, 296.0},
                      FlowCase{"negativeBattery", 10.0, -1.0, 300.0, 2.0, 296.0}),
    ByLabel());

struct ShowsFlowCase {
    const char* label;
    std::optional<double> input, toBattery;
    bool shown;
};
class FlowBarShown : public ::testing::TestWithParam<ShowsFlowCase> {};
TEST_P(FlowBarShown, AboveTwoTenthsOfAWattInAndSomeToTheCell) {
    EXPECT_EQ(showsFlowBar(GetParam().input, GetParam().toBattery), GetParam().shown);
}
// Both readings must be present. The input must be strictly above 0.2 W (0.2 itself hides the
// bar), and the battery reading must be above zero.
INSTANTIATE_TEST_SUITE_P(Cases, FlowBarShown,
                         ::testing::Values(ShowsFlowCase{"inputAtThreshold", 0.2, 1.0, false},
                                           ShowsFlowCase{"inputAbove", 0.21, 1.0, true},
                                           ShowsFlowCase{"nothingToCell", 5.0, 0.0, false},
                                           ShowsFlowCase{"noInput", none, 1.0, false},
                                           ShowsFlowCase{"noBattery", 5.0, none, false}),
                         ByLabel());

// ---- Wrapping row ---------------------------------------------------------------------------

TEST(FlowRow, TwoShareALineAndTheThirdWraps) {
    const std::vector<QSizeF> children(3, QSizeF(100, 20));
    // Two 100-wide children with a 6 gap need exactly 206, so they share the first line. The third
    // wraps onto a second line at y = 20 + 6 = 26, giving a height of 46.
    EXPECT_DOUBLE_EQ(flowRowHeight(children, 6, 206.0), 20 + 6 + 20);
    const auto at = flowRowPositions(children, 6, QRectF(0, 0, 206, 100));
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[0], QPointF(0, 0));
    EXPECT_EQ(at[1], QPointF(106, 0)); // reaching the right edge exactly stays on the line
    EXPECT_EQ(at[2], QPointF(0, 26));
}

TEST(FlowRow, LinesAreAsTallAsTheirTallestChild) {
    const std::vector<QSizeF> children = {{50, 10}, {50, 30}, {50, 20}};
    EXPECT_DOUBLE_EQ(flowRowHeight(children, 4, 110.0), 30 + 4 + 20);
    // The first two need 50 + 4 + 50 = 104 ≤ 110; adding the third would need 158, so it wraps.
    // The first line is 30 tall, so the third sits at y = 5 + 30 + 4, offset by the rectangle's
    // origin (10, 5).
    const auto at = flowRowPositions(children, 4, QRectF(10, 5, 110, 100));
    EXPECT_EQ(at[2], QPointF(10, 5 + 30 + 4));
}

TEST(FlowRow, WithoutAWidthEverythingSharesOneLine) {
    const std::vector<QSizeF> children(5, QSizeF(100, 20));
    // With no width, nothing wraps, and the height is that of the one line, 20.
    EXPECT_DOUBLE_EQ(flowRowHeight(children, 6, std::nullopt), 20);
}

TEST(FlowRow, AChildWiderThanTheRowKeepsALineOfItsOwn) {
    const std::vector<QSizeF> children = {{300, 20}, {50, 20}};
    // The 300-wide child overflows the 200 row but still takes the first line alone. The next
    // child starts a new line at y = 26, giving a total of 20 + 6 + 20 = 46.
    EXPECT_DOUBLE_EQ(flowRowHeight(children, 6, 200.0), 46);
    const auto at = flowRowPositions(children, 6, QRectF(0, 0, 200, 100));
    EXPECT_EQ(at[0], QPointF(0, 0));
    EXPECT_EQ(at[1], QPointF(0, 26));
}

TEST(FlowRow, NoChildrenMeasureNothing) {
    // With no children the height is zero and there are no positions.
    EXPECT_DOUBLE_EQ(flowRowHeight({}, 6, 200.0), 0.0);
    EXPECT_TRUE(flowRowPositions({}, 6, QRectF(0, 0, 200, 100)).empty());
}

// ---- Power page figures ---------------------------------------------------------------------

struct EfficiencyCase {
    const char* label;
    std::optional<double> input, toBattery;
    std::optional<double> percent;
};
class Efficiency : public ::testing::TestWithParam<EfficiencyCase> {};
TEST_P(Efficiency, ShareOfTheInputReachingTheCell) {
    const auto got = efficiencyPercent(GetParam().input, GetParam().toBattery);
    // ASSERT stops the case when only one side has a value, so the dereference below runs only
    // when both are present.
    ASSERT_EQ(got.has_value(), GetParam().percent.has_value());
    if (got) {
        EXPECT_DOUBLE_EQ(*got, *GetParam().percent);
    }
}
// The input must be above 0.5 W, so 0.5 gives nothing. 0.6/0.51 exceeds 1 and is capped at 100.
// 16/20 gives 80. Nothing is given when nothing or a negative amount reaches the cell, or when the
// input is absent.
INSTANTIATE_TEST_SUITE_P(Cases, Efficiency,
                         ::testing::Values(EfficiencyCase{"halfAWattIn", 0.5, 0.4, none},
                                           EfficiencyCase{"justAboveCapped", 0.51, 0.6, 100.0},
                                           EfficiencyCase{"eightyPercent", 20.0, 16.0, 80.0},
                                           EfficiencyCase{"nothingToCell", 20.0, 0.0, none},
                                           EfficiencyCase{"discharging", 20.0, -3.0, none},
                                           EfficiencyCase{"noInput", none, 3.0, none}),
                         ByLabel());

struct EfficiencyTintCase {
    const char* label;
    double percent;
    bool feedsSystem;
    PaletteColour tint;
};
class EfficiencyTint : public ::testing::TestWithParam<EfficiencyTintCase> {};
TEST_P(EfficiencyTint, Bands) {
    EXPECT_EQ(efficiencyTint(GetParam().percent, GetParam().feedsSystem), GetParam().tint);
}
// Bands: 85 and above is cell, 70 up to below 85 is caution, and below 70 is heat. When the input
// also feeds the system, a low value is lifted only to caution.
INSTANTIATE_TEST_SUITE_P(
    Cases, EfficiencyTint,
    ::testing::Values(
        EfficiencyTintCase{"eightyFive", 85.0, false, PaletteColour::cell},
        EfficiencyTintCase{"justBelowEightyFive", 84.9, false, PaletteColour::caution},
        EfficiencyTintCase{"seventy", 70.0, false, PaletteColour::caution},
        EfficiencyTintCase{"belowSeventy", 69.9, false, PaletteColour::heat},
        EfficiencyTintCase{"belowSeventyWithSystemLoad", 40.0, true, PaletteColour::caution},
        EfficiencyTintCase{"highWithSystemLoad", 90.0, true, PaletteColour::cell}),
    ByLabel());

TEST(NotStored, OnlyWhenTheInputIsTheLarger) {
    // The result is input minus battery when the input is larger: 20 − 15.5 = 4.5. A negative
    // battery reading adds to it: 10 − (−2) = 12. Equal readings, a larger battery reading or any
    // absent reading give nothing.
    EXPECT_EQ(notStoredWatts(20.0, 15.5), 4.5);
    EXPECT_EQ(notStoredWatts(10.0, 10.0), std::nullopt);
    EXPECT_EQ(notStoredWatts(10.0, 12.0), std::nullopt);
    EXPECT_EQ(notStoredWatts(10.0, -2.0), 12.0);
    EXPECT_EQ(notStoredWatts(none, 2.0), std::nullopt);
    EXPECT_EQ(notStoredWatts(10.0, none), std::nullopt);
}

TEST(ChargeLevel, TwentyPercentIsRed) {
    // 20% and below is heat, and 21% is already cell; 0 is heat too.
    EXPECT_EQ(chargeLevelTint(20), PaletteColour::heat);
    EXPECT_EQ(chargeLevelTint(21), PaletteColour::cell);
    EXPECT_EQ(chargeLevelTint(0), PaletteColour::heat);
}

TEST(TimeRemaining, FullOrEmptyIn) {
    // The first argument is in minutes: 65 becomes "1h 05m", while under an hour shows minutes and
    // zero-padded seconds. The bool chooses "full" or "empty", and absent minutes give no text.
    EXPECT_EQ(timeRemainingText(65, true), QStringLiteral("full in 1h 05m"));
    EXPECT_EQ(timeRemainingText(42, false), QStringLiteral("empty in 42m 00s"));
    EXPECT_EQ(timeRemainingText(none, true), std::nullopt);
    // Worked out from the energy and the power, not reported: said so.
    EXPECT_EQ(timeRemainingText(65, true, true), QStringLiteral("full in 1h 05m (estimated)"));
    EXPECT_EQ(timeRemainingText(42, false, true), QStringLiteral("empty in 42m 00s (estimated)"));
}

TEST(ChargeLevel, ARoughLevelIsMarkedApproximate) {
    EXPECT_EQ(chargeLevelText(64, false), QStringLiteral("64%"));
    // The second flag marks a rough level by adding a leading "~".
    EXPECT_EQ(chargeLevelText(80, true), QStringLiteral("~80%")); // "High" from capacity_level
}

TEST(AdapterUtilisation, WholePercentTruncated) {
    // The fraction times 100 is truncated, not rounded: 0.999 gives 99. Values above 1 are not
    // capped (125), and NaN gives 0.
    EXPECT_EQ(adapterUtilisationText(0.999), QStringLiteral("99% of adapter"));
    EXPECT_EQ(adapterUtilisationText(0.42), QStringLiteral("42% of adapter"));
    EXPECT_EQ(adapterUtilisationText(1.25), QStringLiteral("125% of adapter"));
    EXPECT_EQ(adapterUtilisationText(nan), QStringLiteral("0% of adapter"));
}

struct SessionCase {
    const char* label;
    double inputWh, batteryWh;
    const char* delivered;
    std::optional<double> roundTrip;
};
class SessionFigures : public ::testing::TestWithParam<SessionCase> {};
TEST_P(SessionFigures, DeliveredAndRoundTrip) {
    const auto& c = GetParam();
    EXPECT_EQ(deliveredText(c.inputWh), QString::fromUtf8(c.delivered));
    const auto got = roundTripPercent(c.inputWh, c.batteryWh);
    ASSERT_EQ(got.has_value(), c.roundTrip.has_value());
    if (got) {
        EXPECT_DOUBLE_EQ(*got, *c.roundTrip);
    }
}
// Delivered uses two decimals, and 0.001 Wh or less shows an em dash; 0.0011 shows "0.00". The
// round trip is battery over input × 100, capped at 100 (3.2/2.0 gives 100). It is absent when the
// input is that small or the stored energy is zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionFigures,
    ::testing::Values(SessionCase{"oneThousandthDelivered", 0.001, 0.5, "\u2014", none},
                      SessionCase{"justAbove", 0.0011, 0.0, "0.00", none},
                      SessionCase{"typical", 12.345, 9.876, "12.35", 9.876 / 12.345 * 100},
                      SessionCase{"storedAboveDeliveredCapped", 2.0, 3.2, "2.00", 100.0},
                      SessionCase{"wirelessNothingDelivered", 0.0, 3.2, "\u2014", none}),
    ByLabel());

} // namespace
} // namespace corvane::view
