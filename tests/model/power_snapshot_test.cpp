/*
 * Tests how PowerSnapshot derives its values from raw sensor readings and registry properties:
 * which reading feeds each named rail, how input and battery power are chosen, how temperatures
 * are grouped into thermal zones and ranked, and that a whole snapshot compares and hashes by
 * content. Most tests build a snapshot through withSensors, so only the sensor list and the
 * registry vary. Readings come from the celsius, volts and amps helpers. Where a test passes a
 * third argument, that becomes the reading's index, and the order checks compare those indices
 * through indices().
 */
#include "model/power_snapshot.h"

#include "model/battery_presence.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace corvane;
using namespace corvane::test;

namespace {

// Uses a fixed date and passes nullopt for every other optional part, so each result here depends
// only on the sensors and the registry.
PowerSnapshot withSensors(std::vector<Reading> sensors, PropertyDictionary registry = {}) {
    return PowerSnapshot(Timestamp::fromSince2001(1.0), std::move(registry), std::nullopt,
                         std::nullopt, std::move(sensors), std::nullopt);
}

// The sensor positions of readings, in their order.
std::vector<std::int64_t> indices(const std::vector<Reading>& readings) {
    std::vector<std::int64_t> result;
    for (const Reading& r : readings) {
        result.push_back(r.index);
    }
    return result;
}

using Indices = std::vector<std::int64_t>;

// ---- Rails -------------------------------------------------------------------------------

TEST(SnapshotRails, ExactNameIsTakenWhateverTheKind) {
    // Both names are exact rail names, so the celsius reading feeds the USB voltage even though it
    // is not a voltage.
    const auto s = withSensors({celsius("Charger VQ0u", 5.1), amps("Charger IQ0u", 2.0)});
    EXPECT_EQ(s.usbInputVoltage(), 5.1);
    EXPECT_EQ(s.usbInputCurrent(), 2.0);
    // Serving a rail does not take a reading out of the temperature list; the celsius reading
    // stays there and the amps reading never enters it.
    ASSERT_EQ(s.temperatures().size(), 1U);
    EXPECT_EQ(s.temperatures()[0].name, QStringLiteral("Charger VQ0u"));
}

TEST(SnapshotRails, FirstReadingOfANameWinsAndDuplicatesStayInTemperatures) {
    // The exact name is found first, so the amps reading that only contains the fragment is never
    // consulted.
    const auto s = withSensors({celsius("Charger IQ0B", 30.0, 1), celsius("Charger IQ0B", 40.0, 2),
                                amps("other IQ0B", 9.0, 3)});
    // Of the two same-named readings, the one at index 1 (30.0) is taken, and both stay listed as
    // temperatures.
    EXPECT_EQ(s.batteryRailCurrent(), 30.0);
    EXPECT_EQ(indices(s.temperatures()), (Indices{1, 2}));
}

TEST(SnapshotRails, ExactNamesAreTriedInOrderBeforeAnyFragment) {
    // "Charger VQ0l" wins over the earlier "PMU VP0u", and both over the fragment search.
    const auto s = withSensors({volts("xVQ0l", 1.0), volts("PMU VP0u", 3.9),
                                volts("Charger VQ0l", 4.1)});
    // The exact reading sits last in sensor order and still wins, so precedence follows the list
    // of exact names rather than the sensors' order.
    EXPECT_EQ(s.batteryRailVoltage(), 4.1);
    // Without that reading the next exact name, at 3.9, is used, and the fragment-only "xVQ0l" at
    // 1.0 is still passed over.
    EXPECT_EQ(withSensors({volts("xVQ0l", 1.0), volts("PMU VP0u", 3.9)}).batteryRailVoltage(),
              3.9);
}

TEST(SnapshotRails, FallbackMatchesFragmentInAnyCaseAndOnlyTheGivenKind) {
    // The first "pmu vp0u" reading is in amps, so the voltage search skips it and takes the volts
    // reading at 3.8, matched in lower case.
    const auto s = withSensors({amps("pmu vp0u", 7.0), volts("pmu vp0u", 3.8),
                                volts("wireless vq1U", 5.0), amps("wireless iq1u", 0.8),
                                amps("usb vq0u current", 1.0)});
    EXPECT_EQ(s.batteryRailVoltage(), 3.8);
    // The upper-case "U" in "vq1U" still matches, because the fragment comparison ignores case.
    EXPECT_EQ(s.wirelessInputVoltage(), 5.0);
    EXPECT_EQ(s.wirelessInputCurrent(), 0.8);
    EXPECT_EQ(s.usbInputVoltage(), std::nullopt); // a current never serves as a voltage
    // No reading's name contains the battery-current fragment, so the rail stays empty even though
    // several amps readings exist.
    EXPECT_EQ(s.batteryRailCurrent(), std::nullopt);
    // the first matching reading in sensor order, whichever fragment it contains
    EXPECT_EQ(withSensors({volts("a VP0u", 3.7), volts("b VQ0l", 4.0)}).batteryRailVoltage(),
              3.7);
}

// ---- Input and battery power ---------------------------------------------------------------

struct InputCase {
    // label names each instantiated case through ByLabel.
    const char* label;
    std::vector<Reading> sensors;
    // Expected input power in watts; nullopt means no input counts as live.
    std::optional<double> watts;
};

class SnapshotInputWatts : public ::testing::TestWithParam<InputCase> {};

TEST_P(SnapshotInputWatts, PicksTheLiveInput) {
    const auto watts = withSensors(GetParam().sensors).inputWatts();
    // Presence is compared first, so a case where one side is empty fails here rather than
    // dereferencing an empty optional.
    ASSERT_EQ(watts.has_value(), GetParam().watts.has_value());
    if (watts) {
        EXPECT_DOUBLE_EQ(*watts, *GetParam().watts);
    }
}

// Worked values: USB at 9 V and 2 A gives 18 W. USB at 0.4 V is not live, so wireless at 5 V and
// 1.5 A gives 7.5 W. USB with no current also falls through to wireless. At exactly 0.5 V an input
// is not live, so the threshold is strictly above 0.5 V.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnapshotInputWatts,
    ::testing::Values(
        InputCase{"usb", {volts("Charger VQ0u", 9.0), amps("Charger IQ0u", 2.0)}, 18.0},
        InputCase{"usbBelowThresholdFallsToWireless",
                  {volts("Charger VQ0u", 0.4), amps("Charger IQ0u", 1.0),
                   volts("Charger VQ1u", 5.0), amps("Charger IQ1u", 1.5)},
                  7.5},
        InputCase{"usbWithoutCurrentFallsToWireless",
                  {volts("Charger VQ0u", 9.0), volts("Charger VQ1u", 5.0),
                   amps("Charger IQ1u", 1.5)},
                  7.5},
        InputCase{"exactlyHalfAVoltIsNotLive",
                  {volts("Charger VQ0u", 0.5), amps("Charger IQ0u", 1.0)}, std::nullopt},
        InputCase{"wirelessBelowThreshold",
                  {volts("Charger VQ1u", 0.3), amps("Charger IQ1u", 1.0)}, std::nullopt},
        InputCase{"nothing", {}, std::nullopt}),
    ByLabel());

