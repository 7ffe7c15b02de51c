#pragma once

#include "monitor/live_figures.h"

#include <QString>

// Live figures the tests of their texts start from.
namespace corvane::testing {

// A laptop charging at 61 W from a 65 W charger, at 69 % and full in 31 minutes.
inline LiveFigures chargingFigures(const QString& source) {
    LiveFigures f;
    f.inputWatts = 65.0;
    f.batteryWatts = 61.24;
    f.percent = 69;
    f.stateText = QStringLiteral("Charging");
    f.state = LiveState::charging;
    f.secondsToFull = 31 * 60;
    f.source = source;
    return f;
}

// `f` after `change` is applied to it: a case that differs from a sample in one figure.
inline LiveFigures with(LiveFigures f, auto change) {
    change(f);
    return f;
}

} // namespace corvane::testing
