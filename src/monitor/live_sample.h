#pragma once

#include "model/hashing.h"
#include "model/timestamp.h"

#include <optional>

namespace corvane {

class PowerSnapshot;

// One point of the three-minute live history; its identity is `date`. A power the
// snapshot did not report is recorded as 0.
struct LiveSample {
    Timestamp date;
    double inputWatts = 0.0;
    double batteryWatts = 0.0;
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
