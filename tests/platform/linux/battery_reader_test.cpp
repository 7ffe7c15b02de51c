/*
 * Checks the Linux battery reader against sysfs trees: recorded device fixtures loaded through
 * makeLinuxBatteryReader, and small trees written per test, whose power_supply, typec and
 * usb_power_delivery entries the helpers here fill in. Each test asks a reader for the registry
 * dictionary, power source list, adapter details and charge status, or passes them through
 * snapshotOf into a PowerSnapshot to check status text, percentage and time. Case tables cover the
 * current's sign and unit, status, level, time, charge hold and limits; single tests cover several
 * batteries, garbage files, USB-C power delivery profiles and open counts. A reader is built once
 * its tree is written, and some tests rewrite the tree and ask the same reader again.
 */
#include "model/power_snapshot.h"
#include "platform/linux/sysfs/battery_reader.h"
#include "platform/linux/linux_readers.h"
#include "platform/linux/sysfs/sensor_reader.h"
#include "platform/linux/sysfs/sysfs_file.h"

#include "sysfs_tree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

namespace corvane {
namespace {

using test::fixtureRoot;
using test::SysfsTree;
using Attributes = std::initializer_list<std::pair<const char*, const char*>>;
// Files under class/power_supply, as "<supply>/<attribute>" and value, for tables of cases.
using SupplyFiles = std::vector<std::pair<const char*, const char*>>;

// The class name registryProperties answers for; any other name gives nullopt on the same tree, as
// OnlyThePowerSourceClassNamesTheBattery shows.
const QString kRegistryClass = QStringLiteral("IOPMPowerSource");

// Writes each attribute as class/power_supply/<name>/<attribute>. A later call for the same supply
// adds files or overwrites those already there, which several tests use to change a status between
// reads.
void writeSupply(const SysfsTree& tree, const QString& name, Attributes attributes) {
    for (const auto& [attribute, value] : attributes) {
        tree.value(QStringLiteral("class/power_supply/%1/%2").arg(name, QLatin1StringView(attribute)),
                   value);
    }
}

// A Type-C port, optionally with a partner advertising source capabilities given as
// "<position>:<kind>" directories of (file, value) pairs.
struct Capability {
    const char* directory;
    Attributes files;
};
// Port N's partner capabilities go under pd(10 + N), so port 1 uses pd11. With partner false only
// power_role and power_operation_mode are written; with no caps the partner says it supports power
// delivery but has neither profile tree nor link.
void writePort(const SysfsTree& tree, int port, const char* powerRole, bool partner,
               std::initializer_list<Capability> caps = {}, const char* mode = "usb_power_delivery") {
    const QString base = QStringLiteral("class/typec/port%1").arg(port);
    tree.value(base + QStringLiteral("/power_role"), powerRole);
    tree.value(base + QStringLiteral("/power_operation_mode"), mode);
    if (!partner) {
        return;
    }
    tree.value(base + QStringLiteral("-partner/supports_usb_power_delivery"), "yes");
    if (caps.size() == 0) {
        return;
    }
    const QString pd = QStringLiteral("class/usb_power_delivery/pd%1").arg(10 + port);
    for (const auto& cap : caps) {
        for (const auto& [file, value] : cap.files) {
            tree.value(QStringLiteral("%1/source-capabilities/%2/%3")
                           .arg(pd, QLatin1StringView(cap.directory), QLatin1StringView(file)),
                       value);
        }
    }
    // The link resolves from class/typec/port0-partner up two levels to
    // class/usb_power_delivery/pd10, the directory the capability files were written to.
    tree.symlink(base + QStringLiteral("-partner/usb_power_delivery"),
                 QStringLiteral("../../usb_power_delivery/pd%1").arg(10 + port));
}

// Like writeSupply, but each path already names its supply, so one table row can fill several
// supplies.
void writeSupplies(const SysfsTree& tree, const SupplyFiles& files) {
    for (const auto& [path, value] : files) {
        tree.value(QStringLiteral("class/power_supply/") + QLatin1StringView(path), value);
    }
}

// The snapshot a tick builds from what the battery reader gives.
PowerSnapshot snapshotOf(BatteryReader& reader) {
    const auto registry = reader.registryProperties(QStringLiteral("IOPMPowerSource"));
    const auto sources = reader.powerSourceList();
    return PowerSnapshot(Timestamp::fromSince2001(0), registry.value_or(PropertyDictionary{}),
                         sources.empty() ? std::nullopt : std::optional(sources.front()),
                         reader.externalAdapterDetails(), {}, reader.chargeStatusDictionary());
}

// One expected UsbHvcMenu entry in millivolts and milliamps; the adjustable and programmable cases
// add MinVoltage to it afterwards.
PropertyDictionary profile(std::int64_t index, std::int64_t mv, std::int64_t ma,
                           const char* type = "fixed") {
    return {{"Index", index}, {"MaxVoltage", mv}, {"MaxCurrent", ma}, {"Type", type}};
}

// Gives nullptr both for a missing dictionary and for a missing key, so EXPECT_FALSE(value(...))
// covers either case.
const PropertyValue* value(const std::optional<PropertyDictionary>& dict, const char* key) {
    return dict ? lookup(&*dict, QString::fromUtf8(key)) : nullptr;
}

// --- fixture trees of real devices ------------------------------------------------------

TEST(BatteryReaderFixture, ThinkPadChargingFromUsbCPowerDelivery) {
    auto reader = makeLinuxBatteryReader(fixtureRoot("thinkpad-usbc-pd"));
    const auto registry = reader->registryProperties(kRegistryClass);
    const auto sources = reader->powerSourceList();
    const auto adapter = reader->externalAdapterDetails();
    const auto status = reader->chargeStatusDictionary();

    // Watts is the best profile's product, 20 V × 3.25 A = 65 W. UsbHvcHvcIndex 4 is the Index of
    // the only profile matching the 20 V, 3250 mA contract. The same dictionary appears nested as
    // AdapterDetails in the registry below.
    const PropertyDictionary expectedAdapter{
        {"Name", "ucsi-source-psy-USBC000:001"},
        {"Manufacturer", "VID 0x17ef"},
        {"Model", "PID 0xa526"},
        {"Source", "USB-C PD"},
        {"UsbHvcMenu", PropertyList{profile(1, 5000, 3000), profile(2, 9000, 3000),
                                    profile(3, 15000, 3000), profile(4, 20000, 3250)}},
        {"Watts", 65},
        // The UCSI contract, matching the 20 V profile only.
        {"Voltage", 20000},
        {"Current", 3250},
        {"UsbHvcHvcIndex", 4},
    };
    EXPECT_EQ(adapter, expectedAdapter);

    // Energy units: 38.5 W at 16.112 V is 2390 mA into the battery; 52.5 Wh and 50.12 Wh
    // at the 15.44 V design voltage are 3400 and 3246 mAh.
    const PropertyDictionary expectedRegistry{
        {"Voltage", 16112},
        {"InstantAmperage", 2390},
        {"CurrentCapacity", 60},
        {"IsCharging", true},
        {"FullyCharged", false},
        {"ExternalConnected", true},
        {"CycleCount", 87},
        {"DesignCapacity", 3400},
        {"NominalChargeCapacity", 3246},
        // The pack's own energy, and the minutes until it reaches its 80 % limit:
        // (0.8 × 50.12 − 30.072) Wh at 38.5 W.
        {"DesignEnergy", 52500},
        {"FullChargeEnergy", 50120},
        // The battery's names: what tells it from the next one put in its place.
        {"Manufacturer", QStringLiteral("SMP")},
        {"DeviceName", QStringLiteral("5B10W13975")},
        {"Serial", QStringLiteral("1187")},
        {"TimeRemaining", 16},
        {"TimeRemainingIsEstimate", true},
        {"AdapterDetails", expectedAdapter},
        // thinkpad_acpi's two thresholds: stops at 80 %, resumes below 75 %.
        {"BatteryName", "BAT0"},
        {"ChargeLimitEnd", 80},
        {"ChargeLimitStart", 75},
    };
    EXPECT_EQ(registry, expectedRegistry);

    // powerSourceList uses spaced keys such as "Current Capacity", unlike the registry, and gives
    // one entry per battery.
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0], (PropertyDictionary{{"Type", "InternalBattery"},
                                              {"Name", "BAT0"},
                                              {"Current Capacity", 60},
                                              {"Is Charging", true},
                                              {"Power Source State", "AC Power"}}));
    // A nullopt status with chargeStatusError 0 means the status was read and nothing is held. The
    // desktop case pairs nullopt with -ENODEV instead.
    EXPECT_EQ(status, std::nullopt); // charging, nothing held
    EXPECT_EQ(reader->chargeStatusError(), 0);
}

