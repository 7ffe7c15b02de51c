/*
 * Builds one tick's worth of reader output as plain data, so benchmarks can feed a monitor or
 * build a snapshot without touching hardware. makeRealisticTick fills a RealisticTick from a tick
 * number. The adapter dictionary is built once and placed in three spots. Sensors are appended
 * through a lambda that numbers them in order. A few figures move with the tick through modular
 * arithmetic, so one tick number always yields the same data, and RealisticTick::snapshot joins
 * the five parts under a date the caller picks.
 */
#pragma once

// What the readers hand over in one tick on a current phone while it charges from a USB-C
// Power Delivery adapter: a registry entry of about 40 keys with the adapter's details
// and a five-profile menu, the internal battery's power-source record, the charge status,
// and 150 sensor readings of which 100 are temperatures. Shared by the benchmarks.

#include "model/power_snapshot.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace corvane::bench {

// The five parts are kept separate so that each can be handed out by its own reader, as the fake
// battery and sensor readers do.
struct RealisticTick {
    PropertyDictionary registry;
    PropertyDictionary powerSource;
    PropertyDictionary adapterDetails;
    PropertyDictionary chargeStatus;
    std::vector<Reading> sensors;

    // Passes the caller's date with all five parts to the PowerSnapshot constructor, so one tick's
    // data can stand for any moment.
    PowerSnapshot snapshot(Timestamp date) const {
        return PowerSnapshot(date, registry, powerSource, adapterDetails, sensors, chargeStatus);
    }
};

namespace detail {

// Keys are converted from Latin-1 text and values pass through unchanged, so nested dictionaries
// and lists can be written inline.
inline PropertyDictionary dictionary(
    std::initializer_list<std::pair<const char*, PropertyValue>> entries) {
    PropertyDictionary d;
    for (const auto& [key, value] : entries) {
        d.emplace(QString::fromLatin1(key), value);
    }
    return d;
}

// Minimum and maximum voltage are set to the same value, so each profile names one fixed voltage
// with its own current ceiling.
inline PropertyValue profile(std::int64_t index, std::int64_t millivolts,
                             std::int64_t milliamps) {
    return dictionary({{"Index", index},
                       {"MaxVoltage", millivolts},
                       {"MaxCurrent", milliamps},
                       {"MinVoltage", millivolts},
                       {"Type", 0}});
}

} // namespace detail

