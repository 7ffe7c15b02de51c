#pragma once

#include "model/timestamp.h"

#include <QDateTime>

namespace corvane {

// Where the engine gets its time: wall time for dates. Tests and replays supply their own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Timestamp now() const = 0;
};

// The system's wall clock. Defined here, inline, so that the platform readers can use it
// without linking the monitor library.
class SystemClock final : public Clock {
public:
    Timestamp now() const override {
        return Timestamp::fromUnixSeconds(
            static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
    }
};

} // namespace corvane