TEST(BatteryReaderFixture, FrameworkInChargeUnitsWithoutPartnerCapabilities) {
    auto reader = makeLinuxBatteryReader(fixtureRoot("framework-cros-ec"));
    const auto registry = reader->registryProperties(kRegistryClass);
    ASSERT_TRUE(registry);
    // In charge units voltage and current come straight from microvolts and microamps: 12.38 V is
    // 12380 and 3.2 A is 3200.
    EXPECT_EQ(*value(registry, "Voltage"), PropertyValue(12380));
    EXPECT_EQ(*value(registry, "InstantAmperage"), PropertyValue(3200));
    EXPECT_EQ(*value(registry, "DesignCapacity"), PropertyValue(5491));
    EXPECT_EQ(*value(registry, "NominalChargeCapacity"), PropertyValue(5595)); // above design
    EXPECT_EQ(*value(registry, "CycleCount"), PropertyValue(28));
    EXPECT_EQ(*value(registry, "ExternalConnected"), PropertyValue(true));
    // Charge units at the 11.55 V design voltage.
    EXPECT_EQ(*value(registry, "DesignEnergy"), PropertyValue(63421));
    // 5595 mAh × 11.55 V = 64622 mWh. The time below works out to 12.93 Wh at 39.6 W, 19.6
    // minutes, which rounds to 20.
    EXPECT_EQ(*value(registry, "FullChargeEnergy"), PropertyValue(64622));
    // (0.8 × 64.62 − 38.77) Wh at 12.38 V × 3.2 A.
    EXPECT_EQ(*value(registry, "TimeRemaining"), PropertyValue(20));

    // Four UCSI ports, one online; no PDO tree: the contract alone, no menu, no rating.
    EXPECT_EQ(reader->externalAdapterDetails(),
              (PropertyDictionary{{"Name", "ucsi-source-psy-USBC000:001"},
                                  {"Source", "USB-C PD"},
                                  {"Voltage", 20000},
                                  {"Current", 3000}}));
}

TEST(BatteryReaderFixture, PinePhoneChargerWithoutVoltageOrCurrent) {
    auto reader = makeLinuxBatteryReader(fixtureRoot("pinephone-axp20x"));
    const auto registry = reader->registryProperties(kRegistryClass);
    // A charger supply giving neither voltage, current nor profiles leaves only Name and Source in
    // the adapter details. With no threshold files the registry still names the battery.
    EXPECT_EQ(registry, (PropertyDictionary{
                            {"Voltage", 3968},
                            {"InstantAmperage", 812},
                            {"CurrentCapacity", 62},
                            {"IsCharging", true},
                            {"FullyCharged", false},
                            {"ExternalConnected", true},
                            {"AdapterDetails",
                             PropertyDictionary{{"Name", "axp20x-usb"}, {"Source", "USB DCP"}}},
                            {"BatteryName", "axp20x-battery"}, // no charge limit offered
                        }));
}

TEST(BatteryReaderFixture, AdjustableSupplyAndAnEnergyOnlyBattery) {
    auto reader = makeLinuxBatteryReader(fixtureRoot("usbc-avs-charger"));
    // The adjustable entry spans 9 to 20 V and carries the current of its upper part, 3250 mA.
    PropertyDictionary avs = profile(5, 20000, 3250, "adjustable");
    avs["MinVoltage"] = 9000;
    const PropertyDictionary expectedAdapter{
        {"Name", "port0"},
        {"Source", "USB-C PD"},
        {"UsbHvcMenu", PropertyList{profile(1, 5000, 3000), profile(2, 9000, 3000),
                                    profile(3, 15000, 3000), profile(4, 20000, 3250), avs}},
        // 20 V × 3.25 A above 15 V; 15 V × 4.33 A below gives less.
        {"Watts", 65},
    };
    EXPECT_EQ(reader->externalAdapterDetails(), expectedAdapter);

    // Energy units and no design voltage: no mAh to give, but the Wh the kernel gives.
    const auto registry = reader->registryProperties(kRegistryClass);
    // Without a design voltage the energies cannot become mAh, so both capacity keys are absent.
    EXPECT_FALSE(value(registry, "DesignCapacity"));
    EXPECT_FALSE(value(registry, "NominalChargeCapacity"));
    EXPECT_EQ(*value(registry, "DesignEnergy"), PropertyValue(58000));
    // energy_full passes through as mWh unchanged. The time below is 30.8 Wh at 42 W, 0.733 h,
    // which is exactly 44 minutes.
    EXPECT_EQ(*value(registry, "FullChargeEnergy"), PropertyValue(56000));
    // (56 − 25.2) Wh at 42 W, no charge limit.
    EXPECT_EQ(*value(registry, "TimeRemaining"), PropertyValue(44));
}

// With no battery every query gives its empty value, and chargeStatusError reports -ENODEV rather
// than 0.
TEST(BatteryReaderFixture, DesktopHasNoBattery) {
    auto reader = makeLinuxBatteryReader(fixtureRoot("desktop-no-battery"));
    EXPECT_EQ(reader->registryProperties(kRegistryClass), std::nullopt);
    EXPECT_TRUE(reader->powerSourceList().empty());
    EXPECT_EQ(reader->externalAdapterDetails(), std::nullopt);
    EXPECT_EQ(reader->chargeStatusDictionary(), std::nullopt);
    EXPECT_EQ(reader->chargeStatusError(), -ENODEV);
}

// The accessory batteries give no registry and no power source entry, yet the mains adapter is
// still reported on its own.
TEST(BatteryReaderFixture, AccessoryBatteriesAreNotTheMachinesBattery) {
    auto reader = makeLinuxBatteryReader(fixtureRoot("bt-accessories"));
    EXPECT_EQ(reader->registryProperties(kRegistryClass), std::nullopt);
    EXPECT_TRUE(reader->powerSourceList().empty());
    EXPECT_EQ(reader->externalAdapterDetails(),
              (PropertyDictionary{{"Name", "AC"}, {"Source", "Mains"}}));
}

TEST(BatteryReader, OnlyThePowerSourceClassNamesTheBattery) {
    // Same tree, two class names: only kRegistryClass gives a registry.
    auto reader = makeLinuxBatteryReader(fixtureRoot("thinkpad-usbc-pd"));
    EXPECT_EQ(reader->registryProperties(QStringLiteral("AppleSmartBattery")), std::nullopt);
    EXPECT_TRUE(reader->registryProperties(kRegistryClass));
}

