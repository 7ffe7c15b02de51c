/*
 * Drives LinuxThermalSource against fake sysfs trees in temporary directories, with a stubbed
 * power-profiles state, and checks its two answers: a thermal state from 0 to 3, and whether a
 * low-power mode is on. The parameterized cases show that the state is the highest level reached
 * by any source: zone temperatures against passive, hot and critical trips, throttling cooling
 * devices, and a performance-degraded reason. Further tests show that values are re-read on every
 * poll, while the set of zones changes only on a rescan. They also show that the daemon's profile
 * outranks the firmware platform profile, and that recorded real device trees read as nominal.
 */
#include "platform/linux/sysfs/linux_thermal_source.h"
#include "param_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Returns whatever its two fields hold, so a test sets active or degraded before building the
// source; empty fields stand for a daemon that reports nothing.
struct FakeProfiles final : PowerProfilesState {
    std::optional<QString> active;
    std::optional<QString> degraded;
    std::optional<QString> activeProfile() const override { return active; }
    std::optional<QString> performanceDegraded() const override { return degraded; }
};

// A sysfs tree in a temporary directory. Files are rewritten in place, as sysfs values change.
class Tree {
public:
    QString root() const { return m_dir.path(); }
    // Creates missing parent folders first and truncates, so writing again replaces the value the
    // way a changed sysfs attribute does. ASSERT_TRUE here ends only this helper, not the calling
    // test.
    void write(const QString& relative, const QByteArray& content) {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    // A zone with its temperature and trip points (type, m°C).
    void zone(int n, const QByteArray& temp,
              const std::vector<std::pair<QByteArray, QByteArray>>& trips, const char* mode = nullptr) {
        // Trip points are numbered from zero in the order given, and every zone is typed acpitz.
        // Temperatures are byte strings so that malformed values can be written too.
        const QString dir = QStringLiteral("class/thermal/thermal_zone%1/").arg(n);
        write(dir + QStringLiteral("type"), "acpitz\n");
        write(dir + QStringLiteral("temp"), temp + "\n");
        if (mode) {
            write(dir + QStringLiteral("mode"), QByteArray(mode) + "\n");
        }
        for (std::size_t i = 0; i < trips.size(); ++i) {
            write(dir + QStringLiteral("trip_point_%1_type").arg(i), trips[i].first + "\n");
            write(dir + QStringLiteral("trip_point_%1_temp").arg(i), trips[i].second + "\n");
        }
    }
    // max_state is always 10; only type and cur_state vary between cases.
    void cooling(int n, const QByteArray& type, const QByteArray& state) {
        const QString dir = QStringLiteral("class/thermal/cooling_device%1/").arg(n);
        write(dir + QStringLiteral("type"), type + "\n");
        write(dir + QStringLiteral("cur_state"), state + "\n");
        write(dir + QStringLiteral("max_state"), "10\n");
    }

private:
    QTemporaryDir m_dir;
};

struct StateCase {
    const char* label;
    std::function<void(Tree&)> build;
    std::optional<QString> degraded;
    std::int64_t state;
};
// Lets gtest print a failing parameter by its label instead of its raw bytes.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.label; }

class ThermalState : public ::testing::TestWithParam<StateCase> {};

TEST_P(ThermalState, FromZonesCoolingDevicesAndProfiles) {
    const StateCase& c = GetParam();
    Tree tree;
    c.build(tree);
    auto profiles = std::make_shared<FakeProfiles>();
    profiles->degraded = c.degraded;
    LinuxThermalSource source(tree.root(), profiles);
    EXPECT_EQ(source.thermalState(), c.state);
}

using Trips = std::vector<std::pair<QByteArray, QByteArray>>;

// Worked thresholds with a passive trip at 80000 m°C: 69999 gives 0, 70000 (ten degrees below)
// gives 1, and 80000 gives 2; reaching a hot or critical trip gives 3. A trip set to 0, active
// trips, disabled zones and unparsable or failed readings add nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThermalState,
    ::testing::Values(
        StateCase{"noThermalTree", [](Tree&) {}, {}, 0},
        StateCase{"coolZone", [](Tree& tr) { tr.zone(0, "50000", Trips{{"passive", "80000"}}); }, {}, 0},
        StateCase{"justOutsideFair",
                  [](Tree& tr) { tr.zone(0, "69999", Trips{{"passive", "80000"}}); }, {}, 0},
        StateCase{"tenDegreesBelowPassive",
                  [](Tree& tr) { tr.zone(0, "70000", Trips{{"passive", "80000"}}); }, {}, 1},
        StateCase{"atPassive", [](Tree& tr) { tr.zone(0, "80000", Trips{{"passive", "80000"}}); }, {}, 2},
        StateCase{"atHot",
                  [](Tree& tr) { tr.zone(0, "95000", Trips{{"passive", "80000"}, {"hot", "95000"}}); },
                  {}, 3},
        StateCase{"atCriticalInSecondZone",
                  [](Tree& tr) {
                      // Only the second zone reaches its critical trip, so the state must be taken
                      // over all zones, not just the first.
                      tr.zone(0, "40000", Trips{{"critical", "100000"}});
                      tr.zone(1, "105000", Trips{{"critical", "105000"}});
                  },
                  {}, 3},
        StateCase{"unprogrammedPassiveTrip",
                  [](Tree& tr) { tr.zone(0, "52000", Trips{{"passive", "0"}}); }, {}, 0},
        StateCase{"activeTripDoesNotThrottle",
                  [](Tree& tr) { tr.zone(0, "60000", Trips{{"active", "45000"}}); }, {}, 0},
        StateCase{"disabledZone",
                  [](Tree& tr) { tr.zone(0, "120000", Trips{{"critical", "100000"}}, "disabled"); },
                  {}, 0},
        StateCase{"enabledZone",
                  [](Tree& tr) { tr.zone(0, "120000", Trips{{"critical", "100000"}}, "enabled"); },
                  {}, 3},
        StateCase{"garbageTemperature",
                  [](Tree& tr) { tr.zone(0, "hot!", Trips{{"critical", "100000"}}); }, {}, 0},
        StateCase{"failedSensorValue",
                  [](Tree& tr) { tr.zone(0, "2147483647", Trips{{"critical", "100000"}}); }, {}, 0},
        StateCase{"garbageTrip", [](Tree& tr) { tr.zone(0, "90000", Trips{{"passive", "x"}}); }, {}, 0},
        StateCase{"processorThrottling", [](Tree& tr) { tr.cooling(0, "Processor", "1"); }, {}, 2},
        StateCase{"cpufreqThrottling", [](Tree& tr) { tr.cooling(0, "thermal-cpufreq-0", "3"); }, {}, 2},
        StateCase{"processorIdle", [](Tree& tr) { tr.cooling(0, "Processor", "0"); }, {}, 0},
        StateCase{"powerclampOff", [](Tree& tr) { tr.cooling(0, "intel_powerclamp", "-1"); }, {}, 0},
        StateCase{"powerclampInjecting", [](Tree& tr) { tr.cooling(0, "intel_powerclamp", "12"); },
                  {}, 2},
        StateCase{"fanRunning", [](Tree& tr) { tr.cooling(0, "Fan", "3"); }, {}, 0},
        StateCase{"tccOffsetIsConfiguration", [](Tree& tr) { tr.cooling(0, "TCC Offset", "5"); }, {},
                  0},
        StateCase{"chargerThrottled",
                  [](Tree& tr) {
                      // The cooling device counts as throttling because its type matches an entry
                      // under class/power_supply, even though the name itself does not say
                      // charger.
                      tr.write(QStringLiteral("class/power_supply/bq27541-0/type"), "Battery\n");
                      tr.cooling(0, "bq27541-0", "2");
                  },
                  {}, 2},
        StateCase{"chargerNamed", [](Tree& tr) { tr.cooling(0, "pm8150b-charger", "1"); }, {}, 2},
        StateCase{"degradedByHeat", [](Tree&) {}, QStringLiteral("high-operating-temperature"), 2},
        StateCase{"degradedByHeatAmongReasons", [](Tree&) {},
                  QStringLiteral("lap-detected,high-operating-temperature"), 2},
        StateCase{"degradedByLap", [](Tree&) {}, QStringLiteral("lap-detected"), 0},
        StateCase{"criticalOutranksDegraded",
                  [](Tree& tr) { tr.zone(0, "100000", Trips{{"critical", "100000"}}); },
                  QStringLiteral("high-operating-temperature"), 3}),
    corvane::testing::ByLabel());

