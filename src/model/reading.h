#pragma once

#include "model/hashing.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace corvane {

// What a sensor measures, by the HID usage that marks it.
enum class ReadingKind : std::int64_t { other = 0, current = 2, voltage = 3, temperature = 5 };

// The kind for a raw usage value: 0, 2, 3 and 5 give their case, anything else nothing.
inline std::optional<ReadingKind> readingKindFromRaw(std::int64_t raw) {
    switch (raw) {
    case 0:
    case 2:
    case 3:
    case 5:
        return static_cast<ReadingKind>(raw);
    default:
        return std::nullopt;
    }
}

// One sensor value: volts, amperes or degrees Celsius as the sensor reports it. `index` is
// the sensor's position in its reader's service list at the time of reading.
struct Reading {
    using Kind = ReadingKind;

    QString name;
    Kind kind = Kind::other;
    double value = 0.0;
    std::int64_t index = 0;

    // The decimal index, "#", then the name.
    QString identity() const { return QString::number(index) + QLatin1Char('#') + name; }

    friend bool operator==(const Reading&, const Reading&) = default;
};

} // namespace corvane

template <> struct std::hash<corvane::Reading> {
    std::size_t operator()(const corvane::Reading& r) const noexcept {
        return corvane::hashAll(r.name, static_cast<std::int64_t>(r.kind), r.value, r.index);
    }
};
