#include "model/charge_limit.h"

#include <algorithm>
#include <cmath>

namespace corvane {

std::optional<ChargeLimit> chargeLimit(const PowerSnapshot& snapshot) {
    const auto end = integerValue(snapshot.registry(), keys::registry::chargeLimitEnd);
    if (!end || *end < 1 || *end > 100) {
        return std::nullopt;
    }
    const auto start = integerValue(snapshot.registry(), keys::registry::chargeLimitStart);
    ChargeLimit limit{*end, start, start.has_value()};
    if (limit.start && (*limit.start < 1 || *limit.start >= *end)) {
        limit.start.reset();
    }
    return limit;
}

std::optional<QString> batteryName(const PowerSnapshot& snapshot) {
    return textValue(snapshot.registry(), keys::registry::batteryName);
}

std::optional<QString> batteryDriver(const PowerSnapshot& snapshot) {
    return textValue(snapshot.registry(), keys::registry::batteryDriver);
}

bool isHeldAtLimit(const PowerSnapshot& snapshot) {
    const auto limit = chargeLimit(snapshot);
    const auto level = snapshot.percent();
    return snapshot.isChargingOnHold() && limit && limit->limits() && level &&
           *level >= limit->resumesBelow();
}

bool chargesToLimit(const PowerSnapshot& snapshot) {
    const auto limit = chargeLimit(snapshot);
    const auto level = snapshot.percent();
    return snapshot.isCharging() && limit && limit->limits() && level && *level < limit->end;
}

std::optional<std::int64_t> minutesToLimitOrFull(const PowerSnapshot& snapshot) {
    const auto minutes = snapshot.timeRemainingMinutes();
    // A time the reader worked out from the energy already counts to the limit.
    if (!minutes || !chargesToLimit(snapshot) || snapshot.timeRemainingIsEstimate()) {
        return minutes;
    }
    // The driver counts to 100 %; charging stops at the limit. Charging slows near full, so
    // the share of the way is an upper bound of the share of the time.
    const auto level = *snapshot.percent();
    const double left = double(chargeLimit(snapshot)->end - level) / double(100 - level);
    return std::max<std::int64_t>(1, std::llround(double(*minutes) * left));
}

} // namespace corvane
