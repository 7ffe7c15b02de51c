// A stand-in for the phone's IOKit library, for tests only. It exports, under their real
// names, the registry, power-source and HID event-system functions the readers look up, and
// the object functions (CF*) that IOKit re-exports on the phone, over a tiny object model of
// our own. Tests drive it through the standin_* functions: what each call returns, which
// calls fail or hand out a wrong type, and counters of every retain and release so that a
// leak, a double release or a use after release shows.
//
// Objects are never freed before standin_reset(): a released object stays readable, so a
// reader that uses it afterwards is counted as a misuse instead of crashing the test.
//
// Variants of this library leave groups of functions out (see CMakeLists.txt), so that a
// reader's dlsym of a real name fails.

#include "platform/apple/functions.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

// Gives each exported symbol C linkage and default visibility, so it appears under its plain name,
// as a dlsym lookup by that name needs.
#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using corvane::apple::Allocator;
using corvane::apple::Flag;
using corvane::apple::Index;
using corvane::apple::Range;
using corvane::apple::Ref;
using corvane::apple::TypeId;
using corvane::apple::UniChar;

// CFGetTypeID and the *GetTypeID functions return these values, so a reader comparing the two
// learns each object's kind. Any only means "skip the kind check" inside use().
enum class Kind : TypeId {
    Any = 0,
    String = 7,
    Dictionary = 18,
    Array = 19,
    Data = 20,
    Boolean = 21,
    Number = 22,
    Date = 42,
    Opaque = 70,        // a type no reader knows
    PowerSnapshot = 80, // what IOPSCopyPowerSourcesInfo hands out
    PowerSource = 81,   // one handle of IOPSCopyPowerSourcesList
    Client = 90,        // an event-system client
    Service = 91,       // a HID service client
    Event = 92,         // a HID event
};

// One record serves every kind of object; each kind fills just the fields it uses and leaves the
// rest at their defaults.
struct Object {
    Kind kind = Kind::Opaque;
    // Persistent objects are left out of standin_live_objects, yet their refs still rise and fall
    // with each retain and release.
    bool persistent = false; // held by the stand-in itself (templates, services, booleans)
    // Starts at 1 for whoever receives a new object. At 0 the object stays in State::objects, so
    // use() can report any later access.
    long refs = 1;
    long retains = 0;
    long releases = 0;
    // Dictionary keys; dictionary values, array elements, a snapshot's descriptions.
    std::vector<Object*> keys;
    std::vector<Object*> values;
    std::u16string text;
    bool isFloat = false;
    std::int64_t integer = 0;
    double real = 0.0;
    bool flag = false;
    std::string bytes;
    // For a PowerSource handle, the slot of the snapshot's values it refers to.
    Index sourceIndex = 0;
    // HID service: what matching sees, readable properties, the event it gives.
    std::int64_t matchPage = 0;
    std::int64_t matchUsage = 0;
    std::int64_t eventType = 0;
    bool hasEvent = false;
    double eventValue = 0.0;
    // Cleared by standin_service_set_listed. IOHIDEventSystemClientCopyServices skips unlisted
    // services, while existing holders keep theirs.
    bool listed = true;
    // Keyed by UTF-16 property name; the values are templates that IOHIDServiceClientCopyProperty
    // copies out.
    std::map<std::u16string, Object*> properties;
    // Retained by IOHIDEventSystemClientSetMatching, and released when replaced or when the
    // client's last reference goes.
    Object* matching = nullptr; // a client's matching dictionary
};

// What IORegistryEntryCreateCFProperties does for one class name. result is returned as the status
// whether or not a copy of properties is handed out.
struct RegistryClass {
    Object* properties = nullptr; // template; null leaves the out slot empty
    std::int32_t result = 0;
};

// An integer registry handle. A released entry is kept and flagged, so a second release or a later
// property read counts as misuse.
struct IoObject {
    bool released = false;
    std::string className;
};

// Everything the library tracks between resets. standin_reset replaces it whole, which destroys
// every object made through newObject.
struct State {
    // Each object sits behind its own unique_ptr, so pointers already handed out stay valid as the
    // vector grows.
    std::vector<std::unique_ptr<Object>> objects;
    std::unordered_set<const Object*> known;
    long misuse = 0;
    std::string lastMisuse;
    std::map<std::string, int> modes;
    std::map<std::string, long> calls;
    std::map<std::string, RegistryClass> registry;
    std::map<std::uint32_t, IoObject> ioObjects;
    // Handles start here and only grow, so 0, which IOServiceGetMatchingService returns for no
    // match, is never a valid handle.
    std::uint32_t nextIoObject = 0x1000;
    std::vector<Object*> powerSources; // description templates, null allowed
    Object* adapterDetails = nullptr;
    Object* chargeStatus = nullptr;
    std::int32_t chargeStatusCode = 0;
    std::vector<Object*> services;
};

// Function-local static, built on first use and shared by every exported function.
State& state() {
    static State s;
    return s;
}

// Builds an object that lives outside State, so standin_reset never destroys it and it never
// counts as live.
Object ownObject(Kind kind, bool flag = false) {
    Object o;
    o.kind = kind;
    o.persistent = true;
    o.flag = flag;
    return o;
}

// The two boolean objects are singletons: copyOf retains them instead of copying them.
Object trueObject = ownObject(Kind::Boolean, true);
Object falseObject = ownObject(Kind::Boolean, false);
Object allocatorObject = ownObject(Kind::Opaque);

enum Mode { normal = 0, returnNull = 1, wrongType = 2 };

