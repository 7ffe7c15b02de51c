/*
 * Turns the devices of an accessory framework, reached only by name, into ExternalBatteryDevice
 * records. The constructor walks a fixed chain: load the bundle, find the controller class, obtain
 * a controller, register the observer. It stops at the first failing step and records a matching
 * status. currentDevices() then reads the controller's device list on each call and hands every
 * element to makeDevice(). Every property read goes through propertyValue(), which asks
 * answersTo() first, so a key the object does not answer to reads as absent instead of being asked
 * for.
 */
#include "platform/bridge/battery_center_bridge.h"

#include "model/registry_keys.h"

#include <QCoreApplication>

namespace corvane {

namespace {

const char* const unknownDeviceName = QT_TRANSLATE_NOOP("BatteryCenterBridge", "Unknown device");

// A present value that is not text also reads as absent.
std::optional<QString> textProperty(const RuntimeObject& object, const QString& key) {
    const auto value = BatteryCenterBridge::propertyValue(object, key);
    if (value && value->text()) {
        return *value->text();
    }
    return std::nullopt;
}

// The integer value of a property that is a number; absent otherwise.
std::optional<std::int64_t> integerProperty(const RuntimeObject& object, const QString& key) {
    const auto value = BatteryCenterBridge::propertyValue(object, key);
    if (value && value->isNumber()) {
        return value->integerValue();
    }
    return std::nullopt;
}

// A missing value, or one with no boolean reading, counts as false.
bool flagProperty(const RuntimeObject& object, const QString& key) {
    const auto value = BatteryCenterBridge::propertyValue(object, key);
    return value && value->boolValue().value_or(false);
}

// Whether the object answers to one of a property's spellings: "getName", "name", "isName",
// "_name", asked in that order. This runs for every property of every accessory on every
// reading, so the spellings are written into one buffer kept between calls.
bool answersTo(const RuntimeObject& object, const QString& key) {
    // The shared buffer is rewritten by each spelled() call; this works because each
    // respondsToSelector() call finishes before the next spelling is built. key must not be empty,
    // since key.at(0) is read; propertyValue() rejects empty keys before calling here.
    thread_local QString selector;
    const auto spelled = [&](QLatin1StringView prefix, bool capitalised) -> const QString& {
        selector.resize(0);
        selector.append(prefix);
        if (capitalised) {
            // Example: key "charging" gives "getCharging" with the "get" prefix and "isCharging"
            // with the "is" prefix.
            selector.append(key.at(0).toUpper()).append(QStringView(key).mid(1));
        } else {
            selector.append(key);
        }
        return selector;
    };
    return object.respondsToSelector(spelled(QLatin1StringView("get"), true)) ||
           object.respondsToSelector(key) ||
           object.respondsToSelector(spelled(QLatin1StringView("is"), true)) ||
           object.respondsToSelector(spelled(QLatin1StringView("_"), false));
}

bool isSimpleTypeCode(QChar code) {
    // The type codes counted as simple. typeCodeOf() in the memory runtime only yields 'q', 'd',
    // 'B' or '@', all of which are in this set, so every property it declares passes.
    static const QString codes = QStringLiteral("@cCiIsSlLqQfdB");
    return codes.contains(code);
}

} // namespace

BatteryCenterBridge::BatteryCenterBridge(std::shared_ptr<ObjectRuntime> runtime)
    : m_runtime(std::move(runtime)),
      m_controllerOrigin(QStringLiteral("none")),
      m_observer(std::make_shared<DeviceObserver>()) {
    if (!m_runtime) {
        m_status = Status::frameworkMissing(QStringLiteral("no object runtime"));
        return;
    }
    // With DYLD_ROOT_PATH unset, the prefix is empty and frameworkSubpath is used as it is; with
    // it set to "/sim", the path becomes "/sim" followed by frameworkSubpath.
    const QString path =
        m_runtime->environmentValue(QStringLiteral("DYLD_ROOT_PATH")).value_or(QString()) +
        frameworkSubpath;

    const BundleLoad bundle = m_runtime->loadBundle(path);
    switch (bundle.outcome) {
    case BundleLoad::Outcome::missing:
        m_status = Status::frameworkMissing(QStringLiteral("no bundle at ") + path);
        return;
    case BundleLoad::Outcome::failed:
        m_status = Status::frameworkMissing(bundle.error);
        return;
    case BundleLoad::Outcome::loaded:
        break;
    }

    const RuntimeClassPtr controllerClass =
        m_runtime->classNamed(QStringLiteral("BCBatteryDeviceController"));
    if (!controllerClass) {
        m_status = Status::of(Status::Case::controllerClassMissing);
        return;
    }

    RuntimeObjectPtr controller;
    QString origin;
    // The shared instance is preferred. "new" is tried both when the class lacks "sharedInstance"
    // and when that method gives no object; origin records which one produced the controller.
    if (controllerClass->hasClassMethod(QStringLiteral("sharedInstance"))) {
        controller = controllerClass->performClassSelector(QStringLiteral("sharedInstance")).object();
        origin = QStringLiteral("sharedInstance");
    }
    if (!controller) {
        controller = controllerClass->performClassSelector(QStringLiteral("new")).object();
        origin = QStringLiteral("new");
    }
    if (!controller) {
        m_status = Status::of(Status::Case::controllerUnavailable);
        return;
    }

    // m_controllerOrigin keeps "none" on every early return above.
    m_controllerOrigin = origin;
    m_controller = controller;
    m_status = Status::of(Status::Case::ready);

    // Registration is optional. A controller without this selector still leaves the bridge ready,
    // because currentDevices() reads the list on each call anyway.
    const QString addObserver = QStringLiteral("addBatteryDeviceObserver:queue:");
    if (m_controller->respondsToSelector(addObserver)) {
        m_controller->performWithObserver(addObserver, m_observer);
    }
}

std::vector<ExternalBatteryDevice> BatteryCenterBridge::currentDevices() {
    // A bridge whose constructor stopped early has no controller; it returns nothing and keeps the
    // status set there.
    if (!m_controller) {
        return {};
    }
    QString listKey;
    // "connectedDevices" wins when the controller answers to both keys.
    if (m_controller->respondsToSelector(QStringLiteral("connectedDevices"))) {
        listKey = QStringLiteral("connectedDevices");
    } else if (m_controller->respondsToSelector(QStringLiteral("devices"))) {
        listKey = QStringLiteral("devices");
    } else {
        m_status = Status::of(Status::Case::deviceListMissing);
        return {};
    }

    const RuntimeValue list = m_controller->valueForKey(listKey);
    const RuntimeArray* elements = list.array();
    if (!elements) {
        m_status = Status::of(Status::Case::deviceListMissing);
        return {};
    }
    // The status is refreshed on every successful read, so a list that empties moves the status
    // from ready to empty, and back once devices return.
    m_status = Status::of(elements->empty() ? Status::Case::empty : Status::Case::ready);

    std::vector<ExternalBatteryDevice> devices;
    devices.reserve(elements->size());
    for (const RuntimeValue& element : *elements) {
        // Elements that are not objects still become "Unknown device" records, so the result has
        // one entry per element.
        devices.push_back(makeDevice(element));
    }
    return devices;
}

std::optional<RuntimeValue> BatteryCenterBridge::propertyValue(const RuntimeObject& object,
                                                               const QString& key) {
    if (key.isEmpty()) {
        return std::nullopt;
    }
    if (!answersTo(object, key)) {
        return std::nullopt;
    }
    RuntimeValue value = object.valueForKey(key);
    if (value.isNil()) {
        return std::nullopt;
    }
    return value;
}

std::map<QString, RuntimeValue> BatteryCenterBridge::propertyMap(const RuntimeObject& object) {
    std::map<QString, RuntimeValue> map;
    // The walk stops at a null superclass or at the root class, so the root's own properties are
    // never read.
    for (RuntimeClassPtr cls = object.objectClass(); cls && !cls->isRootClass();
         cls = cls->superclass()) {
        for (const RuntimeProperty& property : cls->declaredProperties()) {
            // The attributes start with "T" and the second character is the type code. For
            // example, "Tq" passes, while attributes shorter than two characters or a code outside
            // the set skip the property.
            if (property.attributes.size() < 2 || !isSimpleTypeCode(property.attributes.at(1))) {
                continue;
            }
            if (auto value = propertyValue(object, property.name)) {
                map.insert_or_assign(property.name, std::move(*value));
            }
        }
    }
    return map;
}

ExternalBatteryDevice BatteryCenterBridge::makeDevice(const RuntimeValue& element) {
    ExternalBatteryDevice device;
    const RuntimeObjectPtr objectPtr = element.object();
    if (!objectPtr) {
        // Not an object: it answers to none of the keys, so every fallback applies.
        device.name = QCoreApplication::translate("BatteryCenterBridge", unknownDeviceName);
        device.id = device.name;
        return device;
    }
    const RuntimeObject& object = *objectPtr;

    // raw keeps each value's description text under its property name.
    for (const auto& [name, value] : propertyMap(object)) {
        device.raw.emplace(name, value.description());
    }

    // value_or evaluates its argument eagerly, so groupName and the translation are computed even
    // when name is present. The first present value among name, groupName and the translation
    // wins.
    device.name = textProperty(object, keys::accessory::name)
                      .value_or(textProperty(object, keys::accessory::groupName)
                                    .value_or(QCoreApplication::translate(
                                        "BatteryCenterBridge", unknownDeviceName)));

    // The id is the first present value of identifier, matchIdentifier and accessoryIdentifier,
    // then falls back to the name. Two devices with the same name and no identifier therefore
    // share an id.
    std::optional<QString> id = textProperty(object, keys::accessory::identifier);
    if (!id) {
        id = textProperty(object, keys::accessory::matchIdentifier);
    }
    if (!id) {
        id = textProperty(object, keys::accessory::accessoryIdentifier);
    }
    device.id = id.value_or(device.name);

    device.parts = integerProperty(object, keys::accessory::parts).value_or(0);
    // Example: identifier "ab" with parts 2 gives the id "ab#2"; parts 0 or absent leaves the id
    // unchanged.
    if (device.parts != 0) {
        device.id += QLatin1Char('#') + QString::number(device.parts);
    }

    device.groupName = textProperty(object, keys::accessory::groupName);

    const auto category = integerProperty(object, keys::accessory::category);
    // Only 0 to 8 are cast to Category; any other number leaves device.category at its default.
    if (category && *category >= 0 && *category <= 8) {
        device.category = static_cast<ExternalBatteryDevice::Category>(*category);
    }

    device.vendor = textProperty(object, keys::accessory::vendor);
    // The vendor key is read as text first. Failing that, the numbers 1 and 2 map to fixed names,
    // and any other number leaves vendor absent.
    if (!device.vendor) {
        const auto vendorNumber = integerProperty(object, keys::accessory::vendor);
        if (vendorNumber == 1) {
            device.vendor = QStringLiteral("Apple");
        } else if (vendorNumber == 2) {
            device.vendor = QStringLiteral("Beats");
        }
    }

    // The first candidate key whose integer lies in 0 to 100 wins. For example, percentCharge 150
    // is skipped and "percent" 80 gives 80; if none qualifies, percent keeps its default.
    for (const QString& name :
         {keys::accessory::percentCharge, QStringLiteral("percent"), QStringLiteral("batteryLevel")}) {
        const auto percent = integerProperty(object, name);
        if (percent && *percent >= 0 && *percent <= 100) {
            device.percent = *percent;
            break;
        }
    }

    device.isCharging = flagProperty(object, keys::accessory::charging);
    device.isConnected = flagProperty(object, keys::accessory::connected);
    device.isInternal = flagProperty(object, keys::accessory::internal);
    device.isLowBattery = flagProperty(object, keys::accessory::lowBattery);
    device.isApproximate = flagProperty(object, keys::accessory::approximatesPercentCharge);

    const auto transport = integerProperty(object, keys::accessory::transportType);
    // Only 1 to 3 become a Transport; other values leave the default.
    if (transport && *transport >= 1 && *transport <= 3) {
        device.transport = static_cast<ExternalBatteryDevice::Transport>(*transport);
    }
    return device;
}

} // namespace corvane
