/*
 * Tests the view rules that turn power readings into what the thermal page shows: severity fill
 * and highlighted step, the throttling note, sensor bar widths, the temperature scale, heat map
 * geometry and zone spots, temperature figures, the shared cell temperature rule, and how the
 * device form is read from sysfs. Snapshots are assembled with SnapshotParts, which collects
 * registry values and sensor readings before build() produces the PowerSnapshot the rules read.
 * Most suites are parameterised, and caseName reports each case by its own name field.
 * readDeviceForm is given either a fixture tree or files written into a temporary directory.
 */
#include "ui/components/view_rules.h"
#include "ui/thermal/thermal_rules.h"

#include "model/registry_keys.h"
#include "model_test_support.h"
#include "platform/device_form.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace corvane::view {

// Lets gtest print a TemperatureFigure in failure messages. The value is quoted, and an absent
// celsius or footnote prints as "none" instead of being dereferenced.
void PrintTo(const TemperatureFigure& f, std::ostream* os) {
    *os << '"' << f.value.toStdString() << "\" celsius="
        << (f.celsius ? std::to_string(*f.celsius) : std::string("none")) << " footnote="
        << (f.footnote ? f.footnote->toStdString() : std::string("none"));
}

namespace {

using test::celsius;
using test::SnapshotParts;

// Used as the name generator for the parameterised suites, so each case's name must be unique
// within its suite and made only of letters, digits and underscores, as gtest requires.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// state is the raw thermal state, fraction the expected gauge fill, and highlighted the expected
// index of the lit step, or -1 for none.
struct SeverityCase {
    const char* name;
    std::int64_t state;
    double fraction;
    int highlighted;
};
class Severity : public ::testing::TestWithParam<SeverityCase> {};
TEST_P(Severity, FillAndHighlightedName) {
    // EXPECT_EQ compares the doubles exactly, so severityFraction must return these very constants
    // and not a computed approximation.
    EXPECT_EQ(severityFraction(GetParam().state), GetParam().fraction);
    EXPECT_EQ(highlightedSeverity(GetParam().state), GetParam().highlighted);
}
// States 0 to 3 fill 0.15, 0.45, 0.75 and 1.0 and light their own index. Any state outside that
// range, above or negative, gives an empty fill and no highlighted step.
INSTANTIATE_TEST_SUITE_P(Cases, Severity,
                         ::testing::Values(SeverityCase{"Nominal", 0, 0.15, 0},
                                           SeverityCase{"Fair", 1, 0.45, 1},
                                           SeverityCase{"Serious", 2, 0.75, 2},
                                           SeverityCase{"Critical", 3, 1.0, 3},
                                           SeverityCase{"UnknownAbove", 4, 0.0, -1},
                                           SeverityCase{"UnknownNegative", -1, 0.0, -1}),
                         caseName<SeverityCase>);

struct NoteCase {
    const char* name;
    bool external;
    std::int64_t state;
    // Share of the charger's rating being drawn; nullopt when the draw is unknown.
    std::optional<double> utilisation;
    bool shown;
};
class ThrottlingNote : public ::testing::TestWithParam<NoteCase> {};
TEST_P(ThrottlingNote, OnlyThrottledOnExternalPowerWellUnderTheRating) {
    EXPECT_EQ(showsThrottlingNote(GetParam().external, GetParam().state, GetParam().utilisation),
              GetParam().shown);
}
// The note appears only on external power, in state 2 or 3, with a known draw below the rating. A
// draw of 0.4 qualifies and 0.94 does not, and an unknown draw never does.
INSTANTIATE_TEST_SUITE_P(Cases, ThrottlingNote,
                         ::testing::Values(NoteCase{"NominalOnCharger", true, 0, 0.4, false},
                                           NoteCase{"FairOnCharger", true, 1, 0.4, false},
                                           NoteCase{"SeriousOnCharger", true, 2, 0.4, true},
                                           NoteCase{"CriticalOnCharger", true, 3, 0.4, true},
                                           NoteCase{"SeriousOnBattery", false, 2, 0.4, false},
                                           NoteCase{"UnknownOnCharger", true, 9, 0.4, false},
                                           // Throttled, yet drawing 94 % of the rating: the
                                           // charge is not below it, so nothing to explain.
                                           NoteCase{"SeriousAtTheRating", true, 2, 0.94, false},
                                           NoteCase{"SeriousDrawUnknown", true, 2, std::nullopt,
                                                    false}),
                         caseName<NoteCase>);

// The bar maps 20 °C to 0 and 50 °C to 1 linearly, so 35 °C sits halfway. 12 °C gives (12 - 20) /
// 30 ≈ -0.27, which is left unclamped, and barFillWidth turns it into a 3-unit sliver of a
// 100-wide bar. 61 °C gives about 1.37 and fills the whole 100. celsiusText keeps one decimal, so
// 31.44 reads "31.4 °C".
TEST(SensorBar, EmptyAtTwentyFullAtFifty) {
    EXPECT_EQ(sensorBarFraction(20.0), 0.0);
    EXPECT_EQ(sensorBarFraction(50.0), 1.0);
    EXPECT_EQ(sensorBarFraction(35.0), 0.5);
    EXPECT_LT(sensorBarFraction(12.0), 0.0); // the bar clamps what is drawn
    EXPECT_EQ(barFillWidth(sensorBarFraction(12.0), 100), 3.0);
    EXPECT_EQ(barFillWidth(sensorBarFraction(61.0), 100), 100.0);
    EXPECT_EQ(celsiusText(31.44), QStringLiteral("31.4 °C"));
}

TEST(TemperatureScale, StopsFallIntoTheFiveBandsAndTheLastReadsPlus) {
    std::set<TemperatureBand> bands;
    // The set keeps only distinct bands, so the size check requires the stops between them to
    // cover exactly five bands.
    for (int stop : scaleStops) bands.insert(temperatureBand(stop));
    EXPECT_EQ(bands.size(), 5u);
    EXPECT_EQ(scaleStopLabel(46), QStringLiteral("46+"));
    EXPECT_EQ(scaleStopLabel(41), QStringLiteral("41"));
}

TEST(HeatMap, PhoneDrawingAndIslandAtHeight250) {
    // At height 250 the phone drawing is 122.5 wide, 0.49 of the height. The island is 36.75 wide
    // (0.3 of the width) and 8.75 high (0.035 of the height). It is centred at half the width,
    // 61.25, and at 13.75 down (0.055 of the height). Laptop and desktop get no island.
    EXPECT_DOUBLE_EQ(heatMapWidth(DeviceForm::phone, 250), 122.5);
    const auto island = heatMapIsland(DeviceForm::phone, 250);
    ASSERT_TRUE(island);
    EXPECT_DOUBLE_EQ(island->width, 36.75);
    EXPECT_DOUBLE_EQ(island->height, 8.75);
    EXPECT_DOUBLE_EQ(island->centreX, 61.25);
    EXPECT_DOUBLE_EQ(island->centreY, 13.75);
    EXPECT_FALSE(heatMapIsland(DeviceForm::laptop, 250));
    EXPECT_FALSE(heatMapIsland(DeviceForm::desktop, 250));
    EXPECT_EQ(zonePosition(ThermalZone::battery, DeviceForm::phone), (Spot{0.44, 0.65}));
    EXPECT_EQ(zonePosition(ThermalZone::charger, DeviceForm::phone), (Spot{0.50, 0.87}));
}

class ZoneSpots : public ::testing::TestWithParam<DeviceForm> {};
TEST_P(ZoneSpots, EveryZoneHasItsOwnSpotInsideTheDrawing) {
    // Collects the zone spots, so the insert check fails on the first zone that lands on a point
    // already taken and names that zone.
    std::set<std::pair<double, double>> seen;
    for (ThermalZone zone : thermal_zone::allCases) {
        const Spot at = zonePosition(zone, GetParam());
        EXPECT_GT(at.x, 0.0);
        EXPECT_LT(at.x, 1.0);
        EXPECT_GT(at.y, 0.0);
        EXPECT_LT(at.y, 1.0);
        EXPECT_TRUE(seen.insert({at.x, at.y}).second) << thermal_zone::rawValue(zone).toStdString();
    }
}
INSTANTIATE_TEST_SUITE_P(Outlines, ZoneSpots,
                         ::testing::Values(DeviceForm::phone, DeviceForm::laptop,
                                           DeviceForm::desktop),
                         [](const auto& info) { return deviceFormName(info.param).toStdString(); });

TEST(HeatMap, LaptopSpotsFollowItsLayout) {
    const auto at = [](ThermalZone z) { return zonePosition(z, DeviceForm::laptop); };
    // Spots are fractions of the drawing. These checks treat y as growing downward, putting the
    // lid above the keyboard deck.
    EXPECT_LT(at(ThermalZone::display).y, 0.47);                    // in the lid
    EXPECT_GT(at(ThermalZone::soc).y, 0.49);                        // under the keyboard
    EXPECT_GT(at(ThermalZone::battery).y, at(ThermalZone::soc).y);  // along the palm rest
    EXPECT_LT(at(ThermalZone::charger).x, 0.15);                    // by the side port
}

TEST(HeatMap, AZoneWithoutAHottestValueGetsNoSpot) {
    // A calibration sensor alone gives its zone no hottest value.
    const PowerSnapshot snapshot =
        SnapshotParts{.sensors = {celsius("PMU tcal", 60.0, 0), celsius("gas gauge battery", 31.0, 1)}}
            .build();
    // heatSpots takes the per-zone temperatures and drops any zone without a hottest value. Only
    // the battery spot at 31 °C remains, even though the calibration reading is hotter, and it is
    // placed at the zone's usual position.
    const auto spots = heatSpots(snapshot.temperaturesByZone(), DeviceForm::phone);
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_EQ(spots[0].zone, ThermalZone::battery);
    EXPECT_EQ(spots[0].celsius, 31.0);
    EXPECT_EQ(spots[0].at, zonePosition(ThermalZone::battery, DeviceForm::phone));
}

TEST(TemperatureFigures, BatteryRecordWinsWhateverTheSensorsSay) {
    SnapshotParts parts;
    // The registry temperature is in hundredths of a degree, so 3140 reads 31.4 °C. It wins over
    // the 36.2 °C battery sensor, and the footnote is the record name passed in.
    parts.registry[keys::registry::temperature] = std::int64_t{3140};
    parts.sensors = {celsius("gas gauge battery", 36.2, 0), celsius("Charger TQ0j", 44.5, 1)};
    const PowerSnapshot snapshot = parts.build();
    const auto battery = batteryFigure(snapshot, QStringLiteral("power supply BAT0"));
    EXPECT_EQ(battery.value, QStringLiteral("31.4"));
    EXPECT_EQ(battery.celsius, 31.4);
    EXPECT_EQ(battery.footnote, QStringLiteral("power supply BAT0"));
    // The charge IC figure and the hottest figure both come from the charger sensor here, each
    // naming that sensor in the footnote.
    EXPECT_EQ(chargeIcFigure(snapshot),
              (TemperatureFigure{QStringLiteral("44.5"), 44.5, QStringLiteral("Charger TQ0j")}));
    EXPECT_EQ(hottestFigure(snapshot),
              (TemperatureFigure{QStringLiteral("44.5"), 44.5, QStringLiteral("Charger TQ0j")}));
}

TEST(TemperatureFigures, WithoutTheRecordTheBatteryZoneThenADash) {
    const PowerSnapshot zoneOnly =
        SnapshotParts{.sensors = {celsius("gas gauge battery", 36.24, 0)}}.build();
    // Without the record the battery zone sensor is used. Its value text is rounded to one decimal
    // while celsius keeps the unrounded 36.24, and the footnote is the sensor's name.
    EXPECT_EQ(batteryFigure(zoneOnly, QStringLiteral("record")),
              (TemperatureFigure{QStringLiteral("36.2"), 36.24, QStringLiteral("gas gauge battery")}));
    const PowerSnapshot none = SnapshotParts{.sensors = {celsius("CPU pkg 0", 50.0, 0)}}.build();
    // A figure with no reading shows the dash, with neither celsius nor footnote. Battery, charge
    // IC and hottest figures all fall back to it.
    const TemperatureFigure dashOnly{dash, std::nullopt, std::nullopt};
    EXPECT_EQ(batteryFigure(none, QStringLiteral("record")), dashOnly);
    EXPECT_EQ(chargeIcFigure(none), dashOnly);
    EXPECT_EQ(hottestFigure(SnapshotParts{}.build()), dashOnly);
}

// The one rule both pages read the cell's temperature by (the power page's "Cell" figure,
// the thermal page's battery figure).
struct CellCase {
    std::string name;
    // Hundredths of a degree; nullopt means the registry has no temperature entry at all.
    std::optional<std::int64_t> registryHundredths;
    std::vector<Reading> sensors;
    // nullopt means no cell temperature is expected. A sensor of nullopt means the value came from
    // the registry.
    std::optional<CellTemperature> expected;
};

class CellTemperatureRule : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellTemperatureRule, RegistryThenBatteryZoneThenNothing) {
    SnapshotParts parts{.sensors = GetParam().sensors};
    // The key is written only when the case gives a value, so a missing entry stays distinct from
    // a stored 0.
    if (GetParam().registryHundredths)
        parts.registry[keys::registry::temperature] = *GetParam().registryHundredths;
    const auto cell = cellTemperature(parts.build());
    ASSERT_EQ(cell.has_value(), GetParam().expected.has_value());
    if (!cell) return;
    EXPECT_DOUBLE_EQ(cell->celsius, GetParam().expected->celsius);
    EXPECT_EQ(cell->sensor, GetParam().expected->sensor);
}