// Counts the call as a side effect, so every function that consults its mode is counted on each
// call. A few functions without modes bump calls themselves.
int modeOf(const char* function) {
    State& s = state();
    ++s.calls[function];
    auto it = s.modes.find(function);
    return it == s.modes.end() ? normal : it->second;
}

// Records the problem and lets the call go on, so a test can read the count and the latest message
// afterwards.
void misuse(const std::string& what) {
    State& s = state();
    ++s.misuse;
    s.lastMisuse = what;
}

// The new object has refs 1, owned by whoever it is handed to, and is registered in known so use()
// accepts it.
Object* newObject(Kind kind) {
    State& s = state();
    s.objects.push_back(std::make_unique<Object>());
    Object* o = s.objects.back().get();
    o->kind = kind;
    s.known.insert(o);
    return o;
}

bool isKnown(const Object* o) {
    return o == &trueObject || o == &falseObject || state().known.count(o) != 0;
}

// Checks an argument: not null, one of ours, still alive, of the expected kind.
Object* use(Ref ref, Kind expected, const char* function) {
    // The checks run null, unknown, released, wrong kind, in that order. A released object is
    // therefore reported as used after release even when its kind is also wrong.
    auto o = const_cast<Object*>(static_cast<const Object*>(ref));
    if (!o) {
        misuse(std::string(function) + ": null argument");
        return nullptr;
    }
    if (!isKnown(o)) {
        misuse(std::string(function) + ": not an object");
        return nullptr;
    }
    if (o->refs <= 0) {
        misuse(std::string(function) + ": used after its last release");
        return nullptr;
    }
    if (expected != Kind::Any && o->kind != expected) {
        misuse(std::string(function) + ": wrong kind of object");
        return nullptr;
    }
    return o;
}

void retainObject(Object* o) {
    ++o->retains;
    ++o->refs;
}

// Counts the call even when it is a misuse. When refs reaches 0 it releases each key, value and
// matching dictionary once. For example, if the caller still holds the key and value of a
// dictionary built by CFDictionaryCreate, they drop from refs 2 to 1 when the dictionary goes.
void releaseObject(Object* o) {
    ++o->releases;
    if (o->refs <= 0) {
        misuse("released more often than retained");
        return;
    }
    if (--o->refs > 0)
        return;
    for (Object* child : o->keys)
        if (child)
            releaseObject(child);
    for (Object* child : o->values)
        if (child)
            releaseObject(child);
    if (o->matching)
        releaseObject(o->matching);
}

// Walks a template tree so none of its nodes count as live. The shared booleans are skipped and
// null is allowed.
void markPersistent(Object* o) {
    if (!o || o == &trueObject || o == &falseObject)
        return;
    o->persistent = true;
    for (Object* child : o->keys)
        markPersistent(child);
    for (Object* child : o->values)
        markPersistent(child);
}

// A fresh object tree with the template's content, owned by whoever receives it.
Object* copyOf(const Object* t) {
    // The shared booleans are retained rather than copied, so releasing the copy balances. Every
    // other node is new with refs 1 and nulls stay null. Only content fields and children are
    // copied, not service, event or matching fields.
    if (t == &trueObject || t == &falseObject) {
        retainObject(const_cast<Object*>(t));
        return const_cast<Object*>(t);
    }
    Object* o = newObject(t->kind);
    o->text = t->text;
    o->isFloat = t->isFloat;
    o->integer = t->integer;
    o->real = t->real;
    o->flag = t->flag;
    o->bytes = t->bytes;
    o->sourceIndex = t->sourceIndex;
    for (const Object* child : t->keys)
        o->keys.push_back(child ? copyOf(child) : nullptr);
    for (const Object* child : t->values)
        o->values.push_back(child ? copyOf(child) : nullptr);
    return o;
}

// A number holding 42 that the caller owns like any copy, so a reader that rejects its type must
// still release it.
Object* wrongTypeObject() {
    Object* o = newObject(Kind::Number);
    o->integer = 42;
    return o;
}

// Decodes UTF-8 into UTF-16 and splits code points above 0xFFFF into surrogate pairs. For U+1F600,
// less 0x10000 is 0xF600, giving 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00.
std::u16string fromUtf8(const char* s) {
    std::u16string out;
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        char32_t c = *p;
        int extra = 0;
        if (c >= 0xF0) {
            c &= 0x07;
            extra = 3;
        } else if (c >= 0xE0) {
            c &= 0x0F;
            extra = 2;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            extra = 1;
        }
        ++p;
        // The loop stops at the first byte that is not 10xxxxxx, so a cut-short sequence yields
        // the bits read so far without swallowing the next lead byte. Bytes below 0xC0, stray
        // continuation bytes included, pass through as themselves.
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p)
            c = (c << 6) | (*p & 0x3F);
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

// Linear scan that returns the value of the first string key equal to key, or null. Duplicate keys
// therefore resolve to the earliest one.
const Object* findKey(const Object* dictionary, const std::u16string& key) {
    for (std::size_t i = 0; i < dictionary->keys.size(); ++i) {
        const Object* k = dictionary->keys[i];
        if (k && k->kind == Kind::String && k->text == key)
            return dictionary->values[i];
    }
    return nullptr;
}

// Null and kCFAllocatorDefault are both accepted; anything else is counted as misuse, but the call
// goes on.
void checkAllocator(Allocator allocator, const char* function) {
    if (allocator && allocator != &allocatorObject)
        misuse(std::string(function) + ": unknown allocator");
}

// Only the address matters: CFDictionaryCreate and CFArrayCreate compare their callback arguments
// with the exported instances below.
struct CallBacks {
    const char* name;
};

} // namespace

// ---- Exported data ------------------------------------------------------------------------

