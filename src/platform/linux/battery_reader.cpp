#include "platform/linux/battery_reader.h"

#include "model/charge_limit.h"
#include "model/registry_keys.h"
#include "platform/linux/power_supply.h"
#include "platform/linux/sysfs_file.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>

namespace corvane {

using sysfs::AttributeFile;
using sysfs::SupplyKind;

namespace {

// A full rescan also happens after this many samples, in case a partner's Power Delivery
// objects were replaced without any supply or port coming or going.
constexpr int kSamplesPerRescan = 60;
// Contract and profile comparisons allow one step of the PD encoding (50 mV, 10 mA).
constexpr std::int64_t kVoltageSlackMv = 50;
constexpr std::int64_t kCurrentSlackMa = 10;
// Power Delivery object positions run from 1 to 7 in SPR and up to 13 in EPR.
constexpr int kMaxPdoPosition = 16;
// Batteries, chargers and ports each keep files open; a tree with more than this many of
// one kind (no real machine has) must not use up the process's descriptors.
constexpr std::size_t kMaxEntriesPerKind = 32;


std::int64_t roundedDiv(double value, double divisor) {
    const double q = value / divisor;
    if (!std::isfinite(q) || std::fabs(q) > 9.0e18) {
        return 0;
    }
    return std::llround(q);
}

std::optional<std::int64_t> positive(std::optional<std::int64_t> v) {
    return v && *v > 0 ? v : std::nullopt;
}

// a × b for the positive figures a driver reports, held at the largest value instead of
// overflowing: a partner that advertises absurd volts and amps gets absurd watts, not
// negative ones.
std::int64_t saturatingProduct(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<std::int64_t>::max()
                                                  : product;
}

// An adjustable (SPR AVS) supply's range: 9 V up to 20 V, with one current limit up to 15 V
// and another above; a source that stops at 15 V gives 0 for the upper one.
constexpr std::int64_t kAvsMinMv = 9000;
constexpr std::int64_t kAvsSplitMv = 15000;
constexpr std::int64_t kAvsMaxMv = 20000;

// One advertised source capability of a Type-C partner.
struct SourceCapability {
    int position = 0;      // 1-based, from the "<position>:<kind>" directory name
    QString type;          // "fixed", "variable", "battery", "programmable", "adjustable"
    std::int64_t minMv = 0;
    std::int64_t maxMv = 0;
    std::int64_t maxMa = 0; // at the top of the range
    // A range whose current limit changes part-way: up to splitMv, belowSplitMa applies.
    std::int64_t splitMv = 0;
    std::int64_t belowSplitMa = 0;

