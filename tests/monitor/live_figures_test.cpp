// The live figures as a status bar and a script read them: the short line, the JSON object
// and the bus properties, with absent figures absent everywhere.
#include "live_figures_samples.h"
#include "monitor/live_figures.h"
#include "param_names.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <limits>

namespace corvane::testing {
namespace {

// The shared sample for this file, with "USB-C" as its source, which the tooltip below ends with;
// every other case starts from it and changes only the figures its lambda names.
LiveFigures charging() { return chargingFigures(QStringLiteral("USB-C")); }

// One row of the short-line table: `label` names the test instance through ByLabel, `figures` is
// the input and `text` is the exact line expected.
struct TextCase {
    const char* label;
    LiveFigures figures;
    const char* text;
};

class LiveFiguresText : public ::testing::TestWithParam<TextCase> {};

TEST_P(LiveFiguresText, IsTheShortLine) {
    // Both sides are compared as std::string, so a failing case prints the two texts readably.
    EXPECT_EQ(liveFiguresText(GetParam().figures).toStdString(), GetParam().text);
}

// Battery watts keep one decimal and an explicit sign: 61.24 becomes "+61.2", and -12.36 rounds to
// "-12.4". -0.01 rounds to 0.0 and shows no sign. With the battery's watts absent, the input's 65
// W stands in, unsigned. An absent percent is left out rather than shown as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LiveFiguresText,
    ::testing::Values(
        TextCase{"charging", charging(), "+61.2 W 69 %"},
        TextCase{"drawn from the battery",
                 with(charging(), [](LiveFigures& f) { f.batteryWatts = -12.36; f.percent = 40; }),
                 "-12.4 W 40 %"},
        TextCase{"nothing flowing has no sign",
                 with(charging(), [](LiveFigures& f) { f.batteryWatts = -0.01; f.percent = 100; }),
                 "0.0 W 100 %"},
        TextCase{"input alone when the battery's watts are unknown",
                 with(charging(), [](LiveFigures& f) { f.batteryWatts.reset(); }), "65.0 W 69 %"},
        TextCase{"no percent", with(charging(), [](LiveFigures& f) { f.percent.reset(); }),
                 "+61.2 W"},
        TextCase{"the state when no figure is known",
                 [] {
                     // A default LiveFigures leaves every optional figure absent, so only the
                     // state text is left to show.
                     LiveFigures f;
                     f.stateText = QStringLiteral("No battery");
                     f.state = LiveState::noBattery;
                     return f;
                 }(),
                 "No battery"}),
    ByLabel());

// Checks that liveFiguresJson writes exactly one newline-terminated line, so a line-by-line reader
// sees one object per update. It then parses that line. The checks are EXPECTs, so the later field
// checks still run and report.
QJsonObject jsonOf(const LiveFigures& figures) {
    const QByteArray line = liveFiguresJson(figures);
    EXPECT_TRUE(line.endsWith('\n'));
    EXPECT_EQ(line.count('\n'), 1) << "one object, one line";
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    // On a parse error this is an empty object, so every field check after it fails too instead of
    // the test stopping.
    return document.object();
}

// Throttling adds its own tooltip part and a second class after the state's class. 31 minutes to
// full is carried as the integer 1860 seconds.
TEST(LiveFiguresJson, CarriesTheFieldsOfAWaybarModule) {
    LiveFigures figures = charging();
    figures.throttled = true;
    const QJsonObject object = jsonOf(figures);
    EXPECT_EQ(object.value(QStringLiteral("text")).toString(), QStringLiteral("+61.2 W 69 %"));
    EXPECT_EQ(object.value(QStringLiteral("tooltip")).toString(),
              QStringLiteral("Charging · 65.0 W in · battery +61.2 W · 69 % · full in 31 min · "
                             "throttled by heat · from USB-C"));
    EXPECT_EQ(object.value(QStringLiteral("class")).toArray(),
              (QJsonArray{QStringLiteral("charging"), QStringLiteral("throttled")}));
    // The -1 default tells a missing or non-numeric percentage apart from a real reading.
    EXPECT_EQ(object.value(QStringLiteral("percentage")).toInt(-1), 69);
    EXPECT_EQ(object.value(QStringLiteral("time_to_full_s")).toInt(), 1860);
}

TEST(LiveFiguresJson, AbsentFiguresAreNullNeverZero) {
    LiveFigures figures;
    figures.stateText = QStringLiteral("No battery");
    figures.state = LiveState::noBattery;
    const QJsonObject object = jsonOf(figures);
    EXPECT_FALSE(object.contains(QStringLiteral("percentage")))
        << "Waybar reads a missing percentage as none; 0 would be an empty battery";
    // QJsonObject::value gives Undefined, not Null, for a missing key, so each of these fields
    // must be present and explicitly null. Only the percentage is dropped entirely.
    for (const char* field : {"input_watts", "battery_watts", "time_to_full_s",
                              "time_to_empty_s", "source"}) {
        EXPECT_TRUE(object.value(QLatin1String(field)).isNull()) << field;
    }
    EXPECT_EQ(object.value(QStringLiteral("class")).toArray(),
              QJsonArray{QStringLiteral("no-battery")});
}

// Absent figures get no entry at all. Present ones keep fixed types: battery watts as double and
// the state as an unsigned number. Reading the map back must reproduce the figures, absences
// included.
TEST(LiveFiguresProperties, LeaveAbsentFiguresOutAndReadBackTheSame) {
    LiveFigures figures = charging();
    figures.inputWatts.reset();
    figures.secondsToFull.reset();
    const QVariantMap properties = liveFiguresProperties(figures);
    EXPECT_FALSE(properties.contains(live_property::inputWatts));
    EXPECT_FALSE(properties.contains(live_property::secondsToFull));
    EXPECT_FALSE(properties.contains(live_property::secondsToEmpty));
    EXPECT_EQ(properties.value(live_property::batteryWatts).metaType(),
              QMetaType::fromType<double>());
    EXPECT_EQ(properties.value(live_property::state).metaType(), QMetaType::fromType<uint>());
    EXPECT_EQ(liveFiguresFromProperties(properties), figures);
}

// An entry is taken only with the expected type and a usable value. The string "69" does not count
// as a percent, NaN watts read as absent, and a state number outside the enum reads as unknown.
TEST(LiveFiguresProperties, MistypedOrUnknownEntriesReadAsAbsent) {
    QVariantMap properties = liveFiguresProperties(charging());
    properties.insert(live_property::percent, QStringLiteral("69"));
    properties.insert(live_property::batteryWatts, std::numeric_limits<double>::quiet_NaN());
    properties.insert(live_property::state, 99u);
    const LiveFigures read = liveFiguresFromProperties(properties);
    EXPECT_FALSE(read.percent.has_value());
    EXPECT_FALSE(read.batteryWatts.has_value());
    EXPECT_EQ(read.state, LiveState::unknown);
}

} // namespace
} // namespace corvane::testing
