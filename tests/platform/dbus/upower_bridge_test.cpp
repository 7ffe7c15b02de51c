/*
 * Tests the UPower bridge against dbusmock's upower template on a private bus, and the mapping
 * functions in the upower namespace with no bus. The bus tests add accessory objects before or
 * after the bridge starts, change and remove them through the mock's methods, and stop and restart
 * the daemon, polling currentDevices until the bridge catches up. They show that system supplies
 * are left out and that a device present at start-up is found without any DeviceAdded signal. They
 * also show how status, controllerOrigin and awaitingFirstDeviceList answer with and without
 * UPower. The mapping tests check categories, wireless links and the property keys produced for
 * each device.
 */
#include "platform/bridge/battery_center_bridge.h"
#include "platform/linux/linux_platform_dbus.h"
#include "platform/linux/upower_accessories.h"
#include "platform/linux/upower_bridge.h"
#include "private_bus.h"

#include <QDBusObjectPath>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::testing;
using Category = ExternalBatteryDevice::Category;
using Transport = ExternalBatteryDevice::Transport;

namespace {

const QString upower = QStringLiteral("org.freedesktop.UPower");
const QString upowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
const QString mousePath = QStringLiteral("/org/freedesktop/UPower/devices/mouse_dev_C2_26_44_BE_3E_7F");
const QString headsetPath = QStringLiteral("/org/freedesktop/UPower/devices/headset_dev_00_1B_66");

// Properties of a wireless mouse as the tests read them: Type 5 gives the mouse category, State 2
// reads as not charging, BatteryLevel 1 as an exact percentage and WarningLevel 1 as not low.
// Serial becomes the device id, and no Vendor is set.
QVariantMap mouseProperties() {
    return {
        {QStringLiteral("Type"), 5U},
        {QStringLiteral("PowerSupply"), false},
        {QStringLiteral("IsPresent"), true},
        {QStringLiteral("Model"), QStringLiteral("MX Master 3")},
        {QStringLiteral("Serial"), QStringLiteral("c2:26:44:be:3e:7f")},
        {QStringLiteral("NativePath"), QStringLiteral("hid-c2:26:44:be:3e:7f-battery")},
        {QStringLiteral("Percentage"), 55.0},
        {QStringLiteral("State"), 2U},
        {QStringLiteral("BatteryLevel"), 1U},
        {QStringLiteral("WarningLevel"), 1U},
    };
}

// A headset with no Serial and no State, so its NativePath becomes the id. BatteryLevel 6 marks
// the percentage as approximate, and WarningLevel 3 marks the battery as low.
QVariantMap headsetProperties() {
    return {
        {QStringLiteral("Type"), 17U},
        {QStringLiteral("PowerSupply"), false},
        {QStringLiteral("IsPresent"), true},
        {QStringLiteral("Model"), QStringLiteral("WH-1000XM4")},
        {QStringLiteral("Vendor"), QStringLiteral("Sony")},
        {QStringLiteral("NativePath"), QStringLiteral("/org/bluez/hci0/dev_00_1B_66_AA_BB_CC")},
        {QStringLiteral("Percentage"), 70.0},
        {QStringLiteral("BatteryLevel"), 6U},
        {QStringLiteral("WarningLevel"), 3U},
    };
}

// Returns a pointer into the vector, valid only until that vector is next reassigned.
const ExternalBatteryDevice* findDevice(const std::vector<ExternalBatteryDevice>& devices,
                                        const QString& name) {
    for (const auto& device : devices) {
        if (device.name == name) {
            return &device;
        }
    }
    return nullptr;
}

class UPowerBridgeTest : public PrivateBusTest {
protected:
    void startUPower() {
        QString error;
        // Can be called again after mock.stop() to bring the daemon back under the same name.
        mock = bus.startMock({QStringLiteral("--template"), QStringLiteral("upower"),
                              QStringLiteral("-p"),
                              QStringLiteral(R"({"OnBattery": false, "DaemonVersion": "0.99.20"})")},
                             upower, &error);
        ASSERT_TRUE(mock.isRunning()) << error.toStdString();
    }

    void mockCall(const QString& method, const QVariantList& arguments) {
        const QDBusMessage reply = bus.call(upower, upowerPath, mockInterface, method, arguments);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << method.toStdString() << ": " << reply.errorMessage().toStdString();
    }

    // Adds an accessory object the way upowerd announces one.
    void addDevice(const QString& path, const QVariantMap& properties, bool announce) {
        // Without announce, the bridge finds the object only by listing devices at start-up. With
        // announce, DeviceAdded carries the path typed as an object path.
        const QDBusMessage reply = bus.addMockObject(
            upower, upowerPath, path, QStringLiteral("org.freedesktop.UPower.Device"), properties);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        if (announce) {
            mockCall(QStringLiteral("EmitSignal"),
                     {upower, QStringLiteral("DeviceAdded"), QStringLiteral("o"),
                      QVariantList{QVariant::fromValue(QDBusObjectPath(path))}});
        }
    }

