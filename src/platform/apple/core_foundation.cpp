/*
 * Loads a platform library at run time and converts between its CoreFoundation objects and the
 * program's property values. CoreFoundation::resolve looks up every reading function and caches
 * the type identifiers, and toValue then dispatches on an object's type identifier, recursing
 * through arrays and dictionaries. CoreFoundationBuilder::resolve borrows the retain, release and
 * allocator of an already resolved CoreFoundation, so it must come after it. A missing required
 * name yields no object at all rather than a partly filled one.
 */
#include "platform/apple/core_foundation.h"

#include <QFile>
#include <dlfcn.h>

namespace corvane::apple {

// RTLD_NOW binds every reference when the library opens, so an unresolvable dependency fails here
// with null; QFile::encodeName gives the path in the file system's encoding.
void* openLibrary(const QString& path) {
    return dlopen(QFile::encodeName(path).constData(), RTLD_NOW);
}

// A null handle answers null without reaching dlsym, so find() simply fails after openLibrary
// failed.
void* symbol(void* handle, const char* name) {
    return handle ? dlsym(handle, name) : nullptr;
}

std::optional<CoreFoundation> CoreFoundation::resolve(void* handle) {
    CoreFoundation cf;
    fn::TypeIDOf dictionaryType = nullptr, arrayType = nullptr, stringType = nullptr,
                 numberType = nullptr, booleanType = nullptr, dataType = nullptr,
                 dateType = nullptr;
    // The chain stops at the first missing name; nothing has been retained before this point, so
    // the early return leaves nothing to release.
    const bool found =
        find(handle, "CFGetTypeID", cf.getTypeID) &&
        find(handle, "CFDictionaryGetTypeID", dictionaryType) &&
        find(handle, "CFArrayGetTypeID", arrayType) &&
        find(handle, "CFStringGetTypeID", stringType) &&
        find(handle, "CFNumberGetTypeID", numberType) &&
        find(handle, "CFBooleanGetTypeID", booleanType) &&
        find(handle, "CFDataGetTypeID", dataType) &&
        find(handle, "CFDateGetTypeID", dateType) &&
        find(handle, "CFDictionaryGetCount", cf.dictionaryGetCount) &&
        find(handle, "CFDictionaryGetKeysAndValues", cf.dictionaryGetKeysAndValues) &&
        find(handle, "CFArrayGetCount", cf.arrayGetCount) &&
        find(handle, "CFArrayGetValueAtIndex", cf.arrayGetValueAtIndex) &&
        find(handle, "CFStringGetLength", cf.stringGetLength) &&
        find(handle, "CFStringGetCharacters", cf.stringGetCharacters) &&
        find(handle, "CFNumberGetValue", cf.numberGetValue) &&
        find(handle, "CFNumberIsFloatType", cf.numberIsFloatType) &&
        find(handle, "CFBooleanGetValue", cf.booleanGetValue) &&
        find(handle, "CFDataGetLength", cf.dataGetLength) &&
        find(handle, "CFDataGetBytePtr", cf.dataGetBytePtr) &&
        find(handle, "CFDateGetAbsoluteTime", cf.dateGetAbsoluteTime) &&
        find(handle, "CFRelease", cf.releaseFn) && find(handle, "CFRetain", cf.retainFn);
    if (!found)
        return std::nullopt;

    // Each type identifier is asked for once, so every later type check in toValue, toDictionary
    // and the is... helpers is a plain integer comparison.
    cf.m_dictionaryType = dictionaryType();
    cf.m_arrayType = arrayType();
    cf.m_stringType = stringType();
    cf.m_numberType = numberType();
    cf.m_booleanType = booleanType();
    cf.m_dataType = dataType();
    cf.m_dateType = dateType();
    // kCFAllocatorDefault is a variable holding the allocator; its address is exported.
    if (auto slot = static_cast<const Allocator*>(symbol(handle, "kCFAllocatorDefault")))
        cf.defaultAllocator = *slot;
    return cf;
}

// The length counts UTF-16 code units, not characters: one emoji has length 2, and both units go
// to QString unchanged. Zero or a negative length gives an empty string without copying.
QString CoreFoundation::toText(Ref ref) const {
    const Index length = stringGetLength(ref);
    if (length <= 0)
        return QString();
    std::vector<UniChar> units(static_cast<std::size_t>(length));
    stringGetCharacters(ref, Range{0, length}, units.data());
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(units.data()), length);
}

std::optional<PropertyValue> CoreFoundation::toNumber(Ref ref) const {
    // Floating numbers are read as doubles and all others as signed 64-bit integers, so a stored 3
    // stays an integer while 3.0 becomes a double.
    if (numberIsFloatType(ref)) {
        double value = 0.0;
        if (!numberGetValue(ref, kNumberFloat64, &value))
            return std::nullopt;
        return PropertyValue(value);
    }
    // A false answer means the value does not fit 64 bits: better absent than wrong.
    std::int64_t value = 0;
    if (!numberGetValue(ref, kNumberSInt64, &value))
        return std::nullopt;
    return PropertyValue(value);
}

