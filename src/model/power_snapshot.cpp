#include "model/power_snapshot.h"

#include "model/registry_keys.h"

#include <QLatin1StringView>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace corvane {

namespace {

// Whether haystack contains needle (given in lower case) without regard to case. The
// needles are plain ASCII letters and digits, which no other character folds to.
bool containsIgnoringCase(QStringView haystack, std::string_view needle) {
    const auto n = static_cast<qsizetype>(needle.size());
    for (qsizetype i = 0; i + n <= haystack.size(); ++i) {
        qsizetype j = 0;
        for (; j < n; ++j) {
            char16_t c = haystack[i + j].unicode();
            if (c >= u'A' && c <= u'Z') {
                c = static_cast<char16_t>(c + (u'a' - u'A'));
            }
            if (c != static_cast<char16_t>(needle[static_cast<std::size_t>(j)])) {
                break;
            }
        }
        if (j == n) {
            return true;
        }
    }
    return false;
}

// How one charge-IC rail is found among the sensors: first by exact name (whatever the
// reading's kind, names tried in order), else by the first reading of `kind` whose name
// contains one of `fragments` in any case.
struct RailRule {
    std::array<QLatin1StringView, 2> exactNames;
    ReadingKind kind;
    std::array<std::string_view, 2> fragments; // lower case; matched in any case
};

enum Rail { usbVoltage, usbCurrent, wirelessVoltage, wirelessCurrent, batteryVoltage,
            batteryCurrent, railCount };

constexpr RailRule railRules[railCount] = {
    {{keys::reading::usbInputVoltage, {}}, ReadingKind::voltage,
     {"vq0u", {}}},
    {{keys::reading::usbInputCurrent, {}}, ReadingKind::current,
     {"iq0u", {}}},
    {{}, ReadingKind::voltage, {"q1u", {}}},
    {{}, ReadingKind::current, {"q1u", {}}},
    {{keys::reading::batteryRailVoltage, keys::reading::batteryPackVoltage}, ReadingKind::voltage,
     {"vq0l", "vp0u"}},
    {{keys::reading::batteryRailCurrent, {}}, ReadingKind::current,
     {"iq0b", {}}},
};

// The readings each rail could take, gathered in one walk over the sensors. The first
// reading of a name is the one an exact-name lookup finds.
struct RailCandidates {
    std::array<std::array<const Reading*, 2>, railCount> exact{};
    std::array<const Reading*, railCount> fallback{};

    void consider(const Reading& reading) {
        for (int rail = 0; rail < railCount; ++rail) {
            const RailRule& rule = railRules[rail];
            for (std::size_t n = 0; n < rule.exactNames.size(); ++n) {
                if (!exact[rail][n] && !rule.exactNames[n].isEmpty() &&
                    reading.name == rule.exactNames[n]) {
                    exact[rail][n] = &reading;
                }
            }
            if (!fallback[rail] && reading.kind == rule.kind) {
                for (std::string_view fragment : rule.fragments) {
                    if (!fragment.empty() && containsIgnoringCase(reading.name, fragment)) {
                        fallback[rail] = &reading;
                        break;
                    }
                }
            }
        }
    }

    std::optional<double> value(Rail rail) const {
        for (const Reading* hit : exact[rail]) {
            if (hit) {
                return hit->value;
            }
        }
        if (fallback[rail]) {
            return fallback[rail]->value;
        }
        return std::nullopt;
    }
};

std::optional<double> product(std::optional<double> voltage, std::optional<double> current) {
    if (voltage && current && *voltage > 0.5) {
        return *voltage * *current;
    }
    return std::nullopt;
}

// Sort key of one temperature reading: by zone in declaration order, then non-calibration
// before calibration, then hottest first; equal keys keep the order of `temperatures`.
struct TemperatureKey {
    ThermalZone zone;
    bool calibration;
    double value;
    std::uint32_t position;
};

bool comesBefore(const TemperatureKey& a, const TemperatureKey& b) {
    if (a.zone != b.zone) {
        return a.zone < b.zone;
    }
    if (a.calibration != b.calibration) {
        return !a.calibration;
    }
    // A value that is not a number sorts after every number, so the order stays well defined.
    if (std::isnan(a.value)) {
        return false;
    }
    if (std::isnan(b.value)) {
        return true;
    }
    return a.value > b.value;
}

} // namespace

bool isCalibrationSensor(const Reading& reading) {
    return containsIgnoringCase(reading.name, "tcal");
}

