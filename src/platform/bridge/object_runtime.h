#pragma once

// A small object runtime: the operations the accessory bridge performs on accessory objects,
// by name, without knowing where the objects come from. The bridge loads a "bundle", looks a
// controller class up by name, asks it for its controller, reads the controller's device
// list by key and reads each device object's properties by key and through its declared
// properties.
//
// How a backend presents its devices:
// - loadBundle() says whether the accessory service can be used at all (the UPower backend
//   answers `failed` with a reason when UPower is not on the system bus);
// - classNamed("BCBatteryDeviceController") gives a class that answers the class method
//   "sharedInstance" (or "new") with one controller object;
// - the controller answers to "connectedDevices" (or "devices"), whose value is an array of
//   device objects, and optionally to "addBatteryDeviceObserver:queue:";
// - a device object answers to a selector named after each property it carries ("name",
//   "percentCharge", "charging", ...), returns the property from valueForKey(), and declares
//   those properties on its class with an attribute string whose second character is the
//   type code: '@' text or object, 'q' integer, 'd' float, 'B' boolean.
// MemoryObjectRuntime (memory_object_runtime.h) builds exactly this layout from property
// dictionaries; backends that hold their devices as dictionaries only feed it.
//
// Everything here runs on the main thread and must never block.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace corvane {

class RuntimeObject;
class RuntimeClass;
class RuntimeValue;
using RuntimeObjectPtr = std::shared_ptr<RuntimeObject>;
using RuntimeClassPtr = std::shared_ptr<RuntimeClass>;
using RuntimeArray = std::vector<RuntimeValue>;

// A value as the runtime hands it over: nil, a number (integer, float or boolean), a text,
// an array of values, or some other object.
class RuntimeValue {
public:
    enum class Kind { nil, integer, floating, boolean, text, array, object };

    RuntimeValue() = default;
    RuntimeValue(std::int64_t v) : m_value(v) {}
    RuntimeValue(int v) : m_value(std::int64_t{v}) {}
    RuntimeValue(double v) : m_value(v) {}
    RuntimeValue(bool v) : m_value(v) {}
    RuntimeValue(QString v) : m_value(std::move(v)) {}
    RuntimeValue(const char* v) : m_value(QString::fromUtf8(v)) {}
    RuntimeValue(RuntimeArray v) : m_value(std::make_shared<const RuntimeArray>(std::move(v))) {}
    // A null pointer is nil.
    RuntimeValue(RuntimeObjectPtr v)
        : m_value(v ? Storage(std::in_place_type<RuntimeObjectPtr>, std::move(v)) : Storage()) {}

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isNil() const { return kind() == Kind::nil; }
    // Integers, floats and booleans are all number objects.
    bool isNumber() const {
        return kind() == Kind::integer || kind() == Kind::floating || kind() == Kind::boolean;
    }

    // A number's integer value (a fraction truncated toward zero, beyond the 64-bit range
    // saturated); absent for non-numbers and for floats that are not finite.
    std::optional<std::int64_t> integerValue() const;
    // A number's boolean value (non-zero is true); absent for non-numbers.
    std::optional<bool> boolValue() const;
    const QString* text() const { return std::get_if<QString>(&m_value); }
    const RuntimeArray* array() const {
        auto p = std::get_if<ArrayPtr>(&m_value);
        return p ? p->get() : nullptr;
    }
    RuntimeObjectPtr object() const {
        auto p = std::get_if<RuntimeObjectPtr>(&m_value);
        return p ? *p : nullptr;
    }

    // The value's textual description: numbers in decimal (booleans as 1 or 0, as number
    // objects describe themselves), texts as themselves, arrays as "(a, b)", objects by
    // their own description, nil as "nil".
    QString description() const;

private:
    using ArrayPtr = std::shared_ptr<const RuntimeArray>;
    using Storage =
        std::variant<std::monostate, std::int64_t, double, bool, QString, ArrayPtr, RuntimeObjectPtr>;
    Storage m_value;
};

// A property declared on a class. The attribute string's second character is the type code
// ("Tq", "Td", "TB", "T@\"NSString\",R,N", ...).
struct RuntimeProperty {
    QString name;
    QString attributes;
};

// Receives the controller's device-change callbacks.
class RuntimeObserver {
public:
    virtual ~RuntimeObserver() = default;
    virtual void connectedDevicesDidChange(const RuntimeValue& argument) = 0;
};

class RuntimeClass {
public:
    virtual ~RuntimeClass() = default;
    virtual QString name() const = 0;
    // Whether the class itself has the class method (class_getClassMethod).
    virtual bool hasClassMethod(const QString& selector) const = 0;
    // Calls a class method; nil when it gives nothing or the class has no such method.
    virtual RuntimeValue performClassSelector(const QString& selector) = 0;
    // The properties this class declares itself (not its superclasses'), in declaration order.
    virtual std::vector<RuntimeProperty> declaredProperties() const = 0;
    // Null for a class without superclass.
    virtual RuntimeClassPtr superclass() const = 0;
    // The runtime's root class (NSObject's counterpart).
    virtual bool isRootClass() const = 0;
};

class RuntimeObject {
public:
    virtual ~RuntimeObject() = default;
    virtual RuntimeClassPtr objectClass() const = 0;
    virtual bool respondsToSelector(const QString& selector) const = 0;
    // Key-value read; nil when the object has no value for the key.
    virtual RuntimeValue valueForKey(const QString& key) const = 0;
    // Calls a two-argument method with the observer and the main queue
    // (e.g. "addBatteryDeviceObserver:queue:"); does nothing when the object does not answer.
    virtual void performWithObserver(const QString& selector,
                                     std::shared_ptr<RuntimeObserver> observer) = 0;
    virtual QString description() const = 0;
};

// Outcome of opening and loading a bundle.
struct BundleLoad {
    enum class Outcome { missing, failed, loaded };
    Outcome outcome = Outcome::missing;
    QString error; // for failed: the error's localized description

    static BundleLoad missing() { return {Outcome::missing, {}}; }
    static BundleLoad failed(QString why) { return {Outcome::failed, std::move(why)}; }
    static BundleLoad loaded() { return {Outcome::loaded, {}}; }
};

class ObjectRuntime {
public:
    virtual ~ObjectRuntime() = default;
    // A value of the process environment; absent when unset.
    virtual std::optional<QString> environmentValue(const QString& name) const = 0;
    // Opens the bundle at the path and loads it.
    virtual BundleLoad loadBundle(const QString& path) = 0;
    // The class of that name, or null.
    virtual RuntimeClassPtr classNamed(const QString& name) = 0;
    // True while a runtime that learns its devices from another process is still waiting for
    // the first list of them; a reader that must show them at once waits for it (bounded).
    virtual bool awaitingFirstDeviceList() const { return false; }
};

} // namespace corvane
