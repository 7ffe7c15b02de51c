#pragma once

#include "model/hashing.h"
#include "model/timestamp.h"

#include <QString>
#include <optional>

namespace corvane {

class PowerSnapshot;

// Energy integrated over one charge; stored with each session under these field names.
struct EnergyTotals {
    double inputWattHours = 0.0;
    double batteryWattHours = 0.0;
    double batteryMilliAmpHours = 0.0;
    double integratedSeconds = 0.0;

    friend bool operator==(const EnergyTotals&, const EnergyTotals&) = default;
};

// Turns the snapshots of one charge into energy totals by the trapezoid rule, leaving out
// intervals longer than 10 s (the program was not watching) or not positive.
class EnergyAccumulator {
public:
    struct Sample {
        Timestamp date;
        double inputWatts = 0.0;
        double batteryWatts = 0.0;
        double batteryAmps = 0.0;
        friend bool operator==(const Sample&, const Sample&) = default;
    };

    void reset();
    // Goes on from totals measured before (a charge another process recorded until now); the
    // time until the next snapshot is not integrated, as nobody watched it.
    void resume(const EnergyTotals& totals);
    void add(const PowerSnapshot& snapshot);

    const EnergyTotals& totals() const { return m_totals; }
    const std::optional<Sample>& previous() const { return m_previous; }

private:
    EnergyTotals m_totals;
    std::optional<Sample> m_previous;
};

} // namespace corvane

template <> struct std::hash<corvane::EnergyTotals> {
    std::size_t operator()(const corvane::EnergyTotals& t) const noexcept {
        return corvane::hashAll(t.inputWattHours, t.batteryWattHours, t.batteryMilliAmpHours,
                                t.integratedSeconds);
    }
};