PowerSnapshot::PowerSnapshot(Timestamp date, PropertyDictionary registry,
                             std::optional<PropertyDictionary> powerSource,
                             std::optional<PropertyDictionary> adapterDetails,
                             std::vector<Reading> sensors,
                             std::optional<PropertyDictionary> chargeStatus)
    : m_date(date), m_registry(std::move(registry)), m_powerSource(std::move(powerSource)),
      m_adapterDetails(std::move(adapterDetails)), m_sensors(std::move(sensors)),
      m_chargeStatus(std::move(chargeStatus)) {
    // Sensors: temperatures and rail candidates in one walk.
    m_temperatures.reserve(static_cast<std::size_t>(
        std::count_if(m_sensors.begin(), m_sensors.end(),
                      [](const Reading& r) { return r.kind == ReadingKind::temperature; })));
    RailCandidates rails;
    for (const Reading& reading : m_sensors) {
        if (reading.kind == ReadingKind::temperature) {
            m_temperatures.push_back(reading);
        }
        rails.consider(reading);
    }
    m_usbInputVoltage = rails.value(usbVoltage);
    m_usbInputCurrent = rails.value(usbCurrent);
    m_wirelessInputVoltage = rails.value(wirelessVoltage);
    m_wirelessInputCurrent = rails.value(wirelessCurrent);
    m_batteryRailVoltage = rails.value(batteryVoltage);
    m_batteryRailCurrent = rails.value(batteryCurrent);

    // Power in from the charger: wired when its voltage says it is live, else wireless.
    m_inputWatts = product(m_usbInputVoltage, m_usbInputCurrent);
    if (!m_inputWatts) {
        m_inputWatts = product(m_wirelessInputVoltage, m_wirelessInputCurrent);
    }

    // Power into the battery: the gauge's own figures first, then the charge IC's rail.
    const auto millivolts = integerValue(m_registry, keys::registry::voltage);
    const auto milliamps = integerValue(m_registry, keys::registry::instantAmperage);
    if (millivolts && milliamps) {
        m_batteryWatts = (static_cast<double>(*millivolts) / 1000.0) *
                         (static_cast<double>(*milliamps) / 1000.0);
    } else if (m_batteryRailCurrent && m_batteryRailVoltage) {
        m_batteryWatts = *m_batteryRailCurrent * *m_batteryRailVoltage;
    }

    // Temperatures by zone, with the hottest non-calibration reading per zone and overall.
    // On equal values the earlier reading stays.
    std::vector<TemperatureKey> keys;
    keys.reserve(m_temperatures.size());
    std::array<const Reading*, thermal_zone::allCases.size()> zoneBest{};
    std::array<std::size_t, thermal_zone::allCases.size()> zoneCount{};
    const Reading* hottest = nullptr;
    for (std::size_t i = 0; i < m_temperatures.size(); ++i) {
        const Reading& reading = m_temperatures[i];
        const ThermalZone zone = thermal_zone::classify(reading.name);
        const bool calibration = isCalibrationSensor(reading);
        keys.push_back({zone, calibration, reading.value, static_cast<std::uint32_t>(i)});
        const auto z = static_cast<std::size_t>(zone);
        ++zoneCount[z];
        if (calibration) {
            continue;
        }
        if (!zoneBest[z] || zoneBest[z]->value < reading.value) {
            zoneBest[z] = &reading;
        }
        if (!hottest || reading.value > hottest->value) {
            hottest = &reading;
        }
    }
    if (hottest) {
        m_hottestSensor = *hottest;
    }

    std::stable_sort(keys.begin(), keys.end(), comesBefore);
    for (const TemperatureKey& key : keys) {
        const auto z = static_cast<std::size_t>(key.zone);
        if (m_temperaturesByZone.empty() || m_temperaturesByZone.back().zone != key.zone) {
            ZoneTemperatures& group = m_temperaturesByZone.emplace_back();
            group.zone = key.zone;
            group.readings.reserve(zoneCount[z]);
            if (zoneBest[z]) {
                group.hottest = zoneBest[z]->value;
                m_zoneHottest.emplace(key.zone, *zoneBest[z]);
            }
        }
        m_temperaturesByZone.back().readings.push_back(m_temperatures[key.position]);
    }
}

PowerSnapshot PowerSnapshot::empty(Timestamp date) {
    return PowerSnapshot(date, {}, std::nullopt, std::nullopt, {}, std::nullopt);
}

// Everything else is computed from these inputs, so equal inputs make equal snapshots.
bool operator==(const PowerSnapshot& a, const PowerSnapshot& b) {
    return a.m_date == b.m_date && a.m_sensors == b.m_sensors &&
           a.m_registry == b.m_registry && a.m_powerSource == b.m_powerSource &&
           a.m_adapterDetails == b.m_adapterDetails && a.m_chargeStatus == b.m_chargeStatus;
}

namespace {

std::size_t hashOptionalDictionary(const std::optional<PropertyDictionary>& dict) {
    return dict ? hashDictionary(*dict) ^ 0x51ed2701U : 0x2545F491U;
}

} // namespace

std::size_t PowerSnapshot::hash() const {
    std::size_t seed = hashAll(m_date, m_sensors.size());
    hashCombine(seed, hashDictionary(m_registry));
    hashCombine(seed, hashOptionalDictionary(m_powerSource));
    hashCombine(seed, hashOptionalDictionary(m_adapterDetails));
    hashCombine(seed, hashOptionalDictionary(m_chargeStatus));
    for (const Reading& reading : m_sensors) {
        hashCombine(seed, std::hash<Reading>{}(reading));
    }
    return seed;
}

} // namespace corvane
