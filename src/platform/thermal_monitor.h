#pragma once

#include "model/clock.h"
#include "model/timestamp.h"
#include "platform/readers.h"

#include <QDateTime>
#include <QObject>
#include <cstdint>
#include <memory>

namespace corvane {

// Raw thermal state values: 0 nominal, 1 fair, 2 serious, 3 critical; other values may
// appear and are shown as unknown.
using ThermalState = std::int64_t;

// The device counts as thermally throttled in the serious and critical states only.
constexpr bool isThrottled(ThermalState rawState) { return rawState == 2 || rawState == 3; }

// Holds the system's thermal state and low-power flag, and when the current state began.
// The source is read once per monitor tick by poll(); nothing is pushed.
class ThermalMonitor : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool lowPowerMode READ lowPowerMode NOTIFY lowPowerModeChanged)
    Q_PROPERTY(QDateTime stateSince READ stateSinceDateTime NOTIFY stateSinceChanged)
    Q_PROPERTY(bool throttled READ throttled NOTIFY stateChanged)
public:
    // Reads the state and the flag once; `stateSince` is the clock's current time. A null
    // source behaves as a platform without thermal information (nominal, not low power);
    // a null clock is the system clock.
    ThermalMonitor(std::unique_ptr<ThermalSource> source, std::shared_ptr<const Clock> clock,
                   QObject* parent = nullptr);
    ~ThermalMonitor() override;

    // Samples the source; a field that keeps its value stays untouched and raises nothing.
    void poll();

    ThermalState state() const { return m_state; }
    bool lowPowerMode() const { return m_lowPowerMode; }
    Timestamp stateSince() const { return m_stateSince; }
    QDateTime stateSinceDateTime() const { return m_stateSince.toDateTime(); }
    bool throttled() const { return isThrottled(m_state); }
    // Seconds from `stateSince` to the clock's current time.
    Q_INVOKABLE double secondsInState() const { return m_clock->now() - m_stateSince; }

Q_SIGNALS:
    void stateChanged();
    void lowPowerModeChanged();
    void stateSinceChanged();

private:
    std::unique_ptr<ThermalSource> m_source;
    std::shared_ptr<const Clock> m_clock;
    ThermalState m_state = 0;
    bool m_lowPowerMode = false;
    Timestamp m_stateSince;
};

} // namespace corvane
