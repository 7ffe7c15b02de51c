/*
 * Builds, once per refreshServices call, a list of services that each keep their sysfs attribute
 * files open, and readAll then reads every service on each call. Power supplies come first (the
 * battery rail's voltage and current, a charger's measured input gated on its `online` file, and
 * their temperatures), then the hwmon chips' channels, then the thermal zones. Supply and zone
 * names, collected before hwmon is walked, let the hwmon loop skip chips that only mirror them,
 * and the hwmon loop's sighting of coretemp lets the zone loop drop its duplicate. Repeated names
 * are then numbered, and each reading carries its service's index as its id.
 */
#include "platform/linux/sysfs/sensor_reader.h"

#include "model/registry_keys.h"
#include "platform/linux/sysfs/power_supply.h"
#include "platform/linux/sysfs/sensor_names.h"
#include "platform/linux/sysfs/sysfs_file.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <map>

namespace corvane {

using sysfs::AttributeFile;
using sysfs::SupplyKind;
using sysfs::SensorTreatment;
using SharedFile = std::shared_ptr<const AttributeFile>;

namespace {

// The coldest and hottest values a temperature sensor can truthfully report; anything
// beyond is a driver's garbage.
constexpr double kMinCelsius = -273.15;
constexpr double kMaxCelsius = 1000.0;
// Every sensor keeps a file open; a tree with more than this (no real machine has) must
// not use up the process's descriptors.
constexpr std::size_t kMaxServices = 512;

// A file that cannot be opened gives null; add() and the battery branch test for null, so a
// missing attribute simply yields no service.
SharedFile openShared(const QString& path) {
    auto file = std::make_shared<const AttributeFile>(path);
    return file->isOpen() ? file : nullptr;
}

} // namespace

// One reading: either a single integer file divided by `divisor`, or a battery current that
// batteryFlow derives from several files at each read.
struct SysfsSensorReader::Service {
    enum class Read { scaled, batteryCurrent };

    QString name;
    ReadingKind kind = ReadingKind::other;
    Read read = Read::scaled;
    SharedFile value; // scaled: the value; batteryCurrent: current_now
    double divisor = 1.0; // from the file's unit to volts, amperes, °C or watts
    SharedFile gate;  // a charger's `online`: the reading is left out while it reads 0
    // batteryCurrent only
    SharedFile power, voltage, status, energyFull;
    bool energyUnits = false;

