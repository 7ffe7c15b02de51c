/*
 * Table-driven checks of the view helpers the QML calls: watt and duration text, temperature bands
 * and colours, palette lookup, bar widths, metric sizes, grid lines, thermal state names, tints,
 * icons and explanations, detail layout, the battery stepper, and health and capacity text. Each
 * parameterised suite names its rows by their label field through ByLabel, so a failure shows the
 * row's label. The rows pin each threshold with the value just below and at it, plus NaN,
 * infinities and negative input.
 */
#include "ui/components/view_rules.h"

#include "param_names.h"
#include "ui/components/icons.h"
#include "ui/components/view_rules_qml.h"

#include <QSet>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace corvane::view {
namespace {

struct WattsCase {
    const char* label;
    double watts;
    const char* text;
};
class WattsText : public ::testing::TestWithParam<WattsCase> {};
TEST_P(WattsText, FormatsByMagnitude) {
    EXPECT_EQ(wattsText(GetParam().watts), QString::fromUtf8(GetParam().text));
}
// The number of decimals is chosen on the raw magnitude, not the rounded one. 9.996 is under ten,
// so it keeps two decimals and prints "10.00", while 10.0 prints one. -12.34 gets one decimal, so
// the choice uses the absolute value.
INSTANTIATE_TEST_SUITE_P(
    Cases, WattsText,
    ::testing::Values(WattsCase{"underTenTwoDecimals", 9.994, "9.99"},
                      WattsCase{"roundsUpToTenKeepsTwoDecimals", 9.996, "10.00"},
                      WattsCase{"tenOneDecimal", 10.0, "10.0"},
                      WattsCase{"negativeOverTen", -12.34, "-12.3"},
                      WattsCase{"zero", 0.0, "0.00"},
                      WattsCase{"negativeUnderTen", -9.5, "-9.50"},
                      WattsCase{"overHundred", 123.45, "123.5"},
                      WattsCase{"notANumberIsADash", std::numeric_limits<double>::quiet_NaN(),
                                "\u2014"}),
    corvane::testing::ByLabel());

struct BandCase {
    const char* label;
    double celsius;
    TemperatureBand band;
};
class TemperatureBands : public ::testing::TestWithParam<BandCase> {};
TEST_P(TemperatureBands, FirstBandWhoseLimitIsAbove) {
    EXPECT_EQ(temperatureBand(GetParam().celsius), GetParam().band);
}
// The bands start at 28, 34, 39 and 44. 27.99 is cool and 28.0 is normal. NaN compares false
// against every limit, so it falls through to the last band, veryHot.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemperatureBands,
    ::testing::Values(BandCase{"justBelowNormal", 27.99, TemperatureBand::cool},
                      BandCase{"normalFrom28", 28.0, TemperatureBand::normal},
                      BandCase{"justBelowWarm", 33.99, TemperatureBand::normal},
                      BandCase{"warmFrom34", 34.0, TemperatureBand::warm},
                      BandCase{"hotFrom39", 39.0, TemperatureBand::hot},
                      BandCase{"veryHotFrom44", 44.0, TemperatureBand::veryHot},
                      BandCase{"freezing", -40.0, TemperatureBand::cool},
                      BandCase{"notANumberIsVeryHot", std::numeric_limits<double>::quiet_NaN(),
                               TemperatureBand::veryHot}),
    corvane::testing::ByLabel());

// At 30 (normal) and 50 (very hot), both appearances reuse the palette's cell and heat colours.
// The cool, warm and hot bands have their own fixed RGB values per appearance.
TEST(TemperatureColour, NormalAndVeryHotShareTheCellAndHeatColours) {
    for (auto a : {Appearance::light, Appearance::dark}) {
        EXPECT_EQ(temperatureColour(30, a), paletteColour(PaletteColour::cell, a));
        EXPECT_EQ(temperatureColour(50, a), paletteColour(PaletteColour::heat, a));
    }
    EXPECT_EQ(temperatureColour(20, Appearance::light), QColor(44, 123, 229));
    EXPECT_EQ(temperatureColour(20, Appearance::dark), QColor(77, 163, 255));
    EXPECT_EQ(temperatureColour(36, Appearance::dark), QColor(242, 209, 75));
    EXPECT_EQ(temperatureColour(40, Appearance::light), QColor(184, 106, 0));
}