TEST(BatteryReader, MissingTreeGivesEmptyResults) {
    // A root that does not exist is no error: each query gives its empty value.
    auto reader = makeLinuxBatteryReader(QStringLiteral("/nonexistent/corvane/sys"));
    EXPECT_EQ(reader->registryProperties(kRegistryClass), std::nullopt);
    EXPECT_TRUE(reader->powerSourceList().empty());
    EXPECT_EQ(reader->externalAdapterDetails(), std::nullopt);
    EXPECT_EQ(reader->chargeStatusDictionary(), std::nullopt);
}

// --- the current's sign -------------------------------------------------------------------

struct SignCase {
    const char* label;
    const char* status; // nullptr: `status` exists but cannot be read
    const char* currentNow;
    const char* powerNow;
    // InstantAmperage after the sign is fixed and microamps are rounded to the nearest milliamp.
    std::int64_t expectedMilliamps;
};

class BatteryCurrentSign : public ::testing::TestWithParam<SignCase> {};

// Status Charging forces a positive current and Discharging a negative one, whatever sign the
// driver printed. Not charging, Full, or a status that cannot be read keeps the driver's sign.
TEST_P(BatteryCurrentSign, StatusDecidesTheDirection) {
    const SignCase& c = GetParam();
    SysfsTree tree;
    writeSupply(tree, "battery", {{"type", "Battery"}, {"voltage_now", "12000000"}});
    if (c.status) {
        writeSupply(tree, "battery", {{"status", c.status}});
    } else {
        // A directory named status exists but cannot be read as a file, which is the
        // unreadable-status row.
        tree.mkdir("class/power_supply/battery/status");
    }
    if (c.currentNow) {
        writeSupply(tree, "battery", {{"current_now", c.currentNow}});
    }
    if (c.powerNow) {
        writeSupply(tree, "battery", {{"power_now", c.powerNow}});
    }
    SysfsBatteryReader reader(tree.root());
    const auto registry = reader.registryProperties(kRegistryClass);
    ASSERT_TRUE(value(registry, "InstantAmperage"));
    EXPECT_EQ(*value(registry, "InstantAmperage"), PropertyValue(c.expectedMilliamps));
}

// Worked rows: -326171 µA while charging gives +326 mA, 976 µA at Full rounds to 1 mA, and
// power_now of 24 W over 12 V gives 2000 mA when there is no current_now.
INSTANTIATE_TEST_SUITE_P(
    Drivers, BatteryCurrentSign,
    ::testing::Values(
        SignCase{"QualcommInvertedWhileCharging", "Charging", "-326171", nullptr, 326},
        SignCase{"AcpiMagnitudeWhileDischarging", "Discharging", "1500000", nullptr, -1500},
        SignCase{"AbiNegativeWhileDischarging", "Discharging", "-1500000", nullptr, -1500},
        SignCase{"EnergyUnitsCharging", "Charging", nullptr, "24000000", 2000},
        SignCase{"EnergyUnitsDischarging", "Discharging", nullptr, "-12000000", -1000},
        SignCase{"NotChargingKeepsDriverSign", "Not charging", "-2000", nullptr, -2},
        SignCase{"FullSmallLoad", "Full", "976", nullptr, 1},
        SignCase{"UnreadableStatusKeepsDriverSign", nullptr, "-700000", nullptr, -700}),
    testing::ByLabel());

// --- what the files say about the battery's power ------------------------------------------

struct FlowCase {
    const char* label;
    SupplyFiles files;
    // nullopt means neither reader may give a value.
    std::optional<std::int64_t> milliamps; // InstantAmperage, and the battery rail in mA
};

class BatteryFlowReading : public ::testing::TestWithParam<FlowCase> {};

// The same tree is read by SysfsBatteryReader and SysfsSensorReader. When the current is judged
// trustworthy, the rail in amps times 1000 must match InstantAmperage within 0.5 mA; otherwise
// both must stay silent.
TEST_P(BatteryFlowReading, BothReadersGiveTheCurrentOnlyWhenItIsTrue) {
    const FlowCase& c = GetParam();
    SysfsTree tree;
    writeSupplies(tree, {{"BAT0/type", "Battery"}});
    writeSupplies(tree, c.files);
    SysfsBatteryReader battery(tree.root());
    const auto registry = battery.registryProperties(kRegistryClass);
    const PropertyValue* amperage = value(registry, "InstantAmperage");
    SysfsSensorReader sensors(tree.root());
    std::optional<double> rail;
    for (const Reading& reading : sensors.readAll()) {
        // The rail is picked out by its reading name; if several readings share it, the last one
        // wins.
        if (reading.name == QStringLiteral("Charger IQ0B")) {
            rail = reading.value;
        }
    }
    if (c.milliamps) {
        ASSERT_TRUE(amperage);
        EXPECT_EQ(*amperage, PropertyValue(*c.milliamps));
        ASSERT_TRUE(rail);
        EXPECT_NEAR(*rail * 1000.0, double(*c.milliamps), 0.5);
    } else {
        EXPECT_FALSE(amperage);
        EXPECT_EQ(rail, std::nullopt);
    }
}

// In rows counting in energy, current_now is taken as a current or a power by what is plausible:
// the old-ACPI row gives 7.4 W over 15.4 V = 480.5 mA, shown as -481 while discharging. Rows with
// charge_now take current_now as a current as printed.
INSTANTIATE_TEST_SUITE_P(
    Drivers, BatteryFlowReading,
    ::testing::Values(
        // Full and drawing nothing, whatever small load current_now still shows.
        FlowCase{"FullBatteryDrawsWhatPowerNowSays",
                 {{"BAT0/status", "Full"}, {"BAT0/power_now", "0"}, {"BAT0/current_now", "780000"},
                  {"BAT0/voltage_now", "12050000"}, {"BAT0/energy_full", "50000000"}},
                 0},
        // Older ACPI: 7.4 W in current_now. Read as 7.4 A it would be 114 W, draining the
        // 52.5 Wh pack in under half an hour: it is the power.
        FlowCase{"OldAcpiPowerInCurrentNow",
                 {{"BAT0/status", "Discharging"}, {"BAT0/current_now", "7400000"},
                  {"BAT0/voltage_now", "15400000"}, {"BAT0/energy_now", "30000000"},
                  {"BAT0/energy_full", "52500000"}},
                 -481},
        // 1 A at 15.4 V or 1 W: both could be true, so neither is shown.
        FlowCase{"AmbiguousEnergyBatteryShowsNothing",
                 {{"BAT0/status", "Discharging"}, {"BAT0/current_now", "1000000"},
                  {"BAT0/voltage_now", "15400000"}, {"BAT0/energy_now", "30000000"},
                  {"BAT0/energy_full", "52500000"}},
                 std::nullopt},
        FlowCase{"EnergyBatteryWithoutVoltageShowsNothing",
                 {{"BAT0/status", "Discharging"}, {"BAT0/current_now", "7400000"},
                  {"BAT0/energy_now", "30000000"}, {"BAT0/energy_full", "52500000"}},
                 std::nullopt},
        FlowCase{"ChargeUnitsCurrentIsACurrent",
                 {{"BAT0/status", "Discharging"}, {"BAT0/current_now", "7400000"},
                  {"BAT0/voltage_now", "11550000"}, {"BAT0/charge_now", "3000000"},
                  {"BAT0/charge_full", "5000000"}},
                 -7400},
        // A gauge that prints both families counts in charge (as UPower reads it).
        FlowCase{"BothFamiliesCountInCharge",
                 {{"BAT0/status", "Charging"}, {"BAT0/current_now", "1500000"},
                  {"BAT0/voltage_now", "12000000"}, {"BAT0/charge_now", "3000000"},
                  {"BAT0/charge_full", "5000000"}, {"BAT0/energy_now", "36000000"}},
                 1500}),
    testing::ByLabel());

