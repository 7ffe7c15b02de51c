/*
 * Exercises BatteryCenterBridge against an in-memory object runtime, with no real framework. The
 * construction tests cover the framework bundle request (prefixed by DYLD_ROOT_PATH), how the
 * controller is obtained from sharedInstance or new, and the status left when the bundle, class or
 * controller is missing. The device-list tests show how each poll of currentDevices resets status.
 * Table tests feed property dictionaries through makeDevice to pin percent, name, id, parts,
 * category, transport, vendor, flags and raw text. SelectiveObject lets the reflective
 * propertyValue and propertyMap tests control exactly which selectors an object answers.
 */
#include "platform/bridge/battery_center_bridge.h"
#include "platform/bridge/memory_object_runtime.h"
#include "param_names.h"

#include <gtest/gtest.h>

#include <set>

using namespace corvane;
using Status = BatteryCenterBridge::Status;
using Case = BridgeStatus::Case;
using Category = ExternalBatteryDevice::Category;
using Transport = ExternalBatteryDevice::Transport;

namespace {

// The unprefixed bundle path: expected after the root prefix in the construction test, and
// verbatim in the missing-bundle message.
const QString frameworkPath =
    QStringLiteral("/System/Library/PrivateFrameworks/BatteryCenter.framework");

// An object that answers exactly the selectors it is given, whatever values it holds.
class SelectiveObject final : public RuntimeObject {
public:
    SelectiveObject(RuntimeClassPtr cls, std::set<QString> selectors,
                    std::map<QString, RuntimeValue> values)
        : m_class(std::move(cls)), m_selectors(std::move(selectors)), m_values(std::move(values)) {}
    RuntimeClassPtr objectClass() const override { return m_class; }
    // Answers from the selector set alone, independent of m_values. This lets a test separate
    // "answers but holds nil" from "holds a value but does not answer".
    bool respondsToSelector(const QString& selector) const override {
        return m_selectors.count(selector) != 0;
    }
    // A missing key yields a default RuntimeValue, which the tests below treat as a nil read.
    RuntimeValue valueForKey(const QString& key) const override {
        const auto it = m_values.find(key);
        return it == m_values.end() ? RuntimeValue{} : it->second;
    }
    // Does nothing, so an object of this class never records an observer.
    void performWithObserver(const QString&, std::shared_ptr<RuntimeObserver>) override {}
    QString description() const override { return QStringLiteral("<selective>"); }

private:
    RuntimeClassPtr m_class;
    std::set<QString> m_selectors;
    std::map<QString, RuntimeValue> m_values;
};

// A fresh class named Thing under MemoryClass::root(), for tests where only the selector set
// matters.
std::shared_ptr<MemoryClass> plainClass() {
    return std::make_shared<MemoryClass>(QStringLiteral("Thing"), MemoryClass::root());
}

// Wraps the dictionary in a device object and converts it, so each table row tests makeDevice
// without a controller or a runtime.
ExternalBatteryDevice deviceFrom(const PropertyDictionary& properties) {
    return BatteryCenterBridge::makeDevice(RuntimeObjectPtr(makeDeviceObject(properties)));
}

} // namespace

// ---- construction ----------------------------------------------------------------------

TEST(BatteryCenterBridgeConstruction, ObtainsSharedControllerAndRegistersObserver) {
    auto runtime = MemoryObjectRuntime::withDeviceController();
    // With this set, the bridge must request "/sim/root" followed by frameworkPath, as checked two
    // lines below.
    runtime->setEnvironmentValue(QStringLiteral("DYLD_ROOT_PATH"), QStringLiteral("/sim/root"));
    BatteryCenterBridge bridge(runtime);

    EXPECT_EQ(bridge.status(), Status::of(Case::ready));
    EXPECT_EQ(bridge.controllerOrigin(), QStringLiteral("sharedInstance"));
    ASSERT_EQ(runtime->requestedBundlePaths().size(), 1U);
    EXPECT_EQ(runtime->requestedBundlePaths()[0], QStringLiteral("/sim/root") + frameworkPath);
    // Exactly one observer is registered on the shared controller during construction.
    ASSERT_EQ(runtime->controller()->observers().size(), 1U);
    // Callbacks are ignored: the list is polled.
    runtime->controller()->notifyObservers();
    EXPECT_EQ(bridge.status(), Status::of(Case::ready));
}