// 2875 gives 28.75 °C and beats a 40 °C battery sensor. A registry 0 still counts as a reading.
// Without the registry the battery zone sensor is used and named, and a CPU sensor is ignored.
// Having neither gives no temperature.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellTemperatureRule,
    ::testing::Values(
        CellCase{"RegistryOverAHotterBatterySensor", 2875,
                 {celsius("gas gauge battery", 40.0, 0)}, CellTemperature{28.75, std::nullopt}},
        CellCase{"RegistryAtZeroIsAReading", 0, {}, CellTemperature{0.0, std::nullopt}},
        CellCase{"BatteryZoneWithItsName", std::nullopt,
                 {celsius("CPU pkg 0", 70.0, 0), celsius("gas gauge battery", 33.5, 1)},
                 CellTemperature{33.5, QStringLiteral("gas gauge battery")}},
        CellCase{"NoBatteryZoneNoRegistry", std::nullopt, {celsius("CPU pkg 0", 70.0, 0)},
                 std::nullopt}),
    caseName<CellCase>);

// --- The device the map draws -------------------------------------------------------------

struct FormCase {
    const char* name;
    const char* fixture; // under tests/fixtures, or empty for a made-up tree
    DeviceForm form;
};
class FixtureForms : public ::testing::TestWithParam<FormCase> {};
TEST_P(FixtureForms, FromTheDeviceTreeOrDmi) {
    // CORVANE_FIXTURES_DIR is a string literal joined at compile time. readDeviceForm treats the
    // fixture's sys directory as the sysfs root.
    const QString root = QStringLiteral(CORVANE_FIXTURES_DIR "/") +
                         QString::fromUtf8(GetParam().fixture) + QStringLiteral("/sys");
    EXPECT_EQ(readDeviceForm(root), GetParam().form);
}
// A fixture with no chassis information falls back to desktop.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, FixtureForms,
    ::testing::Values(FormCase{"ThinkPad", "thinkpad-usbc-pd", DeviceForm::laptop},
                      FormCase{"Framework", "framework-cros-ec", DeviceForm::laptop},
                      FormCase{"PinePhone", "pinephone-axp20x", DeviceForm::phone},
                      FormCase{"Desktop", "desktop-no-battery", DeviceForm::desktop},
                      FormCase{"NoChassisFacts", "bt-accessories", DeviceForm::desktop}),
    caseName<FormCase>);

