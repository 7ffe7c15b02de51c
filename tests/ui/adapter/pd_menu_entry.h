#pragma once

#include "model/property_value.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace corvane::testing {

// One entry of a charger's USB-PD menu, as the Linux reader writes it into the adapter
// details.
inline PropertyValue menuEntry(std::int64_t index, const char* type, std::int64_t maxMv,
                               std::int64_t maxMa,
                               std::optional<std::int64_t> minMv = std::nullopt) {
    PropertyDictionary d;
    d[QStringLiteral("Index")] = index;
    d[QStringLiteral("Type")] = QString::fromLatin1(type);
    d[QStringLiteral("MaxVoltage")] = maxMv;
    d[QStringLiteral("MaxCurrent")] = maxMa;
    if (minMv) d[QStringLiteral("MinVoltage")] = *minMv;
    return PropertyValue(std::move(d));
}

} // namespace corvane::testing
