#include "platform/linux/sysfs/battery_reader.h"

#include "model/charge_limit.h"
#include "model/registry_keys.h"
#include "platform/linux/sysfs/adapter_dictionary.h"
#include "platform/linux/sysfs/battery_values.h"
#include "platform/linux/sysfs/power_supply.h"
#include "platform/linux/sysfs/supply_files.h"
#include "platform/linux/sysfs/supply_numbers.h"
#include "platform/linux/sysfs/sysfs_file.h"
#include "platform/linux/sysfs/usb_pd_capabilities.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>

namespace corvane {

using sysfs::AttributeFile;
using sysfs::BatteryFiles;
using sysfs::BatteryValues;
using sysfs::ChargerFiles;
using sysfs::PortFiles;
using sysfs::SupplyKind;
using sysfs::positive;
using sysfs::roundedDiv;

namespace {

// A full rescan also happens after this many samples, in case a partner's Power Delivery
// objects were replaced without any supply or port coming or going.
constexpr int kSamplesPerRescan = 60;
// Batteries, chargers and ports each keep files open; a tree with more than this many of
// one kind (no real machine has) must not use up the process's descriptors.
constexpr std::size_t kMaxEntriesPerKind = 32;

// A name the battery gives itself; nothing when the file is missing or blank.
std::optional<QString> identityText(const QString& path) {
    std::optional<QString> text = sysfs::readText(path);
    if (text) {
        *text = text->trimmed();
        if (text->isEmpty()) {
            text.reset();
        }
    }
    return text;
}

// The driver bound to a supply's device ("battery" for ACPI batteries): where a battery
// offers no charge limit, the settings say which driver that is.
QString driverName(const QString& supplyPath) {
    const QFileInfo driver(supplyPath + QLatin1StringView("/device/driver"));
    return driver.isSymLink() ? QFileInfo(driver.symLinkTarget()).fileName() : QString();
}

QString canonicalDevice(const QString& path) {
    // realpath bounds symlink resolution itself (ELOOP), so a loop gives an empty path.
    return QFileInfo(path + QLatin1StringView("/device")).canonicalFilePath();
}

} // namespace

struct SysfsBatteryReader::Topology {
    QStringList supplyNames;
    QStringList typecNames;
    std::vector<BatteryFiles> batteries;
    std::vector<ChargerFiles> chargers;
    std::vector<PortFiles> ports;
};

// One reading of every value, shared by the four operations of a tick.
struct SysfsBatteryReader::Sample {
    std::vector<BatteryValues> batteries;
    std::optional<bool> external;
    std::optional<PropertyDictionary> adapter;
    std::vector<std::optional<std::int64_t>> onlineSignature;
};

// ---------------------------------------------------------------------------------------

SysfsBatteryReader::SysfsBatteryReader(QString sysfsRoot) : m_root(std::move(sysfsRoot)) {
    rescan();
}

SysfsBatteryReader::~SysfsBatteryReader() = default;

void SysfsBatteryReader::rescan() {
    auto topology = std::make_unique<Topology>();
    const QString psyDir = m_root + QLatin1StringView("/class/power_supply");
    const QString typecDir = m_root + QLatin1StringView("/class/typec");
    topology->supplyNames = sysfs::listDirectory(psyDir);
    topology->typecNames = sysfs::listDirectory(typecDir);

    // Type-C ports, their partners and the partners' advertised source capabilities.
    for (const QString& name : topology->typecNames) {
        if (!name.startsWith(QLatin1StringView("port"))) {
            continue;
        }
        bool ok = false;
        const int number = name.mid(4).toInt(&ok);
        if (!ok || number < 0 || name.mid(4) != QString::number(number)) {
            continue; // partners, cables and plugs are read through their port
        }
        if (topology->ports.size() >= kMaxEntriesPerKind) {
            break;
        }
        PortFiles port;
        port.name = name;
        port.number = number;
        const QString path = typecDir + QLatin1Char('/') + name;
        port.device = canonicalDevice(path);
        port.powerRole = AttributeFile(path + QLatin1StringView("/power_role"));
        port.powerOperationMode = AttributeFile(path + QLatin1StringView("/power_operation_mode"));
        const QString partner = path + QLatin1StringView("-partner");
        port.hasPartner = sysfs::isDirectory(partner);
        if (port.hasPartner) {
            const auto idHeader = AttributeFile(partner + QLatin1StringView("/identity/id_header")).readRaw();
            const auto product = AttributeFile(partner + QLatin1StringView("/identity/product")).readRaw();
            const std::uint32_t header = idHeader ? sysfs::parseHex(*idHeader).value_or(0) : 0;
            const std::uint32_t productVdo = product ? sysfs::parseHex(*product).value_or(0) : 0;
            if ((header & 0xffff) != 0) {
                port.partnerVid = header & 0xffff;
            }
            if ((productVdo >> 16) != 0) {
                port.partnerPid = productVdo >> 16;
            }
            port.sourceCaps =
                sysfs::readSourceCapabilities(partner + QLatin1StringView("/usb_power_delivery"));
        }
        topology->ports.push_back(std::move(port));
    }

    for (const auto& supply : sysfs::listPowerSupplies(m_root)) {
        if (!supply.systemScope) {
            continue; // an accessory's battery
        }
        const auto file = [&](const char* attribute) {
            return AttributeFile(supply.path + QLatin1Char('/') + QLatin1StringView(attribute));
        };
        const auto once = [&](const char* attribute) {
            return positive(sysfs::readInteger(supply.path + QLatin1Char('/') +
                                               QLatin1StringView(attribute)));
        };
        if (supply.kind == SupplyKind::battery) {
            if (topology->batteries.size() >= kMaxEntriesPerKind) {
                continue;
            }
            BatteryFiles b;
            b.name = supply.name;
            b.status = file("status");
            b.present = file("present");
            b.capacity = file("capacity");
            b.capacityLevel = file("capacity_level");
            b.voltageNow = file("voltage_now");
            b.currentNow = file("current_now");
            b.powerNow = file("power_now");
            b.energyNow = file("energy_now");
            b.energyFull = file("energy_full");
            b.chargeNow = file("charge_now");
            b.chargeFull = file("charge_full");
            b.temp = file("temp");
            b.cycleCount = file("cycle_count");
            b.timeToFull = file("time_to_full_now");
            b.timeToEmpty = file("time_to_empty_now");
            b.chargeBehaviour = file("charge_behaviour");
            b.startThreshold = file("charge_control_start_threshold");
            if (!b.startThreshold.isOpen()) {
                b.startThreshold = file("charge_start_threshold");
            }
            b.endThreshold = file("charge_control_end_threshold");
            if (!b.endThreshold.isOpen()) {
                b.endThreshold = file("charge_stop_threshold");
            }
            b.voltageMinDesign = once("voltage_min_design");
            b.energyFullDesign = once("energy_full_design");
            b.chargeFullDesign = once("charge_full_design");
            b.driver = driverName(supply.path);
            b.manufacturer = identityText(supply.path + QLatin1StringView("/manufacturer"));
            b.model = identityText(supply.path + QLatin1StringView("/model_name"));
            b.serial = identityText(supply.path + QLatin1StringView("/serial_number"));
            topology->batteries.push_back(std::move(b));
        } else if (supply.isCharger() && topology->chargers.size() < kMaxEntriesPerKind) {
            ChargerFiles c;
            c.name = supply.name;
            c.kind = supply.kind;
            c.contract = sysfs::reportsContract(supply.name);
            c.online = file("online");
            c.status = file("status");
            c.usbType = file("usb_type");
            if (c.contract) {
                c.voltageNow = file("voltage_now");
                c.currentNow = file("current_now");
            }
            c.manufacturer = sysfs::readText(supply.path + QLatin1StringView("/manufacturer"));
            c.model = sysfs::readText(supply.path + QLatin1StringView("/model_name"));
            c.serial = sysfs::readText(supply.path + QLatin1StringView("/serial_number"));
            c.port = -1;
            // Map the supply to its Type-C port: ports of the same parent device in number
            // order, the UCSI connector number picking one; without device links (or for a
            // single TCPM port) the connector number or the only port.
            const QString device = canonicalDevice(supply.path);
            std::vector<int> siblings;
            for (int i = 0; i < int(topology->ports.size()); ++i) {
                if (!device.isEmpty() && topology->ports[i].device == device) {
                    siblings.push_back(i);
                }
            }
            const auto connector = sysfs::ucsiConnector(supply.name);
            if (!siblings.empty()) {
                if (connector && *connector <= int(siblings.size())) {
                    c.port = siblings[*connector - 1];
                } else if (!connector && siblings.size() == 1) {
                    c.port = siblings.front();
                }
            } else if (connector) {
                for (int i = 0; i < int(topology->ports.size()); ++i) {
                    if (topology->ports[i].number == *connector - 1) {
                        c.port = i;
                    }
                }
            } else if (c.contract && topology->ports.size() == 1) {
                c.port = 0;
            }
            topology->chargers.push_back(std::move(c));
        }
    }
    m_topology = std::move(topology);
    m_sample.reset();
    m_samplesSinceScan = 0;
}

bool SysfsBatteryReader::topologyChanged() const {
    return sysfs::listDirectory(m_root + QLatin1StringView("/class/power_supply")) !=
               m_topology->supplyNames ||
           sysfs::listDirectory(m_root + QLatin1StringView("/class/typec")) !=
               m_topology->typecNames;
}

void SysfsBatteryReader::takeSample() {
    if (topologyChanged() || ++m_samplesSinceScan > kSamplesPerRescan) {
        rescan();
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Topology& t = *m_topology;
        auto sample = std::make_unique<Sample>();

        for (const auto& b : t.batteries) {
            // A battery without a `present` file counts as present.
            if (b.present.isOpen() && b.present.readInteger() == 0) {
                continue;
            }
            sample->batteries.push_back(sysfs::readBattery(b));
        }

        // Which chargers are online. A charger without a readable `online` counts as online
        // when its Type-C port sinks from a partner, or when it says it is charging.
        std::vector<bool> online(t.chargers.size(), false);
        bool sawOffline = false;
        for (std::size_t i = 0; i < t.chargers.size(); ++i) {
            const auto& c = t.chargers[i];
            const auto value = c.online.readInteger();
            sample->onlineSignature.push_back(value);
            if (value) {
                online[i] = *value >= 1;
                sawOffline = sawOffline || *value == 0;
            } else if (c.port >= 0) {
                online[i] = sysfs::portSinks(t.ports[c.port]);
            } else {
                online[i] = c.status.readText() == QStringLiteral("Charging");
            }
            // A port that sources power to a device is no charger of ours.
            if (online[i] && c.port >= 0 && t.ports[c.port].hasPartner &&
                t.ports[c.port].powerRole.readChoice() == QStringLiteral("source")) {
                online[i] = false;
            }
        }
        std::vector<bool> portSinking(t.ports.size(), false);
        for (std::size_t i = 0; i < t.ports.size(); ++i) {
            portSinking[i] = sysfs::portSinks(t.ports[i]);
        }

        const auto anyBattery = [&](auto predicate) {
            return std::any_of(sample->batteries.begin(), sample->batteries.end(), predicate);
        };
        const bool anyOnline = std::find(online.begin(), online.end(), true) != online.end();
        const bool anyPortSinking =
            std::find(portSinking.begin(), portSinking.end(), true) != portSinking.end();
        // Without a charger that says, the batteries tell: one that discharges powers the
        // machine (a second one idle beside it says "Not charging" on battery too); else
        // "Not charging" is the ACPI word for resting on external power.
        if (anyOnline || anyPortSinking || anyBattery([](const auto& b) { return b.isCharging(); })) {
            sample->external = true;
        } else if (sawOffline) {
            sample->external = false;
        } else if (anyBattery([](const auto& b) { return b.isDischarging(); })) {
            sample->external = false;
        } else if (anyBattery([](const auto& b) { return b.isNotCharging(); })) {
            sample->external = true;
        }

        // The charger in use: a USB charger on a sinking Type-C port, then any USB charger,
        // a wireless one, then mains; the first by name among equals.
        const ChargerFiles* chosen = nullptr;
        int chosenRank = 99;
        for (std::size_t i = 0; i < t.chargers.size(); ++i) {
            if (!online[i]) {
                continue;
            }
            const auto& c = t.chargers[i];
            int rank = 3;
            if (c.kind == SupplyKind::usb) {
                rank = c.port >= 0 && portSinking[c.port] ? 0 : 1;
            } else if (c.kind == SupplyKind::wireless) {
                rank = 2;
            }
            if (rank < chosenRank) {
                chosen = &c;
                chosenRank = rank;
            }
        }
        // The Type-C port that carries it; for a mains supply (ACPI "AC" reports USB-C
        // charging too) or no supply at all, a port that sinks from a partner.
        const PortFiles* port = nullptr;
        if (chosen && chosen->port >= 0) {
            port = &t.ports[chosen->port];
        } else if (!chosen || chosen->kind == SupplyKind::mains) {
            for (std::size_t i = 0; i < t.ports.size(); ++i) {
                if (portSinking[i]) {
                    port = &t.ports[i];
                    break;
                }
            }
        }
        if (chosen && chosen->kind == SupplyKind::mains && port) {
            chosen = nullptr; // describe the USB-C charger, not the ACPI adapter
        }
        if (chosen || port) {
            sample->adapter = sysfs::adapterDictionary(chosen, port);
        }

        // Plugging or unplugging changes which supplies are online: scan again, as the
        // partner's Power Delivery objects may have appeared since the last scan.
        const bool onlineChanged =
            m_sample && m_sample->onlineSignature != sample->onlineSignature;
        m_sample = std::move(sample);
        if (!onlineChanged || attempt > 0) {
            break;
        }
        rescan();
    }
    m_consumed.fill(false);
}

const SysfsBatteryReader::Sample& SysfsBatteryReader::sampleFor(Operation operation) {
    if (operation == kRegistry || !m_sample || m_consumed[operation]) {
        takeSample();
    }
    m_consumed[operation] = true;
    return *m_sample;
}

namespace {

// The first battery's charge limit, the one the settings show and set, and which battery and
// driver it belongs to. The start is passed on as the driver prints it (0 is how drivers say
// that none is in use), so that the settings know the driver has one to set.
// The names of the first battery. With several, the figures are of all of them together,
// and so are the names: each part joined by " + " when they differ.
void addBatteryIdentity(const std::vector<BatteryValues>& batteries, PropertyDictionary& d) {
    const auto joined = [&batteries](std::optional<QString> BatteryValues::*member) {
        QStringList parts;
        for (const auto& b : batteries) {
            if (b.*member && !parts.contains(*(b.*member))) {
                parts << *(b.*member);
            }
        }
        return parts.join(QStringLiteral(" + "));
    };
    const std::pair<std::optional<QString> BatteryValues::*, const QString*> names[] = {
        {&BatteryValues::manufacturer, &keys::registry::batteryManufacturer},
        {&BatteryValues::model, &keys::registry::batteryModel},
        {&BatteryValues::serial, &keys::registry::batterySerial}};
    for (const auto& [member, key] : names) {
        if (const QString text = joined(member); !text.isEmpty()) {
            d[*key] = text;
        }
    }
}

void addChargeLimit(const BatteryValues& battery, PropertyDictionary& d) {
    d[keys::registry::batteryName] = battery.name;
    if (!battery.driver.isEmpty()) {
        d[keys::registry::batteryDriver] = battery.driver;
    }
    const auto isPercent = [](std::optional<std::int64_t> v, std::int64_t lowest) {
        return v && *v >= lowest && *v <= 100;
    };
    if (isPercent(battery.endThreshold, 1)) {
        d[keys::registry::chargeLimitEnd] = *battery.endThreshold;
        if (isPercent(battery.startThreshold, 0)) {
            d[keys::registry::chargeLimitStart] = *battery.startThreshold;
        }
    }
}

} // namespace

std::optional<PropertyDictionary>
SysfsBatteryReader::registryProperties(const QString& className) {
    if (className != keys::powerSourceClass) {
        return std::nullopt;
    }
    const Sample& s = sampleFor(kRegistry);
    if (s.batteries.empty()) {
        return std::nullopt;
    }
    const auto& batteries = s.batteries;
    const BatteryValues& main = batteries.front();
    PropertyDictionary d;

    // Voltage and current. With several batteries the current is the total power at the
    // first battery's voltage, so that voltage × current is the power of all of them.
    std::optional<double> voltageUv;
    for (const auto& b : batteries) {
        if (b.voltageUv) {
            voltageUv = double(*b.voltageUv);
            break;
        }
    }
    if (voltageUv) {
        d[keys::registry::voltage] = roundedDiv(*voltageUv, 1000.0);
    }
    if (batteries.size() == 1) {
        if (const auto current = main.flow.currentUa) {
            d[keys::registry::instantAmperage] = roundedDiv(*current, 1000.0);
        }
    } else if (voltageUv) {
        std::optional<double> totalUw;
        for (const auto& b : batteries) {
            if (const auto p = b.flow.powerUw) {
                totalUw = totalUw.value_or(0.0) + *p;
            }
        }
        if (totalUw) {
            d[keys::registry::instantAmperage] = roundedDiv(*totalUw * 1000.0, *voltageUv);
        }
    }

    std::optional<std::int64_t> tempDeci;
    for (const auto& b : batteries) {
        if (b.tempDeci && (!tempDeci || *b.tempDeci > *tempDeci)) {
            tempDeci = b.tempDeci;
        }
    }
    if (tempDeci) {
        d[keys::registry::temperature] = *tempDeci * 10;
    }

    // Charge: one battery's own figure, or the energy-weighted figure of all of them.
    std::optional<std::int64_t> percent;
    if (batteries.size() == 1) {
        percent = main.percent();
    } else {
        double now = 0;
        double full = 0;
        bool complete = true;
        for (const auto& b : batteries) {
            const auto pair = b.energyNowAndFull();
            complete = complete && pair.has_value();
            if (pair) {
                now += pair->first;
                full += pair->second;
            }
        }
        if (complete && full > 0) {
            percent = std::clamp<std::int64_t>(roundedDiv(100.0 * now, full), 0, 100);
        } else {
            percent = sysfs::meanPercent(batteries, &BatteryValues::percent);
        }
    }
    if (percent) {
        d[keys::registry::currentCapacity] = *percent;
    } else if (const auto rough = sysfs::approximatePercent(batteries)) {
        d[keys::registry::currentCapacity] = *rough;
        d[keys::registry::currentCapacityIsApproximate] = true;
    }

    if (std::any_of(batteries.begin(), batteries.end(),
                    [](const auto& b) { return b.statusKnown(); })) {
        d[keys::registry::isCharging] = std::any_of(
            batteries.begin(), batteries.end(), [](const auto& b) { return b.isCharging(); });
        d[keys::registry::fullyCharged] = std::all_of(
            batteries.begin(), batteries.end(), [](const auto& b) { return b.isFullyCharged(); });
    }
    if (s.external) {
        d[keys::registry::externalConnected] = *s.external;
    }

    if (main.cycleCount) {
        d[keys::registry::cycleCount] = *main.cycleCount;
    }
    const auto sumOf = [&](auto member) -> std::optional<std::int64_t> {
        std::int64_t sum = 0;
        for (const auto& b : batteries) {
            const auto v = (b.*member)();
            if (!v) {
                return std::nullopt;
            }
            sum += *v;
        }
        return sum;
    };
    if (const auto design = sumOf(&BatteryValues::designMah)) {
        d[keys::registry::designCapacity] = *design;
    }
    if (const auto full = sumOf(&BatteryValues::fullMah)) {
        d[keys::registry::nominalChargeCapacity] = *full;
    }
    const auto milliwattHours = [&](auto member) -> std::optional<std::int64_t> {
        double sum = 0;
        for (const auto& b : batteries) {
            const auto v = (b.*member)();
            if (!v) {
                return std::nullopt;
            }
            sum += *v;
        }
        return roundedDiv(sum, 1000.0);
    };
    if (const auto design = milliwattHours(&BatteryValues::designEnergyUwh)) {
        d[keys::registry::designEnergy] = *design;
    }
    if (const auto full = milliwattHours(&BatteryValues::energyFullUwh)) {
        d[keys::registry::fullChargeEnergy] = *full;
    }
    std::optional<std::int64_t> reportedSeconds;
    if (batteries.size() == 1) {
        reportedSeconds = main.isCharging()      ? main.timeToFull
                          : main.isDischarging() ? main.timeToEmpty
                                                 : std::nullopt;
    }
    if (reportedSeconds) {
        d[keys::registry::timeRemaining] = roundedDiv(double(*reportedSeconds), 60.0);
    } else if (const auto minutes = sysfs::estimatedMinutes(batteries)) {
        d[keys::registry::timeRemaining] = *minutes;
        d[keys::registry::timeRemainingIsEstimate] = true;
    }
    if (s.adapter) {
        d[keys::registry::adapterDetails] = *s.adapter;
    }
    addChargeLimit(main, d);
    addBatteryIdentity(batteries, d);
    return d;
}

std::vector<PropertyDictionary> SysfsBatteryReader::powerSourceList() {
    const Sample& s = sampleFor(kSourceList);
    std::vector<PropertyDictionary> list;
    for (const auto& b : s.batteries) {
        PropertyDictionary d;
        d[keys::source::type] = keys::source::internalBatteryType;
        d[keys::source::name] = b.name;
        if (const auto p = b.percent()) {
            d[keys::source::currentCapacity] = *p;
        }
        if (b.statusKnown()) {
            d[keys::source::isCharging] = b.isCharging();
        }
        if (s.external) {
            d[keys::source::powerSourceState] =
                *s.external ? keys::source::acPower : keys::source::batteryPower;
        }
        if (b.timeToEmpty) {
            d[keys::source::timeToEmpty] = roundedDiv(double(*b.timeToEmpty), 60.0);
        }
        if (b.timeToFull) {
            d[keys::source::timeToFullCharge] = roundedDiv(double(*b.timeToFull), 60.0);
        }
        list.push_back(std::move(d));
    }
    return list;
}

std::optional<PropertyDictionary> SysfsBatteryReader::externalAdapterDetails() {
    return sampleFor(kAdapter).adapter;
}

std::optional<PropertyDictionary> SysfsBatteryReader::chargeStatusDictionary() {
    const Sample& s = sampleFor(kChargeStatus);
    if (s.batteries.empty()) {
        m_chargeStatusError = -ENODEV;
        return std::nullopt;
    }
    m_chargeStatusError = 0;
    if (s.external != true) {
        return std::nullopt; // on battery nothing is held
    }
    for (const auto& b : s.batteries) {
        const bool inhibited = b.behaviour == QStringLiteral("inhibit-charge") ||
                               b.behaviour == QStringLiteral("inhibit-charge-awake");
        // Stopped at the charge limit: not charging, a limit below 100 %, and the charge at
        // or above the level where charging would resume.
        bool atLimit = false;
        const auto percent = b.percent();
        if (b.isNotCharging() && b.endThreshold && *b.endThreshold < 100 && percent) {
            const std::int64_t resumeBelow = b.startThreshold && *b.startThreshold >= 0 &&
                                                     *b.startThreshold < *b.endThreshold
                                                 ? *b.startThreshold
                                                 : *b.endThreshold;
            atLimit = *percent >= resumeBelow;
        }
        if (inhibited || atLimit) {
            return PropertyDictionary{
                {keys::status::chargeStatus, PropertyValue(keys::status::onHold)}};
        }
    }
    return std::nullopt;
}

} // namespace corvane