// `tick` varies the figures a little, as successive readings do; equal ticks give equal data.
inline RealisticTick makeRealisticTick(int tick = 0) {
    using detail::dictionary;
    // Steps by 0.01 and repeats every 7 ticks: tick 9 gives 9 % 7 = 2, so 0.02, and the largest
    // value is 0.06.
    const double wobble = static_cast<double>(tick % 7) * 0.01;
    // Rises by one every 120 ticks and wraps after 38 steps, staying within 62 to 99: tick 250
    // gives 250 / 120 = 2, so 64, while tick 4560 gives 38 % 38 = 0 and falls back to 62.
    const std::int64_t percent = 62 + (tick / 120) % 38;

    RealisticTick t;
    // Five profiles in ascending voltage; the last two share 20000 mV with different current
    // ceilings.
    const PropertyList menu{detail::profile(0, 5000, 3000), detail::profile(1, 9000, 3000),
                            detail::profile(2, 15000, 3000), detail::profile(3, 20000, 3250),
                            detail::profile(4, 20000, 1500)};
    // Built once and used three times: as AdapterDetails, as the single element of
    // AppleRawAdapterDetails, and as the tick's adapterDetails.
    const PropertyDictionary adapter = dictionary({
        {"AdapterID", 0},
        {"AdapterVoltage", 9000},
        {"Current", 2220},
        {"Description", "pd charger"},
        {"FamilyCode", std::int64_t{-536854518}},
        {"FwVersion", "01000000"},
        {"HwVersion", "1.0"},
        {"IsWireless", false},
        {"Manufacturer", "Apple Inc."},
        {"Model", 0x1674},
        {"Name", "20W USB-C Power Adapter"},
        {"PMUConfiguration", 3000},
        {"SerialString", "C4H2297001GQ1VXAJ"},
        {"Source", "USB-C PD"},
        {"UsbHvcHvcIndex", 1},
        {"UsbHvcMenu", menu},
        {"Voltage", 9000},
        {"Watts", 20},
    });
    // CurrentCapacity and BatteryData's StateOfCharge both take percent. InstantAmperage,
    // Temperature and Voltage cycle with periods 11, 13 and 5, and UpdateTime grows by one per
    // tick, so equal ticks give equal values.
    t.registry = dictionary({
        {"AdapterDetails", adapter},
        {"AppleRawAdapterDetails", PropertyList{adapter}},
        {"AppleRawBatteryVoltage", 4012},
        {"AppleRawCurrentCapacity", 2031},
        {"AppleRawExternalConnected", true},
        {"AppleRawMaxCapacity", 3138},
        {"AtCriticalLevel", false},
        {"BatteryInstalled", true},
        {"BootVoltage", 3899},
        {"ChargerConfiguration", 1740},
        {"CurrentCapacity", percent},
        {"CycleCount", 412},
        {"DesignCapacity", 3279},
        {"DesignCycleCount9C", 1000},
        {"ExternalChargeCapable", true},
        {"ExternalConnected", true},
        {"FullyCharged", false},
        {"GasGaugeFirmwareVersion", 1538},
        {"InstantAmperage", static_cast<std::int64_t>(2150 - tick % 11)},
        {"IsCharging", true},
        {"Location", 0},
        {"ManufactureDate", "2334"},
        {"Manufacturer", "A"},
        {"MaxCapacity", 100},
        {"NominalChargeCapacity", 3120},
        {"PostChargeWaitSeconds", 120},
        {"PostDischargeWaitSeconds", 120},
        {"Serial", "F5D33302A3N0000A7"},
        {"Temperature", static_cast<std::int64_t>(3120 + tick % 13)},
        {"TimeRemaining", 58},
        {"UpdateTime", std::int64_t{1717000000} + tick},
        {"Voltage", static_cast<std::int64_t>(4012 + tick % 5)},
        {"VirtualTemperature", 3151},
        {"bootPathUpdated", 2},
        {"built-in", true},
        {"BatteryData", dictionary({{"CycleCount", 412},
                                    {"DesignCapacity", 3279},
                                    {"StateOfCharge", percent},
                                    {"Qmax", PropertyList{3301, 3299}},
                                    {"ChemID", 12345}})},
        {"ChargerData", dictionary({{"ChargingCurrent", 2200},
                                    {"ChargingVoltage", 4450},
                                    {"NotChargingReason", 0},
                                    {"VacVoltageLimit", 4450}})},
        {"KioskMode", dictionary({{"KioskModeMode", 0}})},
        {"PortControllerInfo", PropertyList{dictionary({{"PortControllerFwVersion", 66309},
                                                        {"PortControllerNPDOs", 5}})}},
        {"UserVisiblePathUpdated", 1717000000},
    });
    // Only Current Capacity follows the tick here, through percent; every other field is fixed.
    t.powerSource = dictionary({
        {"Battery Provides Time Remaining", true},
        {"Current", 2150},
        {"Current Capacity", percent},
        {"Is Charged", false},
        {"Is Charging", true},
        {"Is Finishing Charge", false},
        {"Is Present", true},
        {"LPM Active", false},
        {"Max Capacity", 100},
        {"Name", "InternalBattery-0"},
        {"Power Source ID", 4325475},
        {"Power Source State", "AC Power"},
        {"Raw External Connected", true},
        {"Time to Empty", 0},
        {"Time to Full Charge", 58},
        {"Transport Type", "Internal"},
        {"Type", "InternalBattery"},
    });
    t.adapterDetails = adapter;
    t.chargeStatus = dictionary({{"chargeStatus", "Charging Normally"}});

    // Rails and other electrical readings (50), in the order the event system lists them.
    std::int64_t index = 0;
    // Gives each reading the next index, so indices run 0, 1, 2 in insertion order; index is
    // captured by reference and lives as long as the lambda does.
    auto add = [&](const QString& name, ReadingKind kind, double value) {
        t.sensors.push_back(Reading{name, kind, value, index++});
    };
    const auto v = ReadingKind::voltage;
    const auto a = ReadingKind::current;
    const auto c = ReadingKind::temperature;
    add(QStringLiteral("Charger VQ0u"), v, 8.96 + wobble);
    add(QStringLiteral("Charger IQ0u"), a, 1.31 - wobble);
    add(QStringLiteral("Charger VQ1u"), v, 0.02);
    add(QStringLiteral("Charger IQ1u"), a, 0.0);
    add(QStringLiteral("Charger VQ0l"), v, 4.01 + wobble);
    add(QStringLiteral("Charger IQ0B"), a, 2.15 - wobble);
    add(QStringLiteral("PMU VP0u"), v, 4.02);
    // Alternates over 43 steps: even i adds a voltage named VR and odd i a current named IR, with
    // suffix i / 2. So i = 4 gives "PMU VR2" at 0.84 and i = 5 gives "PMU IR2" at 0.125. With the
    // seven readings above, that makes 50 electrical readings.
    for (int i = 0; i < 43; ++i) {
        const bool voltage = i % 2 == 0;
        add(QStringLiteral("PMU %1%2").arg(voltage ? QStringLiteral("VR") : QStringLiteral("IR"))
                .arg(i / 2),
            voltage ? v : a, voltage ? 0.8 + i * 0.01 : 0.1 + i * 0.005);
    }

    // Temperatures (100), with the mix of names a phone reports.
    add(QStringLiteral("gas gauge battery"), c, 31.2 + wobble);
    // This reading, the gas-gauge reading above and the PMU tdie series are the only temperatures
    // that move with wobble.
    add(QStringLiteral("Charger TQ0j"), c, 38.4 + wobble);
    add(QStringLiteral("Charger TQ0d"), c, 37.9);
    add(QStringLiteral("NAND CH0 temp"), c, 34.0);
    add(QStringLiteral("TG0B"), c, 30.8);
    add(QStringLiteral("TG0V"), c, 30.6);
    add(QStringLiteral("PMU tcal"), c, 51.0);
    add(QStringLiteral("PMU2 tcal"), c, 50.2);
    add(QStringLiteral("Wireless coil TW0c"), c, 29.7);
    add(QStringLiteral("Back camera TC0r"), c, 33.1);
    add(QStringLiteral("Front camera TC0f"), c, 32.9);
    add(QStringLiteral("Display TL0d"), c, 31.5);
    add(QStringLiteral("Skin TS0f"), c, 30.1);
    add(QStringLiteral("Rear case TS0b"), c, 30.3);
    add(QStringLiteral("Baseband TB0m"), c, 35.2);
    add(QStringLiteral("WiFi TW0w"), c, 34.8);
    // Numbered from 1. Since i % 9 repeats the 0.4 steps, tdie1 and tdie10 both read 36.0 plus
    // wobble.
    for (int i = 0; i < 30; ++i) {
        add(QStringLiteral("PMU tdie%1").arg(i + 1), c, 36.0 + (i % 9) * 0.4 + wobble);
    }
    // Twenty more readings; i % 6 cycles them from 35.0 to 36.5.
    for (int i = 0; i < 20; ++i) {
        add(QStringLiteral("PMU2 tdie%1").arg(i + 1), c, 35.0 + (i % 6) * 0.3);
    }
    // These are numbered from 0, unlike the tdie series. Sixteen named readings plus 30 + 20 + 12
    // + 6 + 4 + 12 = 84 looped ones give the 100 temperatures.
    for (int i = 0; i < 12; ++i) {
        add(QStringLiteral("SOC MTR Temp Sensor%1").arg(i), c, 40.0 + (i % 5) * 0.7);
    }
    for (int i = 0; i < 6; ++i) {
        add(QStringLiteral("GPU MTR Temp Sensor%1").arg(i), c, 39.0 + i * 0.2);
    }
    for (int i = 0; i < 4; ++i) {
        add(QStringLiteral("ANE MTR Temp Sensor%1").arg(i), c, 37.0 + i * 0.1);
    }
    for (int i = 0; i < 12; ++i) {
        add(QStringLiteral("TP%1s").arg(i), c, 31.0 + (i % 4) * 0.2);
    }
    // Holds 150 readings, indexed 0 to 149.
    return t;
}

} // namespace corvane::bench