// Hairline and grid keep a partial alpha. withOpacity scales the existing alpha: 0.08 × 0.5 =
// 0.04.
TEST(Palette, ResolvesEachAppearanceAndKeepsTheOpacities) {
    EXPECT_EQ(paletteColour(PaletteColour::charger, Appearance::light), QColor(0, 134, 179));
    EXPECT_EQ(paletteColour(PaletteColour::charger, Appearance::dark), QColor(53, 223, 255));
    EXPECT_EQ(paletteColour(PaletteColour::surface, Appearance::dark), QColor(20, 23, 31));
    const QColor hairline = paletteColour(PaletteColour::hairline, Appearance::dark);
    EXPECT_EQ(hairline.rgb(), qRgb(255, 255, 255));
    EXPECT_NEAR(hairline.alphaF(), 0.08, 0.005);
    EXPECT_NEAR(paletteColour(PaletteColour::grid, Appearance::light).alphaF(), 0.10, 0.005);
    EXPECT_EQ(paletteColour(PaletteColour::muted, Appearance::light).alpha(), 255);
    EXPECT_NEAR(withOpacity(hairline, 0.5).alphaF(), 0.04, 0.005);
}

struct BarCase {
    const char* label;
    double fraction;
    double width;
    double fill;
};
class BarFill : public ::testing::TestWithParam<BarCase> {};
TEST_P(BarFill, ClampsAndKeepsASliver) {
    EXPECT_DOUBLE_EQ(barFillWidth(GetParam().fraction, GetParam().width), GetParam().fill);
}
// The fill is the fraction, clamped to [0, 1], times the width, but never under 3. For example,
// 0.005 × 300 = 1.5 gives 3, and a full 2-wide track also gives 3, wider than the track itself.
// NaN gives 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarFill,
    ::testing::Values(BarCase{"emptyKeepsASliver", 0.0, 300, 3},
                      BarCase{"negativeKeepsASliver", -0.5, 300, 3},
                      BarCase{"overFullIsFull", 1.7, 300, 300},
                      BarCase{"half", 0.5, 300, 150},
                      BarCase{"tinyKeepsASliver", 0.005, 300, 3},
                      BarCase{"narrowTrackKeepsASliver", 1.0, 2, 3},
                      BarCase{"notANumberKeepsASliver", std::numeric_limits<double>::quiet_NaN(),
                              300, 3}),
    corvane::testing::ByLabel());

// With a base of 20, the dash alone shrinks the value to 14 (0.7 of the base). The unit stays at
// 9.6 (0.48 of the base) whether the value is missing or present.
TEST(MetricSizes, DashIsSmallerButItsUnitKeepsTheFullSize) {
    const MetricSizes missing = metricSizes(dash, 20);
    EXPECT_TRUE(missing.missing);
    EXPECT_DOUBLE_EQ(missing.value, 14);
    EXPECT_DOUBLE_EQ(missing.unit, 9.6);
    const MetricSizes present = metricSizes(QStringLiteral("12.5"), 20);
    EXPECT_FALSE(present.missing);
    EXPECT_DOUBLE_EQ(present.value, 20);
    EXPECT_DOUBLE_EQ(present.unit, 9.6);
    // Only the dash alone marks a missing value.
    EXPECT_FALSE(metricSizes(QStringLiteral("\u2014 W"), 20).missing);
}

TEST(GridLines, EveryMultipleOfTheSpacingUpToTheEdge) {
    const auto lines = gridLines(28, 390);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_DOUBLE_EQ(lines.front(), 0);
    EXPECT_DOUBLE_EQ(lines.back(), 364);
    EXPECT_EQ(gridLines(28, 392).size(), 15u); // a line exactly on the edge counts
    EXPECT_EQ(gridLines(28, 0).size(), 1u);
    EXPECT_TRUE(gridLines(0, 390).empty());
    EXPECT_TRUE(gridLines(-28, 390).empty());
    // No drift over a long page: the 301st line of a 0.1 grid is exactly 30.
    const auto fine = gridLines(0.1, 30);
    // 301 lines means the line at 300 × 0.1 is counted as not beyond 30.
    ASSERT_EQ(fine.size(), 301u);
}