TEST(LinuxThermalSource, FollowsValuesAndPicksUpNewZonesOnRescan) {
    Tree tree;
    tree.zone(0, "50000", Trips{{"passive", "80000"}});
    LinuxThermalSource source(tree.root(), nullptr);
    EXPECT_EQ(source.thermalState(), 0);

    // The file is rewritten without a rescan, so each thermalState call must read the value
    // afresh; 81000 is past the 80000 passive trip, giving 2.
    tree.write(QStringLiteral("class/thermal/thermal_zone0/temp"), "81000\n");
    EXPECT_EQ(source.thermalState(), 2);
    tree.write(QStringLiteral("class/thermal/thermal_zone0/temp"), "50000\n");
    EXPECT_EQ(source.thermalState(), 0);

    tree.zone(1, "99000", Trips{{"critical", "95000"}});
    EXPECT_EQ(source.thermalState(), 0); // not scanned yet
    source.rescan();
    EXPECT_EQ(source.thermalState(), 3);

    // A periodic rescan notices a zone that went away.
    QDir(tree.root() + QStringLiteral("/class/thermal/thermal_zone1")).removeRecursively();
    // Polls kRescanPolls times and then once more, so the removed zone must be forgotten within
    // kRescanPolls + 1 calls without an explicit rescan.
    for (int i = 0; i < LinuxThermalSource::kRescanPolls; ++i) {
        source.thermalState();
    }
    EXPECT_EQ(source.thermalState(), 0);
}

