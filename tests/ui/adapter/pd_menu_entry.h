#pragma once

#include "model/property_value.h"
#include "model/registry_keys.h"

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
    d[keys::adapter::profileIndex] = index;
    d[keys::adapter::profileType] = QString::fromLatin1(type);
    d[keys::adapter::profileMaxVoltage] = maxMv;
    d[keys::adapter::profileMaxCurrent] = maxMa;
    if (minMv) d[keys::adapter::profileMinVoltage] = *minMv;
    return PropertyValue(std::move(d));
}

} // namespace corvane::testing
