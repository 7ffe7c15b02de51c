/*
 * Turns the state of the recorder's systemd user unit into what the settings switch shows and into
 * a plain yes or no for whether recording happens in the background now. Both answers rest on
 * running(), which groups the unit's active states. recorderToggle() first rules out an
 * unreachable manager and a missing unit, in that order. Otherwise it derives the switch position
 * and whether it can be used, picks one note, and puts any failure text in front of that note.
 */
#include "ui/settings/background_recorder_rules.h"

#include <QCoreApplication>

namespace corvane {

namespace {

// This file's texts, translated in the context "BackgroundRecorder".
struct BackgroundRecorderTexts {
    Q_DECLARE_TR_FUNCTIONS(BackgroundRecorder)
};

// Counts the unit as running while it is up or coming up; any other state, such as failed, counts
// as stopped.
bool running(const QString& activeState) {
    return activeState == QLatin1String("active") || activeState == QLatin1String("activating") ||
           activeState == QLatin1String("reloading");
}

} // namespace

// All three must hold: a unit that is enabled but not yet started gives false, so texts do not
// claim recording that has not begun.
bool recordsInBackground(const RecorderUnitState& state) {
    return state.managerReachable && state.installed && running(state.activeState);
}

RecorderToggle recorderToggle(const RecorderUnitState& state) {
    RecorderToggle toggle;
    // The early returns leave enabled and checked at their false defaults, so the switch is greyed
    // out and off, with only the reason shown.
    if (!state.managerReachable) {
        toggle.note = BackgroundRecorderTexts::tr("Not available: no systemd user manager answers in this session, so "
                         "Corvane cannot run in the background here. Charges are recorded "
                         "while the window is open.");
        return toggle;
    }
    if (!state.installed) {
        toggle.note = BackgroundRecorderTexts::tr("Not available: the background recorder (%1) is not installed with "
                         "this copy of Corvane. Charges are recorded while the window is open.")
                          .arg(kRecorderUnit);
        return toggle;
    }
    // On means it runs now or starts at the next login; a switch left on over a recorder
    // that stopped says so rather than pretend.
    toggle.checked = state.busy ? state.requestedOn : state.enabled || running(state.activeState);
    // Blocks a second change while one is still going.
    toggle.enabled = !state.busy;
    if (state.busy) {
        toggle.note = state.requestedOn ? BackgroundRecorderTexts::tr("Starting the background recorder…")
                                        : BackgroundRecorderTexts::tr("Stopping the background recorder…");
    } else if (toggle.checked && running(state.activeState)) {
        toggle.note = BackgroundRecorderTexts::tr("Charges are recorded in the background, with the window open or "
                         "closed, for as long as you are logged in and the device is awake.");
    } else if (toggle.checked) {
        toggle.note = state.activeState == QLatin1String("failed")
                          ? BackgroundRecorderTexts::tr("The background recorder stopped after an error; it starts again "
                               "at the next login. \"journalctl --user -u %1\" says why.")
                                .arg(kRecorderUnit)
                          : BackgroundRecorderTexts::tr("The background recorder starts at the next login.");
    } else {
        toggle.note = BackgroundRecorderTexts::tr("Charges are recorded only while the window is open.");
    }
    // The failure text is put in front and the state's note kept after it, e.g. "Could not change
    // the background recorder: X. Charges are recorded only while the window is open."
    if (!state.failure.isEmpty()) {
        toggle.note = BackgroundRecorderTexts::tr("Could not change the background recorder: %1.").arg(state.failure) +
                      QLatin1Char(' ') + toggle.note;
    }
    return toggle;
}

} // namespace corvane
