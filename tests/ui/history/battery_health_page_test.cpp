// The battery health panel's model: its texts and chart from a health log, and the log read
// from the data directory.
#include "monitor_fixture.h"
#include "model/registry_keys.h"
#include "monitor/battery_health_recorder.h"
#include "param_names.h"
#include "ui/history/battery_health_page.h"

#include <QFile>
#include <cmath>
#include <functional>

namespace corvane::testing {
namespace {

// Timestamps take seconds in arithmetic here, so a day number becomes an offset by multiplying it
// with this.
constexpr double kDay = 86400.0;
// A fixed UTC starting moment keeps the projected years in the expectations independent of when
// the test runs.
const Timestamp kStart = Timestamp::fromDateTime(QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC));

// `count` entries of battery `serial` (design 50 Wh), one every `everyDays`, whose reported
// and measured capacity in percent of design are `reported(i)` and `measured(i)` (NaN for
// none); cycle counts rise by one every three days when `cycles` is set.
std::vector<HealthEntry> entries(const char* serial, int firstDay, int count, double everyDays,
                                 const std::function<double(int)>& reported,
                                 const std::function<double(int)>& measured, bool cycles = true) {
    // Entries come out in order of rising date, one per index. All share the maker and part
    // strings and the 50 Wh design, so two calls differ in battery only by serial.
    std::vector<HealthEntry> log;
    for (int i = 0; i < count; ++i) {
        // Offset in days from kStart; with firstDay 300 and everyDays 1 the ten entries fall on
        // days 300 to 309.
        const double day = firstDay + i * everyDays;
        HealthEntry e;
        e.date = kStart + day * kDay;
        e.battery = BatteryIdentity{QStringLiteral("Sunwoda"), QStringLiteral("5B10W13930"),
                                    QString::fromLatin1(serial)};
        e.designWattHours = 50.0;
        // A percent of the 50 Wh design halves into watt-hours, so 98 gives 49 Wh; a non-finite
        // value leaves the field unset.
        if (const double r = reported(i); std::isfinite(r)) e.fullWattHours = r / 2.0;
        // Only entries with a measured capacity get the chargeEnd reason.
        if (const double m = measured(i); std::isfinite(m)) {
            e.measuredWattHours = m / 2.0;
            e.reason = HealthEntry::Reason::chargeEnd;
        }
        // Truncating division: 61 entries every 6 days end on day 360, giving 40 + 120 = 160, the
        // expected text; 13 daily entries end at 44 and 4 monthly ones at 70.
        if (cycles) e.cycleCount = 40 + static_cast<std::int64_t>(day / 3.0);
        log.push_back(e);
    }
    return log;
}

// NaN fails the std::isfinite checks in entries, so that figure is left out of every entry.
double none(int) { return std::nan(""); }
// Falling `perYear` points a year, with the wobble of ±0.2 points a gauge has.
std::function<double(int)> fading(double from, double perYear, double everyDays) {
    // The wobble cycles through −0.2, 0, +0.2, −0.1, +0.1 for i = 0 to 4 and repeats; fading(98,
    // 4, 6) gives 97.8 at i = 0 and about 97.93 at i = 1.
    return [=](int i) { return from - perYear * (i * everyDays) / 365.25 + ((i * 7) % 5 - 2) * 0.1; };
}

// a is taken by value and b is appended, so the first battery's entries stay first.
std::vector<HealthEntry> joined(std::vector<HealthEntry> a, const std::vector<HealthEntry>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct TextCase {
    const char* label;
    std::vector<HealthEntry> log;
    // Expected texts; an empty string means the view must leave that text empty.
    const char* cycleCount;
    const char* fadePerYear; // "" for none
    const char* projection;  // "" for none
    const char* trendNote;
};

class HealthTexts : public ::testing::TestWithParam<TextCase> {};

// Every case must be shown, and the four texts are compared as std::string.
TEST_P(HealthTexts, SayWhatTheLogAllows) {
    const TextCase& c = GetParam();
    const BatteryHealthPage::View view = BatteryHealthPage::viewOf(c.log);
    EXPECT_TRUE(view.shown);
    EXPECT_EQ(view.cycleCount.toStdString(), c.cycleCount);
    EXPECT_EQ(view.fadePerYear.toStdString(), c.fadePerYear);
    EXPECT_EQ(view.projection.toStdString(), c.projection);
    EXPECT_EQ(view.trendNote.toStdString(), c.trendNote);
}

// From 98 % fading 4 points a year over a year: 94.1 % on 31 Dec 2026, 80 % in 2030 (the
// whole range inside that year). Twenty charges measured 6 points a year apart are less sure.
INSTANTIATE_TEST_SUITE_P(
    Cases, HealthTexts,
    ::testing::Values(
        TextCase{"projected with its range", entries("A1", 0, 61, 6.0, fading(98, 4, 6), none),
                 "160", "4.0%", "Projected 80%: 2030",
                 "A projection from the trend of the battery's own figures."},
        TextCase{"twelve days so far", entries("A1", 0, 13, 1.0, fading(98, 4, 1), none), "44", "",
                 "", "Trend after 30 days of records — 12 days so far."},
        TextCase{"one record a month", entries("A1", 0, 4, 30.0, fading(98, 4, 30), none), "70",
                 "", "", "Trend after 6 records — 4 so far."},
        TextCase{"no cycle count reported, flat",
                 entries("A1", 0, 20, 5.0, [](int) { return 95.0; }, none, false), "",
                 "0.0%", "",
                 "The capacity holds steady: no date for 80% is projected."},
        TextCase{"below 80 percent already", entries("A1", 0, 61, 6.0, fading(82, 4, 6), none),
                 "160", "4.0%", "",
                 "The capacity is below 80% of design already."},
        TextCase{"only measured by Corvane", entries("A1", 0, 20, 6.0, none, fading(97, 6, 6)),
                 "78", "6.0% (5.2–6.5) · inferred",
                 "Projected 80%: 2028 (2028–2029) · inferred",
                 "A projection from the trend of Corvane's own measurements (inferred); the "
                 "battery reports no capacity."}),
    ByLabel());

// A1 has 40 entries from day 0 to 234 and B2 ten daily entries from day 300. The figures come from
// B2 alone: its last one rounds to 100 and its span is 309 − 300 = 9 days.
TEST(BatteryHealthView, ANewBatteryIsANewLineAndTheFiguresAreItsOwn) {
    const auto log = joined(entries("A1", 0, 40, 6.0, fading(90, 8, 6), none),
                            entries("B2", 300, 10, 1.0, fading(100, 4, 1), none));
    const BatteryHealthPage::View view = BatteryHealthPage::viewOf(log);
    EXPECT_EQ(view.reportedPercent, QStringLiteral("100"));
    EXPECT_EQ(view.trendNote, QStringLiteral("Trend after 30 days of records — 9 days so far."))
        << "the old battery's year of records is not the new one's";
    EXPECT_FALSE(view.batteriesNote.isEmpty());
    // 40 points of A1, a NaN gap at index 40, then B2's 10 points; the gap's key lies between the
    // two batteries, so the line breaks there.
    ASSERT_EQ(view.reportedKeys.size(), 51) << "both batteries' points and one gap";
    EXPECT_TRUE(std::isnan(view.reportedValues[40]));
    EXPECT_GT(view.reportedKeys[40], view.reportedKeys[39]);
    EXPECT_LT(view.reportedKeys[40], view.reportedKeys[41]);
    EXPECT_TRUE(view.trendKeys.isEmpty()) << "no trend line without a trend";
    // A1's lowest figure is near 84.9, at its entry 38, so an axis starting at or below 84 keeps
    // it in view.
    EXPECT_LE(view.yFrom, 84.0) << "the old battery's line stays in view";
    EXPECT_GE(view.yTo, 100.0);
}

// This entry has a date and a design but no capacity or cycle count; like the empty log, it gives
// a view that is not shown.
TEST(BatteryHealthView, NothingShownForALogWithoutCapacityOrCycles) {
    HealthEntry e;
    e.date = kStart;
    e.designWattHours = 50.0;
    EXPECT_FALSE(BatteryHealthPage::viewOf({}).shown);
    EXPECT_FALSE(BatteryHealthPage::viewOf({e}).shown);
}

class HealthPage : public MonitorFixture {};

// The page reads the stored log through the monitor, so the file is written before the monitor
// loads.
TEST_F(HealthPage, ReadsTheLogAndHoldsAChangeWhileTheWindowIsHidden) {
    const auto stored = entries("A1", 0, 61, 6.0, fading(98, 4, 6), none);
    const auto bytes = encodeHealthLog(stored);
    // encodeHealthLog yields an optional; std::nullopt from writeFileAtomically is taken as
    // success.
    ASSERT_TRUE(bytes.has_value());
    ASSERT_EQ(writeFileAtomically(dir.filePath(kHealthLogFileName), *bytes), std::nullopt);
    // The last stored entry is on day 360.
    clock->set(kStart + 370 * kDay); // after the stored entries
    makeLoaded();
    BatteryHealthPage page(monitor->health());
    // The page fills in only after loading, so the test waits for it.
    ASSERT_TRUE(waitUntil([&page] { return page.shown(); }));
    EXPECT_EQ(page.projection(), QStringLiteral("Projected 80%: 2030"));

    // Another battery goes in while the window is hidden: the page waits to be shown.
    page.setOnScreen(false);
    // The fake battery's registry is copied, or started empty, and given a new serial with 49000
    // of a 50000 design, a 98 % figure.
    PropertyDictionary dict = fakes.battery->registry.value_or(PropertyDictionary{});
    dict[keys::registry::batterySerial] = QStringLiteral("B2");
    dict[keys::registry::fullChargeEnergy] = std::int64_t{49000};
    dict[keys::registry::designEnergy] = std::int64_t{50000};
    fakes.battery->registry = dict;
    batteryTick();
    // Two series in the monitor's log, one per battery, show that the new battery was recorded.
    ASSERT_TRUE(waitUntil([this] { return healthSeries(monitor->health().log()).size() == 2; }));
    // Queued events run first, so the hidden page has had every chance to change and must still
    // show the old projection.
    QCoreApplication::processEvents();
    EXPECT_EQ(page.projection(), QStringLiteral("Projected 80%: 2030"));
    page.setOnScreen(true);
    // Back on screen the page takes up the new battery. Its single record gives 98 and no
    // projection.
    ASSERT_TRUE(waitUntil([&page] { return page.reportedPercent() == QStringLiteral("98"); }));
    EXPECT_EQ(page.projection(), QString());
}

} // namespace
} // namespace corvane::testing