TEST(SnapshotBatteryWatts, RegistryPairWinsOverRails) {
    const std::vector<Reading> rails{volts("Charger VQ0l", 4.2), amps("Charger IQ0B", 1.0)};
    // The registry holds millivolts and milliamps: 4000 mV at -500 mA is 4 V times -0.5 A, or -2
    // W. The rails would give 4.2 W, so the registry pair takes precedence.
    const auto s = withSensors(rails, {{QStringLiteral("Voltage"), 4000},
                                       {QStringLiteral("InstantAmperage"), -500}});
    EXPECT_DOUBLE_EQ(*s.batteryWatts(), -2.0);

    // numbers of any kind count by the integer rule: 4000.9 mV is 4000 mV, true is 1 mA
    const auto truncated = withSensors(rails, {{QStringLiteral("Voltage"), 4000.9},
                                               {QStringLiteral("InstantAmperage"), true}});
    // 4000 mV times 1 mA is 4 V times 0.001 A, or 0.004 W.
    EXPECT_DOUBLE_EQ(*truncated.batteryWatts(), 0.004);
}

TEST(SnapshotBatteryWatts, RailsServeWhenTheRegistryPairIsIncomplete) {
    const std::vector<Reading> rails{volts("Charger VQ0l", 4.0), amps("Charger IQ0B", -0.5)};
    // With only Voltage in the registry, the rails give 4.0 V times -0.5 A, or -2 W.
    EXPECT_DOUBLE_EQ(*withSensors(rails, {{QStringLiteral("Voltage"), 4000}}).batteryWatts(),
                     -2.0);
    // A text amperage is not a number under the integer rule, so the registry pair counts as
    // incomplete.
    EXPECT_DOUBLE_EQ(*withSensors(rails, {{QStringLiteral("Voltage"), 4000},
                                          {QStringLiteral("InstantAmperage"), "-500"}})
                          .batteryWatts(),
                     -2.0);
    // A registry voltage and a rail voltage alone give no power when no current exists anywhere.
    EXPECT_EQ(withSensors({rails[0]}, {{QStringLiteral("Voltage"), 4000}}).batteryWatts(),
              std::nullopt);
    EXPECT_EQ(withSensors({rails[1]}).batteryWatts(), std::nullopt);
}

