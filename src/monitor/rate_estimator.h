#pragma once

#include "model/power_snapshot.h"
#include "model/timestamp.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

// One moment at which the battery percentage was first seen at a new value.
struct PercentLogEntry {
    Timestamp date;
    std::int64_t percent = 0;
    friend bool operator==(const PercentLogEntry&, const PercentLogEntry&) = default;
};

// The battery energy that 100 % stands for: the pack's design energy when the battery states
// it, else its design capacity at one cell's 3.87 V, else `configuredWattHours`.
double batteryWattHours(const PowerSnapshot& snapshot, double configuredWattHours);

// The on-battery power estimate: the slope of the battery percentage over its latest
// steps, converted to watts with the battery's energy. Negative while the battery drains.
class RateEstimator {
public:
    static constexpr std::size_t logCapacity = 7;

    // Takes a tick's snapshot; `batteryWattHours` is the energy that 100 % stands for.
    // Returns whether the estimate changed.
    bool update(const PowerSnapshot& snapshot, double batteryWattHours);

    std::optional<double> watts() const { return m_watts; }
    // The latest percentage steps, oldest first.
    const std::vector<PercentLogEntry>& log() const { return m_log; }
    // Whether the battery was charging at the last tick with a percentage.
    std::optional<bool> lastChargingFlag() const { return m_lastChargingFlag; }

private:
    std::optional<double> m_watts;
    std::vector<PercentLogEntry> m_log;
    std::optional<bool> m_lastChargingFlag;
};

} // namespace corvane