    std::int64_t milliwatts() const {
        return std::max(saturatingProduct(maxMv, maxMa), saturatingProduct(splitMv, belowSplitMa)) /
               1000;
    }
    bool allows(std::int64_t mv, std::int64_t ma) const {
        const std::int64_t limit = splitMv > 0 && mv <= splitMv ? belowSplitMa : maxMa;
        return mv >= minMv - kVoltageSlackMv && mv <= maxMv + kVoltageSlackMv &&
               ma <= limit + kCurrentSlackMa;
    }
};

std::vector<SourceCapability> readSourceCapabilities(const QString& pdPath) {
    std::vector<SourceCapability> caps;
    const QString dir = pdPath + QLatin1StringView("/source-capabilities");
    for (const QString& entry : sysfs::listDirectory(dir)) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        if (colon <= 0) {
            continue;
        }
        bool ok = false;
        const int position = entry.left(colon).toInt(&ok);
        if (!ok || position < 1 || position > kMaxPdoPosition) {
            continue;
        }
        const QString kind = entry.mid(colon + 1);
        const QString path = dir + QLatin1Char('/') + entry + QLatin1Char('/');
        const auto mv = [&](const char* file) {
            return positive(sysfs::readWithUnit(path + QLatin1StringView(file), "mV"));
        };
        const auto ma = [&](const char* file) {
            return positive(sysfs::readWithUnit(path + QLatin1StringView(file), "mA"));
        };
        SourceCapability cap;
        cap.position = position;
        std::optional<std::int64_t> minV, maxV, maxI;
        if (kind == QLatin1StringView("fixed_supply")) {
            cap.type = QStringLiteral("fixed");
            minV = maxV = mv("voltage");
            maxI = ma("maximum_current");
        } else if (kind == QLatin1StringView("variable_supply") ||
                   kind == QLatin1StringView("programmable_supply")) {
            cap.type = kind.startsWith(QLatin1Char('v')) ? QStringLiteral("variable")
                                                          : QStringLiteral("programmable");
            minV = mv("minimum_voltage");
            maxV = mv("maximum_voltage");
            maxI = ma("maximum_current");
        } else if (kind == QLatin1StringView("spr_adjustable_voltage_supply")) {
            cap.type = QStringLiteral("adjustable");
            const auto lower = ma("maximum_current_9V_to_15V");
            const auto upper = ma("maximum_current_15V_to_20V");
            if (lower && upper) {
                minV = kAvsMinMv;
                maxV = kAvsMaxMv;
                maxI = upper;
                cap.splitMv = kAvsSplitMv;
                cap.belowSplitMa = *lower;
            } else if (lower) {
                minV = kAvsMinMv;
                maxV = kAvsSplitMv; // a source that stops at 15 V
                maxI = lower;
            }
        } else if (kind == QLatin1StringView("battery")) {
            cap.type = QStringLiteral("battery");
            minV = mv("minimum_voltage");
            maxV = mv("maximum_voltage");
            const auto mw = positive(sysfs::readWithUnit(path + QLatin1StringView("maximum_power"), "mW"));
            if (mw && maxV) {
                // the current its power allows at full voltage
                maxI = saturatingProduct(*mw, 1000) / *maxV;
            }
        }
        if (!maxV || !maxI || (minV && *minV > *maxV)) {
            continue; // an unknown kind, or values that did not read
        }
        cap.minMv = minV.value_or(*maxV);
        cap.maxMv = *maxV;
        cap.maxMa = *maxI;
        caps.push_back(cap);
    }
    std::sort(caps.begin(), caps.end(),
              [](const auto& a, const auto& b) { return a.position < b.position; });
    return caps;
}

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

// -----------------------------------------------------------------------------------------
// What was found at the last scan, with the files kept open for the per-tick reads.

struct BatteryFiles {
    QString name;
    AttributeFile status, present, capacity, capacityLevel, voltageNow, currentNow, powerNow, energyNow,
        energyFull, chargeNow, chargeFull, temp, cycleCount, timeToFull, timeToEmpty,
        chargeBehaviour, startThreshold, endThreshold;
    std::optional<std::int64_t> voltageMinDesign, energyFullDesign, chargeFullDesign;
    QString driver; // the name of the device's driver, empty when sysfs does not say
    std::optional<QString> manufacturer, model, serial; // read once: they name the battery
};

struct PortFiles {
    QString name; // "port0"
    int number = 0;
    QString device; // canonical path of the parent device, empty when unknown
    AttributeFile powerRole, powerOperationMode;
    bool hasPartner = false;
    std::optional<std::uint32_t> partnerVid, partnerPid;
    std::vector<SourceCapability> sourceCaps;
};

struct ChargerFiles {
    QString name;
    SupplyKind kind = SupplyKind::other;
    bool contract = false;
    AttributeFile online, status, voltageNow, currentNow, usbType;
    std::optional<QString> manufacturer, model, serial;
    int port = -1; // index into Topology::ports
};

} // namespace

struct SysfsBatteryReader::Topology {
    QStringList supplyNames;
    QStringList typecNames;
    std::vector<BatteryFiles> batteries;
    std::vector<ChargerFiles> chargers;
    std::vector<PortFiles> ports;
};

// ---------------------------------------------------------------------------------------
// One reading of every value, shared by the four operations of a tick.

namespace {

struct BatteryValues {
    QString name;
    std::optional<QString> status, capacityLevel;
    std::optional<std::int64_t> capacity, voltageUv, currentUa, powerUw, energyNow, energyFull,
        chargeNow, chargeFull, tempDeci, cycleCount, timeToFull, timeToEmpty, startThreshold,
        endThreshold, voltageMinDesign, energyFullDesign, chargeFullDesign;
    std::optional<QString> behaviour;
    QString driver;
    std::optional<QString> manufacturer, model, serial;
    sysfs::BatteryFlow flow; // the current and power through it, + into it

    bool isCharging() const { return status == QStringLiteral("Charging"); }
    bool isDischarging() const { return status == QStringLiteral("Discharging"); }
    bool isFull() const { return status == QStringLiteral("Full"); }
    bool isNotCharging() const { return status == QStringLiteral("Not charging"); }
    bool statusKnown() const { return isCharging() || isDischarging() || isFull() || isNotCharging(); }
    // Full by its own word, or resting on external power at 100 %: the ACPI driver says "Not
    // charging" for a full pack that its firmware no longer tops up.
    bool isFullyCharged() const {
        const auto level = percent();
        return isFull() || (isNotCharging() && level && *level >= 100);
    }
    // Counted in energy (µWh) rather than charge (µAh); a driver that prints both families
    // counts in charge, as UPower reads it.
    bool inEnergyUnits() const {
        return (energyNow || energyFull) && !chargeNow && !chargeFull;
    }