// Each row gets a fresh tree and fake daemon. The first two rows show that the daemon's active
// profile decides on its own, even when the platform profile says the opposite. Only without a
// daemon answer are the platform profile files read.
TEST(LinuxThermalSource, LowPowerFromProfilesThenPlatformProfile) {
    struct Row {
        const char* label;
        std::optional<QString> active;
        const char* legacy;  // firmware/acpi/platform_profile, or null
        const char* perClass; // class/platform-profile/platform-profile-0/profile, or null
        bool lowPower;
    };
    // low-power, quiet and cool count as low power; balanced, unreadable bytes and a missing file
    // do not. The classDevice row shows the per-class platform-profile device is read when the
    // firmware file is absent.
    const std::vector<Row> rows = {
        {"daemonPowerSaver", QStringLiteral("power-saver"), "performance", nullptr, true},
        {"daemonDecides", QStringLiteral("balanced"), "low-power", nullptr, false},
        {"lowPower", {}, "low-power", nullptr, true},
        {"quiet", {}, "quiet", nullptr, true},
        {"cool", {}, "cool", nullptr, true},
        {"balanced", {}, "balanced", nullptr, false},
        {"garbage", {}, "\x01\x02", nullptr, false},
        {"classDevice", {}, nullptr, "low-power", true},
        {"nothing", {}, nullptr, nullptr, false},
    };
    for (const Row& row : rows) {
        Tree tree;
        if (row.legacy) {
            tree.write(QStringLiteral("firmware/acpi/platform_profile"), QByteArray(row.legacy) + "\n");
        }
        if (row.perClass) {
            tree.write(QStringLiteral("class/platform-profile/platform-profile-0/profile"),
                       QByteArray(row.perClass) + "\n");
        }
        auto profiles = std::make_shared<FakeProfiles>();
        profiles->active = row.active;
        LinuxThermalSource source(tree.root(), profiles);
        EXPECT_EQ(source.isLowPowerModeEnabled(), row.lowPower) << row.label;
    }
}

// Processor names match without regard to case, as do names containing cpufreq and any name in the
// given power-supply list. Fans, TCC Offset and an empty name do not count as throttling.
TEST(LinuxThermalSource, CoolingDeviceKinds) {
    const QStringList supplies = {QStringLiteral("BAT0"), QStringLiteral("AC")};
    EXPECT_TRUE(isThrottlingCoolingDevice(QStringLiteral("Processor"), supplies));
    EXPECT_TRUE(isThrottlingCoolingDevice(QStringLiteral("processor"), supplies));
    EXPECT_TRUE(isThrottlingCoolingDevice(QStringLiteral("cpufreq-cpu0"), supplies));
    EXPECT_TRUE(isThrottlingCoolingDevice(QStringLiteral("BAT0"), supplies));
    EXPECT_FALSE(isThrottlingCoolingDevice(QStringLiteral("Fan"), supplies));
    EXPECT_FALSE(isThrottlingCoolingDevice(QStringLiteral("TCC Offset"), supplies));
    EXPECT_FALSE(isThrottlingCoolingDevice(QString(), supplies));
}

} // namespace

// The recorded device trees: all of them idle, none in a low-power profile. The ThinkPad's
// x86_pkg_temp has an unprogrammed passive trip (0) and an idle intel_powerclamp (-1), which
// must not read as throttling.
TEST(LinuxThermalSource, FixtureDevicesAreNominal) {
    // CORVANE_FIXTURES_DIR comes from the build, and each fixture keeps its tree under a sys
    // subfolder. If that folder is missing, the test stops at that device. Passing nullptr for
    // profiles also checks that the source works with no daemon at all.
    for (const char* device : {"thinkpad-usbc-pd", "framework-cros-ec", "pinephone-axp20x",
                               "desktop-no-battery", "bt-accessories"}) {
        const QString root = QStringLiteral(CORVANE_FIXTURES_DIR "/") + QString::fromLatin1(device) +
                             QStringLiteral("/sys");
        ASSERT_TRUE(QFileInfo(root).isDir()) << device;
        LinuxThermalSource source(root, nullptr);
        EXPECT_EQ(source.thermalState(), 0) << device;
        EXPECT_FALSE(source.isLowPowerModeEnabled()) << device;
    }
}