TEST(BatteryCenterBridgeConstruction, ControllerWithoutObserverSupportStillWorks) {
    // Builds the controller class by hand instead of using withDeviceController, to show that the
    // bridge still reads devices when no observer gets registered.
    auto runtime = std::make_shared<MemoryObjectRuntime>();
    runtime->setBundleLoad(BundleLoad::loaded());
    auto cls = std::make_shared<MemoryClass>(MemoryObjectRuntime::controllerClassName,
                                             MemoryClass::root());
    auto controller = std::make_shared<MemoryObject>(cls);
    controller->setValue(QStringLiteral("connectedDevices"),
                         RuntimeArray{RuntimeObjectPtr(makeDeviceObject({{"name", "Pad"}}))});
    // The class method holds only a weak reference, so the class stored in the runtime does not
    // keep the controller alive; the test keeps it alive through controller.
    std::weak_ptr<MemoryObject> weak = controller;
    cls->setClassMethod(QStringLiteral("sharedInstance"),
                        [weak] { return RuntimeValue(RuntimeObjectPtr(weak.lock())); });
    runtime->addClass(cls);

    BatteryCenterBridge bridge(runtime);
    // No observer was added, yet the device list below is still read through connectedDevices.
    EXPECT_TRUE(controller->observers().empty());
    const auto devices = bridge.currentDevices();
    ASSERT_EQ(devices.size(), 1U);
    EXPECT_EQ(devices[0].name, QStringLiteral("Pad"));
    EXPECT_EQ(bridge.status(), Status::of(Case::ready));
}

// One way the controller class can answer. hasShared decides whether sharedInstance exists,
// newGivesObject decides whether new returns made, and status and origin are the expected results
// after construction.
struct OriginCase {
    const char* label;
    bool hasShared;
    RuntimeValue shared; // what "sharedInstance" returns
    bool newGivesObject;
    Status status;
    QString origin;
};
// Google Test uses PrintTo for parameters in failure output, so each case is shown by its label
// only.
void PrintTo(const OriginCase& c, std::ostream* os) { *os << c.label; }

class ControllerOrigin : public ::testing::TestWithParam<OriginCase> {};

TEST_P(ControllerOrigin, FallsBackToNewAndFailsWithoutAnObject) {
    const OriginCase& c = GetParam();
    auto runtime = std::make_shared<MemoryObjectRuntime>();
    runtime->setBundleLoad(BundleLoad::loaded());
    auto cls = std::make_shared<MemoryClass>(MemoryObjectRuntime::controllerClassName,
                                             MemoryClass::root());
    auto made = std::make_shared<MemoryObject>(cls);
    // Gives made a device list, so it is a usable controller whenever new is the route taken.
    made->setValue(QStringLiteral("devices"), RuntimeArray{});
    if (c.hasShared) {
        RuntimeValue shared = c.shared;
        cls->setClassMethod(QStringLiteral("sharedInstance"), [shared] { return shared; });
    }
    std::weak_ptr<MemoryObject> weak = made;
    if (c.newGivesObject) {
        cls->setClassMethod(QStringLiteral("new"),
                            [weak] { return RuntimeValue(RuntimeObjectPtr(weak.lock())); });
    }
    runtime->addClass(cls);

    BatteryCenterBridge bridge(runtime);
    EXPECT_EQ(bridge.status(), c.status);
    EXPECT_EQ(bridge.controllerOrigin(), c.origin);
}

