/*
 * Builders shared by the model tests. reading and its voltage, current and temperature shorthands
 * make sensor Readings. SnapshotParts gathers the optional pieces of a PowerSnapshot and passes
 * them, with a fixed default date, to its constructor in build(). The PrintTo overloads let gtest
 * show Readings, with the kind as its integer, and PDProfiles in failure messages.
 */
#pragma once

// Small builders shared by the model tests.

#include "model/power_snapshot.h"
#include "param_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace corvane::test {

inline Reading reading(const char* name, ReadingKind kind, double value, std::int64_t index = 0) {
    return Reading{QString::fromUtf8(name), kind, value, index};
}
inline Reading volts(const char* name, double value, std::int64_t index = 0) {
    return reading(name, ReadingKind::voltage, value, index);
}
inline Reading amps(const char* name, double value, std::int64_t index = 0) {
    return reading(name, ReadingKind::current, value, index);
}
inline Reading celsius(const char* name, double value, std::int64_t index = 0) {
    return reading(name, ReadingKind::temperature, value, index);
}

using ::corvane::testing::ByLabel;

// A snapshot with only the given parts; the date is fixed.
struct SnapshotParts {
    // The registry is the only part that is not optional; it is simply empty unless a test fills
    // it.
    PropertyDictionary registry;
    std::optional<PropertyDictionary> powerSource;
    std::optional<PropertyDictionary> adapterDetails;
    std::vector<Reading> sensors;
    std::optional<PropertyDictionary> chargeStatus;
    Timestamp date = Timestamp::fromSince2001(700000000.0);

    PowerSnapshot build() const {
        return PowerSnapshot(date, registry, powerSource, adapterDetails, sensors, chargeStatus);
    }
};

} // namespace corvane::test

namespace corvane {

// gtest finds PrintTo by argument-dependent lookup, which is why it sits in namespace corvane
// beside the types.
inline void PrintTo(const Reading& r, std::ostream* os) {
    *os << r.identity().toStdString() << " (" << static_cast<int>(r.kind) << ") = " << r.value;
}

inline void PrintTo(const PDProfile& p, std::ostream* os) {
    *os << "#" << p.index << " " << p.voltageMillivolts << " mV " << p.currentMilliamps << " mA";
}

} // namespace corvane
