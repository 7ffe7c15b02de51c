// Battery and adapter state read from a snapshot's dictionaries, computed on each call.
// Keys differ between devices and system versions, so each property tries its keys in a
// fixed order of preference.

#include "model/battery_presence.h"
#include "model/power_snapshot.h"

#include "model/registry_keys.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// Turns an optional dictionary into a pointer, so that an absent dictionary reaches the lookup
// helpers as null. The pointer is valid only while the optional it came from holds its value.
const PropertyDictionary* pointer(const std::optional<PropertyDictionary>& dict) {
    return dict ? &*dict : nullptr;
}

// A dictionary stored under key, or null.
const PropertyDictionary* dictionaryValue(const PropertyDictionary& dict, const QString& key) {
    // Returns null when the key is missing; otherwise the result of the value's dictionary().
    const PropertyValue* value = lookup(&dict, key);
    return value ? value->dictionary() : nullptr;
}


} // namespace

bool PowerSnapshot::isCharging() const {
    // A key present in the registry decides, whatever the type of its value.
    if (const PropertyValue* value = lookup(&m_registry, keys::registry::isCharging)) {
        // A registry entry decides even when it says false; the power source's flag is read only
        // when the registry has no such key.
        return flagValue(*value);
    }
    return flagValue(pointer(m_powerSource), keys::source::isCharging);
}

bool PowerSnapshot::externalConnected() const {
    if (const PropertyValue* value = lookup(&m_registry, keys::registry::externalConnected)) {
        return flagValue(*value);
    }
    const PropertyDictionary* source = pointer(m_powerSource);
    // A power-source state string decides on its own: only the AC text counts as connected, and
    // any other text gives false without the raw flag being read.
    if (auto state = textValue(source, keys::source::powerSourceState)) {
        return *state == keys::source::acPower;
    }
    return flagValue(source, keys::source::rawExternalConnected);
}

bool PowerSnapshot::isFullyCharged() const {
    if (const PropertyValue* value = lookup(&m_registry, keys::registry::fullyCharged)) {
        return flagValue(*value);
    }
    // Only a true flag from the power source decides here; a false one falls through to the
    // inference below.
    if (flagValue(pointer(m_powerSource), keys::source::isCharged)) {
        return true;
    }
    // Inferred: on the charger, not charging and at 100 %.
    if (!externalConnected() || isCharging()) {
        return false;
    }
    // Example: connected, not charging, level 100 gives true; level 99, or no level at all, gives
    // false.
    const auto level = percent();
    return level && *level >= 100;
}

std::optional<std::int64_t> PowerSnapshot::percent() const {
    if (auto level = integerValue(m_registry, keys::registry::currentCapacity)) {
        return level;
    }
    return integerValue(pointer(m_powerSource), keys::source::currentCapacity);
}

bool PowerSnapshot::isFinishingCharge() const {
    return flagValue(pointer(m_powerSource), keys::source::isFinishingCharge);
}

bool PowerSnapshot::lowPowerModeActive() const {
    return flagValue(pointer(m_powerSource), keys::source::lowPowerModeActive);
}

std::optional<QString> PowerSnapshot::rawChargeStatus() const {
    return textValue(pointer(m_chargeStatus), keys::status::chargeStatus);
}

bool PowerSnapshot::isChargingOnHold() const {
    // A charge status string decides even when it is something other than on hold; the inference
    // below runs only when there is no status at all.
    if (auto status = rawChargeStatus()) {
        return *status == keys::status::onHold;
    }
    // Inferred: on the charger, neither charging nor full, part-charged, and next to no
    // current flowing into the battery.
    if (!externalConnected() || isCharging() || isFullyCharged()) {
        return false;
    }
    const auto level = percent();
    // The level must be 50 to 99 inclusive. Example: level 80, not charging, battery rail current
    // -0.1 gives |-0.1| < 0.3, so on hold; a missing rail current also counts as none flowing.
    if (!level || *level < 50 || *level > 99) {
        return false;
    }
    return !m_batteryRailCurrent || std::abs(*m_batteryRailCurrent) < 0.3;
}