std::optional<PropertyValue> CoreFoundation::toValue(Ref ref) const {
    if (!ref)
        return std::nullopt;
    const TypeId type = getTypeID(ref);
    if (type == m_dictionaryType) {
        auto dictionary = toDictionary(ref);
        if (!dictionary)
            return std::nullopt;
        return PropertyValue(std::move(*dictionary));
    }
    // An element that cannot be converted is skipped, so positions shift: 1, an unknown object and
    // "a" become the two-element list 1, "a".
    if (type == m_arrayType) {
        PropertyList list;
        const Index count = arrayGetCount(ref);
        for (Index i = 0; i < count; ++i) {
            if (auto element = toValue(arrayGetValueAtIndex(ref, i)))
                list.push_back(std::move(*element));
        }
        return PropertyValue(std::move(list));
    }
    if (type == m_stringType)
        return PropertyValue(toText(ref));
    if (type == m_numberType)
        return toNumber(ref);
    if (type == m_booleanType)
        return PropertyValue(booleanGetValue(ref) != 0);
    // The byte pointer is only asked for when the length is positive; empty data or a null pointer
    // gives an empty byte array.
    if (type == m_dataType) {
        const Index length = dataGetLength(ref);
        const std::uint8_t* bytes = length > 0 ? dataGetBytePtr(ref) : nullptr;
        if (!bytes)
            return PropertyValue(QByteArray());
        return PropertyValue(QByteArray(reinterpret_cast<const char*>(bytes), length));
    }
    if (type == m_dateType)
        return PropertyValue(Timestamp::fromSince2001(dateGetAbsoluteTime(ref)));
    return std::nullopt;
}

std::optional<PropertyDictionary> CoreFoundation::toDictionary(Ref ref) const {
    if (!ref || getTypeID(ref) != m_dictionaryType)
        return std::nullopt;
    // A negative count is treated as unreadable, which also keeps the size_t casts below from
    // asking for a huge allocation.
    const Index count = dictionaryGetCount(ref);
    if (count < 0)
        return std::nullopt;
    std::vector<const void*> keys(static_cast<std::size_t>(count));
    std::vector<const void*> values(static_cast<std::size_t>(count));
    if (count > 0)
        dictionaryGetKeysAndValues(ref, keys.data(), values.data());
    // Every key is checked before any value is converted, so one non-text key rejects the whole
    // dictionary instead of dropping that entry.
    for (Ref key : keys) {
        if (!isString(key))
            return std::nullopt;
    }
    PropertyDictionary result;
    // Values that fail to convert are left out with their keys; with insert_or_assign, should two
    // keys give the same text, the later one wins.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (auto value = toValue(values[i]))
            result.insert_or_assign(toText(keys[i]), std::move(*value));
    }
    return result;
}

std::optional<CoreFoundationBuilder> CoreFoundationBuilder::resolve(void* handle,
                                                                  const CoreFoundation& cf) {
    // The builder reuses the reader's retain, release and allocator, so `cf` must come from a
    // successful resolve.
    CoreFoundationBuilder builder;
    builder.m_retain = cf.retainFn;
    builder.m_release = cf.releaseFn;
    builder.m_allocator = cf.defaultAllocator;
    // The two callback tables are variables: their addresses are what the calls take.
    builder.m_keyCallBacks = symbol(handle, "kCFTypeDictionaryKeyCallBacks");
    builder.m_valueCallBacks = symbol(handle, "kCFTypeDictionaryValueCallBacks");
    const bool found = find(handle, "CFDictionaryCreate", builder.m_dictionaryCreate) &&
                       find(handle, "CFNumberCreate", builder.m_numberCreate) &&
                       find(handle, "CFStringCreateWithCString", builder.m_stringCreate) &&
                       builder.m_keyCallBacks && builder.m_valueCallBacks;
    if (!found)
        return std::nullopt;
    return builder;
}

Retained CoreFoundationBuilder::text(const QString& value) const {
    const QByteArray utf8 = value.toUtf8();
    // The C-string creation call stops at the first zero byte, so a text containing one would be
    // silently cut; an empty holder is returned instead.
    if (utf8.contains('\0'))
        return Retained();
    return Retained::adopt(m_stringCreate(m_allocator, utf8.constData(), kStringEncodingUTF8),
                           m_retain, m_release);
}

Retained CoreFoundationBuilder::integerDictionary(
    const std::vector<std::pair<QString, std::int64_t>>& entries) const {
    std::vector<Retained> owned;
    std::vector<const void*> keys, values;
    // Each key and value is created and checked in turn; on any failure the empty holder is
    // returned and everything made so far is released as `owned` is destroyed.
    for (const auto& [key, number] : entries) {
        Retained keyRef = text(key);
        Retained valueRef =
            Retained::adopt(m_numberCreate(m_allocator, kNumberSInt64, &number), m_retain,
                            m_release);
        if (!keyRef || !valueRef)
            return Retained();
        keys.push_back(keyRef.get());
        values.push_back(valueRef.get());
        owned.push_back(std::move(keyRef));
        owned.push_back(std::move(valueRef));
    }
    // The dictionary retains its keys and values; ours are released when `owned` goes.
    return Retained::adopt(m_dictionaryCreate(m_allocator, keys.data(), values.data(),
                                              static_cast<Index>(keys.size()), m_keyCallBacks,
                                              m_valueCallBacks),
                           m_retain, m_release);
}

} // namespace corvane::apple
