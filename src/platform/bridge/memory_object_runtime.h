#pragma once

// An object runtime held in memory: classes, objects and a bundle outcome set up by the
// program. MemoryObjectRuntime::withDeviceController() gives the layout the accessory bridge
// reads (a loadable bundle, the controller class, a controller with a device list); backends
// that know their devices as property dictionaries (UPower, recorded traces) feed it with
// setDevices().

#include "model/property_value.h"
#include "platform/bridge/object_runtime.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace corvane {

class MemoryClass final : public RuntimeClass {
public:
    using ClassMethod = std::function<RuntimeValue()>;

    // A class with the given superclass (none for a class without one); isRoot marks the
    // runtime's root class, where walks up the class chain stop.
    MemoryClass(QString name, RuntimeClassPtr superclass, bool isRoot = false);
    // The runtime's root class, shared by every memory object.
    static std::shared_ptr<MemoryClass> root();

    void declareProperty(const QString& name, const QString& attributes);
    void setClassMethod(const QString& selector, ClassMethod method);

    QString name() const override { return m_name; }
    bool hasClassMethod(const QString& selector) const override;
    RuntimeValue performClassSelector(const QString& selector) override;
    std::vector<RuntimeProperty> declaredProperties() const override { return m_properties; }
    RuntimeClassPtr superclass() const override { return m_superclass; }
    bool isRootClass() const override { return m_isRoot; }

private:
    QString m_name;
    RuntimeClassPtr m_superclass;
    bool m_isRoot = false;
    std::vector<RuntimeProperty> m_properties;
    std::map<QString, ClassMethod> m_classMethods;
};

// An object whose keys are answered from a table. It answers to the selector named after
// each key it holds and to any selector added with addSelector().
class MemoryObject final : public RuntimeObject {
public:
    explicit MemoryObject(RuntimeClassPtr cls, QString description = {});

    void setValue(const QString& key, RuntimeValue value);
    void removeValue(const QString& key);
    void addSelector(const QString& selector);

    // Observers registered through performWithObserver(), in order.
    const std::vector<std::shared_ptr<RuntimeObserver>>& observers() const { return m_observers; }
    // Tells every registered observer that the devices changed.
    void notifyObservers() const;

    RuntimeClassPtr objectClass() const override { return m_class; }
    bool respondsToSelector(const QString& selector) const override;
    RuntimeValue valueForKey(const QString& key) const override;
    void performWithObserver(const QString& selector,
                             std::shared_ptr<RuntimeObserver> observer) override;
    QString description() const override;

private:
    RuntimeClassPtr m_class;
    QString m_description;
    std::map<QString, RuntimeValue> m_values;
    std::set<QString> m_selectors;
    std::vector<std::shared_ptr<RuntimeObserver>> m_observers;
};

// The type code under which a value is declared: 'q' integer, 'd' float, 'B' boolean,
// '@' anything else (texts, arrays, objects).
QChar typeCodeOf(const RuntimeValue& value);
// A property value as a runtime value: numbers stay numbers, texts texts, lists arrays;
// dictionaries become objects answering their keys; bytes and dates become objects that
// describe themselves.
RuntimeValue runtimeValueOf(const PropertyValue& value);
// A device object whose class declares one property per key of the dictionary, in key
// order, typed after its value (see typeCodeOf), and whose keys are read from it.
std::shared_ptr<MemoryObject> makeDeviceObject(const PropertyDictionary& properties);

class MemoryObjectRuntime : public ObjectRuntime {
public:
    static inline const QString controllerClassName = QStringLiteral("BCBatteryDeviceController");
    static inline const QString deviceListKey = QStringLiteral("connectedDevices");
    static inline const QString addObserverSelector =
        QStringLiteral("addBatteryDeviceObserver:queue:");

    // An empty runtime: nothing in the environment, no bundle, no class.
    MemoryObjectRuntime();
    // A loadable bundle at any path and the controller class whose "sharedInstance" gives
    // a controller answering to "connectedDevices" (empty at first) and to
    // "addBatteryDeviceObserver:queue:".
    static std::shared_ptr<MemoryObjectRuntime> withDeviceController();
    // Sets this runtime up as withDeviceController() describes.
    void installDeviceController();

    void setEnvironmentValue(const QString& name, std::optional<QString> value);
    // What loadBundle() answers, for any path.
    void setBundleLoad(BundleLoad outcome) { m_bundle = std::move(outcome); }
    // Paths loadBundle() was asked for, in order.
    const std::vector<QString>& requestedBundlePaths() const { return m_requestedPaths; }
    void addClass(RuntimeClassPtr cls);
    void removeClass(const QString& name);

    // The controller made by withDeviceController(); null in an empty runtime.
    std::shared_ptr<MemoryObject> controller() const { return m_controller; }
    // Replaces the controller's device list with one device object per dictionary.
    void setDevices(const std::vector<PropertyDictionary>& devices);

    std::optional<QString> environmentValue(const QString& name) const override;
    BundleLoad loadBundle(const QString& path) override;
    RuntimeClassPtr classNamed(const QString& name) override;

private:
    std::map<QString, QString> m_environment;
    BundleLoad m_bundle = BundleLoad::missing();
    std::vector<QString> m_requestedPaths;
    std::map<QString, RuntimeClassPtr> m_classes;
    std::shared_ptr<MemoryObject> m_controller;
};

} // namespace corvane
