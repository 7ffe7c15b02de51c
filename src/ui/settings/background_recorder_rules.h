#pragma once

#include "platform/linux/recorder_unit.h"

#include <QString>

namespace corvane {

// The "Record charges in the background" switch: whether it can be used, whether it is on,
// and the note under it.
struct RecorderToggle {
    bool enabled = false;
    bool checked = false;
    QString note;
    friend bool operator==(const RecorderToggle&, const RecorderToggle&) = default;
};

RecorderToggle recorderToggle(const RecorderUnitState& state);

// Whether charges are being recorded in the background right now, so that texts about
// gaps and the window being closed can say what is true.
bool recordsInBackground(const RecorderUnitState& state);

} // namespace corvane
