/*
 * Gives PropertyValue its numeric view, text description, equality and hash, and implements the
 * integer, flag and text rules that derived properties use to read dictionary entries. Each member
 * switches on type() and reads the one held alternative through the typed accessors, recursing
 * into nested lists and dictionaries. The dictionary overloads of the rules all go through lookup,
 * so an absent dictionary and a missing key end up as absent or false alike.
 */
#include "model/property_value.h"

#include "model/hashing.h"

#include <cmath>
#include <limits>

namespace corvane {

// Integers above 2^53 round to the nearest double, so 9007199254740993 comes back as
// 9007199254740992.
std::optional<double> PropertyValue::number() const {
    if (auto i = integer()) {
        return static_cast<double>(*i);
    }
    if (auto f = floating()) {
        return *f;
    }
    if (auto b = boolean()) {
        return *b ? 1.0 : 0.0;
    }
    return std::nullopt;
}

QString PropertyValue::description() const {
    switch (type()) {
    case Type::Integer:
        return QString::number(*integer());
    case Type::Float:
        // Seventeen significant digits let the text read back as the same double, so 0.1 shows as
        // 0.10000000000000001.
        return QString::number(*floating(), 'g', 17);
    case Type::Boolean:
        return *boolean() ? QStringLiteral("1") : QStringLiteral("0");
    case Type::Text:
        return *text();
    case Type::Bytes:
        return QStringLiteral("<") + QString::fromLatin1(bytes()->toHex()) + QStringLiteral(">");
    case Type::Date:
        return date()->toDateTime().toString(Qt::ISODateWithMs);
    case Type::List: {
        QStringList parts;
        for (const auto& item : *list()) {
            parts << item.description();
        }
        return QStringLiteral("(") + parts.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    case Type::Dictionary: {
        QStringList parts;
        // The std::map yields keys in sorted order, so a dictionary prints alike each time, for
        // example {a = 1; b = (2, 3)}.
        for (const auto& [key, item] : *dictionary()) {
            parts << key + QStringLiteral(" = ") + item.description();
        }
        return QStringLiteral("{") + parts.join(QStringLiteral("; ")) + QStringLiteral("}");
    }
    }
    return {};
}

bool operator==(const PropertyValue& a, const PropertyValue& b) {
    if (a.type() != b.type()) {
        return false;
    }
    // Lists and dictionaries compare by content, because comparing the variants would compare the
    // shared pointers, so two separately built lists (1, 2) are equal. Integer 1 and Float 1.0
    // differ by type, and a NaN float never equals itself.
    switch (a.type()) {
    case PropertyValue::Type::List:
        return *a.list() == *b.list();
    case PropertyValue::Type::Dictionary:
        return *a.dictionary() == *b.dictionary();
    default:
        return a.m_value == b.m_value;
    }
}

std::size_t PropertyValue::hash() const {
    // Seeding with the type index keeps Integer 1 and Boolean true, whose payload hashes may
    // coincide, apart.
    std::size_t seed = static_cast<std::size_t>(type());
    switch (type()) {
    case Type::Integer:
        hashCombine(seed, std::hash<std::int64_t>{}(*integer()));
        break;
    case Type::Float:
        hashCombine(seed, std::hash<double>{}(*floating()));
        break;
    case Type::Boolean:
        hashCombine(seed, *boolean() ? 1U : 0U);
        break;
    case Type::Text:
        hashCombine(seed, ::qHash(*text()));
        break;
    case Type::Bytes:
        hashCombine(seed, ::qHash(*bytes()));
        break;
    case Type::Date:
        hashCombine(seed, std::hash<double>{}(date()->seconds));
        break;
    case Type::List:
        // Combining items in turn makes the hash depend on their order; an empty list hashes to
        // its type index alone.
        for (const auto& item : *list()) {
            hashCombine(seed, item.hash());
        }
        break;
    case Type::Dictionary:
        hashCombine(seed, hashDictionary(*dictionary()));
        break;
    }
    return seed;
}

std::size_t hashDictionary(const PropertyDictionary& dict) {
    // Seeding with the size and walking the map in key order gives equal dictionaries equal
    // hashes, whatever their insertion order.
    std::size_t seed = dict.size();
    for (const auto& [key, value] : dict) {
        hashCombine(seed, ::qHash(key));
        hashCombine(seed, value.hash());
    }
    return seed;
}

const PropertyValue* lookup(const PropertyDictionary* dict, const QString& key) {
    if (!dict) {
        return nullptr;
    }
    auto it = dict->find(key);
    return it == dict->end() ? nullptr : &it->second;
}

std::optional<std::int64_t> integerValue(const PropertyValue& value) {
    if (auto i = value.integer()) {
        return *i;
    }
    if (auto b = value.boolean()) {
        return *b ? 1 : 0;
    }
    if (auto f = value.floating()) {
        if (!std::isfinite(*f)) {
            return std::nullopt;
        }
        // 2^63 is exact as a double while the int64 maximum is not, so the bounds test against it:
        // 1e19 saturates to the maximum, -2^63 itself converts exactly to the minimum, and 2.9 and
        // -2.9 become 2 and -2.
        constexpr double limit = 9223372036854775808.0; // 2^63
        if (*f >= limit) {
            return std::numeric_limits<std::int64_t>::max();
        }
        if (*f < -limit) {
            return std::numeric_limits<std::int64_t>::min();
        }
        return static_cast<std::int64_t>(*f); // truncates toward zero
    }
    return std::nullopt;
}

std::optional<std::int64_t> integerValue(const PropertyDictionary* dict, const QString& key) {
    auto v = lookup(dict, key);
    return v ? integerValue(*v) : std::nullopt;
}

bool flagValue(const PropertyValue& value) {
    if (auto b = value.boolean()) {
        return *b;
    }
    // Booleans returned above, so only integers and floats reach here; every other type reads as
    // false, so the text "1" is false.
    if (auto n = value.number()) {
        return *n != 0.0; // a NaN compares unequal to 0 and so reads as true, as a non-zero number
    }
    return false;
}

bool flagValue(const PropertyDictionary* dict, const QString& key) {
    auto v = lookup(dict, key);
    return v && flagValue(*v);
}

std::optional<QString> textValue(const PropertyValue& value) {
    if (auto t = value.text()) {
        return *t;
    }
    return std::nullopt;
}

std::optional<QString> textValue(const PropertyDictionary* dict, const QString& key) {
    auto v = lookup(dict, key);
    return v ? textValue(*v) : std::nullopt;
}

} // namespace corvane