STANDIN_EXPORT const void* const kCFAllocatorDefault = &allocatorObject;
// Readers get the singleton objects themselves, so they can compare them by pointer and pass them
// as dictionary values.
STANDIN_EXPORT const void* const kCFBooleanTrue = &trueObject;
STANDIN_EXPORT const void* const kCFBooleanFalse = &falseObject;
STANDIN_EXPORT const CallBacks kCFTypeDictionaryKeyCallBacks{"key"};
STANDIN_EXPORT const CallBacks kCFTypeDictionaryValueCallBacks{"value"};
STANDIN_EXPORT const CallBacks kCFTypeArrayCallBacks{"array"};

// ---- Object functions ---------------------------------------------------------------------

STANDIN_EXPORT TypeId CFGetTypeID(Ref ref) {
    Object* o = use(ref, Kind::Any, "CFGetTypeID");
    // Anything use() rejects gives 0, which is Kind::Any and is returned by no type id function.
    return o ? static_cast<TypeId>(o->kind) : 0;
}
STANDIN_EXPORT TypeId CFDictionaryGetTypeID() { return static_cast<TypeId>(Kind::Dictionary); }
STANDIN_EXPORT TypeId CFArrayGetTypeID() { return static_cast<TypeId>(Kind::Array); }
STANDIN_EXPORT TypeId CFStringGetTypeID() { return static_cast<TypeId>(Kind::String); }
STANDIN_EXPORT TypeId CFNumberGetTypeID() { return static_cast<TypeId>(Kind::Number); }
STANDIN_EXPORT TypeId CFBooleanGetTypeID() { return static_cast<TypeId>(Kind::Boolean); }
STANDIN_EXPORT TypeId CFDataGetTypeID() { return static_cast<TypeId>(Kind::Data); }
STANDIN_EXPORT TypeId CFDateGetTypeID() { return static_cast<TypeId>(Kind::Date); }

STANDIN_EXPORT Index CFDictionaryGetCount(Ref ref) {
    Object* o = use(ref, Kind::Dictionary, "CFDictionaryGetCount");
    return o ? static_cast<Index>(o->keys.size()) : 0;
}

// The caller's arrays must have room for CFDictionaryGetCount entries. Either array may be null to
// skip it, and the pointers written are borrowed, not retained.
STANDIN_EXPORT void CFDictionaryGetKeysAndValues(Ref ref, const void** keys, const void** values) {
    Object* o = use(ref, Kind::Dictionary, "CFDictionaryGetKeysAndValues");
    if (!o)
        return;
    for (std::size_t i = 0; i < o->keys.size(); ++i) {
        if (keys)
            keys[i] = o->keys[i];
        if (values)
            values[i] = o->values[i];
    }
}

STANDIN_EXPORT Index CFArrayGetCount(Ref ref) {
    Object* o = use(ref, Kind::Array, "CFArrayGetCount");
    return o ? static_cast<Index>(o->values.size()) : 0;
}

// Returns a borrowed element; an index outside 0 to count-1 is misuse and gives null.
STANDIN_EXPORT Ref CFArrayGetValueAtIndex(Ref ref, Index i) {
    Object* o = use(ref, Kind::Array, "CFArrayGetValueAtIndex");
    if (!o)
        return nullptr;
    if (i < 0 || static_cast<std::size_t>(i) >= o->values.size()) {
        misuse("CFArrayGetValueAtIndex: index out of range");
        return nullptr;
    }
    return o->values[static_cast<std::size_t>(i)];
}

STANDIN_EXPORT Index CFStringGetLength(Ref ref) {
    Object* o = use(ref, Kind::String, "CFStringGetLength");
    return o ? static_cast<Index>(o->text.size()) : 0;
}

// Positions and lengths count UTF-16 units. A range past the end, a negative part or a null buffer
// is misuse and leaves the buffer untouched.
STANDIN_EXPORT void CFStringGetCharacters(Ref ref, Range range, UniChar* buffer) {
    Object* o = use(ref, Kind::String, "CFStringGetCharacters");
    if (!o)
        return;
    if (range.location < 0 || range.length < 0 ||
        static_cast<std::size_t>(range.location + range.length) > o->text.size() || !buffer) {
        misuse("CFStringGetCharacters: range out of bounds");
        return;
    }
    for (Index i = 0; i < range.length; ++i)
        buffer[i] = o->text[static_cast<std::size_t>(range.location + i)];
}

// Float types always succeed, converting an integer if needed. Integer types truncate a float
// toward zero and return whether the value was exact. For example, 2.5 read as type 4 writes 2 and
// returns 0, and 3e9 read as type 3 returns 0 because it is outside the int32_t range.
STANDIN_EXPORT Flag CFNumberGetValue(Ref ref, Index type, void* out) {
    Object* o = use(ref, Kind::Number, "CFNumberGetValue");
    if (!o || !out)
        return 0;
    // Types 5 and 12 are written as float, 6 and 13 as double; every other supported code is an
    // integer type.
    const bool asFloat = type == 5 || type == 6 || type == 12 || type == 13;
    if (asFloat) {
        const double v = o->isFloat ? o->real : static_cast<double>(o->integer);
        if (type == 5 || type == 12)
            *static_cast<float*>(out) = static_cast<float>(v);
        else
            *static_cast<double*>(out) = v;
        return 1;
    }
    std::int64_t v = o->integer;
    bool exact = true;
    if (o->isFloat) {
        const double r = o->real;
        // Infinities and values outside the int64_t range clamp to the nearer int64_t limit and
        // NaN becomes 0. All three report inexact.
        if (!std::isfinite(r) || r >= 9.2233720368547758e18 || r < -9.2233720368547758e18) {
            v = std::isnan(r) ? 0 : (r > 0 ? std::numeric_limits<std::int64_t>::max()
                                           : std::numeric_limits<std::int64_t>::min());
            exact = false;
        } else {
            v = static_cast<std::int64_t>(r);
            exact = static_cast<double>(v) == r;
        }
    }
    switch (type) {
    case 4:  // SInt64
    case 10: // Long
    case 11: // LongLong
        *static_cast<std::int64_t*>(out) = v;
        return exact;
    case 3: // SInt32
    case 9: // Int
        *static_cast<std::int32_t*>(out) = static_cast<std::int32_t>(v);
        return exact && v >= INT32_MIN && v <= INT32_MAX;
    default:
        misuse("CFNumberGetValue: unsupported number type");
        return 0;
    }
}

