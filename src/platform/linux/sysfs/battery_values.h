#pragma once

#include "platform/linux/sysfs/power_supply.h"
#include "platform/linux/sysfs/supply_files.h"
#include "platform/linux/sysfs/supply_numbers.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// One reading of a battery's attributes, and what follows from the readings of all of them.
namespace corvane::sysfs {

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

// Every value of the battery whose files are `f`, read now.
BatteryValues readBattery(const BatteryFiles& f);

// The rounded mean of a percentage over the batteries that state it (`percentOf`, such as
// BatteryValues::percent); none when no battery does.
std::optional<std::int64_t> meanPercent(
    const std::vector<BatteryValues>& batteries,
    std::optional<std::int64_t> (BatteryValues::*percentOf)() const);

// The average of the batteries' level-based percentages, for batteries that give no better.
std::optional<std::int64_t> approximatePercent(const std::vector<BatteryValues>& batteries);

// Minutes to full (up to the charge limit where one is set) or to empty, worked out from the
// energy still missing or left and the power measured now; nothing when a battery lacks the
// figures, when the batteries neither charge nor discharge, or when the power is so small
// (under 1 % of the pack per hour) that the answer would be days and mean nothing.
std::optional<std::int64_t> estimatedMinutes(const std::vector<BatteryValues>& batteries);

} // namespace corvane::sysfs