bool hasBattery(const PowerSnapshot& snapshot) {
    // A power-source dictionary counts even when it is empty; the registry counts only when it has
    // an entry.
    return !snapshot.registry().empty() || snapshot.powerSource().has_value();
}

QString PowerSnapshot::statusText() const {
    const bool charging = isCharging();
    const bool external = externalConnected();
    // The branches are tried in order and the first match wins, so on hold outranks full, and full
    // needs an adapter. Example: charging and finishing gives "Finishing charge"; not charging but
    // connected gives "Plugged in, not charging". QT_TRANSLATE_NOOP only marks the text, so the
    // untranslated source string is returned.
    const char* text = nullptr;
    // With no battery the registry is empty, so testing m_adapterDetails directly agrees with what
    // adapterDictionary() would find.
    if (!hasBattery(*this)) {
        // Nothing to discharge: say so, and say where the power comes from when an adapter
        // (a mains supply) is known to be online.
        text = m_adapterDetails ? QT_TRANSLATE_NOOP("PowerSnapshot", "No battery, on mains power")
                                : QT_TRANSLATE_NOOP("PowerSnapshot", "No battery");
    } else if (isChargingOnHold()) {
        text = QT_TRANSLATE_NOOP("PowerSnapshot", "Charging on hold");
    } else if (isFullyCharged() && external) {
        text = QT_TRANSLATE_NOOP("PowerSnapshot", "Full");
    } else if (charging && isFinishingCharge()) {
        text = QT_TRANSLATE_NOOP("PowerSnapshot", "Finishing charge");
    } else if (charging) {
        text = QT_TRANSLATE_NOOP("PowerSnapshot", "Charging");
    } else if (external) {
        text = QT_TRANSLATE_NOOP("PowerSnapshot", "Plugged in, not charging");
    } else {
        text = QT_TRANSLATE_NOOP("PowerSnapshot", "On battery");
    }
    return QString::fromUtf8(text);
}

std::optional<std::int64_t> PowerSnapshot::timeRemainingMinutes() const {
    // 65535 is the gauge's "still calculating".
    if (auto minutes = integerValue(m_registry, keys::registry::timeRemaining);
        minutes && *minutes > 0 && *minutes != 65535) {
        return minutes;
    }
    // Which power-source key is read follows isCharging(): the time to full while charging, else
    // the time to empty.
    const QString key = isCharging() ? keys::source::timeToFullCharge
                                     : keys::source::timeToEmpty;
    if (auto minutes = integerValue(pointer(m_powerSource), key); minutes && *minutes >= 1) {
        return minutes;
    }
    return std::nullopt;
}

bool PowerSnapshot::timeRemainingIsEstimate() const {
    // Only the registry's own time can be an estimate; the power source's times are reported.
    const auto minutes = integerValue(m_registry, keys::registry::timeRemaining);
    // Uses the same test as timeRemainingMinutes(), so this is true only when the returned time
    // comes from the registry.
    return minutes && *minutes > 0 && *minutes != 65535 &&
           flagValue(&m_registry, keys::registry::timeRemainingIsEstimate);
}

bool PowerSnapshot::percentIsApproximate() const {
    // The flag counts only when the registry holds the capacity, that is, when percent() returns
    // the registry's figure.
    return integerValue(m_registry, keys::registry::currentCapacity).has_value() &&
           flagValue(&m_registry, keys::registry::currentCapacityIsApproximate);
}

std::optional<std::int64_t> PowerSnapshot::cycleCount() const {
    return integerValue(m_registry, keys::registry::cycleCount);
}

std::optional<std::int64_t> PowerSnapshot::designCapacity() const {
    return integerValue(m_registry, keys::registry::designCapacity);
}

