#include "sessions/charge_session.h"

#include <algorithm>

namespace corvane {

double ChargeSession::throttledFraction(Timestamp now) const {
    const double span = end.value_or(now) - start;
    if (!(span > 0.0)) {
        return 0.0;
    }
    return std::min(throttledSeconds / span, 1.0);
}

bool ChargeSession::measuredInput() const {
    return peakInputWatts > 0.0 || totals.inputWattHours > 0.001;
}

} // namespace corvane

std::size_t std::hash<corvane::ChargeSample>::operator()(
    const corvane::ChargeSample& s) const noexcept {
    return corvane::hashAll(s.offset, s.inputWatts, s.batteryWatts, s.percent,
                            s.batteryTemperature, s.hottestTemperature, s.throttled);
}

std::size_t std::hash<corvane::ChargeSession>::operator()(
    const corvane::ChargeSession& s) const noexcept {
    std::size_t seed = corvane::hashAll(s.id.toString(), s.start, s.end, s.startPercent,
                                        s.endPercent, s.totals);
    for (const auto& sample : s.samples) {
        corvane::hashCombine(seed, std::hash<corvane::ChargeSample>{}(sample));
    }
    corvane::hashCombine(seed, corvane::hashAll(s.peakInputWatts, s.peakBatteryWatts,
                                                s.peakBatteryTemperature, s.adapterName,
                                                s.adapterRatedWatts, s.isWireless,
                                                s.throttledSeconds));
    return seed;
}