// ---- Temperatures ------------------------------------------------------------------------

TEST(SnapshotTemperatures, ZonesInDeclarationOrderWithSortedReadings) {
    // Seven readings, one of them a voltage, leave six temperatures. They fall into four zones,
    // and Rear case, although first in sensor order, lands in the surface zone.
    const auto s = withSensors({
        celsius("Rear case", 30.0, 0),
        celsius("PMU tcal", 31.0, 1),
        volts("Charger VQ0u", 5.0, 2),
        celsius("PMU tdie1", 35.5, 3),
        celsius("gas gauge battery", 29.0, 4),
        celsius("PMU tdie2", 33.2, 5),
        celsius("TG0B", 36.0, 6),
    });
    ASSERT_EQ(s.temperatures().size(), 6U);
    std::vector<ThermalZone> zones;
    for (const auto& group : s.temperaturesByZone()) {
        zones.push_back(group.zone);
    }
    // Zones appear in the enum's declaration order, not in the order their sensors arrive.
    EXPECT_EQ(zones, (std::vector<ThermalZone>{ThermalZone::battery, ThermalZone::soc,
                                               ThermalZone::surface, ThermalZone::other}));
    const ZoneTemperatures& soc = s.temperaturesByZone()[1];
    EXPECT_EQ(indices(soc.readings), (Indices{3, 5, 1})); // 35.5, 33.2, 31.0 (calibration)
    EXPECT_EQ(soc.hottest, 35.5);
    // zoneHottest keys each zone to its hottest non-calibration reading, here tdie1 at index 3.
    EXPECT_EQ(s.zoneHottest().at(ThermalZone::soc).index, 3);
    ASSERT_TRUE(s.hottestSensor());
    // The overall hottest is TG0B at 36.0 in the other zone, which beats the soc zone's 35.5.
    EXPECT_EQ(s.hottestSensor()->name, QStringLiteral("TG0B"));
    // Each of the four zones has a non-calibration reading, so each gets an entry.
    EXPECT_EQ(s.zoneHottest().size(), 4U);
}

TEST(SnapshotTemperatures, CalibrationSensorsAreListedButNeverHottest) {
    // A calibration sensor hotter than the rest still sorts last and is never the hottest.
    const auto s = withSensors({celsius("PMU TCAL", 80.0, 0), celsius("PMU tdie1", 40.0, 1),
                                celsius("soc xTcAl2", 90.0, 2)});
    // "xTcAl2" counts as calibration even though "tcal" is inside a token and in mixed case.
    const ZoneTemperatures& soc = s.temperaturesByZone().at(0);
    // The non-calibration reading comes first; the two calibration readings follow, ordered by
    // value, 90 then 80.
    EXPECT_EQ(indices(soc.readings), (Indices{1, 2, 0}));
    EXPECT_EQ(soc.hottest, 40.0);
    EXPECT_EQ(s.hottestSensor()->index, 1);
}

// With only calibration sensors, the zones are still listed, but no zone and no sensor is hottest.
TEST(SnapshotTemperatures, OnlyCalibrationSensorsGiveNoHottest) {
    const auto s = withSensors({celsius("PMU tcal", 31.0), celsius("NAND tcal", 32.0)});
    EXPECT_EQ(s.hottestSensor(), std::nullopt);
    EXPECT_TRUE(s.zoneHottest().empty());
    // Soc precedes storage here because of zone declaration order.
    ASSERT_EQ(s.temperaturesByZone().size(), 2U);
    EXPECT_EQ(s.temperaturesByZone()[0].zone, ThermalZone::soc);
    EXPECT_EQ(s.temperaturesByZone()[0].hottest, std::nullopt);
    EXPECT_EQ(s.temperaturesByZone()[1].zone, ThermalZone::storage);
    EXPECT_EQ(s.temperaturesByZone()[1].hottest, std::nullopt);
}

TEST(SnapshotTemperatures, EqualValuesKeepTheEarlierReading) {
    const auto s = withSensors({celsius("batt a", 30.0, 0), celsius("batt b", 35.0, 1),
                                celsius("batt c", 35.0, 2), celsius("cpu", 35.0, 3)});
    // batt b and batt c both read 35.0, and the earlier one, index 1, is kept; cpu, also at 35.0
    // but later, does not displace it overall.
    EXPECT_EQ(s.zoneHottest().at(ThermalZone::battery).index, 1);
    EXPECT_EQ(s.hottestSensor()->index, 1);
    // Equal values keep sensor order (1 before 2), and the cooler index 0 follows.
    EXPECT_EQ(indices(s.temperaturesByZone()[0].readings), (Indices{1, 2, 0}));
}