#ifndef CORVANE_STANDIN_WITHOUT_FLOAT_TEST
// Compiled out in the variant built with CORVANE_STANDIN_WITHOUT_FLOAT_TEST, so a reader's lookup
// of this name fails there.
STANDIN_EXPORT Flag CFNumberIsFloatType(Ref ref) {
    Object* o = use(ref, Kind::Number, "CFNumberIsFloatType");
    return o && o->isFloat;
}
#endif

STANDIN_EXPORT Flag CFBooleanGetValue(Ref ref) {
    Object* o = use(ref, Kind::Boolean, "CFBooleanGetValue");
    return o && o->flag;
}

STANDIN_EXPORT Index CFDataGetLength(Ref ref) {
    Object* o = use(ref, Kind::Data, "CFDataGetLength");
    return o ? static_cast<Index>(o->bytes.size()) : 0;
}

// Points into the object's own bytes, which stay until standin_reset. Empty data gives a non-null
// pointer to no bytes.
STANDIN_EXPORT const std::uint8_t* CFDataGetBytePtr(Ref ref) {
    Object* o = use(ref, Kind::Data, "CFDataGetBytePtr");
    return o ? reinterpret_cast<const std::uint8_t*>(o->bytes.data()) : nullptr;
}

STANDIN_EXPORT double CFDateGetAbsoluteTime(Ref ref) {
    Object* o = use(ref, Kind::Date, "CFDateGetAbsoluteTime");
    return o ? o->real : 0.0;
}

// Releasing an object already at 0 is reported by use() and still added to releases, so the double
// release shows in the counters. A null or foreign pointer is only reported.
STANDIN_EXPORT void CFRelease(Ref ref) {
    if (Object* o = use(ref, Kind::Any, "CFRelease"))
        releaseObject(o);
    else if (ref && isKnown(static_cast<const Object*>(ref)))
        ++const_cast<Object*>(static_cast<const Object*>(ref))->releases;
}

STANDIN_EXPORT Ref CFRetain(Ref ref) {
    // The argument is returned unchanged even when use() rejected it.
    if (Object* o = use(ref, Kind::Any, "CFRetain"))
        retainObject(o);
    return ref;
}

STANDIN_EXPORT Ref CFDictionaryCreate(Allocator allocator, const void** keys, const void** values,
                                      Index count, const void* keyCallBacks,
                                      const void* valueCallBacks) {
    // returnNull mode gives null before anything is built. Wrong callbacks are reported, but the
    // dictionary is still made. A pair with a rejected key or value is dropped, so the result can
    // hold fewer than count pairs. Kept keys and values are retained and released again with the
    // dictionary, and duplicate keys are all stored.
    checkAllocator(allocator, "CFDictionaryCreate");
    if (modeOf("CFDictionaryCreate") == returnNull)
        return nullptr;
    if (keyCallBacks != &kCFTypeDictionaryKeyCallBacks ||
        valueCallBacks != &kCFTypeDictionaryValueCallBacks)
        misuse("CFDictionaryCreate: without the retaining callbacks");
    Object* o = newObject(Kind::Dictionary);
    for (Index i = 0; i < count; ++i) {
        Object* k = use(keys[i], Kind::Any, "CFDictionaryCreate");
        Object* v = use(values[i], Kind::Any, "CFDictionaryCreate");
        if (!k || !v)
            continue;
        retainObject(k);
        retainObject(v);
        o->keys.push_back(k);
        o->values.push_back(v);
    }
    return o;
}

STANDIN_EXPORT Ref CFArrayCreate(Allocator allocator, const void** values, Index count,
                                 const void* callBacks) {
    // Has no mode; rejected elements are skipped and kept ones retained, as in CFDictionaryCreate.
    checkAllocator(allocator, "CFArrayCreate");
    if (callBacks != &kCFTypeArrayCallBacks)
        misuse("CFArrayCreate: without the retaining callbacks");
    Object* o = newObject(Kind::Array);
    for (Index i = 0; i < count; ++i) {
        if (Object* v = use(values[i], Kind::Any, "CFArrayCreate")) {
            retainObject(v);
            o->values.push_back(v);
        }
    }
    return o;
}

STANDIN_EXPORT Ref CFNumberCreate(Allocator allocator, Index type, const void* value) {
    // Takes the same type codes as CFNumberGetValue and reads value at that width. An unsupported
    // code is reported but still returns a number holding 0.
    checkAllocator(allocator, "CFNumberCreate");
    if (modeOf("CFNumberCreate") == returnNull)
        return nullptr;
    Object* o = newObject(Kind::Number);
    switch (type) {
    case 3:
    case 9:
        o->integer = *static_cast<const std::int32_t*>(value);
        break;
    case 4:
    case 10:
    case 11:
        o->integer = *static_cast<const std::int64_t*>(value);
        break;
    case 5:
    case 12:
        o->isFloat = true;
        o->real = *static_cast<const float*>(value);
        break;
    case 6:
    case 13:
        o->isFloat = true;
        o->real = *static_cast<const double*>(value);
        break;
    default:
        misuse("CFNumberCreate: unsupported number type");
    }
    return o;
}