// The device's own glyph follows its form wherever it is drawn, the chassis zone included;
// a laptop or a desktop is never drawn as a phone.
TEST(DeviceGlyph, FollowsTheForm) {
    EXPECT_EQ(deviceIcon(DeviceForm::laptop), QStringLiteral("laptopcomputer"));
    // The second argument picks an alternate glyph. For a phone that is "iphone.gen3", while a
    // desktop keeps "desktopcomputer".
    EXPECT_EQ(deviceIcon(DeviceForm::desktop, true), QStringLiteral("desktopcomputer"));
    EXPECT_EQ(deviceIcon(DeviceForm::phone), QStringLiteral("iphone"));
    EXPECT_EQ(deviceIcon(DeviceForm::phone, true), QStringLiteral("iphone.gen3"));
    // Only the surface zone's icon follows the form; other zones keep their own iconName whatever
    // the device.
    EXPECT_EQ(zoneIcon(ThermalZone::surface, DeviceForm::laptop), QStringLiteral("laptopcomputer"));
    EXPECT_EQ(zoneIcon(ThermalZone::surface, DeviceForm::phone), QStringLiteral("iphone"));
    EXPECT_EQ(zoneIcon(ThermalZone::battery, DeviceForm::desktop),
              thermal_zone::iconName(ThermalZone::battery));
}