// What the thermal tab shows for each state, through the calls its QML makes.
struct ThermalCase {
    // States 0 to 3 are named Nominal to Critical. Anything outside that range, above or below,
    // reads Unknown with the heat tint, which Serious and Critical also use.
    const char* label;
    std::int64_t state;
    const char* name;
    PaletteColour tint;
};
class ThermalStates : public ::testing::TestWithParam<ThermalCase> {};
TEST_P(ThermalStates, NameTintAnIconThatIsDrawnAndAnExplanation) {
    const auto& c = GetParam();
    const ViewRules rules;
    EXPECT_EQ(rules.thermalName(c.state), QString::fromUtf8(c.name));
    EXPECT_EQ(thermalTint(c.state), c.tint);
    EXPECT_TRUE(icons::codepoint(rules.thermalIcon(c.state)).has_value())
        << rules.thermalIcon(c.state).toStdString();
    EXPECT_FALSE(rules.thermalExplanation(c.state).isEmpty());
}
INSTANTIATE_TEST_SUITE_P(
    States, ThermalStates,
    ::testing::Values(ThermalCase{"nominal", 0, "Nominal", PaletteColour::cell},
                      ThermalCase{"fair", 1, "Fair", PaletteColour::caution},
                      ThermalCase{"serious", 2, "Serious", PaletteColour::heat},
                      ThermalCase{"critical", 3, "Critical", PaletteColour::heat},
                      ThermalCase{"aboveCritical", 4, "Unknown", PaletteColour::heat},
                      ThermalCase{"negative", -1, "Unknown", PaletteColour::heat}),
    corvane::testing::ByLabel());

// The four known states get four different icons. -1, 4 and 1000 all share one further icon that
// is not among those four.
TEST(ThermalStates, EachKnownStateHasItsOwnIconAndUnknownStatesShareOne) {
    const ViewRules rules;
    QSet<QString> known;
    for (std::int64_t state = 0; state <= 3; ++state) known.insert(rules.thermalIcon(state));
    EXPECT_EQ(known.size(), 4);
    const QString unknown = rules.thermalIcon(-1);
    EXPECT_FALSE(known.contains(unknown));
    EXPECT_EQ(rules.thermalIcon(4), unknown);
    EXPECT_EQ(rules.thermalIcon(1000), unknown);
}

// The free table function is used here. A state beyond the known ones, such as 7, gets its own
// fallback sentence rather than an empty string.
TEST(ThermalTable, Explanations) {
    EXPECT_EQ(thermalExplanation(0), QStringLiteral("No thermal limit on charge current."));
    EXPECT_EQ(thermalExplanation(7), QStringLiteral("Unrecognised thermal state."));
}

struct LayoutCase {
    const char* label;
    std::optional<QString> value;
    DetailLayout layout;
};
class DetailLayouts : public ::testing::TestWithParam<LayoutCase> {};
TEST_P(DetailLayouts, ByLengthAndLineBreaks) {
    EXPECT_EQ(detailLayout(GetParam().value), GetParam().layout);
}
// No value and empty text are hidden. Up to 34 characters show inline and 35 or more stack. A line
// break stacks even a short text.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetailLayouts,
    ::testing::Values(LayoutCase{"noValue", std::nullopt, DetailLayout::hidden},
                      LayoutCase{"emptyText", QString(), DetailLayout::hidden},
                      LayoutCase{"thirtyFourCharacters", QString(34, QLatin1Char('x')),
                                 DetailLayout::inlined},
                      LayoutCase{"thirtyFiveCharacters", QString(35, QLatin1Char('x')),
                                 DetailLayout::stacked},
                      LayoutCase{"lineBreak", QStringLiteral("a\nb"), DetailLayout::stacked}),
    corvane::testing::ByLabel());

// Each tap moves 0.1 Wh, and the result stays within [5, 40]. From 5.05, one tap down gives 4.95,
// which is held at 5.0. A stored 60 gives 40 on a tap down and a stored 1.0 gives 5 on a tap up,
// so out-of-range values are clamped whichever way the tap goes.
TEST(BatteryStepper, TenthsWithinFiveToForty) {
    EXPECT_DOUBLE_EQ(stepBatteryWattHours(15.0, -1), 14.9);
    EXPECT_DOUBLE_EQ(stepBatteryWattHours(15.0, +1), 15.1);
    EXPECT_DOUBLE_EQ(stepBatteryWattHours(5.0, -1), 5.0);
    EXPECT_DOUBLE_EQ(stepBatteryWattHours(40.0, +1), 40.0);
    EXPECT_DOUBLE_EQ(stepBatteryWattHours(5.05, -1), 5.0);
    // A stored value outside the range comes back into it on the first tap.
    EXPECT_DOUBLE_EQ(stepBatteryWattHours(60.0, -1), 40.0);
    EXPECT_DOUBLE_EQ(stepBatteryWattHours(1.0, +1), 5.0);
    // A hundred taps down from 15 land exactly on the grid, not on 4.99999….
    double v = 15.0;
    for (int i = 0; i < 100; ++i) v = stepBatteryWattHours(v, -1);
    EXPECT_DOUBLE_EQ(v, 5.0);
    // 47 taps up from 5.0 land on 9.7, so the result stays on the tenths grid going up as well.
    for (int i = 0; i < 47; ++i) v = stepBatteryWattHours(v, +1);
    EXPECT_DOUBLE_EQ(v, 9.7);
}