    // The gate only suppresses a reading when `online` reads a number below 1; an unreadable
    // `online` file lets the reading through.
    std::optional<double> take() const {
        if (gate) {
            const auto online = gate->readInteger();
            if (online && *online < 1) {
                return std::nullopt;
            }
        }
        if (read == Read::batteryCurrent) {
            sysfs::BatteryFlowInputs in;
            in.currentNow = value ? value->readInteger() : std::nullopt;
            in.powerNow = power ? power->readInteger() : std::nullopt;
            in.voltageNow = voltage ? voltage->readInteger() : std::nullopt;
            in.status = status ? status->readText() : std::nullopt;
            in.energyUnits = energyUnits;
            in.energyFull = energyFull ? energyFull->readInteger() : std::nullopt;
            const auto microamps = sysfs::batteryFlow(in).currentUa;
            // batteryFlow gives µA; dividing by 1e6 gives amperes, e.g. 1500000 µA gives 1.5 A.
            return microamps ? std::optional(*microamps / 1e6) : std::nullopt;
        }
        // `value` is never null here: add() refuses a null file, and only batteryCurrent services
        // bypass add().
        const auto raw = value->readInteger();
        if (!raw) {
            return std::nullopt;
        }
        // For example, an hwmon temp of 45000 m°C with divisor 1e3 gives 45 °C; a supply temp of
        // 312 with divisor 10 gives 31.2 °C.
        const double v = static_cast<double>(*raw) / divisor;
        // Only temperatures are range-checked; a voltage, current or power passes whatever its
        // size.
        if (kind == ReadingKind::temperature && (v < kMinCelsius || v > kMaxCelsius)) {
            return std::nullopt;
        }
        return v;
    }
};

SysfsSensorReader::SysfsSensorReader(QString sysfsRoot) : m_root(std::move(sysfsRoot)) {
    refreshServices();
}

SysfsSensorReader::~SysfsSensorReader() = default;

std::int64_t SysfsSensorReader::serviceCount() const {
    return static_cast<std::int64_t>(m_services.size());
}

namespace {

struct Zone {
    QString path;
    QString type;
};

// The temperature of the zone's critical trip point, if it has one.
std::optional<std::int64_t> criticalTrip(const QString& zonePath) {
    for (const QString& entry : sysfs::listDirectory(zonePath)) {
        if (entry.startsWith(QLatin1StringView("trip_point_")) &&
            entry.endsWith(QLatin1StringView("_type")) &&
            sysfs::readText(zonePath + QLatin1Char('/') + entry) == QStringLiteral("critical")) {
            // Turns "trip_point_N_type" into "trip_point_N_" by chopping "type", so appending
            // "temp" names that trip's temperature file.
            QString temp = entry;
            temp.chop(4);
            return sysfs::readInteger(zonePath + QLatin1Char('/') + temp + QLatin1StringView("temp"));
        }
    }
    return std::nullopt;
}

// A zone without a critical trip is never a placeholder; one whose trip is 20800 m°C is, since
// 20800 is at or below 40000.
bool isPlaceholder(std::optional<std::int64_t> criticalMilliCelsius) {
    return criticalMilliCelsius && *criticalMilliCelsius <= sysfs::kPlaceholderCriticalMilliCelsius;
}

} // namespace

void SysfsSensorReader::refreshServices() {
    std::vector<Service> services;
    // Every scaled service goes through here, so the kMaxServices cap and the refusal of unopened
    // files hold for all of them.
    const auto add = [&](QString name, ReadingKind kind, SharedFile value, double divisor,
                         SharedFile gate = nullptr) {
        if (!value || services.size() >= kMaxServices) {
            return;
        }
        Service s;
        s.name = std::move(name);
        s.kind = kind;
        s.value = std::move(value);
        s.divisor = divisor;
        s.gate = std::move(gate);
        services.push_back(std::move(s));
    };

    // Power supplies: the charger's measured input, the battery rail, their temperatures.
    const auto supplies = sysfs::listPowerSupplies(m_root);
    QSet<QString> supplyNames;
    QSet<QString> supplyMirrors;
    // The first present system battery gets the generic rail keys; each later battery is named
    // after its supply instead.
    bool haveBatteryRail = false;
    for (const auto& supply : supplies) {
        supplyNames.insert(supply.name);
        supplyMirrors.insert(sysfs::hwmonMirrorName(supply.name));
        if (!supply.systemScope) {
            continue; // an accessory's battery
        }
        const auto file = [&](const char* attribute) {
            return openShared(supply.path + QLatin1Char('/') + QLatin1StringView(attribute));
        };
        if (supply.kind == SupplyKind::battery) {
            // Only a `present` file reading 0 skips the battery; a missing or unreadable one
            // leaves it in.
            if (sysfs::readInteger(supply.path + QLatin1StringView("/present")) == 0) {
                continue;
            }
            const SharedFile voltage = file("voltage_now");
            Service current;
            current.read = Service::Read::batteryCurrent;
            current.kind = ReadingKind::current;
            current.value = file("current_now");
            current.power = file("power_now");
            current.voltage = voltage;
            current.status = file("status");
            current.energyFull = file("energy_full");
            if (!current.energyFull) {
                current.energyFull = file("energy_full_design");
            }
            // Energy units are assumed when an energy file exists and neither charge_now nor
            // charge_full does; batteryFlow uses this to decide whether current_now may hold µW.
            current.energyUnits = (current.energyFull || file("energy_now")) &&
                                  !file("charge_now") && !file("charge_full");
            if (!haveBatteryRail) {
                add(keys::reading::batteryRailVoltage, ReadingKind::voltage, voltage, 1e6);
                current.name = keys::reading::batteryRailCurrent;
                haveBatteryRail = true;
            } else {
                add(supply.name + QLatin1StringView(" battery voltage"), ReadingKind::voltage,
                    voltage, 1e6);
                current.name = supply.name + QLatin1StringView(" battery current");
            }
            // A battery current needs current_now, or power_now together with voltage_now, to
            // derive it; the cap is checked here because this push bypasses add().
            if ((current.value || (current.power && current.voltage)) &&
                services.size() < kMaxServices) {
                services.push_back(std::move(current));
            }
            // Supply temperatures are in tenths of a degree, hence the divisor of 10.
            add(sysfs::supplyTemperatureName(supply.name, supply.kind), ReadingKind::temperature,
                file("temp"), 10.0);
        } else if (supply.isCharger()) {
            // A UCSI or TCPM supply prints the negotiated contract: never a rail.
            if (sysfs::measuresInput(supply.name)) {
                const bool wireless = supply.kind == SupplyKind::wireless;
                const SharedFile online = file("online");
                SharedFile current = file("current_now");
                if (!current) {
                    current = file("input_current_now"); // vendor phone kernels
                }
                add(wireless ? keys::reading::wirelessInputVoltage : keys::reading::usbInputVoltage,
                    ReadingKind::voltage, file("voltage_now"), 1e6, online);
                add(wireless ? keys::reading::wirelessInputCurrent : keys::reading::usbInputCurrent,
                    ReadingKind::current, current, 1e6, online);
            }
            // The temperature is added even for a contract-reporting charger, since only its
            // voltage and current are contract values.
            add(sysfs::supplyTemperatureName(supply.name, supply.kind), ReadingKind::temperature,
                file("temp"), 10.0);
        }
    }

    // Thermal zones, listed after hwmon but known first, to skip hwmon's copies of them.
    std::vector<Zone> zones;
    QSet<QString> zoneMirrors;
    const QString thermalDir = m_root + QLatin1StringView("/class/thermal");
    for (const QString& entry : sysfs::listDirectory(thermalDir)) {
        if (!entry.startsWith(QLatin1StringView("thermal_zone"))) {
            continue;
        }
        Zone zone;
        zone.path = thermalDir + QLatin1Char('/') + entry;
        zone.type = sysfs::readText(zone.path + QLatin1StringView("/type")).value_or(QString());
        // A zone with no readable type is dropped here and never considered again.
        if (zone.type.isEmpty()) {
            continue;
        }
        // The hwmon name such a zone's mirror would register under, so the hwmon loop can skip
        // that copy.
        zoneMirrors.insert(sysfs::hwmonMirrorName(zone.type));
        zones.push_back(std::move(zone));
    }

    // hwmon chips.
    static const QRegularExpression channelPattern(
        QStringLiteral("^(temp|in|curr|power)([0-9]{1,3})_(input|average)$"));
    const QString hwmonDir = m_root + QLatin1StringView("/class/hwmon");
    bool haveCoretemp = false;
    for (const QString& entry : sysfs::listDirectory(hwmonDir)) {
        const QString path = hwmonDir + QLatin1Char('/') + entry;
        const auto chip = sysfs::readText(path + QLatin1StringView("/name"));
        // A chip with no `name` file is skipped, as is any hwmon copy of a supply or zone found
        // above.
        if (!chip || supplyMirrors.contains(*chip) || zoneMirrors.contains(*chip)) {
            continue;
        }
        // The chip-level rule is looked up with an empty label; only its treatment is used here,
        // per-channel names come later.
        const auto chipTreatment =
            sysfs::nameSensor(sysfs::SensorSource::hwmon, *chip, QString()).treatment;
        if (chipTreatment == SensorTreatment::skipped ||
            chipTreatment == SensorTreatment::supplyMirror) {
            continue;
        }
        // The zone loop runs after this one, so by then haveCoretemp tells whether x86_pkg_temp
        // would duplicate coretemp's package sensor.
        haveCoretemp = haveCoretemp || *chip == QLatin1StringView("coretemp");

        // Channels by kind and number; a power channel prefers its _input to its _average.
        std::map<std::pair<QString, int>, QString> channels;
        for (const QString& file : sysfs::listDirectory(path)) {
            // For example "power1_average" gives the key ("power", 1); files such as "temp1_label"
            // or "temp1_crit" do not match.
            const auto m = channelPattern.match(file);
            if (!m.hasMatch()) {
                continue;
            }
            const auto key = std::pair(m.captured(1), m.captured(2).toInt());
            const auto it = channels.find(key);
            // An _input always replaces an earlier _average for the same channel, while an
            // _average is kept only when nothing was stored yet, so the result does not depend on
            // listing order.
            if (it == channels.end() || m.captured(3) == QLatin1StringView("input")) {
                channels[key] = file;
            }
        }
        // A kind with a single channel passes onlyChannel true, so an unlabelled lone "temp1" is
        // not appended to the name.
        QHash<QString, int> perKind;
        for (const auto& [key, file] : channels) {
            ++perKind[key.first];
        }
        // Temperatures first, then voltages, currents and powers, each by channel number.
        for (const char* kindName : {"temp", "in", "curr", "power"}) {
            const QString kindText = QLatin1StringView(kindName);
            for (const auto& [key, file] : channels) {
                if (key.first != kindText) {
                    continue;
                }
                const QString channel = kindText + QString::number(key.second);
                const QString label =
                    sysfs::readText(path + QLatin1Char('/') + channel + QLatin1StringView("_label"))
                        .value_or(QString());
                const auto naming = sysfs::nameSensor(sysfs::SensorSource::hwmon, *chip, label,
                                                      channel, perKind.value(kindText) == 1);
                const bool temperature = kindText == QLatin1StringView("temp");
                // Only temperature channels of placeholderIfCold chips are tested, against their
                // own _crit limit.
                if (naming.treatment == SensorTreatment::placeholderIfCold && temperature &&
                    isPlaceholder(sysfs::readInteger(path + QLatin1Char('/') + channel +
                                                     QLatin1StringView("_crit")))) {
                    continue;
                }
                const ReadingKind kind = temperature                       ? ReadingKind::temperature
                                         : kindText == QLatin1StringView("in") ? ReadingKind::voltage
                                         : kindText == QLatin1StringView("curr") ? ReadingKind::current
                                                                             : ReadingKind::other;
                // hwmon units: m°C, mV, mA, µW.
                const double divisor = kindText == QLatin1StringView("power") ? 1e6 : 1e3;
                add(naming.name, kind, openShared(path + QLatin1Char('/') + file), divisor);
            }
        }
    }

    // Thermal zones that are neither a supply's own zone nor a placeholder.
    for (const auto& zone : zones) {
        // A zone typed like a supply (a phone's "battery" zone) duplicates the supply's own
        // temperature read above.
        if (supplyNames.contains(zone.type)) {
            continue;
        }
        const auto naming = sysfs::nameSensor(sysfs::SensorSource::thermalZone, zone.type, QString());
        if (naming.treatment == SensorTreatment::skipped ||
            naming.treatment == SensorTreatment::supplyMirror ||
            (naming.treatment == SensorTreatment::duplicateOfCoretemp && haveCoretemp) ||
            (naming.treatment == SensorTreatment::placeholderIfCold &&
             isPlaceholder(criticalTrip(zone.path)))) {
            continue;
        }
        add(naming.name, ReadingKind::temperature,
            openShared(zone.path + QLatin1StringView("/temp")), 1e3);
    }

    // Repeated names get a number, so each sensor can be told apart.
    QHash<QString, int> seen;
    // The first service keeps its name and later ones get a count, e.g. "CPU", "CPU 2", "CPU 3"; a
    // numbered name could still equal another service's name.
    for (auto& service : services) {
        const int n = ++seen[service.name];
        if (n > 1) {
            service.name += QLatin1Char(' ') + QString::number(n);
        }
    }
    m_services = std::move(services);
}

std::vector<Reading> SysfsSensorReader::readAll() {
    std::vector<Reading> readings;
    readings.reserve(m_services.size());
    for (std::size_t i = 0; i < m_services.size(); ++i) {
        const Service& service = m_services[i];
        // Non-finite values are dropped; the id is the service's index, so it only identifies the
        // same sensor until the services are rebuilt.
        if (const auto value = service.take(); value && std::isfinite(*value)) {
            readings.push_back(
                Reading{service.name, service.kind, *value, static_cast<std::int64_t>(i)});
        }
    }
    return readings;
}

} // namespace corvane