// sharedInstance that is missing, returns nil, or returns a non-object all fall back to new. For
// example, sharedGivesNumber returns 7, which is no object, so new is called and the origin is
// "new". Without new as well, status is controllerUnavailable and the origin is "none".
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerOrigin,
    ::testing::Values(
        OriginCase{"noSharedInstance", false, {}, true, Status::of(Case::ready), "new"},
        OriginCase{"sharedGivesNil", true, {}, true, Status::of(Case::ready), "new"},
        OriginCase{"sharedGivesNumber", true, RuntimeValue(7), true, Status::of(Case::ready),
                   "new"},
        OriginCase{"neither", true, {}, false, Status::of(Case::controllerUnavailable), "none"},
        OriginCase{"noMethods", false, {}, false, Status::of(Case::controllerUnavailable),
                   "none"}),
    corvane::testing::ByLabel());

struct NoControllerCase {
    const char* label;
    BundleLoad bundle;
    bool hasClass;
    Status status;
};
void PrintTo(const NoControllerCase& c, std::ostream* os) { *os << c.label; }

class WithoutController : public ::testing::TestWithParam<NoControllerCase> {};

TEST_P(WithoutController, KeepsOriginNoneAndStatusUnchanged) {
    const NoControllerCase& c = GetParam();
    // A device is set, so an empty result below shows the bridge never read a controller rather
    // than reading an empty list.
    auto runtime = MemoryObjectRuntime::withDeviceController();
    runtime->setDevices({{{"name", "Watch"}}});
    runtime->setBundleLoad(c.bundle);
    if (!c.hasClass) {
        runtime->removeClass(MemoryObjectRuntime::controllerClassName);
    }
    BatteryCenterBridge bridge(runtime);
    EXPECT_EQ(bridge.status(), c.status);
    EXPECT_EQ(bridge.controllerOrigin(), QStringLiteral("none"));
    // Two reads in a row: polling must not replace the failure status with the empty-list status.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(bridge.currentDevices().empty());
        EXPECT_EQ(bridge.status(), c.status);
    }
}

// A missing bundle reports "no bundle at " plus frameworkPath (no root prefix is set here). A
// failed load passes the loader's message through unchanged, and a loaded bundle without the
// controller class gives controllerClassMissing.
INSTANTIATE_TEST_SUITE_P(
    Cases, WithoutController,
    ::testing::Values(
        NoControllerCase{"noBundle", BundleLoad::missing(), true,
                         Status::frameworkMissing(QStringLiteral("no bundle at ") + frameworkPath)},
        NoControllerCase{"loadFails", BundleLoad::failed(QStringLiteral("UPower is not running")),
                         true, Status::frameworkMissing(QStringLiteral("UPower is not running"))},
        NoControllerCase{"noClass", BundleLoad::loaded(), false,
                         Status::of(Case::controllerClassMissing)}),
    corvane::testing::ByLabel());

TEST(BridgeStatus, FrameworkMissingComparesMessages) {
    // Equality compares the message text, so a QStringLiteral and a plain C string with the same
    // text are equal.
    EXPECT_EQ(Status::frameworkMissing(QStringLiteral("a")), Status::frameworkMissing("a"));
    EXPECT_NE(Status::frameworkMissing(QStringLiteral("a")), Status::frameworkMissing("b"));
    EXPECT_NE(Status::of(Case::ready), Status::of(Case::empty));
}

// ---- reading the device list -----------------------------------------------------------