// --- status, charge and time ---------------------------------------------------------------

struct StatusCase {
    const char* label;
    SupplyFiles files;
    const char* statusText;
};

class BatteryStatus : public ::testing::TestWithParam<StatusCase> {};

// statusText weighs every battery's status and capacity together with whether a mains supply is
// listed and online.
TEST_P(BatteryStatus, SaysWhatTheMachineDoes) {
    SysfsTree tree;
    writeSupplies(tree, GetParam().files);
    SysfsBatteryReader reader(tree.root());
    EXPECT_EQ(snapshotOf(reader).statusText(), QString::fromUtf8(GetParam().statusText));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatteryStatus,
    ::testing::Values(
        // No mains supply listed: the discharging pack powers the machine, while the second
        // one idles ("Not charging" on battery too).
        StatusCase{"DischargingBesideAnIdlePackIsOnBattery",
                   {{"BAT0/type", "Battery"}, {"BAT0/status", "Discharging"}, {"BAT0/capacity", "70"},
                    {"BAT1/type", "Battery"}, {"BAT1/status", "Not charging"}, {"BAT1/capacity", "95"}},
                   "On battery"},
        // The firmware no longer tops up a full pack and says "Not charging".
        StatusCase{"NotChargingAtHundredOnMainsIsFull",
                   {{"AC/type", "Mains"}, {"AC/online", "1"},
                    {"BAT0/type", "Battery"}, {"BAT0/status", "Not charging"}, {"BAT0/capacity", "100"}},
                   "Full"},
        StatusCase{"FullPackBesideANotChargingFullPackIsFull",
                   {{"AC/type", "Mains"}, {"AC/online", "1"},
                    {"BAT0/type", "Battery"}, {"BAT0/status", "Full"}, {"BAT0/capacity", "100"},
                    {"BAT1/type", "Battery"}, {"BAT1/status", "Not charging"}, {"BAT1/capacity", "100"}},
                   "Full"},
        StatusCase{"NotChargingPartlyFullOnMains",
                   {{"AC/type", "Mains"}, {"AC/online", "1"},
                    {"BAT0/type", "Battery"}, {"BAT0/status", "Not charging"}, {"BAT0/capacity", "40"}},
                   "Plugged in, not charging"}),
    testing::ByLabel());

struct LevelCase {
    const char* label;
    const char* level;
    const char* capacity; // nullptr: no capacity file
    std::optional<std::int64_t> percent;
    // Whether the percentage came from capacity_level rather than capacity.
    bool approximate;
};

class BatteryLevel : public ::testing::TestWithParam<LevelCase> {};

// capacity_level alone gives a fixed, approximate percentage. A capacity file overrides it exactly
// and clears the flag, while Unknown gives neither a percentage nor the flag.
TEST_P(BatteryLevel, ALevelAloneGivesARoughPercentage) {
    const LevelCase& c = GetParam();
    SysfsTree tree;
    writeSupplies(tree, {{"BAT0/type", "Battery"}, {"BAT0/status", "Discharging"},
                         {"BAT0/capacity_level", c.level}});
    if (c.capacity) {
        writeSupplies(tree, {{"BAT0/capacity", c.capacity}});
    }
    SysfsBatteryReader reader(tree.root());
    const PowerSnapshot s = snapshotOf(reader);
    EXPECT_EQ(s.percent(), c.percent);
    EXPECT_EQ(s.percentIsApproximate(), c.approximate);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BatteryLevel,
    ::testing::Values(LevelCase{"Full", "Full", nullptr, 100, true},
                      LevelCase{"High", "High", nullptr, 80, true},
                      LevelCase{"Normal", "Normal", nullptr, 50, true},
                      LevelCase{"Low", "Low", nullptr, 10, true},
                      LevelCase{"Critical", "Critical", nullptr, 2, true},
                      LevelCase{"Unknown", "Unknown", nullptr, std::nullopt, false},
                      LevelCase{"CapacityWins", "Normal", "63", 63, false}),
    testing::ByLabel());

struct TimeCase {
    const char* label;
    SupplyFiles files;
    std::optional<std::int64_t> minutes;
    bool estimate;
};

class BatteryTime : public ::testing::TestWithParam<TimeCase> {};

// A time is worked out from energy, power and any end threshold only when the kernel gives no
// time_*_now. The kernel's own time is shown as it is, not as an estimate.
TEST_P(BatteryTime, WorkedOutWhenTheKernelGivesNone) {
    const TimeCase& c = GetParam();
    SysfsTree tree;
    writeSupplies(tree, {{"AC/type", "Mains"}, {"BAT0/type", "Battery"}});
    writeSupplies(tree, c.files);
    SysfsBatteryReader reader(tree.root());
    const PowerSnapshot s = snapshotOf(reader);
    EXPECT_EQ(s.timeRemainingMinutes(), c.minutes);
    EXPECT_EQ(s.timeRemainingIsEstimate(), c.estimate);
}

// ChargingToFull: 20.048 Wh at 38.5 W is 31.2 minutes, so 31. AboveTheLimit: 42.6 Wh already
// exceeds 0.8 × 50.12 = 40.1 Wh. TheKernelsOwnTimeWins: 5430 s is 90.5 minutes, rounded to 91,
// though 30 Wh at 10 W would give 180.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatteryTime,
    ::testing::Values(
        // (0.8 × 50.12 − 30.072) Wh at 38.5 W: 15.6 minutes.
        TimeCase{"ChargingToTheLimit",
                 {{"AC/online", "1"}, {"BAT0/status", "Charging"}, {"BAT0/energy_now", "30072000"},
                  {"BAT0/energy_full", "50120000"}, {"BAT0/power_now", "38500000"},
                  {"BAT0/charge_control_end_threshold", "80"}},
                 16, true},
        TimeCase{"ChargingToFull",
                 {{"AC/online", "1"}, {"BAT0/status", "Charging"}, {"BAT0/energy_now", "30072000"},
                  {"BAT0/energy_full", "50120000"}, {"BAT0/power_now", "38500000"},
                  {"BAT0/charge_control_end_threshold", "100"}},
                 31, true},
        // 24 Wh left (2 Ah at 12 V) at 12 W.
        TimeCase{"DischargingInChargeUnits",
                 {{"AC/online", "0"}, {"BAT0/status", "Discharging"}, {"BAT0/charge_now", "2000000"},
                  {"BAT0/charge_full", "4000000"}, {"BAT0/voltage_min_design", "12000000"},
                  {"BAT0/current_now", "1000000"}, {"BAT0/voltage_now", "12000000"}},
                 120, true},
        // 0.3 W from a 50 Wh pack: a week; nothing worth showing.
        TimeCase{"TrickleGivesNothing",
                 {{"AC/online", "0"}, {"BAT0/status", "Discharging"}, {"BAT0/energy_now", "30000000"},
                  {"BAT0/energy_full", "50000000"}, {"BAT0/power_now", "300000"}},
                 std::nullopt, false},
        TimeCase{"NoPowerGivesNothing",
                 {{"AC/online", "0"}, {"BAT0/status", "Discharging"}, {"BAT0/energy_now", "30000000"},
                  {"BAT0/energy_full", "50000000"}},
                 std::nullopt, false},
        TimeCase{"AboveTheLimitGivesNothing",
                 {{"AC/online", "1"}, {"BAT0/status", "Charging"}, {"BAT0/energy_now", "42600000"},
                  {"BAT0/energy_full", "50120000"}, {"BAT0/power_now", "5000000"},
                  {"BAT0/charge_control_end_threshold", "80"}},
                 std::nullopt, false},
        TimeCase{"NotChargingGivesNothing",
                 {{"AC/online", "1"}, {"BAT0/status", "Not charging"}, {"BAT0/energy_now", "30000000"},
                  {"BAT0/energy_full", "50000000"}, {"BAT0/power_now", "2000000"}},
                 std::nullopt, false},
        TimeCase{"TheKernelsOwnTimeWins",
                 {{"AC/online", "0"}, {"BAT0/status", "Discharging"}, {"BAT0/energy_now", "30000000"},
                  {"BAT0/energy_full", "50000000"}, {"BAT0/power_now", "10000000"},
                  {"BAT0/time_to_empty_now", "5430"}},
                 91, false}),
    testing::ByLabel());