    sysfs::BatteryFlowInputs flowInputs() const {
        sysfs::BatteryFlowInputs in;
        in.status = status;
        in.currentNow = currentUa;
        in.powerNow = powerUw;
        in.voltageNow = voltageUv;
        in.energyUnits = inEnergyUnits();
        in.energyFull = energyFull ? energyFull : energyFullDesign;
        return in;
    }
    // An energy in µWh from the energy value, else from the charge value at the design voltage.
    std::optional<double> microwattHours(std::optional<std::int64_t> energy,
                                         std::optional<std::int64_t> charge) const {
        if (energy) {
            return double(*energy);
        }
        if (charge && voltageMinDesign) {
            return double(*charge) * double(*voltageMinDesign) / 1.0e6;
        }
        return std::nullopt;
    }
    std::optional<double> energyNowUwh() const { return microwattHours(energyNow, chargeNow); }
    std::optional<double> energyFullUwh() const { return microwattHours(energyFull, chargeFull); }
    std::optional<double> designEnergyUwh() const {
        return microwattHours(energyFullDesign, chargeFullDesign);
    }
    // Energy now and full in µWh, converting a charge-unit battery with its design voltage.
    std::optional<std::pair<double, double>> energyNowAndFull() const {
        if (energyNow && energyFull) {
            return std::pair(double(*energyNow), double(*energyFull));
        }
        if (chargeNow && chargeFull && voltageMinDesign) {
            const double v = double(*voltageMinDesign) / 1.0e6;
            return std::pair(double(*chargeNow) * v, double(*chargeFull) * v);
        }
        return std::nullopt;
    }
    std::optional<std::int64_t> percent() const {
        if (capacity) {
            return capacity;
        }
        std::optional<std::pair<double, double>> pair;
        if (energyNow && energyFull) {
            pair = std::pair(double(*energyNow), double(*energyFull));
        } else if (chargeNow && chargeFull) {
            pair = std::pair(double(*chargeNow), double(*chargeFull));
        }
        if (!pair || pair->second <= 0) {
            return std::nullopt;
        }
        return std::clamp<std::int64_t>(roundedDiv(100.0 * pair->first, pair->second), 0, 100);
    }
    // A rough percentage for a battery that reports only its level (HID++ devices, some
    // gauges): the middle of what the level stands for.
    std::optional<std::int64_t> approximatePercent() const {
        static const std::pair<const char*, std::int64_t> levels[] = {
            {"Full", 100}, {"High", 80}, {"Normal", 50}, {"Low", 10}, {"Critical", 2}};
        for (const auto& [level, value] : levels) {
            if (capacityLevel == QLatin1StringView(level)) {
                return value;
            }
        }
        return std::nullopt;
    }
    // The charge limit in percent when one below 100 % is set.
    std::optional<std::int64_t> chargeLimit() const {
        if (endThreshold && *endThreshold > 0 && *endThreshold < 100) {
            return endThreshold;
        }
        return std::nullopt;
    }
    // A capacity in mAh from the charge value, else the energy value at the design voltage.
    std::optional<std::int64_t> milliampHours(std::optional<std::int64_t> charge,
                                              std::optional<std::int64_t> energy) const {
        if (charge) {
            return roundedDiv(double(*charge), 1000.0);
        }
        if (energy && voltageMinDesign) {
            return roundedDiv(double(*energy) * 1000.0, double(*voltageMinDesign));
        }
        return std::nullopt;
    }
    std::optional<std::int64_t> designMah() const {
        return milliampHours(chargeFullDesign, energyFullDesign);
    }
    std::optional<std::int64_t> fullMah() const { return milliampHours(chargeFull, energyFull); }
};

} // namespace