STANDIN_EXPORT Ref CFStringCreateWithCString(Allocator allocator, const char* text,
                                             std::uint32_t encoding) {
    // Only UTF-8 is accepted; another encoding or null text is misuse and gives null.
    checkAllocator(allocator, "CFStringCreateWithCString");
    if (modeOf("CFStringCreateWithCString") == returnNull)
        return nullptr;
    if (!text || encoding != corvane::apple::kStringEncodingUTF8) {
        misuse("CFStringCreateWithCString: no text or not UTF-8");
        return nullptr;
    }
    Object* o = newObject(Kind::String);
    o->text = fromUtf8(text);
    return o;
}

STANDIN_EXPORT Ref CFDataCreate(Allocator allocator, const std::uint8_t* bytes, Index length) {
    // A length of 0 or less gives empty data without reading bytes.
    checkAllocator(allocator, "CFDataCreate");
    Object* o = newObject(Kind::Data);
    if (length > 0)
        o->bytes.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    return o;
}

STANDIN_EXPORT Ref CFDateCreate(Allocator allocator, double seconds) {
    checkAllocator(allocator, "CFDateCreate");
    Object* o = newObject(Kind::Date);
    o->real = seconds;
    return o;
}

// ---- Registry -----------------------------------------------------------------------------

STANDIN_EXPORT Ref IOServiceMatching(const char* className) {
    // The dictionary has the single key IOProviderClass. Its key and value have refs 1, held only
    // by the dictionary, so releasing the dictionary releases them too.
    if (modeOf("IOServiceMatching") == returnNull || !className)
        return nullptr;
    Object* o = newObject(Kind::Dictionary);
    Object* key = newObject(Kind::String);
    key->text = u"IOProviderClass";
    Object* value = newObject(Kind::String);
    value->text = fromUtf8(className);
    o->keys.push_back(key);
    o->values.push_back(value);
    return o;
}

STANDIN_EXPORT std::uint32_t IOServiceGetMatchingService(std::uint32_t mainPort, Ref matching) {
    // Read first, so the call is counted even when the matching dictionary is rejected.
    const int mode = modeOf("IOServiceGetMatchingService");
    if (mainPort != 0)
        misuse("IOServiceGetMatchingService: not the default main port");
    Object* m = use(matching, Kind::Dictionary, "IOServiceGetMatchingService");
    if (!m)
        return 0;
    std::string className;
    // Each UTF-16 unit is cut to a char, so only ASCII class names survive the round trip from
    // IOServiceMatching.
    if (const Object* value = findKey(m, u"IOProviderClass"))
        for (char16_t c : value->text)
            className.push_back(static_cast<char>(c));
    releaseObject(m); // the call takes the matching dictionary over
    State& s = state();
    // Once an accepted dictionary is consumed, an unknown class or returnNull mode gives 0. Each
    // success is a new handle, even for the same class, and needs its own IOObjectRelease.
    if (mode == returnNull || s.registry.count(className) == 0)
        return 0;
    const std::uint32_t id = s.nextIoObject++;
    s.ioObjects[id] = IoObject{false, className};
    return id;
}

#ifndef CORVANE_STANDIN_WITHOUT_REGISTRY_PROPERTIES
STANDIN_EXPORT std::int32_t IORegistryEntryCreateCFProperties(std::uint32_t entry, Ref* properties,
                                                              Allocator allocator,
                                                              std::uint32_t options) {
    const int mode = modeOf("IORegistryEntryCreateCFProperties");
    checkAllocator(allocator, "IORegistryEntryCreateCFProperties");
    constexpr std::int32_t badArgument = static_cast<std::int32_t>(0xE00002C2);
    State& s = state();
    auto io = s.ioObjects.find(entry);
    // The handle must be live and options 0; otherwise misuse is counted and badArgument returned.
    if (io == s.ioObjects.end() || io->second.released || !properties || options != 0) {
        misuse("IORegistryEntryCreateCFProperties: bad entry, slot or options");
        return badArgument;
    }
    // The entry exists because handles are only given out for registered classes. With a null
    // template the slot is left as the caller set it and result is still returned: a class
    // registered with null and 5 gives status 5 and no object.
    const RegistryClass& c = s.registry[io->second.className];
    if (c.properties)
        *properties = mode == wrongType ? wrongTypeObject() : copyOf(c.properties);
    return c.result;
}
#endif

STANDIN_EXPORT std::int32_t IOObjectRelease(std::uint32_t object) {
    // Counted before the checks, so failed and repeated releases add to the count too.
    ++state().calls["IOObjectRelease"];
    auto io = state().ioObjects.find(object);
    if (io == state().ioObjects.end() || io->second.released) {
        misuse("IOObjectRelease: unknown or already released object");
        return static_cast<std::int32_t>(0xE00002C2);
    }
    // The entry stays, flagged, so any later use of the same handle is caught.
    io->second.released = true;
    return 0;
}

// ---- Power sources ------------------------------------------------------------------------

#ifndef CORVANE_STANDIN_WITHOUT_POWER_SOURCES
STANDIN_EXPORT Ref IOPSCopyPowerSourcesInfo() {
    // Each snapshot holds fresh copies of the description templates, which are released with the
    // snapshot. Null templates stay null slots.
    const int mode = modeOf("IOPSCopyPowerSourcesInfo");
    if (mode == returnNull)
        return nullptr;
    if (mode == wrongType)
        return wrongTypeObject();
    Object* o = newObject(Kind::PowerSnapshot);
    for (const Object* description : state().powerSources)
        o->values.push_back(description ? copyOf(description) : nullptr);
    return o;
}