// --- several batteries, units, garbage ----------------------------------------------------

TEST(BatteryReader, CombinesSeveralBatteriesIntoOneEntry) {
    SysfsTree tree;
    writeSupply(tree, "AC", {{"type", "Mains"}, {"online", "1"}});
    // Internal pack charging at 12 W, external pack full, a third slot empty.
    writeSupply(tree, "BAT0", {{"type", "Battery"}, {"status", "Charging"}, {"capacity", "40"},
                               {"voltage_now", "12000000"}, {"power_now", "12000000"},
                               {"energy_now", "20000000"}, {"energy_full", "50000000"},
                               {"energy_full_design", "48000000"}, {"voltage_min_design", "12000000"},
                               {"cycle_count", "10"}, {"temp", "301"}});
    writeSupply(tree, "BAT1", {{"type", "Battery"}, {"status", "Full"}, {"capacity", "100"},
                               {"voltage_now", "12500000"}, {"current_now", "0"},
                               {"charge_now", "2000000"}, {"charge_full", "2000000"},
                               {"charge_full_design", "2000000"}, {"voltage_min_design", "12000000"},
                               {"temp", "325"}});
    writeSupply(tree, "BAT2", {{"type", "Battery"}, {"present", "0"}, {"status", "Unknown"}});
    SysfsBatteryReader reader(tree.root());
    // BAT1 counts in charge, so its 2 Ah becomes 24 Wh at its 12 V design voltage before the sums.
    // BAT2, with present at 0, is left out. Temperature 3250 is BAT1's temp of 325 scaled by ten,
    // not an average of the two packs. NominalChargeCapacity: 50 Wh over 12 V is 4166.7 mAh,
    // rounded to 4167.
    const auto registry = reader.registryProperties(kRegistryClass);

    // 20 Wh + 24 Wh of 50 Wh + 24 Wh is 59 %; 12 W at BAT0's 12 V is 1000 mA.
    EXPECT_EQ(registry, (PropertyDictionary{{"Voltage", 12000},
                                            {"InstantAmperage", 1000},
                                            {"Temperature", 3250},
                                            {"CurrentCapacity", 59},
                                            {"IsCharging", true},
                                            {"FullyCharged", false},
                                            {"ExternalConnected", true},
                                            {"CycleCount", 10},
                                            {"DesignCapacity", 4000 + 2000},
                                            {"NominalChargeCapacity", 4167 + 2000},
                                            {"DesignEnergy", 48000 + 24000},
                                            {"FullChargeEnergy", 50000 + 24000},
                                            // 30 Wh missing from BAT0 at 12 W.
                                            {"TimeRemaining", 150},
                                            {"TimeRemainingIsEstimate", true},
                                            {"AdapterDetails",
                                             PropertyDictionary{{"Name", "AC"}, {"Source", "Mains"}}},
                                            {"BatteryName", "BAT0"}})); // the first battery's
    // powerSourceList keeps one entry per present battery in directory order: BAT0, then BAT1.
    const auto sources = reader.powerSourceList();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(*lookup(&sources[0], "Name"), PropertyValue("BAT0"));
    EXPECT_EQ(*lookup(&sources[1], "Current Capacity"), PropertyValue(100));
}

TEST(BatteryReader, AHugeTreeIsReadOnlyInPart) {
    SysfsTree tree;
    // 100 batteries, each at 50 %: only 32 of them are listed.
    for (int i = 0; i < 100; ++i) {
        writeSupply(tree, QStringLiteral("BAT%1").arg(i),
                    {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "50"}});
    }
    SysfsBatteryReader reader(tree.root());
    // Every pack shows 50 %, so CurrentCapacity is 50 however many packs are read.
    EXPECT_EQ(*value(reader.registryProperties(kRegistryClass), "CurrentCapacity"), PropertyValue(50));
    EXPECT_EQ(reader.powerSourceList().size(), 32u);
}

TEST(BatteryReader, UnreadableAndGarbageAttributesAreLeftOut) {
    SysfsTree tree;
    writeSupply(tree, "AC", {{"type", "Mains"}, {"online", "1"}});
    // Each bad attribute is dropped on its own while the rest still count: the text capacity, the
    // temperature that does not fit an integer, and the negative time_to_full_now.
    writeSupply(tree, "BAT0", {{"type", "Battery"}, {"capacity", "abc"},
                               {"energy_now", "30000000"}, {"energy_full", "60000000"},
                               {"temp", "99999999999999999999"}, {"cycle_count", "0"},
                               {"time_to_full_now", "-1"}});
    tree.makeUnreadable("class/power_supply/BAT0/status");
    // A 64 KiB run of digits is not read as a voltage.
    tree.write("class/power_supply/BAT0/voltage_now", std::string(1 << 16, '1'));
    tree.write("class/power_supply/BAT0/current_now", std::string("\x01\xff\x00\x7f", 4));
    // Overwrites the cycle count of 0 written above, so the final value is negative and is left
    // out.
    tree.write("class/power_supply/BAT0/cycle_count", "-5\n");
    SysfsBatteryReader reader(tree.root());
    // With status unreadable there is no IsCharging, FullyCharged or time, and ExternalConnected
    // rests on AC alone.
    EXPECT_EQ(reader.registryProperties(kRegistryClass),
              (PropertyDictionary{{"CurrentCapacity", 50}, // from energy now / full
                                  {"ExternalConnected", true},
                                  {"BatteryName", "BAT0"},
                                  {"FullChargeEnergy", 60000},
                                  {"AdapterDetails",
                                   PropertyDictionary{{"Name", "AC"}, {"Source", "Mains"}}}}));
}

// 5430 s rounds to 91 minutes, in both the registry and the power source entry. A time_to_full_now
// of 0 gives no Time to Full Charge key.
TEST(BatteryReader, DriverTimesBecomeMinutes) {
    SysfsTree tree;
    writeSupply(tree, "macsmc-battery", {{"type", "Battery"}, {"status", "Discharging"},
                                         {"time_to_empty_now", "5430"}, {"time_to_full_now", "0"}});
    SysfsBatteryReader reader(tree.root());
    EXPECT_EQ(*value(reader.registryProperties(kRegistryClass), "TimeRemaining"), PropertyValue(91));
    const auto sources = reader.powerSourceList();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(*lookup(&sources[0], "Time to Empty"), PropertyValue(91));
    EXPECT_FALSE(contains(&sources[0], "Time to Full Charge"));
    // No charger listed and the battery discharging: on battery power.
    EXPECT_EQ(*value(reader.registryProperties(kRegistryClass), "ExternalConnected"),
              PropertyValue(false));
}

// --- USB-C ports -------------------------------------------------------------------------

