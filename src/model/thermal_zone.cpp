/*
 * Sorts sensors into thermal zones by their names and gives each zone a stored raw name, a display
 * name and an icon name. classify lower-cases a name, splits it into runs of letters and digits,
 * and checks each run against the prefix lists through an index keyed by first letter; each
 * matching list sets one bit, and the lowest bit set, the earliest list, picks the zone. The
 * zoneInfo rows are indexed by the enum's declaration order and must stay in it. friendlyLabel
 * works apart from this, mapping exact sensor names to readable labels.
 */
#include "model/thermal_zone.h"

#include "model/registry_keys.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringView>

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace corvane::thermal_zone {

namespace {

// rawValue is the stored name that fromRawValue matches exactly; displayName is marked for
// translation in the ThermalZone context.
struct ZoneInfo {
    const char* rawValue;
    const char* displayName;
    const char* icon;
};

// Indexed by the zone's declaration order.
constexpr ZoneInfo zoneInfo[] = {
    {"battery", QT_TRANSLATE_NOOP("ThermalZone", "Battery"), "battery.100"},
    {"charger", QT_TRANSLATE_NOOP("ThermalZone", "Charge IC"), "bolt.square"},
    {"wirelessCoil", QT_TRANSLATE_NOOP("ThermalZone", "Wireless coil"), "wave.3.right.circle"},
    {"soc", QT_TRANSLATE_NOOP("ThermalZone", "SoC dies"), "cpu"},
    {"storage", QT_TRANSLATE_NOOP("ThermalZone", "Storage"), "internaldrive"},
    {"radio", QT_TRANSLATE_NOOP("ThermalZone", "Radios"), "antenna.radiowaves.left.and.right"},
    {"display", QT_TRANSLATE_NOOP("ThermalZone", "Display"), "square.on.square"},
    {"camera", QT_TRANSLATE_NOOP("ThermalZone", "Camera"), "camera"},
    {"surface", QT_TRANSLATE_NOOP("ThermalZone", "Chassis"), "iphone"},
    {"other", QT_TRANSLATE_NOOP("ThermalZone", "Other sensors"), "sensor"},
};
// This checks only the row count; a row out of the enum's order would still pass and label the
// wrong zone.
static_assert(std::size(zoneInfo) == allCases.size());

const ZoneInfo& info(ThermalZone zone) {
    const auto i = static_cast<std::size_t>(zone);
    // An enum value past the table, such as one cast from a stray integer, falls back to the last
    // row, other.
    return zoneInfo[i < std::size(zoneInfo) ? i : std::size(zoneInfo) - 1];
}

// The name-prefix lists, tried in this order; the first list with a token that starts with
// one of its prefixes decides. Names matching none are `other`.
struct PrefixList {
    ThermalZone zone;
    std::initializer_list<std::string_view> prefixes;
};

// Order sets priority, as one token can match several lists: "cellular" starts with radio's
// "cellular" and battery's "cell", and radio comes first; in "battery charger" the charger list,
// fourth, beats battery, fifth. Every prefix must be non-empty and begin with a lower-case a to z,
// as PrefixIndex files it under that letter.
const PrefixList prefixLists[] = {
    {ThermalZone::radio,
     {"modem", "baseband", "wifi", "antenna", "cellular", "nfc", "uwb", "bt"}},
    {ThermalZone::camera, {"cam"}},
    {ThermalZone::wirelessCoil, {"wlc", "coil", "magsafe", "wireless", "qi"}},
    {ThermalZone::charger, {"charger", "chg", "tcpm", "usb", "vbus"}},
    {ThermalZone::battery, {"battery", "batt", "gauge", "gas", "cell", "pack"}},
    {ThermalZone::storage, {"nand", "ssd", "flash", "nvme"}},
    {ThermalZone::display, {"display", "lcd", "oled", "backlight"}},
    {ThermalZone::soc, {"tdie", "tcal", "soc", "cpu", "gpu", "ane", "pmu", "die"}},
    {ThermalZone::surface, {"skin", "chassis", "enclosure", "front", "back", "rear", "case"}},
};
// Each list takes one bit of a 32-bit mask, so 1U << i stays defined.
static_assert(std::size(prefixLists) < 32);

template <typename CodePoint>
bool startsWith(std::span<const CodePoint> token, std::string_view prefix) {
    if (token.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (token[i] != static_cast<CodePoint>(prefix[i])) {
            return false;
        }
    }
    return true;
}

// The prefixes grouped by their first letter, so that a token is only compared with the
// prefixes that can match it.
struct PrefixIndex {
    struct Entry {
        std::string_view prefix;
        std::uint32_t listBit;
    };
    std::array<std::vector<Entry>, 26> byFirstLetter;

    PrefixIndex() {
        for (std::size_t i = 0; i < std::size(prefixLists); ++i) {
            for (std::string_view prefix : prefixLists[i].prefixes) {
                byFirstLetter[static_cast<std::size_t>(prefix.front() - 'a')].push_back(
                    {prefix, 1U << i});
            }
        }
    }
};

const PrefixIndex& prefixIndex() {
    // A function-local static, so the index is built once on first use, and the language makes
    // that first construction thread-safe.
    static const PrefixIndex index;
    return index;
}

// Bit i is set when the token starts with a prefix of prefixLists[i].
template <typename CodePoint>
std::uint32_t matchingLists(std::span<const CodePoint> token) {
    const PrefixIndex& index = prefixIndex();
    // Tokens are never empty here, as classifyLowered passes only non-empty runs; a token starting
    // with a digit or a non-ASCII letter can match no prefix and gives 0.
    const char32_t first = static_cast<char32_t>(token.front());
    if (first < U'a' || first > U'z') {
        return 0;
    }
    std::uint32_t mask = 0;
    for (const auto& entry : index.byFirstLetter[first - U'a']) {
        if (startsWith(token, entry.prefix)) {
            mask |= entry.listBit;
        }
    }
    return mask;
}

// ASCII is tested directly; other code points go to Qt's Unicode letter-or-number test, so
// accented letters stay inside a token.
bool isLetterOrDigit(char32_t c) {
    if (c < 0x80) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
    return QChar::isLetterOrNumber(c);
}

// Classifies a lower-cased name given as code points.
template <typename CodePoint>
ThermalZone classifyLowered(std::span<const CodePoint> name) {
    std::uint32_t mask = 0;
    std::size_t start = 0;
    // The loop runs one past the end so the last run is flushed. For "Charger TQ0j", lowered to
    // "charger tq0j", the runs are "charger", matching the charger list, and "tq0j", matching
    // none, so the zone is charger.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && isLetterOrDigit(name[i])) {
            continue;
        }
        if (i > start) {
            mask |= matchingLists(name.subspan(start, i - start));
        }
        start = i + 1;
    }
    if (mask == 0) {
        return ThermalZone::other;
    }
    // countr_zero gives the lowest set bit, which is the earliest matching list.
    return prefixLists[std::countr_zero(mask)].zone;
}

} // namespace

