#pragma once

#include "model/timestamp.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace corvane {

class PropertyValue;

// A dictionary of property-list values with text keys, ordered by key so that printing and
// comparing are deterministic.
using PropertyDictionary = std::map<QString, PropertyValue>;
using PropertyList = std::vector<PropertyValue>;

// One property-list value as the platform readers hand them over: integer, float, boolean,
// text, bytes, date, list or dictionary. Integers and floats stay distinct, as the value
// rules depend on it. Lists and dictionaries are immutable and shared, so copies are cheap.
class PropertyValue {
public:
    enum class Type { Integer, Float, Boolean, Text, Bytes, Date, List, Dictionary };

    PropertyValue() : m_value(std::int64_t{0}) {}
    PropertyValue(std::int64_t v) : m_value(v) {}
    PropertyValue(int v) : m_value(std::int64_t{v}) {}
    PropertyValue(double v) : m_value(v) {}
    PropertyValue(bool v) : m_value(v) {}
    PropertyValue(QString v) : m_value(std::move(v)) {}
    PropertyValue(const char* v) : m_value(QString::fromUtf8(v)) {}
    PropertyValue(QByteArray v) : m_value(std::move(v)) {}
    PropertyValue(Timestamp v) : m_value(v) {}
    PropertyValue(PropertyList v)
        : m_value(std::make_shared<const PropertyList>(std::move(v))) {}
    PropertyValue(PropertyDictionary v)
        : m_value(std::make_shared<const PropertyDictionary>(std::move(v))) {}

    Type type() const { return static_cast<Type>(m_value.index()); }
    bool isNumeric() const {
        return type() == Type::Integer || type() == Type::Float || type() == Type::Boolean;
    }

    const std::int64_t* integer() const { return std::get_if<std::int64_t>(&m_value); }
    const double* floating() const { return std::get_if<double>(&m_value); }
    const bool* boolean() const { return std::get_if<bool>(&m_value); }
    const QString* text() const { return std::get_if<QString>(&m_value); }
    const QByteArray* bytes() const { return std::get_if<QByteArray>(&m_value); }
    const Timestamp* date() const { return std::get_if<Timestamp>(&m_value); }
    const PropertyList* list() const {
        auto p = std::get_if<ListPtr>(&m_value);
        return p ? p->get() : nullptr;
    }
    const PropertyDictionary* dictionary() const {
        auto p = std::get_if<DictPtr>(&m_value);
        return p ? p->get() : nullptr;
    }

    // A numeric value as a double (booleans as 0 or 1); absent for other types.
    std::optional<double> number() const;
    // A short textual description, as a debugger or log would show the value.
    QString description() const;

    friend bool operator==(const PropertyValue& a, const PropertyValue& b);
    std::size_t hash() const;

private:
    using ListPtr = std::shared_ptr<const PropertyList>;
    using DictPtr = std::shared_ptr<const PropertyDictionary>;
    std::variant<std::int64_t, double, bool, QString, QByteArray, Timestamp, ListPtr, DictPtr>
        m_value;
};

std::size_t hashDictionary(const PropertyDictionary& dict);

// The three rules by which every derived property reads a dictionary. A missing key or an
// absent dictionary gives absent (false under the flag rule).

// Integer rule: an integer, float or boolean gives its value as a 64-bit integer, a fraction
// truncated toward zero; any other type gives absent. A float that is not finite gives
// absent, and one beyond the 64-bit range saturates, rather than being undefined.
std::optional<std::int64_t> integerValue(const PropertyValue& value);
std::optional<std::int64_t> integerValue(const PropertyDictionary* dict, const QString& key);
inline std::optional<std::int64_t> integerValue(const PropertyDictionary& dict,
                                                const QString& key) {
    return integerValue(&dict, key);
}

// Flag rule: a boolean gives itself; another numeric value gives true when non-zero; any
// other type, or a missing key, gives false.
bool flagValue(const PropertyValue& value);
bool flagValue(const PropertyDictionary* dict, const QString& key);
inline bool flagValue(const PropertyDictionary& dict, const QString& key) {
    return flagValue(&dict, key);
}

// Text rule: a text gives itself; any other type gives absent.
std::optional<QString> textValue(const PropertyValue& value);
std::optional<QString> textValue(const PropertyDictionary* dict, const QString& key);
inline std::optional<QString> textValue(const PropertyDictionary& dict, const QString& key) {
    return textValue(&dict, key);
}

// The value stored under key, or null when the dictionary is absent or lacks the key.
const PropertyValue* lookup(const PropertyDictionary* dict, const QString& key);
inline bool contains(const PropertyDictionary* dict, const QString& key) {
    return lookup(dict, key) != nullptr;
}

} // namespace corvane

template <> struct std::hash<corvane::PropertyValue> {
    std::size_t operator()(const corvane::PropertyValue& v) const noexcept { return v.hash(); }
};