std::optional<std::int64_t> PowerSnapshot::maxCapacity() const {
    // The raw maximum capacity is preferred; the nominal charge capacity is the fallback.
    if (auto capacity = integerValue(m_registry, keys::registry::rawMaxCapacity)) {
        return capacity;
    }
    return integerValue(m_registry, keys::registry::nominalChargeCapacity);
}

namespace {
// Converts milliwatt-hours to watt-hours; a missing, zero or negative value gives none. Example:
// 58000 gives 58.0.
std::optional<double> wattHours(const PropertyDictionary& registry, const QString& key) {
    const auto milliwattHours = integerValue(registry, key);
    if (!milliwattHours || *milliwattHours <= 0) {
        return std::nullopt;
    }
    return static_cast<double>(*milliwattHours) / 1000.0;
}
} // namespace

std::optional<double> PowerSnapshot::designEnergyWattHours() const {
    return wattHours(m_registry, keys::registry::designEnergy);
}

std::optional<double> PowerSnapshot::fullEnergyWattHours() const {
    return wattHours(m_registry, keys::registry::fullChargeEnergy);
}

const PropertyDictionary* PowerSnapshot::adapterDictionary() const {
    // Tried in order: the registry's adapter details, its raw adapter details, then the separately
    // read dictionary. The pointer points into this snapshot's own members.
    if (auto details = dictionaryValue(m_registry, keys::registry::adapterDetails)) {
        return details;
    }
    if (auto details = dictionaryValue(m_registry, keys::registry::rawAdapterDetails)) {
        return details;
    }
    return pointer(m_adapterDetails);
}

std::optional<PropertyDictionary> PowerSnapshot::adapter() const {
    if (const PropertyDictionary* details = adapterDictionary()) {
        // Copies the dictionary; adapterDictionary() gives it without a copy.
        return *details;
    }
    return std::nullopt;
}

std::optional<QString> PowerSnapshot::adapterName() const {
    const PropertyDictionary* details = adapterDictionary();
    if (auto name = textValue(details, keys::adapter::name)) {
        return name;
    }
    return textValue(details, keys::adapter::description);
}

std::optional<QString> PowerSnapshot::adapterManufacturer() const {
    return textValue(adapterDictionary(), keys::adapter::manufacturer);
}

std::optional<QString> PowerSnapshot::adapterModel() const {
    const PropertyValue* model = lookup(adapterDictionary(), keys::adapter::model);
    if (!model) {
        return std::nullopt;
    }
    // Example: a stored 2.5 gives "2.5". A value of any other type goes through description().
    if (const double* number = model->floating()) {
        // The shortest text that reads back as the same number: 2.5, not 2.50000000000000000.
        return QString::number(*number, 'g', QLocale::FloatingPointShortest);
    }
    return model->description();
}

std::optional<QString> PowerSnapshot::adapterSerial() const {
    return textValue(adapterDictionary(), keys::adapter::serialString);
}

std::optional<QString> PowerSnapshot::adapterSource() const {
    const PropertyDictionary* details = adapterDictionary();
    // Without an adapter dictionary this returns none, even when the input looks wireless or an
    // adapter is connected.
    if (!details) {
        return std::nullopt;
    }
    if (const PropertyValue* source = lookup(details, keys::adapter::source)) {
        if (const QString* text = source->text()) {
            return *text;
        }
        // A source value that is neither text nor an integer falls through to the guesses below.
        if (auto number = integerValue(*source)) {
            return QStringLiteral("Source ") + QString::number(*number);
        }
    }
    if (flagValue(details, keys::adapter::isWireless) || isWirelessInput()) {
        return QStringLiteral("Wireless");
    }
    if (externalConnected()) {
        return QStringLiteral("USB-C");
    }
    return std::nullopt;
}