void writeUcsi(const SysfsTree& tree, int connector, const char* online, const char* microvolts,
               const char* microamps) {
    // The connector is padded to three digits, so connector 1 becomes USBC000:001. An online of
    // "0" selects C in usb_type and anything else selects PD; with online null no online file is
    // written.
    const QString name = QStringLiteral("ucsi-source-psy-USBC000:%1").arg(connector, 3, 10, QLatin1Char('0'));
    writeSupply(tree, name, {{"type", "USB"}, {"scope", "System"},
                             {"usb_type", online && std::string(online) == "0" ? "[C] PD PD_PPS" : "C [PD] PD_PPS"},
                             {"voltage_now", microvolts}, {"current_now", microamps}});
    if (online) {
        writeSupply(tree, name, {{"online", online}});
    }
}

TEST(BatteryReader, PicksThePortThatIsOnlineAndSinking) {
    SysfsTree tree;
    writeSupply(tree, "BAT0", {{"type", "Battery"}, {"status", "Charging"}});
    // Port 0 powers a phone; port 1 sinks from a 45 W charger at 15 V.
    writeUcsi(tree, 1, "1", "5000000", "1500000");
    writeUcsi(tree, 2, "1", "15000000", "3000000");
    writePort(tree, 0, "[source] sink", true,
              {{"1:fixed_supply", {{"voltage", "5000mV"}, {"maximum_current", "900mA"}}}});
    writePort(tree, 1, "source [sink]", true,
              {{"1:fixed_supply", {{"voltage", "5000mV"}, {"maximum_current", "3000mA"}}},
               {"2:fixed_supply", {{"voltage", "15000mV"}, {"maximum_current", "3000mA"}}}});
    SysfsBatteryReader reader(tree.root());
    EXPECT_EQ(reader.externalAdapterDetails(),
              (PropertyDictionary{{"Name", "ucsi-source-psy-USBC000:002"},
                                  {"Source", "USB-C PD"},
                                  {"UsbHvcMenu", PropertyList{profile(1, 5000, 3000), profile(2, 15000, 3000)}},
                                  {"Watts", 45},
                                  {"Voltage", 15000},
                                  {"Current", 3000},
                                  {"UsbHvcHvcIndex", 2}}));
}

TEST(BatteryReader, ProgrammableProfilesNeverYieldGarbageFigures) {
    SysfsTree tree;
    writeSupply(tree, "BAT0", {{"type", "Battery"}, {"status", "Charging"}});
    // UCSI decodes the last (programmable) object as fixed: 13.2 V, 3.56 A of nonsense.
    writeUcsi(tree, 1, "1", "9000000", "2000000");
    // The supply's voltage_max and current_max appear nowhere in the expected details.
    writeSupply(tree, "ucsi-source-psy-USBC000:001",
                {{"voltage_max", "13200000"}, {"current_max", "3560000"}});
    writePort(tree, 0, "source [sink]", true,
              {{"1:fixed_supply", {{"voltage", "5000mV"}, {"maximum_current", "3000mA"}}},
               {"2:fixed_supply", {{"voltage", "9000mV"}, {"maximum_current", "3000mA"}}},
               {"3:programmable_supply", {{"minimum_voltage", "3300mV"},
                                          {"maximum_voltage", "11000mV"},
                                          {"maximum_current", "5000mA"}}}});
    SysfsBatteryReader reader(tree.root());
    auto adapter = reader.externalAdapterDetails();
    // Watts 55 is the programmable profile's 11 V × 5 A, above the fixed 9 V × 3 A = 27 W.
    PropertyDictionary pps = profile(3, 11000, 5000, "programmable");
    pps["MinVoltage"] = 3300;
    const PropertyList menu{profile(1, 5000, 3000), profile(2, 9000, 3000), pps};
    // 9 V / 2 A fits both the fixed 9 V and the programmable profile: no index.
    EXPECT_EQ(adapter, (PropertyDictionary{{"Name", "ucsi-source-psy-USBC000:001"},
                                           {"Source", "USB-C PD"},
                                           {"UsbHvcMenu", menu},
                                           {"Watts", 55},
                                           {"Voltage", 9000},
                                           {"Current", 2000}}));

    // A contract that is no advertised profile is a decoding artefact: left out.
    writeSupply(tree, "ucsi-source-psy-USBC000:001",
                {{"voltage_now", "13200000"}, {"current_now", "3560000"}});
    // The same reader sees the rewritten files on its next call. 13.2 V exceeds the programmable
    // 11 V maximum and fits no fixed profile, so Voltage, Current and the index go while Watts
    // stays.
    adapter = reader.externalAdapterDetails();
    EXPECT_FALSE(value(adapter, "Voltage"));
    EXPECT_FALSE(value(adapter, "Current"));
    EXPECT_FALSE(value(adapter, "UsbHvcHvcIndex"));
    EXPECT_EQ(*value(adapter, "Watts"), PropertyValue(55));
}

TEST(BatteryReader, PortsThatNeverSayOnline) {
    SysfsTree tree;
    // Without an online file the connector still counts as the adapter, and ExternalConnected is
    // true while the battery is not charging.
    writeSupply(tree, "BAT0", {{"type", "Battery"}, {"status", "Not charging"}, {"capacity", "80"}});
    writeUcsi(tree, 1, nullptr, "20000000", "3000000"); // no `online` file
    writePort(tree, 0, "source [sink]", true,
              {{"1:fixed_supply", {{"voltage", "5000"}, {"maximum_current", "3000mA"}}}, // bare number
               {"2:fixed_supply", {{"voltage", "20000mV"}, {"maximum_current", "3000mA"}}},
               {"3:fixed_supply", {{"voltage", "9000uV"}, {"maximum_current", "3000mA"}}}}); // bad unit
    SysfsBatteryReader reader(tree.root());
    const auto registry = reader.registryProperties(kRegistryClass);
    EXPECT_EQ(*value(registry, "ExternalConnected"), PropertyValue(true));
    const auto adapter = reader.externalAdapterDetails();
    // The bare "5000" reads as millivolts, while "9000uV" drops its whole profile; the menu keeps
    // indices 1 and 2, and the 20 V, 3 A contract matches index 2.
    EXPECT_EQ(*value(adapter, "Name"), PropertyValue("ucsi-source-psy-USBC000:001"));
    EXPECT_EQ(*value(adapter, "UsbHvcMenu"),
              PropertyValue(PropertyList{profile(1, 5000, 3000), profile(2, 20000, 3000)}));
    EXPECT_EQ(*value(adapter, "UsbHvcHvcIndex"), PropertyValue(2));
}