// Gives one handle per snapshot slot, null slots included. The handles have refs 1 held by the
// list alone, so a reader releases the list, never a handle, and the handles go with it.
STANDIN_EXPORT Ref IOPSCopyPowerSourcesList(Ref snapshot) {
    const int mode = modeOf("IOPSCopyPowerSourcesList");
    Object* blob = use(snapshot, Kind::PowerSnapshot, "IOPSCopyPowerSourcesList");
    if (!blob || mode == returnNull)
        return nullptr;
    if (mode == wrongType)
        return wrongTypeObject();
    Object* list = newObject(Kind::Array);
    for (std::size_t i = 0; i < blob->values.size(); ++i) {
        Object* source = newObject(Kind::PowerSource);
        source->sourceIndex = static_cast<Index>(i);
        list->values.push_back(source); // owned by the list alone
    }
    return list;
}

STANDIN_EXPORT Ref IOPSGetPowerSourceDescription(Ref snapshot, Ref source) {
    // Counted directly since the function has no mode. The description returned is borrowed from
    // the snapshot and lasts as long as it; a null slot gives null.
    ++state().calls["IOPSGetPowerSourceDescription"];
    Object* blob = use(snapshot, Kind::PowerSnapshot, "IOPSGetPowerSourceDescription");
    Object* handle = use(source, Kind::PowerSource, "IOPSGetPowerSourceDescription");
    if (!blob || !handle || static_cast<std::size_t>(handle->sourceIndex) >= blob->values.size())
        return nullptr;
    return blob->values[static_cast<std::size_t>(handle->sourceIndex)]; // borrowed
}

STANDIN_EXPORT Ref IOPSCopyExternalPowerAdapterDetails() {
    // The copy belongs to the caller; with no details set the result is null.
    const int mode = modeOf("IOPSCopyExternalPowerAdapterDetails");
    if (mode == returnNull || !state().adapterDetails)
        return nullptr;
    return mode == wrongType ? wrongTypeObject() : copyOf(state().adapterDetails);
}

STANDIN_EXPORT std::int32_t IOPSCopyChargeStatus(Ref* status) {
    // The status code is returned apart from the slot. With code -1 and a template set, the slot
    // still gets a copy the caller must release. In returnNull mode the slot is untouched, yet the
    // code is still returned.
    const int mode = modeOf("IOPSCopyChargeStatus");
    if (!status) {
        misuse("IOPSCopyChargeStatus: no out slot");
        return -1;
    }
    if (mode != returnNull && state().chargeStatus)
        *status = mode == wrongType ? wrongTypeObject() : copyOf(state().chargeStatus);
    return state().chargeStatusCode;
}
#endif

// ---- HID event system ---------------------------------------------------------------------

STANDIN_EXPORT Ref IOHIDEventSystemClientCreate(Allocator allocator) {
    // A new client has no matching, and while it has none CopyServices lists every listed service.
    checkAllocator(allocator, "IOHIDEventSystemClientCreate");
    if (modeOf("IOHIDEventSystemClientCreate") == returnNull)
        return nullptr;
    return newObject(Kind::Client);
}

STANDIN_EXPORT void IOHIDEventSystemClientSetMatching(Ref client, Ref matching) {
    ++state().calls["IOHIDEventSystemClientSetMatching"];
    Object* c = use(client, Kind::Client, "IOHIDEventSystemClientSetMatching");
    if (!c)
        return;
    Object* m = matching ? use(matching, Kind::Dictionary, "IOHIDEventSystemClientSetMatching")
                         : nullptr;
    // The new dictionary is retained before the old one is released, so setting the same
    // dictionary again never drops it to 0 in between. A null or rejected dictionary clears the
    // matching.
    if (m)
        retainObject(m);
    if (c->matching)
        releaseObject(c->matching);
    c->matching = m;
}

STANDIN_EXPORT Ref IOHIDEventSystemClientCopyServices(Ref client) {
    // Every matching key must be PrimaryUsagePage or PrimaryUsage and all of them must hold, so
    // page 5 with usage 3 lists only services having both. Any other key lists nothing. Each
    // listed service is retained once per list and released with it.
    const int mode = modeOf("IOHIDEventSystemClientCopyServices");
    Object* c = use(client, Kind::Client, "IOHIDEventSystemClientCopyServices");
    if (!c || mode == returnNull)
        return nullptr;
    if (mode == wrongType)
        return wrongTypeObject();
    Object* list = newObject(Kind::Array);
    for (Object* service : state().services) {
        if (!service->listed)
            continue;
        bool matches = true;
        if (c->matching) {
            for (std::size_t i = 0; i < c->matching->keys.size(); ++i) {
                const Object* key = c->matching->keys[i];
                const Object* value = c->matching->values[i];
                const std::int64_t wanted = value->isFloat ? -1 : value->integer;
                if (key->text == u"PrimaryUsagePage")
                    matches = matches && service->matchPage == wanted;
                else if (key->text == u"PrimaryUsage")
                    matches = matches && service->matchUsage == wanted;
                else
                    matches = false;
            }
        }
        if (matches) {
            retainObject(service);
            list->values.push_back(service);
        }
    }
    return list;
}

