/*
 * Exercises the Linux sensor reader end to end: makeLinuxSensorReader runs over captured fixture
 * trees, and SysfsSensorReader runs over trees built with SysfsTree. readAll must give readings in
 * a fixed order, each carrying a name, a kind, a value and an index that stays with the sensor
 * across reads. The scan of power_supply, hwmon and thermal zones happens on construction and
 * again only on refreshServices, while readAll rereads files that are already open. The tests
 * cover which sensors are left out as copies, how charger rails depend on supply type and online
 * state, and how bad values, loops and huge trees are bounded.
 */
#include "platform/linux/linux_readers.h"
#include "platform/linux/sysfs/sensor_reader.h"
#include "platform/linux/sysfs/sysfs_file.h"

#include "sysfs_tree.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvane {
namespace {

using test::fixtureRoot;
using test::SysfsTree;
using Kind = ReadingKind;

// One expected reading; its index is implied by its place in the list.
struct Expected {
    const char* name;
    Kind kind;
    double value;
};

// Compares readings by name, kind and value (to 1e-9), with indexes 0, 1, 2, ...
void expectReadings(const std::vector<Reading>& readings, std::initializer_list<Expected> expected) {
    // Asserting the size first stops the test before readings[i] could run past the end, and it
    // prints every reading on a mismatch.
    ASSERT_EQ(readings.size(), expected.size()) << ::testing::PrintToString(readings);
    std::size_t i = 0;
    for (const auto& e : expected) {
        const Reading& r = readings[i];
        EXPECT_EQ(r.name.toStdString(), e.name) << "at " << i;
        EXPECT_EQ(r.kind, e.kind) << e.name;
        EXPECT_NEAR(r.value, e.value, 1e-9) << e.name;
        // A reading's index must equal its position here, so these lists also fix the order
        // readAll returns.
        EXPECT_EQ(r.index, static_cast<std::int64_t>(i)) << e.name;
        ++i;
    }
}

// Returns a pointer into readings, or nullptr when no reading has exactly that name; the pointer
// is valid only while the vector lives.
const Reading* find(const std::vector<Reading>& readings, const char* name) {
    const auto it = std::find_if(readings.begin(), readings.end(),
                                 [&](const Reading& r) { return r.name == QLatin1StringView(name); });
    return it == readings.end() ? nullptr : &*it;
}

// --- fixture trees ------------------------------------------------------------------------

TEST(SensorReaderFixture, ThinkPad) {
    // The expected Charger IQ0B is 38.5 divided by the 16.112 V of Charger VQ0l, about 2.39.
    auto reader = makeLinuxSensorReader(fixtureRoot("thinkpad-usbc-pd"));
    // The UCSI contract gives no rail; BAT0's and AC's hwmon copies, acpitz's and iwlwifi's
    // hwmon copies of their zones, INT3400's constant and x86_pkg_temp (coretemp's package
    // sensor again) are left out.
    expectReadings(reader->readAll(),
                   {{"Charger VQ0l", Kind::voltage, 16.112},
                    {"Charger IQ0B", Kind::current, 38.5 / 16.112},
                    {"ThinkPad temp1", Kind::temperature, 48.0},
                    {"ThinkPad temp2", Kind::temperature, 41.0},
                    {"ThinkPad temp3", Kind::temperature, 40.0},
                    {"ThinkPad temp4", Kind::temperature, 36.0},
                    {"ThinkPad temp5", Kind::temperature, 35.0},
                    {"nvme Composite", Kind::temperature, 38.85},
                    {"nvme Sensor 1", Kind::temperature, 38.85},
                    {"nvme Sensor 2", Kind::temperature, 41.85},
                    {"CPU pkg 0", Kind::temperature, 52.0},
                    {"CPU core 0", Kind::temperature, 50.0},
                    {"CPU core 1", Kind::temperature, 52.0},
                    {"CPU core 4", Kind::temperature, 49.0},
                    {"acpitz", Kind::temperature, 48.0},
                    {"wifi iwlwifi", Kind::temperature, 39.0}});
    // The service count matches the sixteen readings, so the left-out sensors are not counted as
    // services.
    EXPECT_EQ(reader->serviceCount(), 16);
}

TEST(SensorReaderFixture, Framework) {
    auto reader = makeLinuxSensorReader(fixtureRoot("framework-cros-ec"));
    // Besides its edge temperature, the amdgpu chip gives voltages and a power value, all under
    // the GPU prefix, with the power value as Kind::other.
    expectReadings(reader->readAll(),
                   {{"Charger VQ0l", Kind::voltage, 12.38},
                    {"Charger IQ0B", Kind::current, 3.2},
                    {"CPU Tctl", Kind::temperature, 61.25},
                    {"GPU edge", Kind::temperature, 55.0},
                    {"GPU vddgfx", Kind::voltage, 1.012},
                    {"GPU vddnb", Kind::voltage, 0.987},
                    {"GPU PPT", Kind::other, 13.911}, // power1_input before power1_average
                    {"nvme Composite", Kind::temperature, 42.85},
                    {"wifi mt7921", Kind::temperature, 45.0},
                    {"acpitz", Kind::temperature, 58.0}});
}

TEST(SensorReaderFixture, PinePhoneHasNoInputRails) {
    auto reader = makeLinuxSensorReader(fixtureRoot("pinephone-axp20x"));
    // Charger VQ0l and IQ0B come from the battery supply, as the rail test below shows; no VQ0u or
    // IQ0u input pair appears.
    expectReadings(reader->readAll(), {{"Charger VQ0l", Kind::voltage, 3.968},
                                       {"Charger IQ0B", Kind::current, 0.812},
                                       {"cpu0-thermal", Kind::temperature, 41.5},
                                       {"gpu0-thermal", Kind::temperature, 39.8},
                                       {"gpu1-thermal", Kind::temperature, 39.5}});
}

TEST(SensorReaderFixture, DesktopWithoutItsPlaceholderZone) {
    auto reader = makeLinuxSensorReader(fixtureRoot("desktop-no-battery"));
    // With no battery there are no Charger readings, so the list starts at the nvme drives; the
    // unknown nct6798 chip keeps its own labels and channel names.
    expectReadings(reader->readAll(), {{"nvme Composite", Kind::temperature, 44.85},
                                       {"nvme Sensor 1", Kind::temperature, 44.85},
                                       {"nvme Sensor 2", Kind::temperature, 51.85},
                                       {"CPU Tctl", Kind::temperature, 63.125},
                                       {"CPU Tccd1", Kind::temperature, 55.5},
                                       {"CPU Tccd2", Kind::temperature, 52.25},
                                       {"GPU edge", Kind::temperature, 47.0},
                                       {"GPU junction", Kind::temperature, 52.0},
                                       {"GPU mem", Kind::temperature, 54.0},
                                       {"GPU vddgfx", Kind::voltage, 0.806},
                                       {"GPU PPT", Kind::other, 21.0},
                                       {"nct6798 SYSTIN", Kind::temperature, 37.0},
                                       {"nct6798 CPUTIN", Kind::temperature, 43.5},
                                       {"nct6798 in0", Kind::voltage, 1.096},
                                       {"nct6798 in1", Kind::voltage, 1.008},
                                       {"wifi mt7921", Kind::temperature, 49.0}});
}

TEST(SensorReaderFixture, AccessoryBatteriesGiveNoReadings) {
    auto reader = makeLinuxSensorReader(fixtureRoot("bt-accessories"));
    // The accessory supplies in this tree yield nothing at all, not even temperatures.
    EXPECT_TRUE(reader->readAll().empty());
}

TEST(SensorReader, MissingTreeHasNoSensors) {
    // A missing root is not an error: the reader simply finds no services.
    auto reader = makeLinuxSensorReader(QStringLiteral("/nonexistent/corvane/sys"));
    EXPECT_EQ(reader->serviceCount(), 0);
    EXPECT_TRUE(reader->readAll().empty());
}

// --- rails ----------------------------------------------------------------------------------

TEST(SensorReader, MeasuredChargerInputIsReadWhileOnline) {
    SysfsTree tree;
    tree.value("class/power_supply/axp20x-usb/type", "USB");
    // An online value of 1 is what lets this USB supply's voltage and current be read as Charger
    // VQ0u and IQ0u.
    tree.value("class/power_supply/axp20x-usb/online", "1");
    tree.value("class/power_supply/axp20x-usb/voltage_now", "5100000");
    tree.value("class/power_supply/axp20x-usb/current_now", "480000");
    tree.value("class/power_supply/axp20x-battery/type", "Battery");
    tree.value("class/power_supply/axp20x-battery/status", "Charging");
    tree.value("class/power_supply/axp20x-battery/voltage_now", "4000000");
    tree.value("class/power_supply/axp20x-battery/current_now", "-450000"); // inverted sign
    tree.value("class/power_supply/axp20x-battery/temp", "295");
    SysfsSensorReader reader(tree.root());
    // Values in micro units are divided by a million, so 5100000 gives 5.1 V, and the battery's
    // temp of 295 in tenths gives 29.5. The battery current of -450000 while Charging is read as
    // +0.45 A.
    expectReadings(reader.readAll(), {{"Charger VQ0l", Kind::voltage, 4.0},
                                      {"Charger IQ0B", Kind::current, 0.45},
                                      {"axp20x-battery", Kind::temperature, 29.5},
                                      {"Charger VQ0u", Kind::voltage, 5.1},
                                      {"Charger IQ0u", Kind::current, 0.48}});

    // Unplugged: the input readings leave gaps, the rest keep their indexes.
    tree.value("class/power_supply/axp20x-usb/online", "0");
    // Discharging at 450000 reads as -0.45 below, the same negation of the file's sign as while
    // charging.
    tree.value("class/power_supply/axp20x-battery/status", "Discharging");
    tree.value("class/power_supply/axp20x-battery/current_now", "450000");
    const auto readings = reader.readAll();
    // Only the three battery-side readings remain once online is 0.
    ASSERT_EQ(readings.size(), 3u);
    EXPECT_EQ(readings[1].name, QStringLiteral("Charger IQ0B"));
    EXPECT_DOUBLE_EQ(readings[1].value, -0.45);
    // The battery temperature keeps index 2, and indexes 3 and 4 are simply absent rather than
    // reused.
    EXPECT_EQ(readings[2].index, 2);
    EXPECT_EQ(find(readings, "Charger VQ0u"), nullptr);
}

TEST(SensorReader, WirelessInputNamedApartAndContractsNeverRails) {
    SysfsTree tree;
    tree.value("class/power_supply/wireless/type", "Wireless");
    tree.value("class/power_supply/wireless/online", "1");
    tree.value("class/power_supply/wireless/voltage_now", "9000000");
    tree.value("class/power_supply/wireless/current_now", "700000");
    tree.value("class/power_supply/tcpm-source-psy-4-0022/type", "USB");
    tree.value("class/power_supply/tcpm-source-psy-4-0022/online", "1");
    tree.value("class/power_supply/tcpm-source-psy-4-0022/voltage_now", "9000000");
    tree.value("class/power_supply/tcpm-source-psy-4-0022/current_now", "2000000");
    // A charger IC prints the battery's voltage and charge current: no input rail either.
    tree.value("class/power_supply/bq25890-charger/type", "USB");
    tree.value("class/power_supply/bq25890-charger/online", "1");
    tree.value("class/power_supply/bq25890-charger/voltage_now", "4100000");
    tree.value("class/power_supply/bq25890-charger/current_now", "1500000");
    // Only the wireless supply yields readings, as VQ1u and IQ1u where a USB input gives VQ0u and
    // IQ0u; 9000000 and 700000 scale to 9.0 V and 0.7 A.
    SysfsSensorReader reader(tree.root());
    // The TCPM contract is never a rail.
    expectReadings(reader.readAll(), {{"Charger VQ1u", Kind::voltage, 9.0},
                                      {"Charger IQ1u", Kind::current, 0.7}});
}

// --- hostile trees ----------------------------------------------------------------------------

TEST(SensorReader, GarbageValuesAreLeftOut) {
    SysfsTree tree;
    const QString chip = QStringLiteral("class/hwmon/hwmon0/");
    tree.value(chip + "name", "it8686");
    tree.value(chip + "temp1_input", "garbage");
    tree.value(chip + "temp2_input", "2147483647");   // 2.1 million °C
    tree.mkdir(chip + "temp3_input");                   // unreadable
    tree.value(chip + "temp4_input", "-300000");      // below absolute zero
    tree.value(chip + "temp5_input", "45000");
    tree.write(chip + "temp5_label", std::string("\xff\x01", 2)); // binary label: none
    tree.write(chip + "temp6_input", std::string(1 << 16, '4'));  // larger than a page
    tree.value(chip + "in0_input", "99999999999999999999");
    // A chip directory that is a symlink loop, one pointing at an ancestor, one without name.
    tree.symlink("class/hwmon/hwmon1", tree.path("class/hwmon/hwmon1"));
    tree.symlink("class/hwmon/hwmon2", QStringLiteral("../.."));
    // hwmon3 has no name file, and its 40000 is not among the readings.
    tree.value("class/hwmon/hwmon3/temp1_input", "40000");
    SysfsSensorReader reader(tree.root());
    const auto readings = reader.readAll();
    // Of all these entries only temp5 survives, and neither the self-loop nor the link to an
    // ancestor makes the scan hang or visit a chip twice.
    ASSERT_EQ(readings.size(), 1u) << ::testing::PrintToString(readings);
    // The binary label is dropped, so the name falls back to chip and channel.
    EXPECT_EQ(readings[0].name, QStringLiteral("it8686 temp5"));
    EXPECT_DOUBLE_EQ(readings[0].value, 45.0);
}

TEST(SensorReader, AHugeTreeCannotUseUpTheDescriptors) {
    SysfsTree tree;
    for (int chip = 0; chip < 12; ++chip) {
        const QString dir = QStringLiteral("class/hwmon/hwmon%1/").arg(chip);
        tree.value(dir + "name", "it8686");
        for (int channel = 1; channel <= 60; ++channel) {
            tree.value(dir + QStringLiteral("temp%1_input").arg(channel), "40000");
        }
    }
    SysfsSensorReader reader(tree.root());
    // Twelve chips of sixty channels make 720 sensors, but the reader stops at 512 services and
    // readAll gives exactly that many.
    EXPECT_EQ(reader.serviceCount(), 512);
    EXPECT_EQ(reader.readAll().size(), 512u);
}

TEST(SensorReader, ReadAllOnlyRereadsOpenFiles) {
    SysfsTree tree;
    tree.value("class/hwmon/hwmon0/name", "k10temp");
    tree.value("class/hwmon/hwmon0/temp1_input", "50000");
    tree.value("class/hwmon/hwmon0/temp1_label", "Tctl");
    SysfsSensorReader reader(tree.root());
    ASSERT_EQ(reader.readAll().size(), 1u);

    // Equal openCount values before and after readAll show that readAll opened nothing new.
    const auto opened = sysfs::openCount();
    tree.value("class/hwmon/hwmon0/temp1_input", "51500");
    tree.value("class/hwmon/hwmon1/name", "nvme");
    tree.value("class/hwmon/hwmon1/temp1_input", "40000");
    tree.value("class/hwmon/hwmon1/temp1_label", "Composite");
    const auto readings = reader.readAll();
    EXPECT_EQ(sysfs::openCount(), opened);
    ASSERT_EQ(readings.size(), 1u); // a new chip waits for the next rescan
    // 51500 in millidegrees is read as 51.5 through the descriptor opened at construction.
    EXPECT_DOUBLE_EQ(readings[0].value, 51.5);

    // Only a rescan picks up hwmon1; k10temp's Tctl then reads as CPU Tctl and sorts before the
    // nvme drive.
    reader.refreshServices();
    expectReadings(reader.readAll(), {{"CPU Tctl", Kind::temperature, 51.5},
                                      {"nvme Composite", Kind::temperature, 40.0}});
}

TEST(SensorReader, EachSensorOnceAndRepeatedNamesNumbered) {
    SysfsTree tree;
    // Two drives, a battery with its hwmon copy and its own thermal zone, a package zone
    // without coretemp.
    for (const char* hwmon : {"hwmon0", "hwmon1"}) {
        const QString chip = QStringLiteral("class/hwmon/") + QLatin1StringView(hwmon);
        tree.value(chip + "/name", "nvme");
        tree.value(chip + "/temp1_input", "40000");
        tree.value(chip + "/temp1_label", "Composite");
    }
    tree.value("class/hwmon/hwmon2/name", "BAT0");
    tree.value("class/hwmon/hwmon2/temp1_input", "30100");
    tree.value("class/power_supply/BAT0/type", "Battery");
    tree.value("class/power_supply/BAT0/temp", "301");
    tree.value("class/thermal/thermal_zone0/type", "BAT0");
    tree.value("class/thermal/thermal_zone0/temp", "30100");
    tree.value("class/thermal/thermal_zone1/type", "x86_pkg_temp");
    tree.value("class/thermal/thermal_zone1/temp", "55000");
    SysfsSensorReader reader(tree.root());
    // BAT0 shows up once, as Battery BAT0 from its supply's temp of 301 tenths, while its hwmon
    // copy and its thermal zone are left out. The second drive gets a 2 after its name, and
    // x86_pkg_temp stays as CPU pkg because no coretemp chip is present.
    expectReadings(reader.readAll(), {{"Battery BAT0", Kind::temperature, 30.1},
                                      {"nvme Composite", Kind::temperature, 40.0},
                                      {"nvme Composite 2", Kind::temperature, 40.0},
                                      {"CPU pkg", Kind::temperature, 55.0}});
}

} // namespace
} // namespace corvane