struct ChassisCase {
    const char* name;
    const char* deviceTree; // nullptr: no file
    const char* dmi;        // nullptr: no file
    DeviceForm form;
};
class ChassisFiles : public ::testing::TestWithParam<ChassisCase> {};
TEST_P(ChassisFiles, Classify) {
    QTemporaryDir dir;
    // Creates the parent directories, then writes the text. A device tree file also gets the C
    // string's terminating NUL, since qstrlen excludes it and device tree string properties end in
    // one.
    const auto write = [&](const QString& path, const char* text) {
        QDir().mkpath(QFileInfo(dir.filePath(path)).path());
        QFile file(dir.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text, static_cast<qint64>(qstrlen(text)) + (path.contains(u"devicetree") ? 1 : 0));
    };
    if (GetParam().deviceTree)
        write(QStringLiteral("firmware/devicetree/base/chassis-type"), GetParam().deviceTree);
    if (GetParam().dmi) write(QStringLiteral("class/dmi/id/chassis_type"), GetParam().dmi);
    // The temporary directory stands in for the sysfs root, so only the files this case wrote are
    // visible.
    EXPECT_EQ(readDeviceForm(dir.path()), GetParam().form);
}
// On the device tree, handset and tablet give phone, and laptop and convertible give laptop. DMI
// codes 30 give phone, 8, 10, 31 and 32 give laptop, and 7 gives desktop. Text that is not a
// number, and no file at all, also give desktop.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChassisFiles,
    ::testing::Values(ChassisCase{"Handset", "handset", nullptr, DeviceForm::phone},
                      ChassisCase{"DeviceTreeLaptop", "laptop", nullptr, DeviceForm::laptop},
                      ChassisCase{"DeviceTreeConvertible", "convertible", nullptr, DeviceForm::laptop},
                      ChassisCase{"DeviceTreeTablet", "tablet", nullptr, DeviceForm::phone},
                      ChassisCase{"DmiTablet", nullptr, "30\n", DeviceForm::phone},
                      ChassisCase{"Notebook", nullptr, "10\n", DeviceForm::laptop},
                      ChassisCase{"Portable", nullptr, "8\n", DeviceForm::laptop},
                      ChassisCase{"DmiConvertible", nullptr, "31\n", DeviceForm::laptop},
                      ChassisCase{"Detachable", nullptr, "32\n", DeviceForm::laptop},
                      ChassisCase{"Tower", nullptr, "7\n", DeviceForm::desktop},
                      ChassisCase{"Garbage", nullptr, "laptop\n", DeviceForm::desktop},
                      ChassisCase{"Nothing", nullptr, nullptr, DeviceForm::desktop}),
    caseName<ChassisCase>);

} // namespace
} // namespace corvane::view
