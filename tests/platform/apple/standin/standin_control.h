/*
 * Wraps one library loaded with dlopen and gives tests typed calls into it. The constructor
 * resolves every control function, object builder and constant by name, and throws if any is
 * missing. make turns a PropertyValue tree into library objects by recursing through lists and
 * dictionaries; list and dictionary consume the references they are given, and each returned
 * object belongs to the caller. The setters pass scenario data into the library, and the counters
 * read its bookkeeping back, so a test can configure answers, run the code under test, then check
 * calls, live objects and misuse.
 */
#pragma once

// The tests' handle on one stand-in library. The library is opened by the same path the
// readers open, so both reach the same instance; its control functions and object builders
// are found by name like everything else.

#include "model/property_value.h"

#include <cstdint>
#include <dlfcn.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace corvane::testing {

class StandIn {
public:
    using Ref = const void*;

    // RTLD_NOW resolves the library's own undefined symbols at open time, so a broken library
    // fails here rather than at a later call. Each bind below throws std::runtime_error on a
    // missing name, so a constructed object has every pointer set.
    explicit StandIn(const std::string& path) : m_handle(dlopen(path.c_str(), RTLD_NOW)) {
        if (!m_handle)
            throw std::runtime_error("cannot open stand-in library " + path);
        bind(reset_, "standin_reset");
        bind(opaque_, "standin_opaque_create");
        bind(setMode_, "standin_set_mode");
        bind(calls_, "standin_calls");
        bind(registrySet_, "standin_registry_set");
        bind(ioOutstanding_, "standin_io_outstanding");
        bind(powerSourceAdd_, "standin_power_source_add");
        bind(powerSourcesClear_, "standin_power_sources_clear");
        bind(adapterSet_, "standin_adapter_set");
        bind(chargeStatusSet_, "standin_charge_status_set");
        bind(serviceAdd_, "standin_service_add");
        bind(serviceSetProperty_, "standin_service_set_property");
        bind(serviceSetEvent_, "standin_service_set_event");
        bind(serviceSetListed_, "standin_service_set_listed");
        bind(refCount_, "standin_ref_count");
        bind(liveObjects_, "standin_live_objects");
        bind(totalRetains_, "standin_total_retains");
        bind(misuse_, "standin_misuse");
        bind(lastMisuse_, "standin_last_misuse");
        bind(numberCreate_, "CFNumberCreate");
        bind(stringCreate_, "CFStringCreateWithCString");
        bind(dataCreate_, "CFDataCreate");
        bind(dateCreate_, "CFDateCreate");
        bind(arrayCreate_, "CFArrayCreate");
        bind(dictionaryCreate_, "CFDictionaryCreate");
        bind(release_, "CFRelease");
        bind(retain_, "CFRetain");
        // The two boolean symbols are variables that hold object pointers, so dlsym gives the
        // variable's address and it is dereferenced once here. The callback symbols below are kept
        // by address, because the create calls take pointers to them.
        m_true = *static_cast<const Ref*>(need("kCFBooleanTrue"));
        m_false = *static_cast<const Ref*>(need("kCFBooleanFalse"));
        m_arrayCallBacks = need("kCFTypeArrayCallBacks");
        m_keyCallBacks = need("kCFTypeDictionaryKeyCallBacks");
        m_valueCallBacks = need("kCFTypeDictionaryValueCallBacks");
    }

    // Forwards to the library's own reset. The resolved pointers and constants in this object are
    // untouched and stay valid for the loaded library.
    void reset() { reset_(); }

    // ---- building platform values (each result is owned by the caller) ----
    Ref make(const PropertyValue& value) const {
        // Builds one owned reference per node. For example {"a": [1, 2]} makes two numbers, then
        // an array that takes them over, then a key string, then a dictionary that takes the key
        // and the array over, so only the outer dictionary is left for the caller to release.
        switch (value.type()) {
        case PropertyValue::Type::Integer: {
            const std::int64_t v = *value.integer();
            return numberCreate_(nullptr, 4, &v);
        }
        case PropertyValue::Type::Float: {
            const double v = *value.floating();
            return numberCreate_(nullptr, 6, &v);
        }
        case PropertyValue::Type::Boolean:
            // The true and false constants are shared, so they are retained here. This gives the
            // caller a reference it can release like any other result of make.
            return retain_(*value.boolean() ? m_true : m_false);
        case PropertyValue::Type::Text:
            // Text is converted to UTF-8 and built through text(), the same path that dictionary
            // keys take below.
            return text(value.text()->toUtf8().toStdString());
        case PropertyValue::Type::Bytes:
            return dataCreate_(nullptr, reinterpret_cast<const std::uint8_t*>(value.bytes()->data()),
                               value.bytes()->size());
        case PropertyValue::Type::Date:
            return dateCreate_(nullptr, value.date()->seconds);
        case PropertyValue::Type::List: {
            std::vector<Ref> elements;
            for (const PropertyValue& element : *value.list())
                elements.push_back(make(element));
            return list(std::move(elements));
        }
        case PropertyValue::Type::Dictionary: {
            std::vector<std::pair<Ref, Ref>> entries;
            for (const auto& [key, element] : *value.dictionary())
                entries.emplace_back(text(key.toStdString()), make(element));
            return dictionary(std::move(entries));
        }
        }
        // Reached only if the type matches none of the cases above; the caller then gets a null
        // reference.
        return nullptr;
    }
    Ref make(const PropertyDictionary& value) const { return make(PropertyValue(value)); }
    Ref text(const std::string& utf8) const {
        // The text is passed as a C string, so it ends at the first NUL byte in utf8.
        return stringCreate_(nullptr, utf8.c_str(), 0x08000100);
    }
    Ref opaque() const { return opaque_(); }
    // Takes the given keys and values over.
    Ref dictionary(std::vector<std::pair<Ref, Ref>> entries) const {
        // The create call takes keys and values as two parallel arrays, so entry i is split into
        // keys[i] and values[i].
        std::vector<Ref> keys, values;
        for (auto& [k, v] : entries) {
            keys.push_back(k);
            values.push_back(v);
        }
        Ref d = dictionaryCreate_(nullptr, keys.data(), values.data(),
                                  static_cast<long>(keys.size()), m_keyCallBacks,
                                  m_valueCallBacks);
        // Released only after the create call, so every key and value is alive while the
        // dictionary is built. With no entries, both loops do nothing and a zero-count dictionary
        // is requested.
        dropAll(keys);
        dropAll(values);
        return d;
    }
    // Takes the given elements over.
    Ref list(std::vector<Ref> elements) const {
        Ref a = arrayCreate_(nullptr, elements.data(), static_cast<long>(elements.size()),
                             m_arrayCallBacks);
        // The caller's element references are dropped after creation, which is what lets make hand
        // over its children without releasing them itself.
        dropAll(elements);
        return a;
    }

