#pragma once

#include "model/hashing.h"
#include "model/property_value.h"
#include "model/reading.h"
#include "model/thermal_zone.h"
#include "model/timestamp.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace corvane {

// One zone's temperature readings (non-calibration first, hottest first) and its hottest
// non-calibration value.
struct ZoneTemperatures {
    ThermalZone zone = ThermalZone::other;
    std::vector<Reading> readings;
    std::optional<double> hottest;

    friend bool operator==(const ZoneTemperatures&, const ZoneTemperatures&) = default;
};

// One USB Power Delivery profile of the adapter's menu; index -1 for a profile built from
// the adapter's plain voltage and current.
struct PDProfile {
    std::int64_t index = 0;
    std::int64_t voltageMillivolts = 0;
    std::int64_t currentMilliamps = 0;

    friend bool operator==(const PDProfile&, const PDProfile&) = default;
};

// A reading whose name contains "tcal" in any case is a calibration sensor.
bool isCalibrationSensor(const Reading& reading);

// One immutable reading of every power source at one instant. The constructor picks the
// charge rails from the sensors by name, derives input and battery power and groups the
// temperatures by zone; everything else is derived on demand from the stored dictionaries.
class PowerSnapshot {
public:
    PowerSnapshot(Timestamp date, PropertyDictionary registry,
                  std::optional<PropertyDictionary> powerSource,
                  std::optional<PropertyDictionary> adapterDetails, std::vector<Reading> sensors,
                  std::optional<PropertyDictionary> chargeStatus);

    // The snapshot held before the first tick: no data, every derived value absent or false.
    static PowerSnapshot empty(Timestamp date);

    // Stored inputs.
    Timestamp date() const { return m_date; }
    const PropertyDictionary& registry() const { return m_registry; }
    const std::optional<PropertyDictionary>& powerSource() const { return m_powerSource; }
    const std::optional<PropertyDictionary>& adapterDetails() const { return m_adapterDetails; }
    const std::vector<Reading>& sensors() const { return m_sensors; }
    const std::optional<PropertyDictionary>& chargeStatus() const { return m_chargeStatus; }

    // Computed at construction.
    const std::vector<Reading>& temperatures() const { return m_temperatures; }
    const std::vector<ZoneTemperatures>& temperaturesByZone() const {
        return m_temperaturesByZone;
    }
    const std::optional<Reading>& hottestSensor() const { return m_hottestSensor; }
    std::optional<double> usbInputVoltage() const { return m_usbInputVoltage; }
    std::optional<double> usbInputCurrent() const { return m_usbInputCurrent; }
    std::optional<double> wirelessInputVoltage() const { return m_wirelessInputVoltage; }
    std::optional<double> wirelessInputCurrent() const { return m_wirelessInputCurrent; }
    std::optional<double> batteryRailVoltage() const { return m_batteryRailVoltage; }
    std::optional<double> batteryRailCurrent() const { return m_batteryRailCurrent; }
    std::optional<double> inputWatts() const { return m_inputWatts; }
    std::optional<double> batteryWatts() const { return m_batteryWatts; }
    const std::map<ThermalZone, Reading>& zoneHottest() const { return m_zoneHottest; }

    // Battery and adapter readout, computed on each call.
    bool isCharging() const;
    bool externalConnected() const;
    bool isFullyCharged() const;
    std::optional<std::int64_t> percent() const;
    bool isFinishingCharge() const;
    bool lowPowerModeActive() const;
    std::optional<QString> rawChargeStatus() const;
    bool isChargingOnHold() const;
    // Untranslated source text; translate with the "PowerSnapshot" context.
    QString statusText() const;
    std::optional<std::int64_t> timeRemainingMinutes() const;
    // The time above was worked out from the energy and the power, not reported.
    bool timeRemainingIsEstimate() const;
    // The percentage is a rough figure from a coarse level, not a measurement.
    bool percentIsApproximate() const;
    std::optional<std::int64_t> cycleCount() const;
    std::optional<std::int64_t> designCapacity() const;
    std::optional<std::int64_t> maxCapacity() const;
    // The pack's own energy in watt-hours (as designed, and when full now), where the battery
    // states it; absent for a battery that gives only a charge in mAh.
    std::optional<double> designEnergyWattHours() const;
    std::optional<double> fullEnergyWattHours() const;
    std::optional<PropertyDictionary> adapter() const;
    // The same dictionary without a copy: null when there is none; valid while this
    // snapshot lives.
    const PropertyDictionary* adapterDictionary() const;
    std::optional<QString> adapterName() const;
    std::optional<QString> adapterManufacturer() const;
    std::optional<QString> adapterModel() const;
    std::optional<QString> adapterSerial() const;
    std::optional<QString> adapterSource() const;
    bool isWirelessInput() const;
    std::vector<PDProfile> pdProfiles() const;
    std::optional<PDProfile> activeProfile() const;
    std::optional<double> adapterRatedWatts() const;
    std::optional<double> adapterUtilisation() const;

    friend bool operator==(const PowerSnapshot& a, const PowerSnapshot& b);
    std::size_t hash() const;

private:
    Timestamp m_date;
    PropertyDictionary m_registry;
    std::optional<PropertyDictionary> m_powerSource;
    std::optional<PropertyDictionary> m_adapterDetails;
    std::vector<Reading> m_sensors;
    std::optional<PropertyDictionary> m_chargeStatus;

    std::vector<Reading> m_temperatures;
    std::vector<ZoneTemperatures> m_temperaturesByZone;
    std::optional<Reading> m_hottestSensor;
    std::optional<double> m_usbInputVoltage;
    std::optional<double> m_usbInputCurrent;
    std::optional<double> m_wirelessInputVoltage;
    std::optional<double> m_wirelessInputCurrent;
    std::optional<double> m_batteryRailVoltage;
    std::optional<double> m_batteryRailCurrent;
    std::optional<double> m_inputWatts;
    std::optional<double> m_batteryWatts;
    std::map<ThermalZone, Reading> m_zoneHottest;
};

} // namespace corvane

template <> struct std::hash<corvane::PDProfile> {
    std::size_t operator()(const corvane::PDProfile& p) const noexcept {
        return corvane::hashAll(p.index, p.voltageMillivolts, p.currentMilliamps);
    }
};

template <> struct std::hash<corvane::ZoneTemperatures> {
    std::size_t operator()(const corvane::ZoneTemperatures& z) const noexcept {
        std::size_t seed = corvane::hashAll(z.zone, z.hottest);
        for (const auto& reading : z.readings) {
            corvane::hashCombine(seed, std::hash<corvane::Reading>{}(reading));
        }
        return seed;
    }
};

template <> struct std::hash<corvane::PowerSnapshot> {
    std::size_t operator()(const corvane::PowerSnapshot& s) const noexcept { return s.hash(); }
};
