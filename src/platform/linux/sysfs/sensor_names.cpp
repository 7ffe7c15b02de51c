#include "platform/linux/sysfs/sensor_names.h"

#include "model/registry_keys.h"
#include "model/thermal_zone.h"

#include <QRegularExpression>

#include <initializer_list>
#include <string_view>

namespace corvane::sysfs {

namespace {

// What an unlabelled sensor is called after the rule's prefix: the chip name whole, the
// part before its first underscore ("iwlwifi_1" gives "iwlwifi"), or the part after it
// ("pch_cannonlake" gives "cannonlake"), or nothing when the prefix says it all.
enum class Stem { whole, beforeUnderscore, afterUnderscore, none };

// A label, or a label's beginning when `from` ends in '*', and the name it gives: `to`
// followed by the rest of the label.
struct LabelRewrite {
    std::string_view from;
    std::string_view to;
};

struct ChipRule {
    SensorSource source;
    std::string_view chip; // exact, or a beginning when it ends in '*'
    SensorTreatment treatment;
    std::string_view prefix; // put before a label or the stem; may be empty
    Stem stem;
    std::initializer_list<LabelRewrite> labels;
};

using enum SensorSource;
using enum SensorTreatment;

// The naming table. Labels the table does not rewrite keep their words after the prefix.
const ChipRule kRules[] = {
    // Processors
    {hwmon, "coretemp", listed, "CPU", Stem::whole,
     {{"Package id *", "CPU pkg "}, {"Core *", "CPU core "}}},
    {hwmon, "k10temp", listed, "CPU", Stem::whole, {}},  // Tctl, Tdie, Tccd1..
    {hwmon, "zenpower", listed, "CPU", Stem::whole, {}}, // Tdie, Tctl, SVI2_Core..
    {thermalZone, "x86_pkg_temp", duplicateOfCoretemp, "CPU pkg", Stem::none, {}},
    {thermalZone, "TCPU", listed, "CPU", Stem::whole, {}}, // Intel DPTF processor
    {thermalZone, "B0D4", listed, "CPU", Stem::whole, {}}, // older DPTF processor
    {thermalZone, "cpu*", listed, "", Stem::whole, {}},    // phones: cpu0-thermal, cpu-0-0-usr
    // Graphics
    {hwmon, "amdgpu", listed, "GPU", Stem::whole, {}}, // edge, junction, mem, vddgfx, PPT
    {hwmon, "radeon", listed, "GPU", Stem::whole, {}},
    {hwmon, "nouveau", listed, "GPU", Stem::whole, {}},
    {hwmon, "i915", listed, "GPU", Stem::whole, {}},
    {hwmon, "xe", listed, "GPU", Stem::whole, {}},
    {thermalZone, "gpu*", listed, "", Stem::whole, {}}, // phones: gpu0-thermal, gpuss-0-usr
    // Storage
    {hwmon, "nvme", listed, "nvme", Stem::none, {}}, // Composite, Sensor 1..
    {hwmon, "drivetemp", listed, "HDD/SSD", Stem::whole, {}},
    // Radios
    {hwmon, "iwlwifi*", listed, "wifi", Stem::beforeUnderscore, {}},
    {thermalZone, "iwlwifi*", listed, "wifi", Stem::beforeUnderscore, {}},
    {hwmon, "mt7*", listed, "wifi", Stem::beforeUnderscore, {}}, // mt7921_phy0
    {hwmon, "ath1*", listed, "wifi", Stem::beforeUnderscore, {}}, // ath11k_hwmon
    // Firmware and chipset zones
    {hwmon, "acpitz", placeholderIfCold, "", Stem::whole, {}}, // normally read as zones
    {thermalZone, "acpitz", placeholderIfCold, "", Stem::whole, {}},
    {thermalZone, "INT3400 Thermal", skipped, "", Stem::whole, {}}, // always reads 20 °C
    {hwmon, "pch_*", listed, "PCH", Stem::afterUnderscore, {}},
    {thermalZone, "pch_*", listed, "PCH", Stem::afterUnderscore, {}},
    // Laptop embedded controllers
    {hwmon, "thinkpad", listed, "ThinkPad", Stem::none, {}}, // unlabelled temp1..16
    {hwmon, "dell_smm", listed, "Dell", Stem::none, {}},     // CPU, GPU, SODIMM, Ambient
    {hwmon, "cros_ec", listed, "EC", Stem::none, {}},        // EC sensor names
    {hwmon, "applesmc", listed, "SMC", Stem::none,          // four-letter SMC keys
     {{"TB*", "Battery TB"},
      {"TC*", "CPU TC"},
      {"TG*", "GPU TG"},
      {"TH*", "HDD/SSD TH"},
      {"TL*", "LCD TL"},
      {"TW*", "wifi TW"},
      {"Ts*", "Skin Ts"}}},
    {hwmon, "macsmc_hwmon", listed, "", Stem::whole, // labels from the device tree
     {{"AC Input Voltage", keys::reading::usbInputVoltage.data()},
      {"Charger Input Voltage", keys::reading::usbInputVoltage.data()},
      {"AC Input Current", keys::reading::usbInputCurrent.data()},
      {"Charge Regulator Temp", "Charger regulator"}}},
    // The power supply class's hwmon copies of batteries and chargers
    {hwmon, "BAT*", supplyMirror, "", Stem::whole, {}},
    {hwmon, "AC", supplyMirror, "", Stem::whole, {}},
    {hwmon, "ACAD", supplyMirror, "", Stem::whole, {}},
    {hwmon, "ADP*", supplyMirror, "", Stem::whole, {}},
    {hwmon, "axp20x_*", supplyMirror, "", Stem::whole, {}},
    {hwmon, "ucsi_source_psy_*", supplyMirror, "", Stem::whole, {}},
    {hwmon, "tcpm_source_psy_*", supplyMirror, "", Stem::whole, {}},
    {hwmon, "macsmc_battery", supplyMirror, "", Stem::whole, {}},
    {hwmon, "macsmc_ac", supplyMirror, "", Stem::whole, {}},
    {hwmon, "battery", supplyMirror, "", Stem::whole, {}},
    {thermalZone, "battery", listed, "", Stem::whole, {}}, // phones; skipped when the supply exists
};

bool matches(std::string_view pattern, const QString& text) {
    if (pattern.ends_with('*')) {
        pattern.remove_suffix(1);
        return text.startsWith(QLatin1StringView(pattern.data(), qsizetype(pattern.size())));
    }
    return text == QLatin1StringView(pattern.data(), qsizetype(pattern.size()));
}

QString latin1(std::string_view text) {
    return QLatin1StringView(text.data(), qsizetype(text.size())).toString();
}

QString joined(std::string_view prefix, const QString& rest) {
    if (prefix.empty()) {
        return rest;
    }
    if (rest.isEmpty()) {
        return latin1(prefix);
    }
    return latin1(prefix) + QLatin1Char(' ') + rest;
}

QString stemOf(const QString& chip, Stem stem) {
    if (stem == Stem::none) {
        return QString();
    }
    const qsizetype underscore = chip.indexOf(QLatin1Char('_'));
    if (underscore <= 0 || stem == Stem::whole) {
        return chip;
    }
    return stem == Stem::beforeUnderscore ? chip.left(underscore) : chip.mid(underscore + 1);
}

// Words that would mislead the zone classifier in labels the table does not know: a
// "Package" sensor is a processor's, not a battery pack's.
QString withoutMisleadingWords(QString name) {
    static const QRegularExpression package(QStringLiteral("\\bpackage\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return name.replace(package, QStringLiteral("pkg"));
}

} // namespace

SensorNaming nameSensor(SensorSource source, const QString& chip, const QString& label,
                        const QString& channel, bool onlyChannel) {
    const ChipRule* rule = nullptr;
    for (const auto& candidate : kRules) {
        if (candidate.source == source && matches(candidate.chip, chip)) {
            rule = &candidate;
            break;
        }
    }
    SensorNaming naming;
    if (!rule) {
        // An unknown chip: its name, then its label.
        QString name = chip;
        if (!label.isEmpty()) {
            name += QLatin1Char(' ') + label;
        } else if (!onlyChannel && !channel.isEmpty()) {
            name += QLatin1Char(' ') + channel;
        }
        naming.name = withoutMisleadingWords(name);
        return naming;
    }
    naming.treatment = rule->treatment;
    for (const auto& rewrite : rule->labels) {
        if (matches(rewrite.from, label)) {
            std::string_view from = rewrite.from;
            const qsizetype matched = from.ends_with('*') ? qsizetype(from.size() - 1) : label.size();
            naming.name = latin1(rewrite.to) + label.mid(matched);
            return naming;
        }
    }
    if (!label.isEmpty()) {
        naming.name = withoutMisleadingWords(joined(rule->prefix, label));
        return naming;
    }
    QString name = joined(rule->prefix, stemOf(chip, rule->stem));
    if (!onlyChannel && !channel.isEmpty()) {
        name += QLatin1Char(' ') + channel;
    }
    naming.name = name;
    return naming;
}

QString supplyTemperatureName(const QString& supplyName, SupplyKind kind) {
    ThermalZone expected = ThermalZone::charger;
    QString word = QStringLiteral("Charger");
    if (kind == SupplyKind::battery) {
        expected = ThermalZone::battery;
        word = QStringLiteral("Battery");
    } else if (kind == SupplyKind::wireless) {
        expected = ThermalZone::wirelessCoil;
        word = QStringLiteral("Wireless charger");
    }
    if (thermal_zone::classify(supplyName) == expected) {
        return supplyName;
    }
    return word + QLatin1Char(' ') + supplyName;
}

} // namespace corvane::sysfs
