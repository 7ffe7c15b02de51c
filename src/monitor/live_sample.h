#pragma once

#include "model/hashing.h"
#include "model/timestamp.h"

#include <optional>

namespace corvane {

class PowerSnapshot;

// One point of the three-minute live history; its identity is `date`. A figure the
// snapshot did not report stays absent (a chart breaks its line there), never 0.
struct LiveSample {
    Timestamp date;
    std::optional<double> inputWatts;
    std::optional<double> batteryWatts;
    std::optional<double> hottestTemperature;

    static LiveSample from(const PowerSnapshot& snapshot);

    friend bool operator==(const LiveSample&, const LiveSample&) = default;
};

} // namespace corvane

template <> struct std::hash<corvane::LiveSample> {
    std::size_t operator()(const corvane::LiveSample& s) const noexcept {
        return corvane::hashAll(s.date, s.inputWatts, s.batteryWatts, s.hottestTemperature);
    }
};