    // Adds an AC adapter and a charging battery, both system supplies that the bridge must leave
    // out of its accessory list.
    void addSystemSupplies() {
        mockCall(QStringLiteral("AddAC"), {QStringLiteral("mock_AC"), QStringLiteral("Mock AC")});
        mockCall(QStringLiteral("AddChargingBattery"),
                 {QStringLiteral("mock_BAT"), QStringLiteral("Mock Battery"), 42.0,
                  QVariant::fromValue(qlonglong{3600})});
    }

    ChildProcess mock;
};

} // namespace

// The status must be frameworkMissing with exactly this message, the origin none and the list
// empty. The status is read again after currentDevices to show that asking for devices does not
// change it.
TEST_F(UPowerBridgeTest, WithoutUPowerTheFrameworkIsMissing) {
    const auto bridge = makeUPowerBridge(bus.connection());
    const auto expected =
        BridgeStatus::frameworkMissing(QStringLiteral("UPower is not running on the system bus"));
    EXPECT_EQ(bridge->status(), expected);
    EXPECT_EQ(bridge->controllerOrigin(), QStringLiteral("none"));
    EXPECT_TRUE(bridge->currentDevices().empty());
    EXPECT_EQ(bridge->status(), expected);

    // No bus at all reads the same.
    const auto unconnected = makeUPowerBridge(QDBusConnection(QStringLiteral("corvane-no-bus")));
    EXPECT_EQ(unconnected->status(), expected);
}

TEST_F(UPowerBridgeTest, TheFirstListIsWholeOnceItIsNoLongerAwaited) {
    startUPower();
    addSystemSupplies();
    addDevice(mousePath, mouseProperties(), false);
    addDevice(headsetPath, headsetProperties(), false);

    const auto bridge = makeUPowerBridge(bus.connection());
    // The list is awaited right after construction and stops being awaited only once both
    // accessories have answered. The two system supplies do not count toward the two devices.
    EXPECT_TRUE(bridge->awaitingFirstDeviceList());
    ASSERT_TRUE(waitUntil([&] { return !bridge->awaitingFirstDeviceList(); }));
    // Every device UPower listed has answered: both accessories, not whichever came first.
    EXPECT_EQ(bridge->currentDevices().size(), 2U);
}

TEST_F(UPowerBridgeTest, WithoutUPowerNothingIsAwaited) {
    const auto bridge = makeUPowerBridge(bus.connection());
    // With the bus up but no UPower, waiting ends within 5000 ms; with no bus, the list is never
    // awaited at all.
    EXPECT_TRUE(waitUntil([&] { return !bridge->awaitingFirstDeviceList(); }, 5000));
    const auto unconnected = makeUPowerBridge(QDBusConnection(QStringLiteral("corvane-no-bus")));
    EXPECT_FALSE(unconnected->awaitingFirstDeviceList());
}

