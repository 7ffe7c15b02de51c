#pragma once

// The battery's charge limit as the Linux battery reader hands it over in the registry
// dictionary, and what the power model derives from it.

#include "model/power_snapshot.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace corvane {

namespace keys::registry {
// The battery and its driver, the level at which charging stops and the level below which
// it resumes (%), each present only when the driver says.
inline const QString batteryName = QStringLiteral("BatteryName");
inline const QString batteryDriver = QStringLiteral("BatteryDriver");
inline const QString chargeLimitEnd = QStringLiteral("ChargeLimitEnd");
inline const QString chargeLimitStart = QStringLiteral("ChargeLimitStart");
} // namespace keys::registry

// The charge limit a battery's driver holds: charging stops at `end` % and, where the driver
// has a second threshold, resumes below `start` %.
struct ChargeLimit {
    std::int64_t end = 100;
    std::optional<std::int64_t> start; // absent when none is in use (0, or not below the end)
    bool offersStart = false;          // the driver has a start threshold to set

    // The level below which charging starts again: the start where there is one, else the end.
    std::int64_t resumesBelow() const { return start.value_or(end); }
    bool limits() const { return end < 100; }

    friend bool operator==(const ChargeLimit&, const ChargeLimit&) = default;
};

// The charge limit the battery's driver offers, absent where it offers none.
std::optional<ChargeLimit> chargeLimit(const PowerSnapshot& snapshot);
// The battery the limit belongs to and its driver, where the platform names them.
std::optional<QString> batteryName(const PowerSnapshot& snapshot);
std::optional<QString> batteryDriver(const PowerSnapshot& snapshot);
// On hold because the charge reached the limit (not because of something unknown).
bool isHeldAtLimit(const PowerSnapshot& snapshot);
// Charging towards a limit below 100 %: the time to full counts to the limit.
bool chargesToLimit(const PowerSnapshot& snapshot);
// The driver's time to 100 % scaled to the part of the way to the limit that is left (an
// inference), or the time remaining unchanged when not charging to a limit or when it was
// worked out from the energy up to the limit already.
std::optional<std::int64_t> minutesToLimitOrFull(const PowerSnapshot& snapshot);

} // namespace corvane
