#pragma once

#include "platform/readers.h"

#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace corvane {

// The battery reader over sysfs: /class/power_supply for the batteries and chargers,
// /class/typec and /class/usb_power_delivery for the USB-C charger's identity, its Power
// Delivery menu and the port that sinks. It builds the registry dictionary, the
// power-source list, the adapter details and the charge status with the keys the battery
// and adapter readout reads:
//
//   registry: "Voltage" (mV), "InstantAmperage" (mA, + into the battery, direction from
//     `status` whatever sign the driver uses; see sysfs::batteryFlow), "Temperature"
//     (1/100 °C), "CurrentCapacity" (%; from `capacity_level` with
//     "CurrentCapacityIsApproximate" when that is all there is), "IsCharging",
//     "FullyCharged", "ExternalConnected", "CycleCount", "DesignCapacity" and
//     "NominalChargeCapacity" (mAh; energy-unit batteries converted with the design
//     voltage), "DesignEnergy" and "FullChargeEnergy" (mWh; charge-unit batteries converted
//     with the design voltage), "TimeRemaining" (min; the kernel's, else worked out from the
//     energy and the power, up to the charge limit, with "TimeRemainingIsEstimate"),
//     "AdapterDetails", and for the first battery "BatteryName", "BatteryDriver",
//     "ChargeLimitEnd" and "ChargeLimitStart" (%);
//   power-source list: one dictionary per system battery ("Type" "InternalBattery");
//   adapter details: the charger in use: "Name", "Manufacturer", "Model", "SerialString",
//     "Source", "IsWireless", "UsbHvcMenu" (the partner's source capabilities), the
//     negotiated contract as "Voltage"/"Current", "UsbHvcHvcIndex" when the contract
//     matches exactly one advertised profile, "Watts" (largest advertised profile);
//   charge status: "chargeStatus" "Charging On Hold" when the kernel holds charging.
//
// A key whose source is missing or unreadable is left out. Several batteries are combined
// into one registry entry; accessory batteries (scope Device) are ignored.
//
// File handles stay open between scans; each tick reads every value once with pread and
// lists two directories to notice supplies and Type-C partners coming and going. The four
// operations share one reading of the files per tick (the registry call takes it; the
// other three reuse it once, and read afresh when called again without it).
class SysfsBatteryReader final : public BatteryReader {
public:
    explicit SysfsBatteryReader(QString sysfsRoot = QStringLiteral("/sys"));
    ~SysfsBatteryReader() override;

    // Only "IOPMPowerSource" names the battery; any other class gives nothing. Nothing
    // too when the machine has no battery of its own.
    std::optional<PropertyDictionary> registryProperties(const QString& className) override;
    std::vector<PropertyDictionary> powerSourceList() override;
    // Nothing when no charger is in use.
    std::optional<PropertyDictionary> externalAdapterDetails() override;
    // Nothing when charging is not held (the readout then infers the hold itself).
    std::optional<PropertyDictionary> chargeStatusDictionary() override;
    // 0 when the battery could be examined, -ENODEV when the machine has no battery.
    std::int32_t chargeStatusError() const override { return m_chargeStatusError; }

    struct Topology;
    struct Sample;

private:
    enum Operation { kRegistry, kSourceList, kAdapter, kChargeStatus, kOperationCount };
    const Sample& sampleFor(Operation operation);
    void takeSample();
    bool topologyChanged() const;
    void rescan();

    QString m_root;
    std::unique_ptr<Topology> m_topology;
    std::unique_ptr<Sample> m_sample;
    std::array<bool, kOperationCount> m_consumed{};
    int m_samplesSinceScan = 0;
    std::int32_t m_chargeStatusError = 0;
};

} // namespace corvane