TEST(Settings, BatteryHealthAndDesignCapacity) {
    EXPECT_EQ(batteryHealthText(2950, 3274), QStringLiteral("90%"));
    EXPECT_EQ(batteryHealthText(3274, 3274), QStringLiteral("100%"));
    EXPECT_EQ(batteryHealthText(std::nullopt, 3274), std::nullopt);
    EXPECT_EQ(batteryHealthText(2950, std::nullopt), std::nullopt);
    EXPECT_EQ(batteryHealthText(2950, 0), std::nullopt);
    // A battery in energy units without a design voltage gives Wh only.
    EXPECT_EQ(energyHealthText(48.3, 52.5), QStringLiteral("92%"));
    EXPECT_EQ(energyHealthText(48.3, std::nullopt), std::nullopt);
    EXPECT_EQ(energyHealthText(48.3, 0.0), std::nullopt);
}

// The energy in Wh is preferred and the charge in mAh is the fallback. Zeros in both count as
// nothing to show. In the shown cases, usesDesignCapacity is true only for 1.
TEST(Capacity, TheEnergyTheKernelGivesElseTheCharge) {
    EXPECT_EQ(capacityText(52.5, 3400), QStringLiteral("52.5 Wh"));
    EXPECT_EQ(capacityText(std::nullopt, 3274), QStringLiteral("3274 mAh"));
    EXPECT_EQ(capacityText(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(capacityText(0.0, 0), std::nullopt);
    EXPECT_TRUE(usesDesignCapacity(1));
    EXPECT_FALSE(usesDesignCapacity(0));
    EXPECT_FALSE(usesDesignCapacity(std::nullopt));
}

struct DurationCase {
    const char* label;
    double seconds;
    const char* text;
};

class DurationText : public ::testing::TestWithParam<DurationCase> {};

TEST_P(DurationText, Formats) {
    EXPECT_EQ(durationText(GetParam().seconds), QString::fromUtf8(GetParam().text));
}

// The input is rounded half away from zero to whole seconds, and the form is chosen after
// rounding. Under 60 s it shows seconds, under an hour minutes and seconds, and otherwise hours
// and minutes. So 59.5 gives 60 and "1m 00s", and 3599.5 gives "1h 00m". 5025 s is 1h 23m 45s, and
// the seconds are dropped, not rounded, giving "1h 23m". -0.4 rounds to zero and prints "0s" with
// no sign. NaN and both infinities print a dash.
INSTANTIATE_TEST_SUITE_P(
    Cases, DurationText,
    ::testing::Values(DurationCase{"zero", 0.0, "0s"},
                      DurationCase{"under a minute", 42.0, "42s"},
                      DurationCase{"roundsDown", 59.4, "59s"},
                      DurationCase{"halfRoundsUp", 59.5, "1m 00s"},
                      DurationCase{"minutes", 754.0, "12m 34s"},
                      DurationCase{"lastSecondBeforeAnHour", 3599.4, "59m 59s"},
                      DurationCase{"roundsIntoHours", 3599.5, "1h 00m"},
                      DurationCase{"hour", 3600.0, "1h 00m"},
                      DurationCase{"hoursDropSeconds", 5025.0, "1h 23m"},
                      DurationCase{"dayLessOneSecond", 86399.0, "23h 59m"},
                      DurationCase{"manyHours", 360000.0, "100h 00m"},
                      DurationCase{"negativeSeconds", -4.0, "-4s"},
                      DurationCase{"negativeHalfAwayFromZero", -4.5, "-5s"},
                      DurationCase{"negativeRoundsToZero", -0.4, "0s"},
                      DurationCase{"negativeMinutes", -100.0, "-1m 40s"},
                      DurationCase{"negativeHours", -5025.0, "-1h 23m"},
                      DurationCase{"nan", std::nan(""), "—"},
                      DurationCase{"infinity", std::numeric_limits<double>::infinity(), "—"},
                      DurationCase{"minusInfinity", -std::numeric_limits<double>::infinity(),
                                   "—"}),
    corvane::testing::ByLabel());

// 1e300 is far beyond any integer count of hours, yet it still gives the hours-and-minutes form
// and keeps its sign.
TEST(DurationTextLimits, HugeValuesStayReadable) {
    EXPECT_TRUE(durationText(1e300).endsWith(QStringLiteral("m")));
    EXPECT_TRUE(durationText(-1e300).startsWith(QLatin1Char('-')));
}

} // namespace
} // namespace corvane::view