TEST(BatteryReader, AdjustableSupplyCurrentDependsOnTheVoltage) {
    // Builds a fresh tree and reader on each call, so each pair of currents is checked alone.
    const auto adapterWith = [](const char* lowerCurrent, const char* upperCurrent) {
        SysfsTree tree;
        writeSupply(tree, "BAT0", {{"type", "Battery"}, {"status", "Charging"}});
        // A contract of 12 V at 4.3 A: more than any fixed profile or the adjustable supply's
        // current above 15 V gives, within what it gives below.
        writeUcsi(tree, 1, "1", "12000000", "4300000");
        writePort(tree, 0, "source [sink]", true,
                  {{"1:fixed_supply", {{"voltage", "5000mV"}, {"maximum_current", "3000mA"}}},
                   {"2:fixed_supply", {{"voltage", "15000mV"}, {"maximum_current", "3000mA"}}},
                   {"3:spr_adjustable_voltage_supply",
                    {{"maximum_current_9V_to_15V", lowerCurrent},
                     {"maximum_current_15V_to_20V", upperCurrent},
                     {"peak_current", "0"}}}});
        return SysfsBatteryReader(tree.root()).externalAdapterDetails();
    };

    // 20 V × 3.25 A = 65 W beats 15 V × 4.33 A = 64.95 W. The 12 V, 4.3 A contract exceeds every
    // fixed profile's 3 A and the upper 3.25 A but fits the lower 4.33 A, so index 3.
    auto adapter = adapterWith("4330mA", "3250mA");
    PropertyDictionary avs = profile(3, 20000, 3250, "adjustable");
    avs["MinVoltage"] = 9000;
    EXPECT_EQ(*value(adapter, "UsbHvcMenu"),
              PropertyValue(PropertyList{profile(1, 5000, 3000), profile(2, 15000, 3000), avs}));
    EXPECT_EQ(*value(adapter, "Watts"), PropertyValue(65));
    EXPECT_EQ(*value(adapter, "UsbHvcHvcIndex"), PropertyValue(3));
    EXPECT_EQ(*value(adapter, "Current"), PropertyValue(4300));

    // Nothing offered above 15 V: the range stops there, at the lower current.
    adapter = adapterWith("4330mA", "0mA");
    avs = profile(3, 15000, 4330, "adjustable");
    avs["MinVoltage"] = 9000;
    EXPECT_EQ(*value(adapter, "UsbHvcMenu"),
              PropertyValue(PropertyList{profile(1, 5000, 3000), profile(2, 15000, 3000), avs}));
    EXPECT_EQ(*value(adapter, "UsbHvcHvcIndex"), PropertyValue(3));

    // Neither current readable: no profile to show.
    adapter = adapterWith("4330uA", "3250uA");
    EXPECT_EQ(*value(adapter, "UsbHvcMenu"),
              PropertyValue(PropertyList{profile(1, 5000, 3000), profile(2, 15000, 3000)}));
}

TEST(BatteryReader, UsbCChargerBehindTheAcpiAdapter) {
    // No UCSI supply at all: the ACPI adapter says online, the Type-C port says who.
    SysfsTree tree;
    // Name comes from the Type-C port and Manufacturer from the partner's id_header. Watts is 20 V
    // × 2.25 A = 45 W. With no UCSI supply there is no measured contract, so Voltage, Current and
    // index are absent.
    writeSupply(tree, "BAT0", {{"type", "Battery"}, {"status", "Charging"}});
    writeSupply(tree, "AC", {{"type", "Mains"}, {"online", "1"}});
    writePort(tree, 0, "source [sink]", true,
              {{"1:fixed_supply", {{"voltage", "5000mV"}, {"maximum_current", "3000mA"}}},
               {"2:fixed_supply", {{"voltage", "20000mV"}, {"maximum_current", "2250mA"}}}});
    tree.value("class/typec/port0-partner/identity/id_header", "0x0c0005ac");
    tree.value("class/typec/port0-partner/identity/product", "0x00000000");
    SysfsBatteryReader reader(tree.root());
    EXPECT_EQ(reader.externalAdapterDetails(),
              (PropertyDictionary{{"Name", "port0"},
                                  {"Manufacturer", "VID 0x05ac"},
                                  {"Source", "USB-C PD"},
                                  {"UsbHvcMenu", PropertyList{profile(1, 5000, 3000), profile(2, 20000, 2250)}},
                                  {"Watts", 45}}));
}

// Figures a partner may advertise whose product does not fit in 64 bits: the rated watts
// stay a positive figure instead of wrapping around.
TEST(BatteryReader, AbsurdProfilesDoNotOverflowTheRatedWatts) {
    SysfsTree tree;
    writeSupply(tree, "BAT0", {{"type", "Battery"}, {"status", "Charging"}});
    writeSupply(tree, "AC", {{"type", "Mains"}, {"online", "1"}});
    writePort(tree, 0, "source [sink]", true,
              {{"1:fixed_supply", {{"voltage", "9000000000000000000mV"}, {"maximum_current", "5000mA"}}},
               {"2:battery", {{"minimum_voltage", "5000mV"}, {"maximum_voltage", "20000mV"},
                              {"maximum_power", "9000000000000000000mW"}}}});
    SysfsBatteryReader reader(tree.root());
    const auto details = reader.externalAdapterDetails();
    const PropertyValue* watts = value(details, "Watts");
    ASSERT_NE(watts, nullptr);
    // Watts must also come back as an integer, so a value stored in some other form fails here
    // too.
    const auto asInteger = integerValue(*watts);
    ASSERT_TRUE(asInteger);
    EXPECT_GT(*asInteger, 0);
}

TEST(BatteryReader, WirelessAndMeasuredChargers) {
    SysfsTree tree;
    writeSupply(tree, "battery", {{"type", "Battery"}, {"status", "Charging"}});
    writeSupply(tree, "usb", {{"type", "USB"}, {"online", "0"}});
    // Only the online supply counts: the offline USB one is skipped, and the wireless one is named
    // with IsWireless set. Its voltage and current are not copied into the details.
    writeSupply(tree, "wireless", {{"type", "Wireless"}, {"online", "1"},
                                   {"voltage_now", "9000000"}, {"current_now", "800000"}});
    SysfsBatteryReader reader(tree.root());
    // A measured input is a rail for the sensor reader, not a contract of the adapter.
    EXPECT_EQ(reader.externalAdapterDetails(),
              (PropertyDictionary{{"Name", "wireless"}, {"Source", "Wireless"}, {"IsWireless", true}}));
}

// --- charge hold ---------------------------------------------------------------------------

struct HoldCase {
    const char* label;
    const char* behaviour;
    const char* status;
    const char* capacity;
    const char* start;
    const char* end;
    const char* acOnline;
    bool held;
};

class ChargeHold : public ::testing::TestWithParam<HoldCase> {};