QString rawValue(ThermalZone zone) {
    return QString::fromLatin1(info(zone).rawValue);
}

std::optional<ThermalZone> fromRawValue(const QString& raw) {
    for (ThermalZone zone : allCases) {
        if (raw == QLatin1StringView(info(zone).rawValue)) {
            return zone;
        }
    }
    return std::nullopt;
}

QString displayName(ThermalZone zone) {
    return QString::fromUtf8(info(zone).displayName);
}

QString iconName(ThermalZone zone) {
    return QString::fromLatin1(info(zone).icon);
}

ThermalZone classify(const QString& sensorName) {
    // Sensor names are nearly always short ASCII: lower-case those into a buffer on the stack.
    constexpr qsizetype stackLimit = 128;
    // Names over 128 units, and any with a unit from 0x80 up, skip the buffer; the break leaves it
    // part-filled and unused.
    if (sensorName.size() <= stackLimit) {
        char32_t buffer[stackLimit];
        bool ascii = true;
        for (qsizetype i = 0; i < sensorName.size(); ++i) {
            const char16_t c = sensorName[i].unicode();
            if (c >= 0x80) {
                ascii = false;
                break;
            }
            buffer[i] = (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
        }
        if (ascii) {
            return classifyLowered(std::span<const char32_t>(buffer, sensorName.size()));
        }
    }
    // Lower-case the whole name first (full case mapping can change its length), then walk
    // code points so that letters outside the Basic Multilingual Plane count as letters.
    const QList<uint> lowered = sensorName.toLower().toUcs4();
    return classifyLowered(std::span<const uint>(lowered.constData(), lowered.size()));
}

std::optional<QString> friendlyLabel(const QString& sensorName) {
    // Built once on first call. Matching is exact and case-sensitive, so "charger vq0u" finds no
    // label; a label comes back as its source text.
    static const QHash<QString, QString> labels = [] {
        const std::pair<const char*, const char*> table[] = {
            {keys::reading::usbInputVoltage.data(), QT_TRANSLATE_NOOP("ThermalZone", "USB-C input voltage")},
            {keys::reading::usbInputCurrent.data(), QT_TRANSLATE_NOOP("ThermalZone", "USB-C input current")},
            {keys::reading::wirelessInputVoltage.data(), QT_TRANSLATE_NOOP("ThermalZone", "Wireless input voltage")},
            {keys::reading::wirelessInputCurrent.data(), QT_TRANSLATE_NOOP("ThermalZone", "Wireless input current")},
            {keys::reading::batteryRailVoltage.data(), QT_TRANSLATE_NOOP("ThermalZone", "Battery rail voltage")},
            {keys::reading::batteryRailCurrent.data(), QT_TRANSLATE_NOOP("ThermalZone", "Current into battery")},
            {keys::reading::batteryPackVoltage.data(), QT_TRANSLATE_NOOP("ThermalZone", "Battery pack voltage")},
            {"gas gauge battery", QT_TRANSLATE_NOOP("ThermalZone", "Battery cell")},
            {"Charger TQ0j", QT_TRANSLATE_NOOP("ThermalZone", "Charge IC junction")},
            {"Charger TQ0d", QT_TRANSLATE_NOOP("ThermalZone", "Charge IC die")},
        };
        QHash<QString, QString> map;
        map.reserve(std::size(table));
        for (const auto& [name, label] : table) {
            map.insert(QString::fromLatin1(name), QString::fromUtf8(label));
        }
        return map;
    }();
    const auto it = labels.constFind(sensorName);
    if (it == labels.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

} // namespace corvane::thermal_zone