    // ---- what the library answers (values are taken over; null where allowed) ----
    enum Mode { normal = 0, returnsNull = 1, wrongType = 2 };
    // Mode crosses the C interface as a plain int, so these enumerator values must match what the
    // library's set-mode function expects.
    void setMode(const char* function, Mode mode) { setMode_(function, mode); }
    void setRegistry(const char* className, Ref properties, std::int32_t result = 0) {
        registrySet_(className, properties, result);
    }
    void addPowerSource(Ref description) { powerSourceAdd_(description); }
    void clearPowerSources() { powerSourcesClear_(); }
    void setAdapterDetails(Ref details) { adapterSet_(details); }
    void setChargeStatus(std::int32_t code, Ref status) { chargeStatusSet_(code, status); }
    Ref addService(std::int64_t page, std::int64_t usage, std::int64_t eventType) {
        return serviceAdd_(page, usage, eventType);
    }
    void setProperty(Ref service, const char* key, Ref value) {
        serviceSetProperty_(service, key, value);
    }
    void setEvent(Ref service, bool hasEvent, double value = 0.0) {
        // The flag is passed as 1 or 0, and value is forwarded even when hasEvent is false.
        serviceSetEvent_(service, hasEvent ? 1 : 0, value);
    }
    void setListed(Ref service, bool listed) { serviceSetListed_(service, listed ? 1 : 0); }

    // ---- counters ----
    long calls(const char* function) const { return calls_(function); }
    long ioOutstanding() const { return ioOutstanding_(); }
    long refCount(Ref object) const { return refCount_(object); }
    long liveObjects() const { return liveObjects_(); }
    long totalRetains() const { return totalRetains_(); }
    long misuse() const { return misuse_(); }
    std::string lastMisuse() const { return lastMisuse_(); }

private:
    // Nothing checks that the declared pointer type matches the library function, so each member's
    // signature below must agree with the symbol it is bound to.
    template <typename F> void bind(F& f, const char* name) {
        f = reinterpret_cast<F>(need(name));
    }
    void* need(const char* name) const {
        void* p = dlsym(m_handle, name);
        if (!p)
            throw std::runtime_error(std::string("stand-in library lacks ") + name);
        return p;
    }
    // Releases each reference exactly once. This is how list and dictionary give up the references
    // they took over.
    void dropAll(const std::vector<Ref>& refs) const {
        for (Ref r : refs)
            release_(r);
    }

    void* m_handle;
    Ref m_true = nullptr;
    Ref m_false = nullptr;
    const void* m_arrayCallBacks = nullptr;
    const void* m_keyCallBacks = nullptr;
    const void* m_valueCallBacks = nullptr;

    // Each pointer stays null until the constructor binds it, and it is only called on an object
    // whose construction finished.
    void (*reset_)() = nullptr;
    Ref (*opaque_)() = nullptr;
    void (*setMode_)(const char*, int) = nullptr;
    long (*calls_)(const char*) = nullptr;
    void (*registrySet_)(const char*, Ref, std::int32_t) = nullptr;
    long (*ioOutstanding_)() = nullptr;
    void (*powerSourceAdd_)(Ref) = nullptr;
    void (*powerSourcesClear_)() = nullptr;
    void (*adapterSet_)(Ref) = nullptr;
    void (*chargeStatusSet_)(std::int32_t, Ref) = nullptr;
    Ref (*serviceAdd_)(std::int64_t, std::int64_t, std::int64_t) = nullptr;
    void (*serviceSetProperty_)(Ref, const char*, Ref) = nullptr;
    void (*serviceSetEvent_)(Ref, int, double) = nullptr;
    void (*serviceSetListed_)(Ref, int) = nullptr;
    long (*refCount_)(Ref) = nullptr;
    long (*liveObjects_)() = nullptr;
    long (*totalRetains_)() = nullptr;
    long (*misuse_)() = nullptr;
    const char* (*lastMisuse_)() = nullptr;
    Ref (*numberCreate_)(const void*, long, const void*) = nullptr;
    Ref (*stringCreate_)(const void*, const char*, std::uint32_t) = nullptr;
    Ref (*dataCreate_)(const void*, const std::uint8_t*, long) = nullptr;
    Ref (*dateCreate_)(const void*, double) = nullptr;
    Ref (*arrayCreate_)(const void*, const void**, long, const void*) = nullptr;
    Ref (*dictionaryCreate_)(const void*, const void**, const void**, long, const void*,
                             const void*) = nullptr;
    void (*release_)(Ref) = nullptr;
    Ref (*retain_)(Ref) = nullptr;
};

} // namespace corvane::testing
