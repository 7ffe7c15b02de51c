#pragma once

#include <QString>

namespace corvane {

// What the settings sheet knows about the background recorder's systemd user unit.
struct RecorderUnitState {
    bool managerReachable = false; // systemd's user manager answered on the session bus
    bool installed = false;        // it knows corvane-recorder.service
    bool enabled = false;          // started at login (the unit file is enabled)
    QString activeState;           // the unit's ActiveState: "active", "inactive", "failed", ...
    bool busy = false;             // a start or stop is on its way
    bool requestedOn = false;      // which of the two, while busy
    QString failure;               // why the last change asked for did not happen
};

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

// The recorder's unit, as installed with the program.
inline const QString kRecorderUnit = QStringLiteral("corvane-recorder.service");

} // namespace corvane
