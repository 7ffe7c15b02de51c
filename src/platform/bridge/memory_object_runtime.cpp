/*
 * Implements the object runtime interface from plain tables. MemoryClass keeps declared properties
 * and class methods, MemoryObject answers keys from a value map, and MemoryObjectRuntime keeps the
 * environment, one bundle outcome and its classes by name. installDeviceController() wires these
 * into the layout BatteryCenterBridge walks. setDevices() turns property dictionaries into device
 * objects through runtimeValueOf() and makeDeviceObject(), so the bridge reads them through the
 * same answersTo, key and declared-property paths it uses on any runtime. The controller is owned
 * by the runtime; its class reaches it only weakly.
 */
#include "platform/bridge/memory_object_runtime.h"

namespace corvane {

MemoryClass::MemoryClass(QString name, RuntimeClassPtr superclass, bool isRoot)
    : m_name(std::move(name)), m_superclass(std::move(superclass)), m_isRoot(isRoot) {}

std::shared_ptr<MemoryClass> MemoryClass::root() {
    // The object is built once, on the first call, and returned to every caller, so all classes
    // made in this file share one root and class-chain walks stop there.
    static const std::shared_ptr<MemoryClass> rootClass =
        std::make_shared<MemoryClass>(QStringLiteral("NSObject"), nullptr, true);
    return rootClass;
}

void MemoryClass::declareProperty(const QString& name, const QString& attributes) {
    // No duplicate check is made: declaring the same name twice lists it twice.
    m_properties.push_back({name, attributes});
}

void MemoryClass::setClassMethod(const QString& selector, ClassMethod method) {
    m_classMethods[selector] = std::move(method);
}

bool MemoryClass::hasClassMethod(const QString& selector) const {
    return m_classMethods.count(selector) != 0;
}

RuntimeValue MemoryClass::performClassSelector(const QString& selector) {
    const auto it = m_classMethods.find(selector);
    // An unknown selector or an empty function gives a nil value, which the bridge reads as no
    // object.
    if (it == m_classMethods.end() || !it->second) {
        return {};
    }
    return it->second();
}

MemoryObject::MemoryObject(RuntimeClassPtr cls, QString description)
    : m_class(std::move(cls)), m_description(std::move(description)) {}

void MemoryObject::setValue(const QString& key, RuntimeValue value) {
    // This replaces any earlier value, and the stored key also makes respondsToSelector() answer
    // to it.
    m_values[key] = std::move(value);
}

// After removal, the object stops answering to the key unless the key was also added with
// addSelector().
void MemoryObject::removeValue(const QString& key) { m_values.erase(key); }

void MemoryObject::addSelector(const QString& selector) { m_selectors.insert(selector); }

void MemoryObject::notifyObservers() const {
    for (const auto& observer : m_observers) {
        // Each observer receives a nil value, not the device list.
        observer->connectedDevicesDidChange(RuntimeValue{});
    }
}

bool MemoryObject::respondsToSelector(const QString& selector) const {
    return m_values.count(selector) != 0 || m_selectors.count(selector) != 0;
}

RuntimeValue MemoryObject::valueForKey(const QString& key) const {
    const auto it = m_values.find(key);
    return it == m_values.end() ? RuntimeValue{} : it->second;
}

void MemoryObject::performWithObserver(const QString& selector,
                                       std::shared_ptr<RuntimeObserver> observer) {
    // Registration is dropped silently for a null observer or for a selector the object does not
    // answer. A controller from installDeviceController() answers to addObserverSelector, so the
    // bridge's observer is kept.
    if (observer && respondsToSelector(selector)) {
        m_observers.push_back(std::move(observer));
    }
}

QString MemoryObject::description() const {
    if (!m_description.isEmpty()) {
        return m_description;
    }
    // An empty description falls back to the class name in angle brackets, e.g.
    // "<BCBatteryDevice>", or "<?>" when there is no class.
    return QLatin1Char('<') + (m_class ? m_class->name() : QStringLiteral("?")) +
           QLatin1Char('>');
}

QChar typeCodeOf(const RuntimeValue& value) {
    switch (value.kind()) {
    case RuntimeValue::Kind::integer:
        return QLatin1Char('q');
    case RuntimeValue::Kind::floating:
        return QLatin1Char('d');
    case RuntimeValue::Kind::boolean:
        return QLatin1Char('B');
    // Text, arrays, objects and nil all map to '@'.
    default:
        return QLatin1Char('@');
    }
}

RuntimeValue runtimeValueOf(const PropertyValue& value) {
    switch (value.type()) {
    case PropertyValue::Type::Integer:
        // Each case dereferences the accessor that matches the reported type.
        return *value.integer();
    case PropertyValue::Type::Float:
        return *value.floating();
    case PropertyValue::Type::Boolean:
        return *value.boolean();
    case PropertyValue::Type::Text:
        return *value.text();
    case PropertyValue::Type::List: {
        RuntimeArray array;
        array.reserve(value.list()->size());
        for (const PropertyValue& element : *value.list()) {
            array.push_back(runtimeValueOf(element));
        }
        return array;
    }
    case PropertyValue::Type::Dictionary: {
        // Each dictionary gets a fresh class with no declared properties, so propertyMap() finds
        // nothing on it, although its keys still read through valueForKey().
        auto cls = std::make_shared<MemoryClass>(QStringLiteral("NSDictionary"),
                                                 MemoryClass::root());
        auto object = std::make_shared<MemoryObject>(cls, value.description());
        for (const auto& [key, element] : *value.dictionary()) {
            object->setValue(key, runtimeValueOf(element));
        }
        return RuntimeObjectPtr(object);
    }
    case PropertyValue::Type::Bytes:
        // Byte and date objects hold no keys, so they answer no selector and only describe
        // themselves.
        return RuntimeObjectPtr(std::make_shared<MemoryObject>(
            std::make_shared<MemoryClass>(QStringLiteral("NSData"), MemoryClass::root()),
            value.description()));
    case PropertyValue::Type::Date:
        return RuntimeObjectPtr(std::make_shared<MemoryObject>(
            std::make_shared<MemoryClass>(QStringLiteral("NSDate"), MemoryClass::root()),
            value.description()));
    }
    // Reached only for a type outside the cases above; the result is nil.
    return {};
}

std::shared_ptr<MemoryObject> makeDeviceObject(const PropertyDictionary& properties) {
    // Each device gets a fresh class, so properties declared for one device never appear on
    // another.
    auto cls = std::make_shared<MemoryClass>(QStringLiteral("BCBatteryDevice"), MemoryClass::root());
    auto object = std::make_shared<MemoryObject>(cls);
    for (const auto& [key, value] : properties) {
        RuntimeValue converted = runtimeValueOf(value);
        // Example: an integer value is declared "Tq" and a text value "T@"; the bridge's
        // propertyMap() reads the code at index 1.
        cls->declareProperty(key, QStringLiteral("T") + typeCodeOf(converted));
        object->setValue(key, std::move(converted));
    }
    return object;
}

MemoryObjectRuntime::MemoryObjectRuntime() = default;

std::shared_ptr<MemoryObjectRuntime> MemoryObjectRuntime::withDeviceController() {
    auto runtime = std::make_shared<MemoryObjectRuntime>();
    runtime->installDeviceController();
    return runtime;
}

void MemoryObjectRuntime::installDeviceController() {
    setBundleLoad(BundleLoad::loaded());
    auto cls = std::make_shared<MemoryClass>(controllerClassName, MemoryClass::root());
    m_controller = std::make_shared<MemoryObject>(cls);
    // The list starts empty. Storing it under deviceListKey also makes the controller answer to
    // that selector, which the bridge tries first.
    m_controller->setValue(deviceListKey, RuntimeArray{});
    m_controller->addSelector(addObserverSelector);
    // The class must not own its instance (the instance owns its class).
    std::weak_ptr<MemoryObject> weakController = m_controller;
    cls->setClassMethod(QStringLiteral("sharedInstance"), [weakController]() -> RuntimeValue {
        // Once the controller is gone, lock() gives null. The bridge then tries "new", which this
        // class does not define, and ends with controller unavailable.
        return RuntimeObjectPtr(weakController.lock());
    });
    addClass(cls);
}

void MemoryObjectRuntime::setEnvironmentValue(const QString& name, std::optional<QString> value) {
    if (value) {
        m_environment[name] = *value;
    } else {
        m_environment.erase(name);
    }
}

void MemoryObjectRuntime::addClass(RuntimeClassPtr cls) {
    if (cls) {
        // A class with the same name replaces the earlier one; a null class is ignored.
        m_classes[cls->name()] = std::move(cls);
    }
}

void MemoryObjectRuntime::removeClass(const QString& name) { m_classes.erase(name); }

void MemoryObjectRuntime::setDevices(const std::vector<PropertyDictionary>& devices) {
    // Without installDeviceController() there is no list to replace, so the call does nothing.
    if (!m_controller) {
        return;
    }
    RuntimeArray array;
    array.reserve(devices.size());
    for (const PropertyDictionary& device : devices) {
        array.emplace_back(RuntimeObjectPtr(makeDeviceObject(device)));
    }
    m_controller->setValue(deviceListKey, std::move(array));
}

std::optional<QString> MemoryObjectRuntime::environmentValue(const QString& name) const {
    const auto it = m_environment.find(name);
    if (it == m_environment.end()) {
        return std::nullopt;
    }
    return it->second;
}

BundleLoad MemoryObjectRuntime::loadBundle(const QString& path) {
    // Every request is recorded, and the same outcome is returned whatever the path.
    m_requestedPaths.push_back(path);
    return m_bundle;
}

RuntimeClassPtr MemoryObjectRuntime::classNamed(const QString& name) {
    const auto it = m_classes.find(name);
    return it == m_classes.end() ? nullptr : it->second;
}

} // namespace corvane
