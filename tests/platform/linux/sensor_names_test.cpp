/*
 * Pins down how sensor names are formed: a table of chip, label and channel inputs runs through
 * nameSensor, and each kept name must then classify into the expected zone with
 * thermal_zone::classify. Cases the namer drops or folds into a power supply, with treatment
 * skipped or supplyMirror, are checked for their treatment alone. A second table runs
 * supplyTemperatureName over supply names and kinds, checking both the text and its zone. Together
 * they tie the naming rules to zone classification, so rewording a name can move a sensor into
 * another zone.
 */
#include "platform/linux/sysfs/sensor_names.h"

#include "model/thermal_zone.h"
#include "param_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace corvane::sysfs {
namespace {

using enum SensorSource;
using enum SensorTreatment;
using Zone = ThermalZone;

// One entry of the naming table: what a chip and label become, and the zone the name
// classifies into.
struct NameCase {
    // Whether the sensor came from an hwmon chip or a thermal zone; every zone row leaves label
    // and channel empty.
    SensorSource source;
    const char* chip;
    const char* label;
    const char* channel;
    // Passed as the last argument of nameSensor. When it is true and there is no label, the chip
    // alone names the sensor, so radeon gives GPU radeon. When it is false, the channel stands in
    // for a missing label, so nct6798 in1 keeps in1.
    bool onlyChannel;
    SensorTreatment treatment;
    const char* name;
    // The zone the produced name must classify into; for unknown chips, a word in the label steers
    // it, so CPUTIN lands in soc while SYSTIN stays in other.
    Zone zone;
};

// gtest prints a failing parameter with this, so a failure names the chip, label and channel it
// came from.
std::ostream& operator<<(std::ostream& out, const NameCase& c) {
    return out << c.chip << " / " << c.label << " " << c.channel;
}

class SensorNameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(SensorNameTable, NamesTheSensorIntoItsZone) {
    const NameCase& c = GetParam();
    const auto naming = nameSensor(c.source, QString::fromUtf8(c.chip),
                                   QString::fromUtf8(c.label), QString::fromUtf8(c.channel),
                                   c.onlyChannel);
    // Checked first and for every row, including the ones the namer drops.
    EXPECT_EQ(naming.treatment, c.treatment);
    // Only treatments that keep a sensor under its own name have a name to check; the supplyMirror
    // and skipped rows carry an empty name and Zone::other, and these are never compared.
    if (c.treatment != supplyMirror && c.treatment != skipped) {
        EXPECT_EQ(naming.name.toStdString(), c.name);
        // Zones are compared as raw values, and the produced name is printed after a mismatch, so
        // a failure shows which name fell into the wrong zone.
        EXPECT_EQ(thermal_zone::rawValue(thermal_zone::classify(naming.name)),
                  thermal_zone::rawValue(c.zone))
            << naming.name.toStdString();
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Chips, SensorNameTable, ::testing::Values(
    // processors
    NameCase{hwmon, "coretemp", "Package id 0", "temp1", false, listed, "CPU pkg 0", Zone::soc},
    NameCase{hwmon, "coretemp", "Core 4", "temp4", false, listed, "CPU core 4", Zone::soc},
    NameCase{hwmon, "k10temp", "Tctl", "temp1", false, listed, "CPU Tctl", Zone::soc},
    NameCase{hwmon, "k10temp", "Tccd1", "temp3", false, listed, "CPU Tccd1", Zone::soc},
    NameCase{hwmon, "zenpower", "Tdie", "temp1", false, listed, "CPU Tdie", Zone::soc},
    NameCase{thermalZone, "x86_pkg_temp", "", "", true, duplicateOfCoretemp, "CPU pkg", Zone::soc},
    NameCase{thermalZone, "TCPU", "", "", true, listed, "CPU TCPU", Zone::soc},
    NameCase{thermalZone, "B0D4", "", "", true, listed, "CPU B0D4", Zone::soc},
    NameCase{thermalZone, "cpu0-thermal", "", "", true, listed, "cpu0-thermal", Zone::soc},
    NameCase{thermalZone, "cpu-0-0-usr", "", "", true, listed, "cpu-0-0-usr", Zone::soc},
    // graphics
    NameCase{hwmon, "amdgpu", "edge", "temp1", false, listed, "GPU edge", Zone::soc},
    NameCase{hwmon, "amdgpu", "junction", "temp2", false, listed, "GPU junction", Zone::soc},
    NameCase{hwmon, "amdgpu", "mem", "temp3", false, listed, "GPU mem", Zone::soc},
    NameCase{hwmon, "radeon", "", "temp1", true, listed, "GPU radeon", Zone::soc},
    NameCase{hwmon, "nouveau", "", "temp1", true, listed, "GPU nouveau", Zone::soc},
    NameCase{hwmon, "i915", "", "temp1", true, listed, "GPU i915", Zone::soc},
    NameCase{hwmon, "xe", "", "temp1", true, listed, "GPU xe", Zone::soc},
    NameCase{thermalZone, "gpu0-thermal", "", "", true, listed, "gpu0-thermal", Zone::soc},
    NameCase{thermalZone, "gpuss-0-usr", "", "", true, listed, "gpuss-0-usr", Zone::soc},
    // storage
    NameCase{hwmon, "nvme", "Composite", "temp1", false, listed, "nvme Composite", Zone::storage},
    NameCase{hwmon, "nvme", "Sensor 1", "temp2", false, listed, "nvme Sensor 1", Zone::storage},
    NameCase{hwmon, "drivetemp", "", "temp1", true, listed, "HDD/SSD drivetemp", Zone::storage},
    // radios
    NameCase{hwmon, "iwlwifi_1", "", "temp1", true, listed, "wifi iwlwifi", Zone::radio},
    NameCase{thermalZone, "iwlwifi_1", "", "", true, listed, "wifi iwlwifi", Zone::radio},
    NameCase{hwmon, "mt7921_phy0", "", "temp1", true, listed, "wifi mt7921", Zone::radio},
    NameCase{hwmon, "ath11k_hwmon", "", "temp1", true, listed, "wifi ath11k", Zone::radio},
    // firmware and chipset zones
    NameCase{thermalZone, "acpitz", "", "", true, placeholderIfCold, "acpitz", Zone::other},
    NameCase{hwmon, "acpitz", "", "temp1", true, placeholderIfCold, "acpitz", Zone::other},
    NameCase{thermalZone, "INT3400 Thermal", "", "", true, skipped, "", Zone::other},
    NameCase{hwmon, "pch_cannonlake", "", "temp1", true, listed, "PCH cannonlake", Zone::other},
    NameCase{thermalZone, "pch_skylake", "", "", true, listed, "PCH skylake", Zone::other},
    // embedded controllers
    NameCase{hwmon, "thinkpad", "", "temp3", false, listed, "ThinkPad temp3", Zone::other},
    NameCase{hwmon, "dell_smm", "CPU", "temp1", false, listed, "Dell CPU", Zone::soc},
    NameCase{hwmon, "dell_smm", "GPU", "temp2", false, listed, "Dell GPU", Zone::soc},
    NameCase{hwmon, "dell_smm", "Ambient", "temp3", false, listed, "Dell Ambient", Zone::other},
    NameCase{hwmon, "cros_ec", "cpu_f75303@4d", "temp1", false, listed, "EC cpu_f75303@4d", Zone::soc},
    NameCase{hwmon, "cros_ec", "battery", "temp2", false, listed, "EC battery", Zone::battery},
    NameCase{hwmon, "applesmc", "TC0P", "temp1", false, listed, "CPU TC0P", Zone::soc},
    NameCase{hwmon, "applesmc", "TG0P", "temp2", false, listed, "GPU TG0P", Zone::soc},
    NameCase{hwmon, "applesmc", "TB0T", "temp3", false, listed, "Battery TB0T", Zone::battery},
    NameCase{hwmon, "applesmc", "TH0P", "temp4", false, listed, "HDD/SSD TH0P", Zone::storage},
    NameCase{hwmon, "applesmc", "TL0P", "temp5", false, listed, "LCD TL0P", Zone::display},
    NameCase{hwmon, "applesmc", "TW0P", "temp6", false, listed, "wifi TW0P", Zone::radio},
    NameCase{hwmon, "applesmc", "Ts0P", "temp7", false, listed, "Skin Ts0P", Zone::surface},
    NameCase{hwmon, "applesmc", "TA0P", "temp8", false, listed, "SMC TA0P", Zone::other},
    NameCase{hwmon, "macsmc_hwmon", "AC Input Voltage", "in0", false, listed, "Charger VQ0u", Zone::charger},
    NameCase{hwmon, "macsmc_hwmon", "Charger Input Voltage", "in1", false, listed, "Charger VQ0u", Zone::charger},
    NameCase{hwmon, "macsmc_hwmon", "AC Input Current", "curr0", false, listed, "Charger IQ0u", Zone::charger},
    NameCase{hwmon, "macsmc_hwmon", "Charge Regulator Temp", "temp1", false, listed, "Charger regulator", Zone::charger},
    NameCase{hwmon, "macsmc_hwmon", "NAND Flash Temperature", "temp2", false, listed, "NAND Flash Temperature", Zone::storage},
    NameCase{hwmon, "macsmc_hwmon", "Battery Hotspot", "temp3", false, listed, "Battery Hotspot", Zone::battery},
    NameCase{hwmon, "macsmc_hwmon", "WiFi/BT Module Temp", "temp4", false, listed, "WiFi/BT Module Temp", Zone::radio},
    // phones' battery zone (left out where the battery supply itself is read)
    NameCase{thermalZone, "battery", "", "", true, listed, "battery", Zone::battery},
    // the power supply class's copies of batteries and chargers
    NameCase{hwmon, "BAT0", "", "in0", true, supplyMirror, "", Zone::other},
    NameCase{hwmon, "AC", "", "", true, supplyMirror, "", Zone::other},
    NameCase{hwmon, "ACAD", "", "", true, supplyMirror, "", Zone::other},
    NameCase{hwmon, "ADP1", "", "", true, supplyMirror, "", Zone::other},
    NameCase{hwmon, "axp20x_battery", "", "in0", true, supplyMirror, "", Zone::other},
    NameCase{hwmon, "ucsi_source_psy_USBC000:001", "", "in0", true, supplyMirror, "", Zone::other},
    NameCase{hwmon, "tcpm_source_psy_4_0022", "", "in0", true, supplyMirror, "", Zone::other},
    NameCase{hwmon, "macsmc_battery", "", "temp1", true, supplyMirror, "", Zone::other},
    NameCase{hwmon, "macsmc_ac", "", "in0", true, supplyMirror, "", Zone::other},
    NameCase{hwmon, "battery", "temp", "temp1", true, supplyMirror, "", Zone::other},
    // chips the table does not know: chip and label, a misleading word rewritten
    NameCase{hwmon, "nct6798", "SYSTIN", "temp1", false, listed, "nct6798 SYSTIN", Zone::other},
    NameCase{hwmon, "nct6798", "CPUTIN", "temp2", false, listed, "nct6798 CPUTIN", Zone::soc},
    NameCase{hwmon, "nct6798", "", "in1", false, listed, "nct6798 in1", Zone::other},
    NameCase{hwmon, "it8686", "CPU Package", "temp1", false, listed, "it8686 CPU pkg", Zone::soc},
    NameCase{thermalZone, "skin-therm", "", "", true, listed, "skin-therm", Zone::surface}),
    [](const ::testing::TestParamInfo<NameCase>& p) {
        // Builds the test name from the source, hwmon or zone, followed by each non-empty part run
        // through testing::testName. The prefix and the channel keep apart rows such as hwmon
        // acpitz temp1 and the acpitz zone, since gtest needs distinct names.
        std::string name = p.param.source == hwmon ? "hwmon" : "zone";
        for (const char* part : {p.param.chip, p.param.label, p.param.channel}) {
            // Empty labels and channels are skipped, so a thermal-zone row is named by source and
            // chip alone, with no stray underscores.
            if (*part) {
                name += '_' + testing::testName(part);
            }
        }
        return name;
    });
// clang-format on

struct SupplyCase {
    const char* supply;
    SupplyKind kind;
    const char* name;
    Zone zone;
};

class SupplyTemperatureName : public ::testing::TestWithParam<SupplyCase> {};

TEST_P(SupplyTemperatureName, SaysWhichPartItIs) {
    // In these cases a kind word is added to BAT0, AC and dc, but not to names such as
    // axp20x-battery, usb or wireless that already say what they are.
    const auto name = supplyTemperatureName(QString::fromUtf8(GetParam().supply), GetParam().kind);
    EXPECT_EQ(name.toStdString(), GetParam().name);
    // The zone check runs on the returned text, so the wording chosen for each kind must itself
    // lead classify to battery, charger or wirelessCoil.
    EXPECT_EQ(thermal_zone::classify(name), GetParam().zone);
}

// Each case is named after its supply, so supply names must stay distinct across the list.
INSTANTIATE_TEST_SUITE_P(
    Supplies, SupplyTemperatureName,
    ::testing::Values(SupplyCase{"BAT0", SupplyKind::battery, "Battery BAT0", Zone::battery},
                      SupplyCase{"axp20x-battery", SupplyKind::battery, "axp20x-battery", Zone::battery},
                      SupplyCase{"usb", SupplyKind::usb, "usb", Zone::charger},
                      SupplyCase{"bq25890-charger", SupplyKind::usb, "bq25890-charger", Zone::charger},
                      SupplyCase{"AC", SupplyKind::mains, "Charger AC", Zone::charger},
                      SupplyCase{"wireless", SupplyKind::wireless, "wireless", Zone::wirelessCoil},
                      SupplyCase{"dc", SupplyKind::wireless, "Wireless charger dc", Zone::wirelessCoil}),
    [](const auto& p) { return testing::testName(p.param.supply); });

} // namespace
} // namespace corvane::sysfs
