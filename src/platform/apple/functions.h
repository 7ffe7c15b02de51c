#pragma once

// This program's own declarations of the phone's functions that the readers find by name:
// the object layer (CoreFoundation), the IOKit registry and power sources, and the HID event
// system. Written from what each function takes and returns; every object is an opaque
// pointer (`Ref`). Free of Qt so that the test stand-in library can check its exports
// against them.

#include <cstdint>

namespace corvane::apple {

using Ref = const void*;              // any platform object
using Allocator = const void*;        // an allocator; null means the default one
using Index = long;                   // signed, pointer-sized count or position
using TypeId = unsigned long;         // what CFGetTypeID answers
using Flag = unsigned char;           // the platform's Boolean
using UniChar = std::uint16_t;        // one UTF-16 code unit
using StringEncoding = std::uint32_t;

struct Range {
    Index location;
    Index length;
};

// Number types understood by CFNumberCreate / CFNumberGetValue.
inline constexpr Index kNumberSInt64 = 4;
inline constexpr Index kNumberFloat64 = 6;
inline constexpr StringEncoding kStringEncodingUTF8 = 0x08000100;

namespace fn {
using GetTypeID = TypeId (*)(Ref);
using TypeIDOf = TypeId (*)();
using DictionaryGetCount = Index (*)(Ref);
using DictionaryGetKeysAndValues = void (*)(Ref, const void** keys, const void** values);
using ArrayGetCount = Index (*)(Ref);
using ArrayGetValueAtIndex = Ref (*)(Ref, Index);
using StringGetLength = Index (*)(Ref);
using StringGetCharacters = void (*)(Ref, Range, UniChar* buffer);
using NumberGetValue = Flag (*)(Ref, Index numberType, void* out);
using NumberIsFloatType = Flag (*)(Ref);
using BooleanGetValue = Flag (*)(Ref);
using DataGetLength = Index (*)(Ref);
using DataGetBytePtr = const std::uint8_t* (*)(Ref);
using DateGetAbsoluteTime = double (*)(Ref); // seconds since 2001-01-01 UTC
using Release = void (*)(Ref);
using Retain = Ref (*)(Ref);
// Creation, used for the HID matching dictionary and property names. The callback
// arguments are the addresses of the platform's standard retaining callback tables.
using DictionaryCreate = Ref (*)(Allocator, const void** keys, const void** values, Index count,
                                 const void* keyCallBacks, const void* valueCallBacks);
using NumberCreate = Ref (*)(Allocator, Index numberType, const void* value);
using StringCreateWithCString = Ref (*)(Allocator, const char*, StringEncoding);

// IOKit registry: registry entries are 32-bit handles, results 32-bit signed codes.
using ServiceMatching = Ref (*)(const char* className);
using GetMatchingService = std::uint32_t (*)(std::uint32_t mainPort, Ref matching);
using RegistryEntryCreateProperties = std::int32_t (*)(std::uint32_t entry, Ref* properties,
                                                       Allocator, std::uint32_t options);
using ObjectRelease = std::int32_t (*)(std::uint32_t object);

// Power sources.
using CopyPowerSourcesInfo = Ref (*)();
using CopyPowerSourcesList = Ref (*)(Ref snapshot);
using GetPowerSourceDescription = Ref (*)(Ref snapshot, Ref source);
using CopyExternalPowerAdapterDetails = Ref (*)();
using CopyChargeStatus = std::int32_t (*)(Ref* status);

// HID event system.
using HIDClientCreate = Ref (*)(Allocator);
using HIDClientSetMatching = void (*)(Ref client, Ref matching);
using HIDClientCopyServices = Ref (*)(Ref client);
using HIDServiceCopyProperty = Ref (*)(Ref service, Ref key);
using HIDServiceCopyEvent = Ref (*)(Ref service, std::int64_t eventType, std::int32_t options,
                                    std::int64_t extra);
using HIDEventGetFloatValue = double (*)(Ref event, std::int32_t field);
} // namespace fn

} // namespace corvane::apple
