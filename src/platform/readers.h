#pragma once

#include "model/property_value.h"
#include "model/reading.h"
#include "platform/external_battery_device.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

// The battery's registry entry, the power-source list, the adapter details and the charge
// status, as property dictionaries. Implementations never throw: a failed read is absent.
//
// Why dictionaries and not typed records: the program was first written over a phone's
// power-source registry, whose readers (platform/apple) hand over the registry's own
// dictionaries, and the trace format records and replays exactly these dictionaries. The
// Linux readers write the same keys (model/registry_keys.h), so one readout
// (model/power_readout.cpp) serves every source and every recorded trace stays readable.
// Typed figures begin at PowerSnapshot; the few pages that read a dictionary themselves
// spell every key through keys:: as the readers do.
class BatteryReader {
public:
    virtual ~BatteryReader() = default;
    virtual std::optional<PropertyDictionary> registryProperties(const QString& className) = 0;
    virtual std::vector<PropertyDictionary> powerSourceList() = 0;
    virtual std::optional<PropertyDictionary> externalAdapterDetails() = 0;
    // Also sets chargeStatusError() to the result code of the underlying call.
    virtual std::optional<PropertyDictionary> chargeStatusDictionary() = 0;
    virtual std::int32_t chargeStatusError() const = 0;
};

// Named sensor values: charge rails, temperatures, other voltages and currents.
class SensorReader {
public:
    virtual ~SensorReader() = default;
    // Rebuilds the list of sensors; the new list is first read by the next readAll().
    virtual void refreshServices() = 0;
    // Reads the current value of every listed sensor; reads only, never rescans.
    virtual std::vector<Reading> readAll() = 0;
    virtual std::int64_t serviceCount() const = 0;
};

// Status of the accessory bridge: how far it got, and for frameworkMissing, why.
struct BridgeStatus {
    enum class Case {
        frameworkMissing,
        ready,
        controllerClassMissing,
        controllerUnavailable,
        deviceListMissing,
        empty,
    };
    Case value = Case::ready;
    QString message; // only for frameworkMissing

    static BridgeStatus frameworkMissing(QString why) {
        return {Case::frameworkMissing, std::move(why)};
    }
    static BridgeStatus of(Case c) { return {c, {}}; }
    QString caseName() const;

    friend bool operator==(const BridgeStatus&, const BridgeStatus&) = default;
};

// Batteries of connected accessories. Polled; nothing is pushed.
class AccessoryBridge {
public:
    virtual ~AccessoryBridge() = default;
    virtual std::vector<ExternalBatteryDevice> currentDevices() = 0;
    virtual BridgeStatus status() const = 0;
    virtual QString controllerOrigin() const = 0;
    // True while the source of the list has not yet said what is connected (its answer is on
    // the way); a one-shot reading waits for it, bounded.
    virtual bool awaitingFirstDeviceList() const { return false; }
};

// The system's thermal state (raw value: 0 nominal, 1 fair, 2 serious, 3 critical, other
// values possible) and low-power flag, read at each poll.
class ThermalSource {
public:
    virtual ~ThermalSource() = default;
    virtual std::int64_t thermalState() = 0;
    virtual bool isLowPowerModeEnabled() = 0;
};

// A thermal source that always reports nominal and low-power off: the behaviour of a
// platform that has no thermal information.
class NominalThermalSource final : public ThermalSource {
public:
    std::int64_t thermalState() override { return 0; }
    bool isLowPowerModeEnabled() override { return false; }
};

} // namespace corvane
