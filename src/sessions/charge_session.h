#pragma once

#include "model/energy_accumulator.h"
#include "model/timestamp.h"

#include <QString>
#include <QUuid>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace corvane {

// One stored point of a charge; identity is `offset` (seconds from the session's start).
struct ChargeSample {
    double offset = 0.0;
    double inputWatts = 0.0;
    double batteryWatts = 0.0;
    std::int64_t percent = 0;
    std::optional<double> batteryTemperature;
    std::optional<double> hottestTemperature;
    bool throttled = false;

    friend bool operator==(const ChargeSample&, const ChargeSample&) = default;
};

// One recorded charge from plug-in to unplug; identity is `id`. `end` is absent while open.
struct ChargeSession {
    QUuid id;
    Timestamp start;
    std::optional<Timestamp> end;
    std::int64_t startPercent = 0;
    std::int64_t endPercent = 0;
    EnergyTotals totals;
    std::vector<ChargeSample> samples;
    double peakInputWatts = 0.0;
    double peakBatteryWatts = 0.0;
    std::optional<double> peakBatteryTemperature;
    std::optional<QString> adapterName;
    std::optional<double> adapterRatedWatts;
    bool isWireless = false;
    double throttledSeconds = 0.0;
    // The battery's charge limit (the end, in %) where it held this charge on the charger;
    // absent when no limit held it.
    std::optional<std::int64_t> heldAtLimit;

    // Share of the session's span (to `now` while open) spent throttled, from 0 to 1.
    double throttledFraction(Timestamp now) const;
    // Whether the charger's input was ever measured. A session without an input rail
    // stores 0 W for it throughout, which is no measurement of 0 W.
    bool measuredInput() const;
    // The last moment the session is known to have gone on: its last sample, or as far as
    // its integrated time reaches when that is later (time between two samples counts too).
    Timestamp lastEvidence() const;

    friend bool operator==(const ChargeSession&, const ChargeSession&) = default;
};

// Takes the newest session still open (no end) out of `sessions`; nothing when none is.
std::optional<ChargeSession> takeNewestOpenSession(std::vector<ChargeSession>& sessions);

// A session id in its canonical 36-character form (8-4-4-4-12 hexadecimal digits, either
// case), and nothing else: no braces, no spaces, nothing after it. Nothing when the text
// is not one.
std::optional<QUuid> parseSessionId(std::string_view text);
std::optional<QUuid> parseSessionId(const QString& text);

} // namespace corvane

template <> struct std::hash<corvane::ChargeSample> {
    std::size_t operator()(const corvane::ChargeSample& s) const noexcept;
};
template <> struct std::hash<corvane::ChargeSession> {
    std::size_t operator()(const corvane::ChargeSession& s) const noexcept;
};
