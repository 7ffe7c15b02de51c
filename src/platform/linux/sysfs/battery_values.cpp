/*
 * Reads one battery's sysfs attributes into a BatteryValues snapshot, and combines the snapshots
 * of several batteries into shared figures. readBattery reads the live attributes through the
 * battery's open files and copies its fixed design and identity values. It then derives the signed
 * flow from the finished snapshot. meanPercent and estimatedMinutes work only on snapshots already
 * taken, so each tick's figures come from a single reading.
 */
#include "platform/linux/sysfs/battery_values.h"

namespace corvane::sysfs {

namespace {

std::optional<std::int64_t> temperatureDeci(const AttributeFile& file) {
    const auto t = file.readInteger();
    // Below absolute zero or above 1000 °C is no battery temperature: garbage.
    return t && *t >= -2731 && *t <= 10000 ? t : std::nullopt;
}

} // namespace

BatteryValues readBattery(const BatteryFiles& f) {
    BatteryValues v;
    v.name = f.name;
    v.status = f.status.readText();
    v.capacity = f.capacity.readInteger();
    // A capacity outside 0–100 is thrown away, and only then is capacity_level read, so a battery
    // has a level-based percent only when it has no usable capacity.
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
    // Computed last because flowInputs reads status, current, power, voltage and the energy fields
    // filled in above.
    v.flow = batteryFlow(v.flowInputs());
    return v;
}

std::optional<std::int64_t> meanPercent(
    const std::vector<BatteryValues>& batteries,
    std::optional<std::int64_t> (BatteryValues::*percentOf)() const) {
    std::int64_t sum = 0;
    int count = 0;
    for (const auto& b : batteries) {
        if (const auto p = (b.*percentOf)()) {
            sum += *p;
            ++count;
        }
    }
    // Batteries without the percentage are left out of both sum and count: readings 80 and 85 give
    // 165 over 2, passed through roundedDiv.
    return count > 0 ? std::optional(roundedDiv(double(sum), double(count))) : std::nullopt;
}

std::optional<std::int64_t> approximatePercent(const std::vector<BatteryValues>& batteries) {
    return meanPercent(batteries, &BatteryValues::approximatePercent);
}

std::optional<std::int64_t> estimatedMinutes(const std::vector<BatteryValues>& batteries) {
    // Charging wins: if any battery charges, the whole set is treated as charging, even when
    // another one is discharging.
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
        // A single battery without energy figures or power makes the whole estimate nothing rather
        // than a partial one.
        if (!energy || !b.flow.powerUw) {
            return std::nullopt;
        }
        const auto [now, full] = *energy;
        powerUw += *b.flow.powerUw;
        fullUwh += full;
        if (charging) {
            // With a 50 Wh pack and a limit of 80 %, the target is 40 Wh; at 30 Wh now, 10 Wh are
            // still missing. A battery already above its target adds 0.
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
    // Energy in µWh over power in µW gives hours: 10 Wh at 20 W is 0.5 h, or 30 minutes.
    return roundedDiv(remainingUwh / watts * 60.0, 1.0);
}

} // namespace corvane::sysfs