STANDIN_EXPORT Ref IOHIDServiceClientCopyProperty(Ref service, Ref key) {
    // Returns a copy the caller owns; an unknown property name gives null.
    const int mode = modeOf("IOHIDServiceClientCopyProperty");
    Object* s = use(service, Kind::Service, "IOHIDServiceClientCopyProperty");
    Object* k = use(key, Kind::String, "IOHIDServiceClientCopyProperty");
    if (!s || !k || mode == returnNull)
        return nullptr;
    auto it = s->properties.find(k->text);
    if (it == s->properties.end())
        return nullptr;
    return mode == wrongType ? wrongTypeObject() : copyOf(it->second);
}

#ifndef CORVANE_STANDIN_WITHOUT_HID_EVENTS
// Options and extra must be 0; otherwise misuse is counted, but the call goes on. The event is
// new, owned by the caller, and holds the service's current value.
STANDIN_EXPORT Ref IOHIDServiceClientCopyEvent(Ref service, std::int64_t type, std::int32_t options,
                                               std::int64_t extra) {
    const int mode = modeOf("IOHIDServiceClientCopyEvent");
    Object* s = use(service, Kind::Service, "IOHIDServiceClientCopyEvent");
    if (options != 0 || extra != 0)
        misuse("IOHIDServiceClientCopyEvent: options or extra argument not 0");
    // A service gives only the kind of event it carries.
    if (!s || mode == returnNull || !s->hasEvent || type != s->eventType)
        return nullptr;
    Object* event = newObject(Kind::Event);
    event->eventType = type;
    event->real = s->eventValue;
    return event;
}
#endif

// The field code must be the event's type shifted left by 16, so for eventType 15 it is 0xF0000.
// Any other field counts as misuse and gives 0.0.
STANDIN_EXPORT double IOHIDEventGetFloatValue(Ref event, std::int32_t field) {
    Object* e = use(event, Kind::Event, "IOHIDEventGetFloatValue");
    if (!e)
        return 0.0;
    if (field != static_cast<std::int32_t>(e->eventType << 16)) {
        misuse("IOHIDEventGetFloatValue: field code of another event type");
        return 0.0;
    }
    return e->real;
}

// ---- Control for tests --------------------------------------------------------------------

STANDIN_EXPORT void standin_reset() {
    // Replacing State destroys every object made through newObject, so nothing returned earlier
    // may be used afterwards. The booleans live outside State and have their counters reset by
    // hand.
    State& s = state();
    s = State{};
    for (Object* o : {&trueObject, &falseObject}) {
        o->refs = 1;
        o->retains = 0;
        o->releases = 0;
    }
}

// A known object of a kind no reader accepts, owned by the caller.
STANDIN_EXPORT Ref standin_opaque_create() { return newObject(Kind::Opaque); }

// mode: 0 normal, 1 return null (or 0), 2 return an object of the wrong type.
STANDIN_EXPORT void standin_set_mode(const char* function, int mode) {
    state().modes[function] = mode;
}

STANDIN_EXPORT long standin_calls(const char* function) {
    auto it = state().calls.find(function);
    return it == state().calls.end() ? 0 : it->second;
}

// The properties template is taken over; null leaves the out slot empty.
STANDIN_EXPORT void standin_registry_set(const char* className, Ref properties,
                                         std::int32_t result) {
    // The template tree is marked persistent so it never counts as live, and it replaces any
    // earlier template for the class.
    auto p = const_cast<Object*>(static_cast<const Object*>(properties));
    markPersistent(p);
    state().registry[className] = RegistryClass{p, result};
}

// Registry entries handed out and not yet released with IOObjectRelease.
STANDIN_EXPORT long standin_io_outstanding() {
    long n = 0;
    for (const auto& [id, io] : state().ioObjects)
        n += io.released ? 0 : 1;
    return n;
}

// A null description is allowed and becomes a null slot in every later snapshot.
STANDIN_EXPORT void standin_power_source_add(Ref description) {
    auto d = const_cast<Object*>(static_cast<const Object*>(description));
    markPersistent(d);
    state().powerSources.push_back(d);
}

STANDIN_EXPORT void standin_power_sources_clear() { state().powerSources.clear(); }

STANDIN_EXPORT void standin_adapter_set(Ref details) {
    auto d = const_cast<Object*>(static_cast<const Object*>(details));
    markPersistent(d);
    state().adapterDetails = d;
}

// The code and the template are replaced together; a null template leaves IOPSCopyChargeStatus's
// slot untouched.
STANDIN_EXPORT void standin_charge_status_set(std::int32_t code, Ref status) {
    auto d = const_cast<Object*>(static_cast<const Object*>(status));
    markPersistent(d);
    state().chargeStatus = d;
    state().chargeStatusCode = code;
}

// A HID service that matching sees with this page and usage and that gives events of
// eventType; it has no readable properties and no event until they are set.
STANDIN_EXPORT Ref standin_service_add(std::int64_t page, std::int64_t usage,
                                       std::int64_t eventType) {
    // The service is persistent, so it never counts as live. Its refs start at 1 and rise by one
    // for each services list that holds it.
    Object* s = newObject(Kind::Service);
    s->persistent = true;
    s->matchPage = page;
    s->matchUsage = usage;
    s->eventType = eventType;
    state().services.push_back(s);
    return s;
}

// A null value removes the property; the key is stored as UTF-16 for
// IOHIDServiceClientCopyProperty to find.
STANDIN_EXPORT void standin_service_set_property(Ref service, const char* key, Ref value) {
    auto s = const_cast<Object*>(static_cast<const Object*>(service));
    auto v = const_cast<Object*>(static_cast<const Object*>(value));
    markPersistent(v);
    if (v)
        s->properties[fromUtf8(key)] = v;
    else
        s->properties.erase(fromUtf8(key));
}