TEST(SnapshotTemperatures, NotANumberDoesNotUnsettleTheOrder) {
    const auto s = withSensors({celsius("batt a", std::nan(""), 0), celsius("batt b", 31.0, 1),
                                celsius("batt c", 33.0, 2)});
    // The NaN reading sorts last instead of disturbing the order of 33.0 and 31.0.
    EXPECT_EQ(indices(s.temperaturesByZone()[0].readings), (Indices{2, 1, 0}));
}

// ---- Whole snapshot ----------------------------------------------------------------------

TEST(Snapshot, EmptyHasNothing) {
    // An empty snapshot carries only the date given to it.
    const auto s = PowerSnapshot::empty(Timestamp::fromSince2001(5.0));
    EXPECT_EQ(s.date(), Timestamp::fromSince2001(5.0));
    EXPECT_TRUE(s.registry().empty());
    EXPECT_FALSE(s.powerSource() || s.adapterDetails() || s.chargeStatus());
    EXPECT_TRUE(s.sensors().empty() && s.temperatures().empty() &&
                s.temperaturesByZone().empty() && s.zoneHottest().empty());
    EXPECT_FALSE(s.hottestSensor() || s.usbInputVoltage() || s.usbInputCurrent() ||
                 s.wirelessInputVoltage() || s.wirelessInputCurrent() ||
                 s.batteryRailVoltage() || s.batteryRailCurrent() || s.inputWatts() ||
                 s.batteryWatts());
    EXPECT_FALSE(s.isCharging() || s.externalConnected() || s.isFullyCharged() ||
                 s.isFinishingCharge() || s.lowPowerModeActive() || s.isChargingOnHold() ||
                 s.isWirelessInput());
    EXPECT_FALSE(s.percent() || s.rawChargeStatus() || s.timeRemainingMinutes() ||
                 s.cycleCount() || s.designCapacity() || s.maxCapacity() || s.adapter() ||
                 s.adapterName() || s.adapterManufacturer() || s.adapterModel() ||
                 s.adapterSerial() || s.adapterSource() || s.activeProfile() ||
                 s.adapterRatedWatts() || s.adapterUtilisation());
    EXPECT_TRUE(s.pdProfiles().empty());
    // With no registry, no battery is detected and the status text says so.
    EXPECT_FALSE(hasBattery(s));
    EXPECT_EQ(s.statusText(), QStringLiteral("No battery"));
}

TEST(Snapshot, ComparesAndHashesByContent) {
    SnapshotParts parts;
    parts.registry = {{QStringLiteral("Voltage"), 4000}};
    parts.powerSource = PropertyDictionary{{QStringLiteral("Is Charging"), true}};
    parts.sensors = {celsius("batt", 30.0, 1)};
    const PowerSnapshot a = parts.build();
    const PowerSnapshot b = parts.build();
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<PowerSnapshot>{}(a), std::hash<PowerSnapshot>{}(b));

    // hashes collects the base snapshot and four variants; five distinct values mean that each
    // single change altered the hash.
    std::unordered_set<std::size_t> hashes{a.hash()};
    auto differ = [&](SnapshotParts changed) {
        const PowerSnapshot c = changed.build();
        EXPECT_FALSE(a == c);
        hashes.insert(c.hash());
    };
    // Each variant restarts from parts, so it differs from a in exactly one field.
    SnapshotParts p = parts;
    p.sensors[0].value = 30.5;
    differ(p);
    p = parts;
    p.date = p.date + 1.0;
    differ(p);
    p = parts;
    // An empty charge-status dictionary is a different snapshot from the one built from parts.
    p.chargeStatus = PropertyDictionary{};
    differ(p);
    p = parts;
    p.powerSource.reset();
    differ(p);
    EXPECT_EQ(hashes.size(), 5U);
}

TEST(Snapshot, ValueRecordsHashByAllFields) {
    const PDProfile p{1, 9000, 3000};
    EXPECT_EQ(std::hash<PDProfile>{}(p), std::hash<PDProfile>{}(PDProfile{1, 9000, 3000}));
    // Swapping the two numeric fields changes the hash, so field order counts.
    EXPECT_NE(std::hash<PDProfile>{}(p), std::hash<PDProfile>{}(PDProfile{1, 3000, 9000}));
    const ZoneTemperatures z{ThermalZone::soc, {celsius("cpu", 40.0)}, 40.0};
    ZoneTemperatures other = z;
    other.hottest.reset();
    // hottest takes part in both equality and hashing.
    EXPECT_NE(z, other);
    EXPECT_NE(std::hash<ZoneTemperatures>{}(z), std::hash<ZoneTemperatures>{}(other));
}

} // namespace