TEST(BatteryCenterBridgeDevices, StatusFollowsTheListAndKeepsOrder) {
    auto runtime = MemoryObjectRuntime::withDeviceController();
    BatteryCenterBridge bridge(runtime);

    // An empty list on a read turns the ready status from construction into empty.
    EXPECT_TRUE(bridge.currentDevices().empty());
    EXPECT_EQ(bridge.status(), Status::of(Case::empty));

    runtime->setDevices({{{"name", "Keyboard"}}, {{"name", "Mouse"}}});
    const auto devices = bridge.currentDevices();
    EXPECT_EQ(bridge.status(), Status::of(Case::ready));
    ASSERT_EQ(devices.size(), 2U);
    EXPECT_EQ(devices[0].name, QStringLiteral("Keyboard"));
    EXPECT_EQ(devices[1].name, QStringLiteral("Mouse"));

    // A value that is not an array gives no devices and the deviceListMissing status.
    runtime->controller()->setValue(QStringLiteral("connectedDevices"), QStringLiteral("oops"));
    EXPECT_TRUE(bridge.currentDevices().empty());
    EXPECT_EQ(bridge.status(), Status::of(Case::deviceListMissing));

    // With connectedDevices gone, the bridge has no list to read until "devices" is set below.
    runtime->controller()->removeValue(QStringLiteral("connectedDevices"));
    EXPECT_TRUE(bridge.currentDevices().empty());
    EXPECT_EQ(bridge.status(), Status::of(Case::deviceListMissing));

    // Answers to "devices" only: read through it.
    runtime->controller()->setValue(QStringLiteral("devices"),
                                    RuntimeArray{RuntimeObjectPtr(makeDeviceObject({{"name", "Pen"}}))});
    const auto fromDevices = bridge.currentDevices();
    ASSERT_EQ(fromDevices.size(), 1U);
    EXPECT_EQ(fromDevices[0].name, QStringLiteral("Pen"));
    EXPECT_EQ(bridge.status(), Status::of(Case::ready));
}

TEST(BatteryCenterBridgeDevices, AnsweringTheListKeyWithNilIsMissing) {
    auto runtime = MemoryObjectRuntime::withDeviceController();
    runtime->controller()->removeValue(QStringLiteral("connectedDevices"));
    // Keeps the selector answered after its value is removed, so reading it returns nil rather
    // than being skipped.
    runtime->controller()->addSelector(QStringLiteral("connectedDevices"));
    runtime->controller()->setValue(QStringLiteral("devices"), RuntimeArray{});
    BatteryCenterBridge bridge(runtime);
    EXPECT_TRUE(bridge.currentDevices().empty());
    // "connectedDevices" wins over "devices" once answered, even when its value is nil.
    EXPECT_EQ(bridge.status(), Status::of(Case::deviceListMissing));
}

// ---- building a device -----------------------------------------------------------------

