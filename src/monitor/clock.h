#pragma once

#include "model/timestamp.h"

namespace corvane {

// Where the engine gets its time: wall time for dates. Tests and replays supply their own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Timestamp now() const = 0;
};

// The system's wall clock.
class SystemClock final : public Clock {
public:
    Timestamp now() const override;
};

} // namespace corvane
