#pragma once

// The phone's object layer (CoreFoundation) as the readers reach it: every function is
// found by name at run time in the IOKit library handle, never linked. IOKit links
// CoreFoundation, and dlsym on a library handle also searches the libraries that library
// depends on, so the CF names resolve through the IOKit handle on the phone; the test
// stand-in library exports them itself.
//
// The declarations are this program's own (functions.h).

#include "model/property_value.h"
#include "platform/apple/functions.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace corvane::apple {

// An object this program holds one reference to, given back exactly once: adopted from a
// Copy/Create call or retained from a borrowed one. Copies retain, so every copy is released.
// The library that supplies the functions is never closed, so the pointers stay valid.
class Retained {
public:
    Retained() = default;
    static Retained adopt(Ref ref, fn::Retain retainFn, fn::Release releaseFn) {
        return Retained(ref, retainFn, releaseFn);
    }
    static Retained retain(Ref ref, fn::Retain retainFn, fn::Release releaseFn) {
        return Retained(ref ? retainFn(ref) : nullptr, retainFn, releaseFn);
    }
    Retained(const Retained& other) : Retained(retain(other.m_ref, other.m_retain, other.m_release)) {}
    Retained(Retained&& other) noexcept
        : m_ref(other.m_ref), m_retain(other.m_retain), m_release(other.m_release) {
        other.m_ref = nullptr;
    }
    Retained& operator=(Retained other) noexcept {
        std::swap(m_ref, other.m_ref);
        std::swap(m_retain, other.m_retain);
        std::swap(m_release, other.m_release);
        return *this;
    }
    ~Retained() {
        if (m_ref)
            m_release(m_ref);
    }

    Ref get() const { return m_ref; }
    explicit operator bool() const { return m_ref != nullptr; }
    // Two holders of the same platform object are equal.
    friend bool operator==(const Retained& a, const Retained& b) { return a.m_ref == b.m_ref; }

private:
    Retained(Ref ref, fn::Retain retainFn, fn::Release releaseFn)
        : m_ref(ref), m_retain(retainFn), m_release(releaseFn) {}
    Ref m_ref = nullptr;
    fn::Retain m_retain = nullptr;
    fn::Release m_release = nullptr;
};

// The functions that read platform values and turn them into property values. All are
// required: without them nothing the platform returns could be read.
class CoreFoundation {
public:
    // Finds every function in the library handle; none when one is missing.
    static std::optional<CoreFoundation> resolve(void* handle);

    // A value of any property-list type. A value of a type the program does not know (or a
    // dictionary inside it whose keys are not all text) gives none; inside a dictionary or
    // a list such a value is left out and the rest is kept.
    std::optional<PropertyValue> toValue(Ref ref) const;
    // A dictionary whose keys are all text; none for null, another type, or any other key.
    std::optional<PropertyDictionary> toDictionary(Ref ref) const;

    bool isArray(Ref ref) const { return ref && getTypeID(ref) == m_arrayType; }
    bool isString(Ref ref) const { return ref && getTypeID(ref) == m_stringType; }
    bool isNumber(Ref ref) const { return ref && getTypeID(ref) == m_numberType; }

    Retained adopt(Ref ref) const { return Retained::adopt(ref, retainFn, releaseFn); }
    Retained retain(Ref ref) const { return Retained::retain(ref, retainFn, releaseFn); }

    // The default allocator as the platform names it (null, the default, when not exported).
    Allocator defaultAllocator = nullptr;

    fn::GetTypeID getTypeID = nullptr;
    fn::DictionaryGetCount dictionaryGetCount = nullptr;
    fn::DictionaryGetKeysAndValues dictionaryGetKeysAndValues = nullptr;
    fn::ArrayGetCount arrayGetCount = nullptr;
    fn::ArrayGetValueAtIndex arrayGetValueAtIndex = nullptr;
    fn::StringGetLength stringGetLength = nullptr;
    fn::StringGetCharacters stringGetCharacters = nullptr;
    fn::NumberGetValue numberGetValue = nullptr;
    fn::NumberIsFloatType numberIsFloatType = nullptr;
    fn::BooleanGetValue booleanGetValue = nullptr;
    fn::DataGetLength dataGetLength = nullptr;
    fn::DataGetBytePtr dataGetBytePtr = nullptr;
    fn::DateGetAbsoluteTime dateGetAbsoluteTime = nullptr;
    fn::Release releaseFn = nullptr;
    fn::Retain retainFn = nullptr;

private:
    QString toText(Ref ref) const;
    std::optional<PropertyValue> toNumber(Ref ref) const;

    TypeId m_dictionaryType = 0;
    TypeId m_arrayType = 0;
    TypeId m_stringType = 0;
    TypeId m_numberType = 0;
    TypeId m_booleanType = 0;
    TypeId m_dataType = 0;
    TypeId m_dateType = 0;
};

// The functions that build platform values: the HID reader's matching dictionaries and
// property names.
class CoreFoundationBuilder {
public:
    static std::optional<CoreFoundationBuilder> resolve(void* handle, const CoreFoundation& cf);

    // An owned text object, or an empty holder when it cannot be made.
    Retained text(const QString& value) const;
    // An owned dictionary of text keys and integer values, or an empty holder.
    Retained integerDictionary(const std::vector<std::pair<QString, std::int64_t>>& entries) const;

private:
    fn::Retain m_retain = nullptr;
    fn::Release m_release = nullptr;
    Allocator m_allocator = nullptr;
    fn::DictionaryCreate m_dictionaryCreate = nullptr;
    fn::NumberCreate m_numberCreate = nullptr;
    fn::StringCreateWithCString m_stringCreate = nullptr;
    const void* m_keyCallBacks = nullptr;
    const void* m_valueCallBacks = nullptr;
};

// Opens a platform library by path with RTLD_NOW; null when it cannot be opened. The
// handle is never closed: the functions found in it stay valid for the process's life.
void* openLibrary(const QString& path);

// The address of one exported name in the library, or null.
void* symbol(void* handle, const char* name);

// Finds one function by name; false when the library does not export it.
template <typename F> bool find(void* handle, const char* name, F& out) {
    out = reinterpret_cast<F>(symbol(handle, name));
    return out != nullptr;
}

} // namespace corvane::apple
