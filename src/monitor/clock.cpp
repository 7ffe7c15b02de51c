/*
 * Returns the system wall clock as seconds since the Unix epoch, to the millisecond.
 */
#include "monitor/clock.h"

#include <QDateTime>

namespace corvane {

Timestamp SystemClock::now() const {
    return Timestamp::fromUnixSeconds(static_cast<double>(QDateTime::currentMSecsSinceEpoch()) /
                                      1000.0);
}

} // namespace corvane
