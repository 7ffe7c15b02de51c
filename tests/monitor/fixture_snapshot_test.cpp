// What the monitor shows for each fixture device: the Linux readers over the fixture's sysfs
// tree, one tick of the monitor, and its published snapshot.

#include "model/battery_presence.h"
#include "monitor_fixture.h"
#include "platform/linux/linux_readers.h"

#include <gtest/gtest.h>

namespace corvane::testing {
namespace {

// A monitor over the fixture's tree after one tick.
struct FixtureMonitor {
    // Only battery and sensor readers are built over the fixture tree, with no thermal source or
    // accessory bridge, plus a FakeClock. A single refresh then fills the snapshot.
    explicit FixtureMonitor(const char* fixture) {
        // CORVANE_FIXTURES_DIR is a string literal joined at compile time, so the root becomes
        // <fixtures>/<name>/sys.
        const QString root = QStringLiteral(CORVANE_FIXTURES_DIR "/") +
                             QLatin1StringView(fixture) + QStringLiteral("/sys");
        Platform platform;
        platform.battery = makeLinuxBatteryReader(root);
        platform.sensors = makeLinuxSensorReader(root);
        // monitorOptionsIn keeps the monitor's files in dir. Because dir is declared before
        // monitor, it is destroyed after it, so the directory outlives the monitor.
        monitor = std::make_unique<PowerMonitor>(std::move(platform), std::make_shared<FakeClock>(),
                                                 monitorOptionsIn(dir));
        monitor->refresh();
    }
    QTemporaryDir dir;
    std::unique_ptr<PowerMonitor> monitor;
};

// The FixtureMonitor is a temporary, and its snapshot is returned by value before it is destroyed.
PowerSnapshot snapshotOf(const char* fixture) {
    return FixtureMonitor(fixture).monitor->snapshot();
}

// This keeps the order the snapshot groups zones in, so the tests check order as well as which
// zones appear.
std::vector<ThermalZone> zonesOf(const PowerSnapshot& s) {
    std::vector<ThermalZone> zones;
    for (const auto& z : s.temperaturesByZone()) {
        zones.push_back(z.zone);
    }
    return zones;
}

// 38.5 W is the rail's 16.112 V × 2.3895 A. The active profile is the 20 V, 3250 mA entry at index
// 4 of the menu, and the 65 W rating matches that contract.
TEST(FixtureSnapshot, ThinkPadShowsItsPdMenuAndChargesItsBattery) {
    const PowerSnapshot s = snapshotOf("thinkpad-usbc-pd");
    EXPECT_EQ(s.percent(), 60);
    EXPECT_EQ(s.statusText(), QStringLiteral("Charging"));
    EXPECT_TRUE(s.externalConnected());
    ASSERT_TRUE(s.batteryWatts());
    EXPECT_NEAR(*s.batteryWatts(), 38.5, 0.02);
    EXPECT_GT(*s.batteryWatts(), 0.0);
    // The contract is not a measurement: no input rail, no input power.
    EXPECT_EQ(s.usbInputVoltage(), std::nullopt);
    EXPECT_EQ(s.usbInputCurrent(), std::nullopt);
    EXPECT_EQ(s.inputWatts(), std::nullopt);
    EXPECT_NEAR(s.batteryRailVoltage().value_or(0), 16.112, 1e-9);
    EXPECT_NEAR(s.batteryRailCurrent().value_or(0), 2.3895, 1e-4);

    EXPECT_EQ(s.pdProfiles(), (std::vector<PDProfile>{
                                  {1, 5000, 3000}, {2, 9000, 3000}, {3, 15000, 3000}, {4, 20000, 3250}}));
    EXPECT_EQ(s.activeProfile(), (PDProfile{4, 20000, 3250}));
    EXPECT_EQ(s.adapterRatedWatts(), 65.0);
    EXPECT_EQ(s.adapterSource(), QStringLiteral("USB-C PD"));
    EXPECT_EQ(s.adapterManufacturer(), QStringLiteral("VID 0x17ef"));
    EXPECT_EQ(s.designCapacity(), 3400);
    EXPECT_EQ(s.maxCapacity(), 3246);
    EXPECT_EQ(s.cycleCount(), 87);
    EXPECT_FALSE(s.isChargingOnHold());

    EXPECT_EQ(zonesOf(s), (std::vector{ThermalZone::soc, ThermalZone::storage, ThermalZone::radio,
                                       ThermalZone::other}));
    ASSERT_TRUE(s.hottestSensor());
    EXPECT_EQ(s.hottestSensor()->name, QStringLiteral("CPU pkg 0"));
}

// There is no profile menu here, so the active profile is built from the contract with index −1.
// 20000 mV × 3000 mA gives the 60 W rating.
TEST(FixtureSnapshot, FrameworkFallsBackToTheContractProfile) {
    const PowerSnapshot s = snapshotOf("framework-cros-ec");
    EXPECT_EQ(s.statusText(), QStringLiteral("Charging"));
    EXPECT_NEAR(s.batteryWatts().value_or(0), 12.38 * 3.2, 1e-9);
    EXPECT_TRUE(s.pdProfiles().empty());
    EXPECT_EQ(s.activeProfile(), (PDProfile{-1, 20000, 3000}));
    EXPECT_EQ(s.adapterRatedWatts(), 60.0);
    EXPECT_EQ(s.maxCapacity(), 5595);
    EXPECT_EQ(zonesOf(s), (std::vector{ThermalZone::soc, ThermalZone::storage, ThermalZone::radio,
                                       ThermalZone::other}));
}

// Battery watts come from the rail's voltage and current alone. With no PD menu there is neither
// an active profile nor a rating, yet the source is still named.
TEST(FixtureSnapshot, PinePhoneChargesWithoutInputRails) {
    const PowerSnapshot s = snapshotOf("pinephone-axp20x");
    EXPECT_EQ(s.percent(), 62);
    EXPECT_EQ(s.statusText(), QStringLiteral("Charging"));
    EXPECT_EQ(s.usbInputVoltage(), std::nullopt);
    EXPECT_EQ(s.usbInputCurrent(), std::nullopt);
    EXPECT_EQ(s.wirelessInputVoltage(), std::nullopt);
    EXPECT_EQ(s.inputWatts(), std::nullopt);
    ASSERT_TRUE(s.batteryWatts());
    EXPECT_NEAR(*s.batteryWatts(), 3.968 * 0.812, 1e-9);
    EXPECT_EQ(s.batteryRailCurrent(), 0.812);
    EXPECT_TRUE(s.pdProfiles().empty());
    EXPECT_EQ(s.activeProfile(), std::nullopt);
    EXPECT_EQ(s.adapterRatedWatts(), std::nullopt);
    EXPECT_EQ(s.adapterSource(), QStringLiteral("USB DCP"));
    EXPECT_EQ(zonesOf(s), (std::vector{ThermalZone::soc}));
}

// The on-battery estimate turns percent into watts with the pack's own energy: a laptop's
// pack of cells in series, not its mAh at one phone cell's 3.87 V.
TEST(FixtureSnapshot, TheEstimateUsesThePacksOwnEnergy) {
    const struct {
        const char* fixture;
        double wattHours;
    } cases[] = {
        {"thinkpad-usbc-pd", 52.5},   // energy_full_design
        {"framework-cros-ec", 63.421}, // 5491 mAh × 11.55 V
        {"usbc-avs-charger", 58.0},    // energy_full_design, no design voltage
        {"pinephone-axp20x", 15.0},    // nothing stated: the configured energy
    };
    // Each fixture gets a fresh monitor. The fixture name is streamed into the failure message, so
    // a miss names its device.
    for (const auto& c : cases) {
        FixtureMonitor m(c.fixture);
        EXPECT_NEAR(m.monitor->effectiveBatteryWattHours(m.monitor->snapshot()), c.wattHours, 1e-9)
            << c.fixture;
    }
}

// Without a battery the status reads "No battery" rather than the on-battery text. Sensor zones
// and the hottest sensor are still reported.
TEST(FixtureSnapshot, DesktopShowsZonesAndNoBattery) {
    const PowerSnapshot s = snapshotOf("desktop-no-battery");
    EXPECT_EQ(s.percent(), std::nullopt);
    EXPECT_EQ(s.batteryWatts(), std::nullopt);
    EXPECT_EQ(s.batteryRailVoltage(), std::nullopt);
    EXPECT_FALSE(s.externalConnected());
    EXPECT_EQ(s.adapter(), std::nullopt);
    EXPECT_FALSE(hasBattery(s));
    EXPECT_EQ(s.statusText(), QStringLiteral("No battery")); // not "On battery"
    EXPECT_EQ(zonesOf(s), (std::vector{ThermalZone::soc, ThermalZone::storage, ThermalZone::radio,
                                       ThermalZone::other}));
    ASSERT_TRUE(s.hottestSensor());
    EXPECT_EQ(s.hottestSensor()->name, QStringLiteral("CPU Tctl"));
}

} // namespace
} // namespace corvane::testing