TEST(BatteryCenterBridgeDevice, PercentTakesTheFirstKeyInRange) {
    struct Row {
        PropertyDictionary properties;
        std::optional<std::int64_t> percent;
    };
    // percentCharge is tried before percent and batteryLevel, and only values from 0 to 100 are
    // taken. Row 0 skips 255 and takes 80; row 1 skips -1 and takes 0; row 3 truncates 55.9 to 55;
    // row 4 skips the text "80" for 40; 101 and NaN give no percent.
    const std::vector<Row> rows = {
        {{{"percentCharge", 255}, {"percent", 80}}, 80},
        {{{"percentCharge", -1}, {"batteryLevel", 0}}, 0},
        {{{"percentCharge", 100}, {"percent", 5}}, 100},
        {{{"percentCharge", 55.9}}, 55},
        {{{"percentCharge", "80"}, {"batteryLevel", 40}}, 40},
        {{{"percent", 101}}, std::nullopt},
        {{{"batteryLevel", std::numeric_limits<double>::quiet_NaN()}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(deviceFrom(rows[i].properties).percent, rows[i].percent) << "row " << i;
    }
}

TEST(BatteryCenterBridgeDevice, NameAndIdentityFallbacks) {
    struct Row {
        PropertyDictionary properties;
        QString name;
        QString id;
        std::optional<QString> group;
        std::int64_t parts;
        std::optional<QString> partLabel;
    };
    // A parts count above zero is appended to the id and picks a label: 1 Left, 2 Right, 4 Case, 7
    // Earbuds + Case. Text "2" counts as no parts. A text groupName serves as name, id and group.
    // matchIdentifier is preferred to accessoryIdentifier, a non-text identifier is skipped, and
    // with no id the name is used, as in "Pad#1".
    const std::vector<Row> rows = {
        {{{"name", "Buds"}, {"identifier", "X"}, {"parts", 2}}, "Buds", "X#2", {}, 2, "Right"},
        {{{"name", "Buds"}, {"identifier", "X"}, {"parts", 7}}, "Buds", "X#7", {}, 7,
         "Earbuds + Case"},
        {{{"name", "Buds"}, {"identifier", "X"}, {"parts", 0}}, "Buds", "X", {}, 0, {}},
        {{{"name", "Buds"}, {"identifier", "X"}, {"parts", "2"}}, "Buds", "X", {}, 0, {}},
        {{{"groupName", "Studio"}}, "Studio", "Studio", "Studio", 0, {}},
        {{{"groupName", 12}}, "Unknown device", "Unknown device", {}, 0, {}},
        {{}, "Unknown device", "Unknown device", {}, 0, {}},
        {{{"name", 5}, {"matchIdentifier", "M"}, {"accessoryIdentifier", "A"}},
         "Unknown device", "M", {}, 0, {}},
        {{{"name", "Pad"}, {"identifier", 3}, {"accessoryIdentifier", "A"}, {"parts", 4}},
         "Pad", "A#4", {}, 4, "Case"},
        {{{"name", "Pad"}, {"parts", 1}}, "Pad", "Pad#1", {}, 1, "Left"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto device = deviceFrom(rows[i].properties);
        EXPECT_EQ(device.name, rows[i].name) << "row " << i;
        EXPECT_EQ(device.id, rows[i].id) << "row " << i;
        EXPECT_EQ(device.groupName, rows[i].group) << "row " << i;
        EXPECT_EQ(device.parts, rows[i].parts) << "row " << i;
        EXPECT_EQ(device.partLabel(), rows[i].partLabel) << "row " << i;
    }
}

TEST(BatteryCenterBridgeDevice, CategoryTransportVendorAndFlags) {
    struct Row {
        PropertyDictionary properties;
        Category category;
        std::optional<Transport> transport;
        std::optional<QString> vendor;
    };
    // Only numbers are accepted, and a whole float such as 7.0 counts: category 5 is keyboard, 7
    // is pencil, and 9 or -1 are unknown. transportType 1, 2 and 3 map to internalPower, wired and
    // wireless, while 0 and 4 give none. A text vendor is kept as is, numbers 1 and 2 name Apple
    // and Beats, and 3 gives none.
    const std::vector<Row> rows = {
        {{{"accessoryCategory", 9}, {"transportType", 0}}, Category::unknown, {}, {}},
        {{{"accessoryCategory", -1}, {"transportType", 4}}, Category::unknown, {}, {}},
        {{{"accessoryCategory", 5}, {"transportType", 3}}, Category::keyboard,
         Transport::wireless, {}},
        {{{"accessoryCategory", 7.0}, {"transportType", 1}}, Category::pencil,
         Transport::internalPower, {}},
        {{{"accessoryCategory", "2"}, {"transportType", "2"}, {"vendor", "Logitech"}},
         Category::unknown, {}, QStringLiteral("Logitech")},
        {{{"vendor", 1}}, Category::unknown, {}, QStringLiteral("Apple")},
        {{{"vendor", 2}}, Category::unknown, {}, QStringLiteral("Beats")},
        {{{"vendor", 3}, {"transportType", 2}}, Category::unknown, Transport::wired, {}},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto device = deviceFrom(rows[i].properties);
        EXPECT_EQ(device.category, rows[i].category) << "row " << i;
        EXPECT_EQ(device.transport, rows[i].transport) << "row " << i;
        EXPECT_EQ(device.vendor, rows[i].vendor) << "row " << i;
    }

    // Flags are true for true or any non-zero number, so 1 and 0.5 count. A missing key is false,
    // as the empty dictionary below shows.
    const auto flags = deviceFrom({{"charging", true},
                                   {"connected", 1},
                                   {"internal", 0.5},
                                   {"lowBattery", "yes"},
                                   {"approximatesPercentCharge", false}});
    EXPECT_TRUE(flags.isCharging);
    EXPECT_TRUE(flags.isConnected);
    EXPECT_TRUE(flags.isInternal);
    EXPECT_FALSE(flags.isLowBattery); // a text is not a number
    EXPECT_FALSE(flags.isApproximate);
    const auto none = deviceFrom({});
    EXPECT_FALSE(none.isCharging || none.isConnected || none.isInternal || none.isLowBattery ||
                 none.isApproximate);
}

TEST(BatteryCenterBridgeDevice, RawHoldsEverySimplePropertyAsText) {
    const auto device = deviceFrom({{"name", "Buds"},
                                    {"percentCharge", 42},
                                    {"charging", true},
                                    {"voltage", 3.5},
                                    {"parts", PropertyList{PropertyValue(1), PropertyValue("b")}}});
    // Each value is rendered as text: true becomes "1", 3.5 stays "3.5", and a list becomes its
    // elements joined in parentheses, "(1, b)".
    const std::map<QString, QString> expected = {{"name", "Buds"},
                                                 {"percentCharge", "42"},
                                                 {"charging", "1"},
                                                 {"voltage", "3.5"},
                                                 {"parts", "(1, b)"}};
    EXPECT_EQ(device.raw, expected);
    // Equality takes raw into account.
    auto other = device;
    other.raw[QStringLiteral("extra")] = QStringLiteral("x");
    EXPECT_NE(device, other);
}

TEST(BatteryCenterBridgeDevice, ElementThatIsNotAnObjectStillGivesARecord) {
    // A list element that is not an object still yields the placeholder name and id, no percent
    // and an empty raw map.
    const auto device = BatteryCenterBridge::makeDevice(RuntimeValue(3));
    EXPECT_EQ(device.name, QStringLiteral("Unknown device"));
    EXPECT_EQ(device.id, QStringLiteral("Unknown device"));
    EXPECT_FALSE(device.percent);
    EXPECT_TRUE(device.raw.empty());
}

// ---- property reads --------------------------------------------------------------------

TEST(BatteryCenterBridgeProperties, ValueIsReadOnlyThroughAnAnsweredSelector) {
    const std::map<QString, RuntimeValue> values = {{"level", RuntimeValue(40)}};
    struct Row {
        std::set<QString> selectors;
        bool present;
    };
    // Every object holds level = 40, so presence depends only on the selectors. getLevel, level,
    // isLevel and _level let the value be read, while Level, setLevel: or no selector at all do
    // not.
    const std::vector<Row> rows = {
        {{"getLevel"}, true}, {{"level"}, true},  {{"isLevel"}, true},
        {{"_level"}, true},   {{"Level"}, false}, {{"setLevel:"}, false},
        {{}, false},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SelectiveObject object(plainClass(), rows[i].selectors, values);
        const auto value = BatteryCenterBridge::propertyValue(object, QStringLiteral("level"));
        ASSERT_EQ(value.has_value(), rows[i].present) << "row " << i;
        if (value) {
            EXPECT_EQ(value->integerValue(), 40);
        }
    }
    // Answering, but the read gives nil.
    SelectiveObject empty(plainClass(), {QStringLiteral("level")}, {});
    EXPECT_FALSE(BatteryCenterBridge::propertyValue(empty, QStringLiteral("level")));
}

TEST(BatteryCenterBridgeProperties, MapWalksTheClassChainAndSkipsOtherTypes) {
    // The third argument marks Root as a root class. Its numeric, answered "hash" property, with
    // the value 9, must stay out of the map, which shows the walk stops before the root.
    auto root = std::make_shared<MemoryClass>(QStringLiteral("Root"), nullptr, true);
    root->declareProperty(QStringLiteral("hash"), QStringLiteral("TQ,R"));
    auto base = std::make_shared<MemoryClass>(QStringLiteral("Base"), root);
    base->declareProperty(QStringLiteral("vendor"), QStringLiteral("T@\"NSString\",R,N"));
    base->declareProperty(QStringLiteral("name"), QStringLiteral("T@\"NSString\",R,N"));
    auto device = std::make_shared<MemoryClass>(QStringLiteral("Device"), base);
    for (const char* code : {"c", "C", "i", "I", "s", "S", "l", "L", "q", "Q", "f", "d", "B"}) {
        device->declareProperty(QStringLiteral("n_") + QString::fromLatin1(code),
                                QStringLiteral("T") + QString::fromLatin1(code));
    }
    device->declareProperty(QStringLiteral("frame"), QStringLiteral("T{CGRect={CGPoint=dd}}"));
    device->declareProperty(QStringLiteral("handle"), QStringLiteral("T^v"));
    device->declareProperty(QStringLiteral("selector"), QStringLiteral("T:"));
    device->declareProperty(QStringLiteral("short"), QStringLiteral("T"));
    device->declareProperty(QStringLiteral("absent"), QStringLiteral("Tq"));
    // name is declared on both Device and Base, but it appears once in the map, with the value
    // "Pad".
    device->declareProperty(QStringLiteral("name"), QStringLiteral("T@"));

    std::map<QString, RuntimeValue> values = {
        {"vendor", RuntimeValue("Acme")}, {"name", RuntimeValue("Pad")},
        {"frame", RuntimeValue("skipped")}, {"handle", RuntimeValue(1)},
        {"selector", RuntimeValue(1)}, {"short", RuntimeValue(1)}, {"hash", RuntimeValue(9)},
    };
    std::set<QString> selectors = {"vendor", "name", "frame", "handle", "selector",
                                   "short", "absent", "hash"};
    for (const char* code : {"c", "C", "i", "I", "s", "S", "l", "L", "q", "Q", "f", "d", "B"}) {
        const QString key = QStringLiteral("n_") + QString::fromLatin1(code);
        values[key] = RuntimeValue(1);
        selectors.insert(key);
    }
    SelectiveObject object(device, selectors, values);

    const auto map = BatteryCenterBridge::propertyMap(object);
    std::set<QString> keys;
    for (const auto& [key, value] : map) {
        keys.insert(key);
    }
    // Only object-typed properties and the scalar codes declared above are kept. The struct,
    // pointer, selector and bare "T" declarations are skipped, and so is "absent", which is
    // answered but holds no value.
    std::set<QString> expected = {"vendor", "name"};
    for (const char* code : {"c", "C", "i", "I", "s", "S", "l", "L", "q", "Q", "f", "d", "B"}) {
        expected.insert(QStringLiteral("n_") + QString::fromLatin1(code));
    }
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(*map.at(QStringLiteral("name")).text(), QStringLiteral("Pad"));

    // A chain without a root class ends where the superclass runs out.
    auto orphan = std::make_shared<MemoryClass>(QStringLiteral("Orphan"), nullptr);
    orphan->declareProperty(QStringLiteral("name"), QStringLiteral("T@"));
    // With no superclass and no root mark, the walk reads the class's own property and then ends,
    // giving a map with one entry.
    SelectiveObject lone(orphan, {QStringLiteral("name")}, {{"name", RuntimeValue("Lone")}});
    EXPECT_EQ(BatteryCenterBridge::propertyMap(lone).size(), 1U);
}
