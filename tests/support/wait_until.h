#pragma once

// Waiting in tests: the event loop runs while a test waits, so queued calls, timers and
// D-Bus replies are delivered; every wait is bounded.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>

namespace corvane::testing {

// Runs the event loop until `done` holds or `timeoutMs` passes; returns `done()`.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return done();
}

// Runs the event loop for `ms` milliseconds.
inline void spin(int ms) {
    waitUntil([] { return false; }, ms);
}

} // namespace corvane::testing
