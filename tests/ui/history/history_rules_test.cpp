/*
 * Checks the history page's free-standing rules one at a time: how session figures become texts
 * and notes, which powers a sparkline draws, and what ranges the chart axes take. Each rule is a
 * plain function fed small hand-built sessions or samples, with no monitor or files involved.
 * Parameterised suites carry a label for each case, which becomes the test's name. One test flips
 * the process-wide Linux wording switch and ends with it on.
 */
#include "ui/history/history_rules.h"

#include "ui/components/platform_texts.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>

namespace corvane::view {
namespace {

// Only the totals are set; every other field keeps its default.
ChargeSession withTotals(double inputWh, double batteryWh) {
    ChargeSession s;
    s.totals.inputWattHours = inputWh;
    s.totals.batteryWattHours = batteryWh;
    return s;
}

// A sample at an offset, with input and battery power and, when given, a cell temperature.
ChargeSample sample(double offset, double input, double battery,
                    std::optional<double> cell = std::nullopt) {
    ChargeSample s;
    s.offset = offset;
    s.inputWatts = input;
    s.batteryWatts = battery;
    s.batteryTemperature = cell;
    return s;
}

struct RoundTripCase {
    const char* label;
    std::vector<std::pair<double, double>> totals; // delivered, stored
    // The expected mean, or none when no session qualifies.
    std::optional<double> mean;
};
class MeanRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};
TEST_P(MeanRoundTrip, AveragesTheSessionsThatHaveOne) {
    // Each pair of totals becomes one session.
    std::vector<ChargeSession> sessions;
    for (auto [in, stored] : GetParam().totals) sessions.push_back(withTotals(in, stored));
    const auto mean = meanRoundTripPercent(sessions);
    ASSERT_EQ(mean.has_value(), GetParam().mean.has_value());
    // Compared with a tolerance, since the means are floating-point.
    if (mean) EXPECT_NEAR(*mean, *GetParam().mean, 1e-9);
}
// 8/10 and 18/20 average to 85, leaving out the session without input. 150 % is capped to 100 and
// averaged with 50 to give 75. Nothing stored, only 0.001 Wh delivered, and no sessions at all
// each give no mean.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeanRoundTrip,
    ::testing::Values(
        // The mean of the ratios, not the ratio of the sums (which would be 86.7).
        RoundTripCase{"WirelessNotCounted", {{10.0, 8.0}, {20.0, 18.0}, {0.0, 3.2}}, 85.0},
        RoundTripCase{"CappedAtAHundred", {{1.0, 1.5}, {1.0, 0.5}}, 75.0},
        RoundTripCase{"NothingStored", {{5.0, 0.0}}, std::nullopt},
        RoundTripCase{"DeliveredAtTheThreshold", {{0.001, 0.5}}, std::nullopt},
        RoundTripCase{"NoSessions", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

// The gain is end minus start with a plus sign, so 80 − 23 gives +57; a fall shows as +0.
TEST(Gained, NeverBelowZero) {
    EXPECT_EQ(gainedText(23, 80), QStringLiteral("+57"));
    EXPECT_EQ(gainedText(80, 23), QStringLiteral("+0"));
    EXPECT_EQ(gainedText(50, 50), QStringLiteral("+0"));
}

// Delivered energy must exceed 0.001 Wh to be written. Two decimals are the default and the second
// argument sets them, so 12.345 with 1 gives 12.3.
TEST(Delivered, DashUnlessMoreThanAMilliwattHour) {
    EXPECT_EQ(deliveredText(0.0), QStringLiteral("\u2014"));
    EXPECT_EQ(deliveredText(0.001), QStringLiteral("\u2014"));
    EXPECT_EQ(deliveredText(0.0011), QStringLiteral("0.00"));
    EXPECT_EQ(deliveredText(12.345, 1), QStringLiteral("12.3"));
}

struct NoteCase {
    const char* label;
    // Minutes, turned into seconds when the note is made.
    double integratedMinutes;
    double spanMinutes;
    const char* start; // the note's beginning; null for no note
};
class MeasuredForNote : public ::testing::TestWithParam<NoteCase> {};
// A note appears only when under 90 % of the span was measured. 53.9 of 60 minutes is 89.8 %,
// written 53m 54s, and gets one; 54 of 60 does not.
TEST_P(MeasuredForNote, OnlyBelowNinetyPercentOfTheSpan) {
    const auto note = measuredForNote(GetParam().integratedMinutes * 60, GetParam().spanMinutes * 60);
    ASSERT_EQ(note.has_value(), GetParam().start != nullptr);
    if (note) {
        EXPECT_TRUE(note->startsWith(QString::fromUtf8(GetParam().start))) << note->toStdString();
    }
}
// Nothing measured in 30 s still gets a note; an empty span gets none.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeasuredForNote,
    ::testing::Values(NoteCase{"FortyOfSixty", 40, 60, "Measured for 40m 00s of 1h 00m \u2014 "},
                      NoteCase{"JustBelow", 53.9, 60, "Measured for 53m 54s of 1h 00m"},
                      NoteCase{"AtNinetyPercent", 54, 60, nullptr},
                      NoteCase{"FiftyFiveOfSixty", 55, 60, nullptr},
                      NoteCase{"NothingMeasured", 0, 0.5, "Measured for 0s of 30s"},
                      NoteCase{"EmptySpan", 0, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(MeasuredForNote, WithTheRecorderOnAGapIsSleepOrNothingRunning) {
    // The third argument switches the note's explanation to the background recorder.
    const auto note = measuredForNote(40 * 60, 3600, true);
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->startsWith(QStringLiteral("Measured for 40m 00s of 1h 00m")));
    EXPECT_TRUE(note->contains(QStringLiteral("background recorder")));
    EXPECT_FALSE(measuredForNote(55 * 60, 3600, true)); // the threshold stays 90 %
}

TEST(MeasuredForNote, SpeaksOfTheComputerOnLinux) {
    // The wording switch is process-wide, so the test sets it both ways and ends with the Linux
    // wording on.
    platform_text::setLinuxWording(true);
    EXPECT_FALSE(measuredForNote(10, 60)->contains(QStringLiteral("backgrounded")));
    platform_text::setLinuxWording(false);
    EXPECT_TRUE(measuredForNote(10, 60)->contains(QStringLiteral("backgrounded")));
    platform_text::setLinuxWording(true);
}

// Without input the sparkline draws battery power. Once the session has input, a 7 W sample and
// peak, it draws the input instead, including the first sample's 0.
TEST(Sparkline, ASessionWithoutInputDrawsItsBatteryPower) {
    ChargeSession session;
    session.samples = {sample(0, 0, 4.0), sample(5, 0, 6.0)};
    EXPECT_EQ(sparklineValues(session), (std::vector<double>{4.0, 6.0}));
    session.samples[1].inputWatts = 7.0;
    session.peakInputWatts = 7.0;
    EXPECT_EQ(sparklineValues(session), (std::vector<double>{0.0, 7.0}));
}

struct PowerDomainCase {
    const char* label;
    std::vector<std::pair<double, double>> watts; // input, battery
    double upper;
};
class SessionPowerDomain : public ::testing::TestWithParam<PowerDomainCase> {};
// The upper bound is the larger of 5 and 1.2 × the largest finite power, input or battery. So 20 W
// gives 24, 10 W gives 12, and 2 W or no samples give 5.
TEST_P(SessionPowerDomain, FromZeroToTheLargestPowerWithRoom) {
    std::vector<ChargeSample> samples;
    for (auto [in, battery] : GetParam().watts) samples.push_back(sample(0, in, battery));
    EXPECT_EQ(sessionPowerDomain(samples), (chart::Domain{0.0, GetParam().upper}));
}
// NaN for the case with powers that are not finite.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// NaN powers are skipped, and a negative battery power leaves the bound at 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionPowerDomain,
    ::testing::Values(PowerDomainCase{"NoSamples", {}, 5.0},
                      PowerDomainCase{"SmallPowers", {{2.0, 1.5}}, 5.0},
                      PowerDomainCase{"InputPeak", {{20.0, 15.0}, {10.0, 8.0}}, 24.0},
                      // Without an input sensor the battery line stays inside the chart.
                      PowerDomainCase{"WirelessWithoutInput", {{0.0, 7.5}, {0.0, 10.0}}, 12.0},
                      PowerDomainCase{"NotFiniteIgnored", {{nan, 3.0}, {10.0, nan}}, 12.0},
                      PowerDomainCase{"NegativeBattery", {{0.0, -9.0}}, 5.0}),
    [](const auto& info) { return std::string(info.param.label); });

// The time axis runs from 0 to the last sample's offset and spans at least 1 s, so one sample or
// none still gives 0 to 1.
TEST(ClimateDomains, TimeFromZeroToTheLastSampleAtLeastOneSecond) {
    EXPECT_EQ(climateTimeDomain({}), (chart::Domain{0.0, 1.0}));
    EXPECT_EQ(climateTimeDomain({sample(0, 1, 1)}), (chart::Domain{0.0, 1.0}));
    EXPECT_EQ(climateTimeDomain({sample(0, 1, 1), sample(3600, 1, 1)}), (chart::Domain{0.0, 3600.0}));
}

struct TemperatureCase {
    const char* label;
    std::vector<std::optional<double>> cells;
    std::optional<chart::Domain> domain;
};
class CellTemperatureDomain : public ::testing::TestWithParam<TemperatureCase> {};
// The padding is a fifth of the range, at least 1 degree. Equal readings at 35 give 34 to 36.
// Readings of 30 and 40 give 10 / 5 = 2 on each side, 28 to 42. No readings give no domain.
TEST_P(CellTemperatureDomain, PaddedByAFifthOfTheRangeAtLeastOneDegree) {
    std::vector<ChargeSample> samples;
    for (const auto& cell : GetParam().cells) samples.push_back(sample(0, 1, 1, cell));
    const auto domain = cellTemperatureDomain(samples);
    ASSERT_EQ(domain.has_value(), GetParam().domain.has_value());
    if (domain) {
        EXPECT_NEAR(domain->lo, GetParam().domain->lo, 1e-9);
        EXPECT_NEAR(domain->hi, GetParam().domain->hi, 1e-9);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Cases, CellTemperatureDomain,
    ::testing::Values(TemperatureCase{"AllEqual", {35.0, 35.0, 35.0}, chart::Domain{34.0, 36.0}},
                      TemperatureCase{"WideRange", {30.0, std::nullopt, 40.0}, chart::Domain{28.0, 42.0}},
                      TemperatureCase{"NoneRecorded", {std::nullopt, std::nullopt}, std::nullopt},
                      TemperatureCase{"NoSamples", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

// The adapter name comes first, then the wireless fallback, then Unknown adapter.
TEST(SessionTexts, TitleFallsBackOnTheKindOfCharger) {
    ChargeSession s;
    EXPECT_EQ(sessionTitle(s), QStringLiteral("Unknown adapter"));
    s.isWireless = true;
    EXPECT_EQ(sessionTitle(s), QStringLiteral("Wireless charger"));
    s.adapterName = QStringLiteral("Desk pad");
    EXPECT_EQ(sessionTitle(s), QStringLiteral("Desk pad"));
}

// An open session runs to the given now, 160 − 100 = 60 s; once ended it runs 130 − 100 = 30 s.
TEST(SessionTexts, SpanRunsToNowWhileOpen) {
    ChargeSession s;
    s.start = Timestamp::fromSince2001(100.0);
    EXPECT_DOUBLE_EQ(sessionSpan(s, Timestamp::fromSince2001(160.0)), 60.0);
    s.end = Timestamp::fromSince2001(130.0);
    EXPECT_DOUBLE_EQ(sessionSpan(s, Timestamp::fromSince2001(160.0)), 30.0);
}

TEST(SessionTexts, DateInTheLocalesOwnOrderAndClock) {
    // The locale decides the order of day and month and the clock, and the time zone shifts the
    // hour.
    const Timestamp moment =
        Timestamp::fromDateTime(QDateTime(QDate(2024, 3, 5), QTime(15, 41), Qt::UTC));
    const QTimeZone utc = QTimeZone::utc();
    const QString us = sessionDateText(moment, QLocale(QLocale::English, QLocale::UnitedStates), utc);
    // The US text is checked only at its start and end, leaving free the character between the
    // time and PM.
    EXPECT_TRUE(us.startsWith(QStringLiteral("Mar 5, 3:41"))) << us.toStdString();
    EXPECT_TRUE(us.endsWith(QStringLiteral("PM"))) << us.toStdString();
    EXPECT_EQ(sessionDateText(moment, QLocale(QLocale::English, QLocale::UnitedKingdom), utc),
              QStringLiteral("5 Mar, 15:41"));
    // The day and month as the locale's long date writes them, with the short month name.
    EXPECT_EQ(sessionDateText(moment, QLocale(QLocale::German, QLocale::Germany), utc),
              QStringLiteral("5. März, 15:41"));
    EXPECT_EQ(sessionDateText(moment, QLocale(QLocale::French, QLocale::France), utc),
              QStringLiteral("5 mars, 15:41"));
    // For Hungarian only the ending is checked.
    EXPECT_TRUE(sessionDateText(moment, QLocale(QLocale::Hungarian, QLocale::Hungary), utc)
                    .endsWith(QStringLiteral(" 5., 15:41")));
    // Berlin is an hour ahead of UTC at that moment, so 15:41 reads 16:41; the check is skipped
    // where the system lacks that zone.
    const QTimeZone berlin("Europe/Berlin");
    if (berlin.isValid()) {
        EXPECT_EQ(sessionDateText(moment, QLocale(QLocale::English, QLocale::UnitedKingdom), berlin),
                  QStringLiteral("5 Mar, 16:41"));
    }
}

} // namespace
} // namespace corvane::view
