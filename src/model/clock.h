#pragma once

#include "model/timestamp.h"

#include <QDateTime>
#include <ctime>
#include <optional>

namespace corvane {

// Where the engine gets its time: wall time for dates. Tests and replays supply their own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Timestamp now() const = 0;
    // Seconds on a clock that nobody sets and that goes on while the machine sleeps, from
    // any fixed origin: what tells a wall clock that was set apart from time that passed.
    // Nothing when there is none (a trace's clock, a test's).
    virtual std::optional<double> elapsedSeconds() const { return std::nullopt; }
};

// The system's wall clock.
class SystemClock final : public Clock {
public:
    Timestamp now() const override {
        return Timestamp::fromUnixSeconds(
            static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
    }
    std::optional<double> elapsedSeconds() const override {
        timespec time = {};
        if (::clock_gettime(CLOCK_BOOTTIME, &time) != 0) {
            return std::nullopt;
        }
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
    }
};

} // namespace corvane