namespace {

// The average of the batteries' level-based percentages, for batteries that give no better.
std::optional<std::int64_t> approximatePercent(const std::vector<BatteryValues>& batteries) {
    std::int64_t sum = 0;
    int count = 0;
    for (const auto& b : batteries) {
        if (const auto p = b.approximatePercent()) {
            sum += *p;
            ++count;
        }
    }
    return count > 0 ? std::optional(roundedDiv(double(sum), double(count))) : std::nullopt;
}

// Minutes to full (up to the charge limit where one is set) or to empty, worked out from the
// energy still missing or left and the power measured now; nothing when a battery lacks the
// figures, when the batteries neither charge nor discharge, or when the power is so small
// (under 1 % of the pack per hour) that the answer would be days and mean nothing.
std::optional<std::int64_t> estimatedMinutes(const std::vector<BatteryValues>& batteries) {
    const bool charging = std::any_of(batteries.begin(), batteries.end(),
                                      [](const auto& b) { return b.isCharging(); });
    const bool discharging = !charging && std::any_of(batteries.begin(), batteries.end(),
                                                      [](const auto& b) { return b.isDischarging(); });
    if (!charging && !discharging) {
        return std::nullopt;
    }
    double powerUw = 0, remainingUwh = 0, fullUwh = 0;
    for (const auto& b : batteries) {
        const auto energy = b.energyNowAndFull();
        if (!energy || !b.flow.powerUw) {
            return std::nullopt;
        }
        const auto [now, full] = *energy;
        powerUw += *b.flow.powerUw;
        fullUwh += full;
        if (charging) {
            const double target = full * double(b.chargeLimit().value_or(100)) / 100.0;
            remainingUwh += std::max(0.0, target - now);
        } else {
            remainingUwh += now;
        }
    }
    // The power must flow the way the batteries say it does, and be more than a trickle.
    const double watts = charging ? powerUw : -powerUw;
    if (!(watts > 0) || watts / 1.0e6 < fullUwh / 1.0e6 / 100.0 || !(remainingUwh > 0)) {
        return std::nullopt;
    }
    return roundedDiv(remainingUwh / watts * 60.0, 1.0);
}

} // namespace

struct SysfsBatteryReader::Sample {
    std::vector<BatteryValues> batteries;
    std::optional<bool> external;
    std::optional<PropertyDictionary> adapter;
    std::vector<std::optional<std::int64_t>> onlineSignature;
};