TEST_F(UPowerBridgeTest, ListsAccessoriesAndFollowsTheirSignals) {
    startUPower();
    addSystemSupplies();
    addDevice(mousePath, mouseProperties(), false); // present before the bridge starts

    const auto bridge = makeUPowerBridge(bus.connection());
    // With UPower present, the origin is sharedInstance and the status is ready before any device
    // has arrived.
    EXPECT_EQ(bridge->controllerOrigin(), QStringLiteral("sharedInstance"));
    EXPECT_EQ(bridge->status(), BridgeStatus::of(BridgeStatus::Case::ready));

    std::vector<ExternalBatteryDevice> devices;
    ASSERT_TRUE(waitUntil([&] {
        devices = bridge->currentDevices();
        return !devices.empty();
    }));
    ASSERT_EQ(devices.size(), 1U); // AC and laptop battery are system supplies
    const ExternalBatteryDevice& mouse = devices[0];
    EXPECT_EQ(mouse.name, QStringLiteral("MX Master 3"));
    EXPECT_EQ(mouse.id, QStringLiteral("c2:26:44:be:3e:7f"));
    EXPECT_EQ(mouse.category, Category::mouse);
    EXPECT_EQ(mouse.iconName(), QStringLiteral("computermouse")) << "a mouse is no touchpad";
    EXPECT_EQ(mouse.percent, 55);
    EXPECT_FALSE(mouse.isCharging);
    EXPECT_TRUE(mouse.isConnected);
    EXPECT_FALSE(mouse.isLowBattery);
    EXPECT_FALSE(mouse.isApproximate);
    EXPECT_FALSE(mouse.vendor);
    EXPECT_EQ(mouse.transport, Transport::wireless);
    EXPECT_EQ(bridge->status(), BridgeStatus::of(BridgeStatus::Case::ready));

    // Announced with DeviceAdded, like a device connected after the bridge started.
    addDevice(headsetPath, headsetProperties(), true);
    ASSERT_TRUE(waitUntil([&] {
        devices = bridge->currentDevices();
        return devices.size() == 2;
    }));
    const ExternalBatteryDevice* headset = findDevice(devices, QStringLiteral("WH-1000XM4"));
    ASSERT_NE(headset, nullptr);
    EXPECT_EQ(headset->id, QStringLiteral("/org/bluez/hci0/dev_00_1B_66_AA_BB_CC"));
    EXPECT_EQ(headset->category, Category::headphone);
    EXPECT_EQ(headset->vendor, QStringLiteral("Sony"));
    EXPECT_TRUE(headset->isLowBattery);
    EXPECT_TRUE(headset->isApproximate);
    EXPECT_EQ(headset->iconName(), QStringLiteral("headphones"));

    // The bridge must follow the changed values: Percentage 31.4 must arrive rounded to 31, and
    // State 1 as charging.
    mockCall(QStringLiteral("SetDeviceProperties"),
             {QVariant::fromValue(QDBusObjectPath(mousePath)),
              QVariantMap{{QStringLiteral("Percentage"), 31.4}, {QStringLiteral("State"), 1U}}});
    ASSERT_TRUE(waitUntil([&] {
        devices = bridge->currentDevices();
        const auto* m = findDevice(devices, QStringLiteral("MX Master 3"));
        return m && m->percent == 31 && m->isCharging;
    }));

    // Removal drops the mouse but keeps the headset; after the last device goes, the status turns
    // from ready to empty.
    mockCall(QStringLiteral("RemoveDevice"), {QVariant::fromValue(QDBusObjectPath(mousePath))});
    ASSERT_TRUE(waitUntil([&] {
        devices = bridge->currentDevices();
        return devices.size() == 1;
    }));
    EXPECT_EQ(devices[0].name, QStringLiteral("WH-1000XM4"));

    mockCall(QStringLiteral("RemoveDevice"), {QVariant::fromValue(QDBusObjectPath(headsetPath))});
    ASSERT_TRUE(waitUntil([&] { return bridge->currentDevices().empty(); }));
    EXPECT_EQ(bridge->status(), BridgeStatus::of(BridgeStatus::Case::empty));
}

TEST_F(UPowerBridgeTest, EmptiesWhenUPowerLeavesAndRefillsWhenItReturns) {
    startUPower();
    addDevice(mousePath, mouseProperties(), false);
    const auto bridge = makeUPowerBridge(bus.connection());
    ASSERT_TRUE(waitUntil([&] { return bridge->currentDevices().size() == 1; }));

    // Stopping the daemon must empty both the list and the status. After the restart only the
    // newly announced headset appears, because the mouse is not added again.
    mock.stop();
    ASSERT_TRUE(waitUntil([&] { return bridge->currentDevices().empty(); }));
    EXPECT_EQ(bridge->status(), BridgeStatus::of(BridgeStatus::Case::empty));

    startUPower();
    addDevice(headsetPath, headsetProperties(), true);
    std::vector<ExternalBatteryDevice> devices;
    ASSERT_TRUE(waitUntil([&] {
        devices = bridge->currentDevices();
        return devices.size() == 1;
    }));
    EXPECT_EQ(devices[0].name, QStringLiteral("WH-1000XM4"));
}

TEST_F(UPowerBridgeTest, DeviceWithoutPropertiesYieldsFallbacks) {
    startUPower();
    // The object carries nothing but PowerSupply false, so the name falls back to Unknown device,
    // the id to the object path, and the transport to wired.
    addDevice(QStringLiteral("/org/freedesktop/UPower/devices/bare"),
              {{QStringLiteral("PowerSupply"), false}}, false);
    const auto bridge = makeUPowerBridge(bus.connection());
    std::vector<ExternalBatteryDevice> devices;
    ASSERT_TRUE(waitUntil([&] {
        devices = bridge->currentDevices();
        return !devices.empty();
    }));
    EXPECT_EQ(devices[0].name, QStringLiteral("Unknown device"));
    EXPECT_EQ(devices[0].id, QStringLiteral("/org/freedesktop/UPower/devices/bare"));
    EXPECT_FALSE(devices[0].percent); // never reported, so absent rather than 0
    EXPECT_EQ(devices[0].category, Category::unknown);
    EXPECT_EQ(devices[0].transport, Transport::wired);
}

// ---- mapping of UPower's properties (no bus) -------------------------------------------

