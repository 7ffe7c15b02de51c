/*
 * Tests the monitor's two stored preferences and the machine model identifier. The settings file
 * is read at construction, and unusable values fall back to keeping the screen awake and to 15 Wh.
 * The setters write every assignment but notify only on a change. computeModelIdentifier is run
 * over temporary sys and proc trees built per case, and falls back to uname's machine. An
 * environment variable overrides the identifier, and a monitor keeps the value it first computed.
 */
#include "monitor/device_identity.h"
#include "monitor_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/utsname.h>

namespace corvane::testing {
namespace {

// One stored-settings case: `ini` is written under a "[General]" header, and the other two fields
// are the values expected after construction.
struct StoredCase {
    const char* label;
    const char* ini; // body of the [General] group
    bool keepScreenAwake;
    double wattHours;
};

class StoredPreferences : public MonitorFixture,
                          public ::testing::WithParamInterface<StoredCase> {};

// The file is written before make(), since preferences are read when the monitor is built.
TEST_P(StoredPreferences, ReadAtConstruction) {
    QFile file(options().settingsFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("[General]\n") + GetParam().ini);
    file.close();
    make();
    EXPECT_EQ(monitor->keepScreenAwakeWhileCharging(), GetParam().keepScreenAwake);
    EXPECT_DOUBLE_EQ(monitor->configuredBatteryWattHours(), GetParam().wattHours);
}

// Negative, zero, infinite and non-numeric capacities all fall back to 15 Wh. "maybe" falls back
// to true, while a numeric 0 reads as false.
INSTANTIATE_TEST_SUITE_P(
    Settings, StoredPreferences,
    ::testing::Values(
        StoredCase{"FirstLaunch", "", true, 15.0},
        StoredCase{"Stored", "keepScreenAwakeWhileCharging=false\nbatteryWattHours=19.7\n", false,
                   19.7},
        StoredCase{"NegativeCapacity", "batteryWattHours=-3\n", true, 15.0},
        StoredCase{"ZeroCapacity", "batteryWattHours=0\n", true, 15.0},
        StoredCase{"InfiniteCapacity", "batteryWattHours=inf\n", true, 15.0},
        StoredCase{"NotValues", "keepScreenAwakeWhileCharging=maybe\nbatteryWattHours=lots\n",
                   true, 15.0},
        StoredCase{"NumericFlag", "keepScreenAwakeWhileCharging=0\n", false, 15.0}),
    ByLabel());

TEST_F(MonitorFixture, PreferencesWriteEveryAssignmentAndNotifyOnChange) {
    make();
    SignalCount keepChanges(monitor.get(), &PowerMonitor::keepScreenAwakeWhileChargingChanged);
    SignalCount energyChanges(monitor.get(), &PowerMonitor::configuredBatteryWattHoursChanged);

    // Someone else changed the file; assigning the current value still writes it.
    {
        // A second writer puts 30 Wh into the file, while the monitor still holds 15 in memory.
        QSettings other(options().settingsFile, QSettings::IniFormat);
        other.setValue(QStringLiteral("batteryWattHours"), 30.0);
        other.sync();
    }
    // Assigning the values the monitor already holds emits no signal, but must still overwrite the
    // file's 30 with 15.
    monitor->setConfiguredBatteryWattHours(15.0);
    monitor->setKeepScreenAwakeWhileCharging(true);
    EXPECT_EQ(energyChanges.count, 0);
    EXPECT_EQ(keepChanges.count, 0);
    {
        QSettings check(options().settingsFile, QSettings::IniFormat);
        EXPECT_DOUBLE_EQ(check.value(QStringLiteral("batteryWattHours")).toDouble(), 15.0);
        EXPECT_TRUE(check.contains(QStringLiteral("keepScreenAwakeWhileCharging")));
    }

    // Real changes emit each signal exactly once.
    monitor->setConfiguredBatteryWattHours(22.4);
    monitor->setKeepScreenAwakeWhileCharging(false);
    EXPECT_EQ(energyChanges.count, 1);
    EXPECT_EQ(keepChanges.count, 1);

    // make() discards the old monitor, so the new one has only the file to read from.
    make(); // the next launch reads them back
    EXPECT_DOUBLE_EQ(monitor->configuredBatteryWattHours(), 22.4);
    EXPECT_FALSE(monitor->keepScreenAwakeWhileCharging());
}

// The expected fallback identifier; uname must succeed for the comparison to mean anything.
QString unameMachine() {
    struct utsname info {};
    EXPECT_EQ(uname(&info), 0);
    return QString::fromLatin1(info.machine);
}

struct IdentityCase {
    const char* label;
    // DMI files (class/dmi/id/<name>) and the device tree's model; an empty value: no file.
    std::vector<std::pair<const char*, QByteArray>> dmi;
    QByteArray deviceTreeModel;
    QString expected; // empty: the machine alone
};

class ModelIdentifier : public ::testing::TestWithParam<IdentityCase> {};

// The write lambda skips empty contents and creates the parent directories. An empty value
// therefore means no file at all.
TEST_P(ModelIdentifier, NamesTheModelTheFirmwareNames) {
    QTemporaryDir dir;
    const QString sys = dir.filePath(QStringLiteral("sys"));
    const QString proc = dir.filePath(QStringLiteral("proc"));
    auto write = [](const QString& path, const QByteArray& bytes) {
        if (bytes.isEmpty()) {
            return;
        }
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    for (const auto& [name, bytes] : GetParam().dmi) {
        write(sys + QStringLiteral("/class/dmi/id/") + QLatin1StringView(name), bytes);
    }
    write(proc + QStringLiteral("/device-tree/model"), GetParam().deviceTreeModel);

    // An empty expected string stands for uname's machine of the host running the test.
    const QString expected = GetParam().expected.isEmpty() ? unameMachine() : GetParam().expected;
    EXPECT_EQ(computeModelIdentifier(sys, proc), expected);
}

// Trailing newlines are trimmed, and a vendor already at the start of the product name is not
// repeated. Placeholder products such as "System Product Name" or "To Be Filled By O.E.M." give
// way to the board's names or the device-tree model. The explicit lengths keep the trailing NUL in
// the device-tree bytes, which must be dropped.
INSTANTIATE_TEST_SUITE_P(
    Firmware, ModelIdentifier,
    ::testing::Values(
        IdentityCase{"DmiVendorAndProduct",
                     {{"sys_vendor", "Dell Inc.\n"}, {"product_name", "XPS 13 9345\n"}}, {},
                     QStringLiteral("Dell Inc. XPS 13 9345")},
        IdentityCase{"VendorAlreadyInTheName",
                     {{"sys_vendor", "Framework\n"}, {"product_name", "Framework Laptop 13 (AMD Ryzen 7040Series)\n"}},
                     {}, QStringLiteral("Framework Laptop 13 (AMD Ryzen 7040Series)")},
        IdentityCase{"ProductWithoutVendor", {{"product_name", "ThinkPad X1 Carbon Gen 9\n"}}, {},
                     QStringLiteral("ThinkPad X1 Carbon Gen 9")},
        // A desktop board leaves the product a placeholder; the board names itself.
        IdentityCase{"DesktopBoard",
                     {{"sys_vendor", "System manufacturer\n"}, {"product_name", "System Product Name\n"},
                      {"board_vendor", "ASUSTeK COMPUTER INC.\n"}, {"board_name", "ROG STRIX B550-F GAMING\n"}},
                     {}, QStringLiteral("ASUSTeK COMPUTER INC. ROG STRIX B550-F GAMING")},
        IdentityCase{"DeviceTree", {}, QByteArray("Pine64 PinePhone (1.2)\0", 23),
                     QStringLiteral("Pine64 PinePhone (1.2)")},
        IdentityCase{"DmiPlaceholder", {{"product_name", "To Be Filled By O.E.M.\n"}},
                     QByteArray("Raspberry Pi 4 Model B Rev 1.4\0", 31),
                     QStringLiteral("Raspberry Pi 4 Model B Rev 1.4")},
        IdentityCase{"NothingButTheMachine", {}, {}, {}}),
    ByLabel());

// A copied tree of another machine is named by its own firmware files, or not at all: never
// by the architecture of the machine it is read on.
TEST(FirmwareModel, ACopiedTreeNamesOnlyItself) {
    QTemporaryDir dir;
    const QString sys = dir.filePath(QStringLiteral("sys"));
    // An empty tree yields no model, not the host's machine.
    EXPECT_EQ(firmwareModel(sys, std::nullopt), std::nullopt);
    QDir().mkpath(sys + QStringLiteral("/firmware/devicetree/base"));
    QFile model(sys + QStringLiteral("/firmware/devicetree/base/model"));
    ASSERT_TRUE(model.open(QIODevice::WriteOnly));
    model.write(QByteArray("Pine64 PinePhone (1.2)\0", 23));
    model.close();
    // The model is found under firmware/devicetree/base inside the given tree, with its NUL
    // stripped.
    EXPECT_EQ(firmwareModel(sys, std::nullopt), QStringLiteral("Pine64 PinePhone (1.2)"));
}

TEST(ModelIdentifierEnvironment, SimulatorVariableWins) {
    qputenv("SIMULATOR_MODEL_IDENTIFIER", "iPhone16,1");
    const QString identifier = computeModelIdentifier(QStringLiteral("/nonexistent"));
    // The variable is removed before the assertion, so a failure cannot leak it into other tests.
    // The value comes back with " (simulator)" appended.
    qunsetenv("SIMULATOR_MODEL_IDENTIFIER");
    EXPECT_EQ(identifier, QStringLiteral("iPhone16,1 (simulator)"));
}

TEST_F(MonitorFixture, ModelIdentifierIsComputedOnce) {
    make();
    const QString first = monitor->modelIdentifier();
    EXPECT_FALSE(first.isEmpty());
    // Changing the variable afterwards must not change the value the monitor already returned.
    qputenv("SIMULATOR_MODEL_IDENTIFIER", "Changed");
    EXPECT_EQ(monitor->modelIdentifier(), first);
    qunsetenv("SIMULATOR_MODEL_IDENTIFIER");
}

} // namespace
} // namespace corvane::testing