namespace {

std::optional<std::int64_t> temperatureDeci(const AttributeFile& file) {
    const auto t = file.readInteger();
    // Below absolute zero or above 1000 °C is no battery temperature: garbage.
    return t && *t >= -2731 && *t <= 10000 ? t : std::nullopt;
}

BatteryValues readBattery(const BatteryFiles& f) {
    BatteryValues v;
    v.name = f.name;
    v.status = f.status.readText();
    v.capacity = f.capacity.readInteger();
    if (v.capacity && (*v.capacity < 0 || *v.capacity > 100)) {
        v.capacity.reset();
    }
    if (!v.capacity) {
        v.capacityLevel = f.capacityLevel.readText();
    }
    v.voltageUv = positive(f.voltageNow.readInteger());
    v.currentUa = f.currentNow.readInteger();
    v.powerUw = f.powerNow.readInteger();
    v.energyNow = positive(f.energyNow.readInteger());
    v.energyFull = positive(f.energyFull.readInteger());
    v.chargeNow = positive(f.chargeNow.readInteger());
    v.chargeFull = positive(f.chargeFull.readInteger());
    v.tempDeci = temperatureDeci(f.temp);
    v.cycleCount = positive(f.cycleCount.readInteger());
    v.timeToFull = positive(f.timeToFull.readInteger());
    v.timeToEmpty = positive(f.timeToEmpty.readInteger());
    v.startThreshold = f.startThreshold.readInteger();
    v.endThreshold = f.endThreshold.readInteger();
    v.behaviour = f.chargeBehaviour.readChoice();
    v.voltageMinDesign = f.voltageMinDesign;
    v.energyFullDesign = f.energyFullDesign;
    v.chargeFullDesign = f.chargeFullDesign;
    v.driver = f.driver;
    v.manufacturer = f.manufacturer;
    v.model = f.model;
    v.serial = f.serial;
    v.flow = sysfs::batteryFlow(v.flowInputs());
    return v;
}

bool portSinks(const PortFiles& port) {
    return port.hasPartner && port.powerRole.readChoice() == QStringLiteral("sink");
}

// The adapter's "Source" text.
QString sourceText(const ChargerFiles* charger, const PortFiles* port) {
    if (charger && charger->kind == SupplyKind::wireless) {
        return QStringLiteral("Wireless");
    }
    const auto usbType = charger ? charger->usbType.readChoice() : std::nullopt;
    if (usbType) {
        if (usbType->startsWith(QLatin1StringView("PD"))) {
            return QStringLiteral("USB-C PD");
        }
        if (*usbType == QLatin1StringView("C")) {
            return QStringLiteral("USB-C");
        }
        if (*usbType != QLatin1StringView("Unknown")) {
            return QStringLiteral("USB ") + *usbType; // BC1.2: SDP, DCP, CDP, ACA
        }
    }
    if (port) {
        const auto mode = port->powerOperationMode.readText();
        if (mode == QStringLiteral("usb_power_delivery") || !port->sourceCaps.empty()) {
            return QStringLiteral("USB-C PD");
        }
        return QStringLiteral("USB-C");
    }
    if (charger && charger->kind == SupplyKind::mains) {
        return QStringLiteral("Mains");
    }
    return QStringLiteral("USB");
}

PropertyDictionary adapterDictionary(const ChargerFiles* charger, const PortFiles* port) {
    PropertyDictionary d;
    if (charger) {
        d[keys::adapter::name] = charger->model.value_or(charger->name);
        if (charger->manufacturer) {
            d[keys::adapter::manufacturer] = *charger->manufacturer;
        }
        if (charger->model) {
            d[keys::adapter::model] = *charger->model;
        }
        if (charger->serial) {
            d[keys::adapter::serialString] = *charger->serial;
        }
    } else if (port) {
        d[keys::adapter::name] = port->name;
    }
    if (port) {
        // The partner's USB identity stands in where the supply names no maker or model.
        if (!d.contains(keys::adapter::manufacturer) && port->partnerVid) {
            d[keys::adapter::manufacturer] =
                QStringLiteral("VID 0x%1").arg(*port->partnerVid, 4, 16, QLatin1Char('0'));
        }
        if (!d.contains(keys::adapter::model) && port->partnerPid) {
            d[keys::adapter::model] =
                QStringLiteral("PID 0x%1").arg(*port->partnerPid, 4, 16, QLatin1Char('0'));
        }
    }
    d[keys::adapter::source] = sourceText(charger, port);
    if (charger && charger->kind == SupplyKind::wireless) {
        d[keys::adapter::isWireless] = true;
    }

    const std::vector<SourceCapability> noCaps;
    const auto& caps = port ? port->sourceCaps : noCaps;
    if (!caps.empty()) {
        PropertyList menu;
        std::int64_t maxMilliwatts = 0;
        for (const auto& cap : caps) {
            PropertyDictionary entry;
            entry[keys::adapter::profileIndex] = std::int64_t{cap.position};
            entry[keys::adapter::profileMaxVoltage] = cap.maxMv;
            entry[keys::adapter::profileMaxCurrent] = cap.maxMa;
            entry[keys::adapter::profileType] = cap.type;
            if (cap.type != QLatin1StringView("fixed")) {
                entry[keys::adapter::profileMinVoltage] = cap.minMv;
            }
            menu.emplace_back(std::move(entry));
            maxMilliwatts = std::max(maxMilliwatts, cap.milliwatts());
        }
        d[keys::adapter::pdMenu] = std::move(menu);
        d[keys::adapter::watts] = roundedDiv(double(maxMilliwatts), 1000.0);
    }

    // The negotiated contract: what the port agreed on, not what flows.
    if (charger && charger->contract) {
        const auto uv = positive(charger->voltageNow.readInteger());
        const auto ua = positive(charger->currentNow.readInteger());
        if (uv && ua) {
            const std::int64_t mv = roundedDiv(double(*uv), 1000.0);
            const std::int64_t ma = roundedDiv(double(*ua), 1000.0);
            const auto matches = std::count_if(caps.begin(), caps.end(), [&](const auto& cap) {
                return cap.allows(mv, ma);
            });
            // A contract outside every advertised profile is a decoding artefact (UCSI
            // decodes a programmable profile as a fixed one): leave it out.
            if (caps.empty() || matches > 0) {
                d[keys::adapter::voltage] = mv;
                d[keys::adapter::current] = ma;
            }
            if (matches == 1) {
                const auto it = std::find_if(caps.begin(), caps.end(), [&](const auto& cap) {
                    return cap.allows(mv, ma);
                });
                d[keys::adapter::pdMenuIndex] = std::int64_t{it->position};
            }
        }
    }
    return d;
}

} // namespace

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
                readSourceCapabilities(partner + QLatin1StringView("/usb_power_delivery"));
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
            sample->batteries.push_back(readBattery(b));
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
                online[i] = portSinks(t.ports[c.port]);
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
            portSinking[i] = portSinks(t.ports[i]);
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
            sample->adapter = adapterDictionary(chosen, port);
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
            std::int64_t sum = 0;
            int count = 0;
            for (const auto& b : batteries) {
                if (const auto p = b.percent()) {
                    sum += *p;
                    ++count;
                }
            }
            if (count > 0) {
                percent = roundedDiv(double(sum), double(count));
            }
        }
    }
    if (percent) {
        d[keys::registry::currentCapacity] = *percent;
    } else if (const auto rough = approximatePercent(batteries)) {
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
    } else if (const auto minutes = estimatedMinutes(batteries)) {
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