TEST(UPowerAccessories, SystemSuppliesAndLinePowerAreNotAccessories) {
    // PowerSupply true excludes a battery that powers the system. Type 1 is left out as line power
    // even with PowerSupply false.
    EXPECT_FALSE(upower::accessoryProperties({{QStringLiteral("PowerSupply"), true},
                                              {QStringLiteral("Type"), 2U}},
                                             QStringLiteral("/b")));
    EXPECT_FALSE(upower::accessoryProperties({{QStringLiteral("PowerSupply"), false},
                                              {QStringLiteral("Type"), 1U}},
                                             QStringLiteral("/ac")));
    // A battery that powers nothing but itself (a power bank) is an accessory.
    const auto bank = upower::accessoryProperties(
        {{QStringLiteral("PowerSupply"), false}, {QStringLiteral("Type"), 2U}}, QStringLiteral("/p"));
    ASSERT_TRUE(bank);
    // A battery with PowerSupply false and Type 2 maps to category 4.
    EXPECT_EQ(integerValue(*bank, QStringLiteral("accessoryCategory")), 4);
}

TEST(UPowerAccessories, CategoriesForUPowerKinds) {
    // Pairs of UPower Type and expected category number; types outside the table, such as 99, map
    // to 0.
    const std::vector<std::pair<qint64, qint64>> rows = {
        {0, 0},  {5, 8},  {6, 5},  {10, 7}, {12, 0}, {13, 7}, {14, 6},
        {17, 2}, {18, 1}, {19, 2}, {21, 0}, {26, 3}, {28, 0}, {99, 0},
    };
    for (const auto& [type, category] : rows) {
        EXPECT_EQ(upower::categoryForType(type), category) << "type " << type;
    }
}

TEST(UPowerAccessories, WirelessLinks) {
    // Wireless depends on both type and native path. hid- paths carrying an address, BlueZ object
    // paths, hidpp and ps-controller paths count, and type 28 counts even with an empty path. Type
    // 6 with the hid-0003 path and type 5 with no path do not.
    const std::vector<std::tuple<qint64, const char*, bool>> rows = {
        {5, "hid-c2:26:44:be:3e:7f-battery", true},
        {17, "/org/bluez/hci0/dev_00_1B_66_AA_BB_CC", true},
        {5, "hidpp_battery_3", true},
        {12, "ps-controller-battery-a0:ab:51:00:11:22", true},
        {28, "", true},
        {6, "hid-0003:046D:C52B.0004-battery", false},
        {5, "", false},
    };
    for (const auto& [type, nativePath, wireless] : rows) {
        EXPECT_EQ(upower::isWireless(type, QString::fromLatin1(nativePath)), wireless) << nativePath;
    }
}

TEST(UPowerAccessories, PropertiesFromUPowerValues) {
    QVariantMap device = headsetProperties();
    device[QStringLiteral("Serial")] = QStringLiteral("  ");           // blank: not reported
    device[QStringLiteral("Percentage")] = 99.6;                       // rounded
    device[QStringLiteral("State")] = 1U;                              // charging
    device[QStringLiteral("IsPresent")] = false;
    device[QStringLiteral("Online")] = true;
    // The second argument is reported back as accessoryIdentifier. Because Serial is blank,
    // identifier falls back to NativePath.
    const auto properties = upower::accessoryProperties(device, QStringLiteral("/h"));
    ASSERT_TRUE(properties);
    EXPECT_EQ(textValue(*properties, QStringLiteral("identifier")),
              QStringLiteral("/org/bluez/hci0/dev_00_1B_66_AA_BB_CC"));
    EXPECT_EQ(textValue(*properties, QStringLiteral("accessoryIdentifier")), QStringLiteral("/h"));
    EXPECT_EQ(integerValue(*properties, QStringLiteral("percentCharge")), 100);
    EXPECT_TRUE(flagValue(*properties, QStringLiteral("charging")));
    // Online true makes the device connected even though IsPresent is false.
    EXPECT_TRUE(flagValue(*properties, QStringLiteral("connected")));
    EXPECT_EQ(integerValue(*properties, QStringLiteral("transportType")), 3);

    // BatteryLevel Unknown says nothing about precision; missing values stay missing.
    const auto sparse = upower::accessoryProperties(
        {{QStringLiteral("BatteryLevel"), 0U}, {QStringLiteral("Percentage"), qQNaN()}},
        QStringLiteral("/s"));
    ASSERT_TRUE(sparse);
    EXPECT_FALSE(flagValue(*sparse, QStringLiteral("approximatesPercentCharge")));
    // Each listed key must be absent from the map, not present with a default such as 0, false or
    // an empty string.
    for (const char* key : {"percentCharge", "charging", "connected", "lowBattery", "name",
                            "identifier", "vendor", "accessoryCategory"}) {
        EXPECT_FALSE(contains(&*sparse, QString::fromLatin1(key))) << key;
    }
}