bool PowerSnapshot::isWirelessInput() const {
    // Needs wireless voltage above 1.0 and USB voltage absent or below 1.0. Example: wireless 5.0
    // with USB 0.2 is true; USB at exactly 1.0 makes it false.
    return m_wirelessInputVoltage && *m_wirelessInputVoltage > 1.0 &&
           (!m_usbInputVoltage || *m_usbInputVoltage < 1.0);
}

std::vector<PDProfile> PowerSnapshot::pdProfiles() const {
    const PropertyValue* menuValue = lookup(adapterDictionary(), keys::adapter::pdMenu);
    const PropertyList* menu = menuValue ? menuValue->list() : nullptr;
    if (!menu) {
        return {};
    }
    // The menu is read only when it is a list of dictionaries throughout.
    if (!std::all_of(menu->begin(), menu->end(),
                     [](const PropertyValue& entry) { return entry.dictionary() != nullptr; })) {
        return {};
    }
    std::vector<PDProfile> profiles;
    profiles.reserve(menu->size());
    for (const PropertyValue& entry : *menu) {
        const PropertyDictionary& fields = *entry.dictionary();
        const auto voltage = integerValue(fields, keys::adapter::profileMaxVoltage);
        const auto current = integerValue(fields, keys::adapter::profileMaxCurrent);
        // An entry missing its voltage or current is skipped; a missing index becomes 0.
        if (!voltage || !current) {
            continue;
        }
        profiles.push_back({integerValue(fields, keys::adapter::profileIndex).value_or(0), *voltage,
                            *current});
    }
    // A stable sort, so profiles with equal voltages keep their menu order.
    std::stable_sort(profiles.begin(), profiles.end(), [](const PDProfile& a, const PDProfile& b) {
        return a.voltageMillivolts < b.voltageMillivolts;
    });
    return profiles;
}

std::optional<PDProfile> PowerSnapshot::activeProfile() const {
    const PropertyDictionary* details = adapterDictionary();
    if (!details) {
        return std::nullopt;
    }
    // The index is matched against pdProfiles(), so an entry dropped there for missing fields is
    // not found, and the plain voltage and current are used instead.
    if (auto index = integerValue(details, keys::adapter::pdMenuIndex)) {
        const auto profiles = pdProfiles();
        const auto it = std::find_if(profiles.begin(), profiles.end(),
                                     [&](const PDProfile& p) { return p.index == *index; });
        if (it != profiles.end()) {
            return *it;
        }
    }
    // No negotiated menu entry: the adapter's plain voltage and current.
    auto voltage = integerValue(details, keys::adapter::voltage);
    if (!voltage) {
        voltage = integerValue(details, keys::adapter::adapterVoltage);
    }
    const auto current = integerValue(details, keys::adapter::current);
    // The voltage must be positive; the current is taken at any value.
    if (!voltage || !current || *voltage <= 0) {
        return std::nullopt;
    }
    return PDProfile{-1, *voltage, *current};
}

std::optional<double> PowerSnapshot::adapterRatedWatts() const {
    // A stated wattage wins. Otherwise millivolts times milliamps scaled to watts: 20000 mV and
    // 3250 mA give 20 × 3.25 = 65 W.
    if (auto watts = integerValue(adapterDictionary(), keys::adapter::watts)) {
        return static_cast<double>(*watts);
    }
    if (auto profile = activeProfile()) {
        return (static_cast<double>(profile->voltageMillivolts) / 1000.0) *
               (static_cast<double>(profile->currentMilliamps) / 1000.0);
    }
    return std::nullopt;
}

std::optional<double> PowerSnapshot::adapterUtilisation() const {
    if (!m_inputWatts) {
        return std::nullopt;
    }
    const auto rated = adapterRatedWatts();
    // The negated test also rejects a NaN rating, not only zero and below.
    if (!rated || !(*rated > 0.0)) {
        return std::nullopt;
    }
    // Capped at 1.0 but not limited below. Example: 30 W in against 65 W rated gives about 0.46;
    // 70 W in gives 1.0.
    return std::min(*m_inputWatts / *rated, 1.0);
}

} // namespace corvane