STANDIN_EXPORT void standin_service_set_event(Ref service, int hasEvent, double value) {
    auto s = const_cast<Object*>(static_cast<const Object*>(service));
    s->hasEvent = hasEvent != 0;
    s->eventValue = value;
}

// A removed service is no longer listed; the object stays for its holders.
STANDIN_EXPORT void standin_service_set_listed(Ref service, int listed) {
    const_cast<Object*>(static_cast<const Object*>(service))->listed = listed != 0;
}

STANDIN_EXPORT long standin_ref_count(Ref object) {
    // Reads refs directly without use()'s checks, so the argument must be an object made here.
    return static_cast<const Object*>(object)->refs;
}

// Objects handed out (not the stand-in's own) that someone still holds.
STANDIN_EXPORT long standin_live_objects() {
    long n = 0;
    for (const auto& o : state().objects)
        n += (!o->persistent && o->refs > 0) ? 1 : 0;
    return n;
}

// Every retain and release over all objects, the stand-in's own included.
STANDIN_EXPORT long standin_total_retains() {
    // The booleans live outside State::objects, so their retains are added separately.
    long n = trueObject.retains + falseObject.retains;
    for (const auto& o : state().objects)
        n += o->retains;
    return n;
}

STANDIN_EXPORT long standin_misuse() { return state().misuse; }
STANDIN_EXPORT const char* standin_last_misuse() { return state().lastMisuse.c_str(); }

// The declarations the readers use must be the signatures exported here.
namespace {
namespace fn = corvane::apple::fn;
// Each static_assert turns a mismatch between a reader's declared function type and the exported
// function into a build failure. Functions compiled out by a variant are asserted only when
// present.
template <typename Declared, typename Actual> constexpr bool same = std::is_same_v<Declared, Actual>;
static_assert(same<fn::GetTypeID, decltype(&CFGetTypeID)>);
static_assert(same<fn::TypeIDOf, decltype(&CFDictionaryGetTypeID)>);
static_assert(same<fn::DictionaryGetCount, decltype(&CFDictionaryGetCount)>);
static_assert(same<fn::DictionaryGetKeysAndValues, decltype(&CFDictionaryGetKeysAndValues)>);
static_assert(same<fn::ArrayGetCount, decltype(&CFArrayGetCount)>);
static_assert(same<fn::ArrayGetValueAtIndex, decltype(&CFArrayGetValueAtIndex)>);
static_assert(same<fn::StringGetLength, decltype(&CFStringGetLength)>);
static_assert(same<fn::StringGetCharacters, decltype(&CFStringGetCharacters)>);
static_assert(same<fn::NumberGetValue, decltype(&CFNumberGetValue)>);
static_assert(same<fn::BooleanGetValue, decltype(&CFBooleanGetValue)>);
static_assert(same<fn::DataGetLength, decltype(&CFDataGetLength)>);
static_assert(same<fn::DataGetBytePtr, decltype(&CFDataGetBytePtr)>);
static_assert(same<fn::DateGetAbsoluteTime, decltype(&CFDateGetAbsoluteTime)>);
static_assert(same<fn::Release, decltype(&CFRelease)>);
static_assert(same<fn::Retain, decltype(&CFRetain)>);
static_assert(same<fn::DictionaryCreate, decltype(&CFDictionaryCreate)>);
static_assert(same<fn::NumberCreate, decltype(&CFNumberCreate)>);
static_assert(same<fn::StringCreateWithCString, decltype(&CFStringCreateWithCString)>);
static_assert(same<fn::ServiceMatching, decltype(&IOServiceMatching)>);
static_assert(same<fn::GetMatchingService, decltype(&IOServiceGetMatchingService)>);
static_assert(same<fn::ObjectRelease, decltype(&IOObjectRelease)>);
static_assert(same<fn::HIDClientCreate, decltype(&IOHIDEventSystemClientCreate)>);
static_assert(same<fn::HIDClientSetMatching, decltype(&IOHIDEventSystemClientSetMatching)>);
static_assert(same<fn::HIDClientCopyServices, decltype(&IOHIDEventSystemClientCopyServices)>);
static_assert(same<fn::HIDServiceCopyProperty, decltype(&IOHIDServiceClientCopyProperty)>);
static_assert(same<fn::HIDEventGetFloatValue, decltype(&IOHIDEventGetFloatValue)>);
#ifndef CORVANE_STANDIN_WITHOUT_FLOAT_TEST
static_assert(same<fn::NumberIsFloatType, decltype(&CFNumberIsFloatType)>);
#endif
#ifndef CORVANE_STANDIN_WITHOUT_REGISTRY_PROPERTIES
static_assert(same<fn::RegistryEntryCreateProperties,
                   decltype(&IORegistryEntryCreateCFProperties)>);
#endif
#ifndef CORVANE_STANDIN_WITHOUT_POWER_SOURCES
static_assert(same<fn::CopyPowerSourcesInfo, decltype(&IOPSCopyPowerSourcesInfo)>);
static_assert(same<fn::CopyPowerSourcesList, decltype(&IOPSCopyPowerSourcesList)>);
static_assert(same<fn::GetPowerSourceDescription, decltype(&IOPSGetPowerSourceDescription)>);
static_assert(same<fn::CopyExternalPowerAdapterDetails,
                   decltype(&IOPSCopyExternalPowerAdapterDetails)>);
static_assert(same<fn::CopyChargeStatus, decltype(&IOPSCopyChargeStatus)>);
#endif
#ifndef CORVANE_STANDIN_WITHOUT_HID_EVENTS
static_assert(same<fn::HIDServiceCopyEvent, decltype(&IOHIDServiceClientCopyEvent)>);
#endif
} // namespace