// Held on AC when charge_behaviour has inhibit-charge or inhibit-charge-awake bracketed, or when
// status is Not charging with capacity from the start threshold up to an end below 100. Thus 60
// under a start of 75 is not held, an end of 100 never holds, and on battery nothing is held.
// chargeStatusError stays 0 in every row.
TEST_P(ChargeHold, ReportsAHoldOnlyWhenTheKernelHoldsCharging) {
    const HoldCase& c = GetParam();
    SysfsTree tree;
    writeSupply(tree, "AC", {{"type", "Mains"}, {"online", c.acOnline}});
    writeSupply(tree, "BAT0", {{"type", "Battery"}, {"status", c.status}, {"capacity", c.capacity}});
    if (c.behaviour) {
        writeSupply(tree, "BAT0", {{"charge_behaviour", c.behaviour}});
    }
    if (c.start) {
        writeSupply(tree, "BAT0", {{"charge_control_start_threshold", c.start}});
    }
    if (c.end) {
        writeSupply(tree, "BAT0", {{"charge_stop_threshold", c.end}}); // the older name
    }
    SysfsBatteryReader reader(tree.root());
    const auto status = reader.chargeStatusDictionary();
    EXPECT_EQ(reader.chargeStatusError(), 0);
    if (c.held) {
        EXPECT_EQ(status, (PropertyDictionary{{"chargeStatus", "Charging On Hold"}}));
    } else {
        EXPECT_EQ(status, std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChargeHold,
    ::testing::Values(
        HoldCase{"InhibitOnAc", "auto [inhibit-charge] force-discharge", "Not charging", "55", nullptr, nullptr, "1", true},
        HoldCase{"InhibitAwakeOnAc", "auto [inhibit-charge-awake]", "Not charging", "30", nullptr, nullptr, "1", true},
        HoldCase{"InhibitOnBattery", "auto [inhibit-charge]", "Discharging", "55", nullptr, nullptr, "0", false},
        HoldCase{"AtEndThreshold", "[auto] inhibit-charge", "Not charging", "80", "75", "80", "1", true},
        HoldCase{"BetweenThresholds", nullptr, "Not charging", "78", "75", "80", "1", true},
        HoldCase{"BelowStartThreshold", nullptr, "Not charging", "60", "75", "80", "1", false},
        HoldCase{"NoThresholds", nullptr, "Not charging", "80", nullptr, nullptr, "1", false},
        HoldCase{"LimitAtHundred", nullptr, "Not charging", "97", "95", "100", "1", false},
        HoldCase{"ChargingUnderLimit", nullptr, "Charging", "70", "75", "80", "1", false}),
    testing::ByLabel());

struct LimitCase {
    const char* label;
    const char* start;
    const char* end;
    // Each value is nullopt when its file is missing or not a usable number.
    std::optional<std::int64_t> expectedEnd;
    std::optional<std::int64_t> expectedStart;
};

class ChargeLimitRead : public ::testing::TestWithParam<LimitCase> {};

// The thresholds go into the registry only as read, and BatteryName names the battery whether or
// not any threshold exists.
TEST_P(ChargeLimitRead, GivesTheThresholdsTheDriverOffersAndNothingElse) {
    const LimitCase& c = GetParam();
    SysfsTree tree;
    writeSupply(tree, "BAT0", {{"type", "Battery"}, {"status", "Charging"}, {"capacity", "50"}});
    if (c.start) {
        writeSupply(tree, "BAT0", {{"charge_control_start_threshold", c.start}});
    }
    if (c.end) {
        writeSupply(tree, "BAT0", {{"charge_control_end_threshold", c.end}});
    }
    SysfsBatteryReader reader(tree.root());
    const auto registry = reader.registryProperties(kRegistryClass);
    ASSERT_TRUE(registry);
    const auto integer = [&](const char* key) { return integerValue(*registry, QString::fromUtf8(key)); };
    EXPECT_EQ(integer("ChargeLimitEnd"), c.expectedEnd);
    EXPECT_EQ(integer("ChargeLimitStart"), c.expectedStart);
    EXPECT_EQ(textValue(*registry, QStringLiteral("BatteryName")), QStringLiteral("BAT0"));
}

// A start of 101 falls outside 0 to 100 and is dropped while the end of 80 stays; an end of "full"
// is no number, so neither key is given.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChargeLimitRead,
    ::testing::Values(LimitCase{"both", "75", "80", 80, 75},
                      LimitCase{"end only", nullptr, "60", 60, std::nullopt},
                      // The start as printed: the model decides that 0 is none in use.
                      LimitCase{"start of zero", "0", "90", 90, 0},
                      LimitCase{"no limit at a hundred", "0", "100", 100, 0},
                      LimitCase{"start out of range", "101", "80", 80, std::nullopt},
                      LimitCase{"none offered", nullptr, nullptr, std::nullopt, std::nullopt},
                      LimitCase{"unreadable end", nullptr, "full", std::nullopt, std::nullopt}),
    testing::ByLabel());

// BatteryDriver is the name of the directory reached through BAT0's device link and then that
// device's driver link. With no threshold files there is still no ChargeLimitEnd.
TEST(BatteryReader, NamesTheDriverOfABatteryThatOffersNoLimit) {
    SysfsTree tree;
    writeSupply(tree, "BAT0", {{"type", "Battery"}, {"status", "Discharging"}});
    QDir().mkpath(tree.path("devices/LNXSYSTM:00/PNP0C0A:00"));
    QDir().mkpath(tree.path("bus/acpi/drivers/battery"));
    QFile::link(tree.path("devices/LNXSYSTM:00/PNP0C0A:00"), tree.path("class/power_supply/BAT0/device"));
    QFile::link(tree.path("bus/acpi/drivers/battery"), tree.path("devices/LNXSYSTM:00/PNP0C0A:00/driver"));
    SysfsBatteryReader reader(tree.root());
    const auto registry = reader.registryProperties(kRegistryClass);
    ASSERT_TRUE(registry);
    EXPECT_EQ(textValue(*registry, QStringLiteral("BatteryDriver")), QStringLiteral("battery"));
    EXPECT_EQ(lookup(&*registry, QStringLiteral("ChargeLimitEnd")), nullptr);
}

// --- scanning and reading -------------------------------------------------------------------

TEST(BatteryReader, NoticesAChargerPluggedInAndOut) {
    // One reader while the tree changes between calls: each query rescans, so a plugged-in partner
    // and online connector show up without a new reader. Watts is 5 V × 3 A = 15 W.
    SysfsTree tree;
    writeSupply(tree, "BAT0", {{"type", "Battery"}, {"status", "Discharging"}});
    writeUcsi(tree, 1, "0", "0", "0");
    writePort(tree, 0, "[source] sink", false);
    SysfsBatteryReader reader(tree.root());
    EXPECT_EQ(reader.externalAdapterDetails(), std::nullopt);

    writePort(tree, 0, "source [sink]", true,
              {{"1:fixed_supply", {{"voltage", "5000mV"}, {"maximum_current", "3000mA"}}}});
    writeUcsi(tree, 1, "1", "5000000", "3000000");
    writeSupply(tree, "BAT0", {{"status", "Charging"}});
    const auto registry = reader.registryProperties(kRegistryClass);
    EXPECT_EQ(*value(registry, "ExternalConnected"), PropertyValue(true));
    EXPECT_EQ(*value(registry, "AdapterDetails"),
              PropertyValue(PropertyDictionary{{"Name", "ucsi-source-psy-USBC000:001"},
                                               {"Source", "USB-C PD"},
                                               {"UsbHvcMenu", PropertyList{profile(1, 5000, 3000)}},
                                               {"Watts", 15},
                                               {"Voltage", 5000},
                                               {"Current", 3000},
                                               {"UsbHvcHvcIndex", 1}}));

    // Removing the partner directory and taking the connector offline is enough to drop the
    // adapter details, and with the battery discharging ExternalConnected turns false.
    tree.remove("class/typec/port0-partner");
    writeUcsi(tree, 1, "0", "0", "0");
    writeSupply(tree, "BAT0", {{"status", "Discharging"}});
    const auto unplugged = reader.registryProperties(kRegistryClass);
    EXPECT_EQ(*value(unplugged, "ExternalConnected"), PropertyValue(false));
    EXPECT_FALSE(value(unplugged, "AdapterDetails"));
    EXPECT_EQ(reader.externalAdapterDetails(), std::nullopt);
}

TEST(BatteryReader, OneTickReadsOpenFilesAndListsTwoDirectories) {
    auto reader = makeLinuxBatteryReader(fixtureRoot("thinkpad-usbc-pd"));
    const auto tick = [&] {
        const auto registry = reader->registryProperties(kRegistryClass);
        reader->powerSourceList();
        reader->externalAdapterDetails();
        reader->chargeStatusDictionary();
        return registry;
    };
    // The first tick opens the files. The counter is sampled only after it, so the four opens come
    // from the two later ticks, which list the two directories again and read the attribute files
    // already open. Both later ticks must also give the same registry as the first.
    const auto first = tick();
    const auto before = sysfs::openCount();
    EXPECT_EQ(tick(), first);
    EXPECT_EQ(tick(), first);
    // Per tick: the power_supply and typec directories, listed to notice changes.
    EXPECT_EQ(sysfs::openCount() - before, 4u);
}

} // namespace
} // namespace corvane
