/*
 * Backs the background-recording switch with a RecorderUnit, reading its state through
 * recorderToggle and recordsInBackground. The constructor stores what is first shown. follow
 * compares each unit change against that and emits changed only when the switch or the recording
 * status differs.
 */
#include "ui/settings/background_recorder.h"

#include "ui/components/platform_texts.h"

namespace corvane {

BackgroundRecorder::BackgroundRecorder(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_unit(std::move(bus)) {
    m_shownToggle = toggle();
    m_shownRecording = recordsInBackground();
    connect(&m_unit, &RecorderUnit::changed, this, &BackgroundRecorder::follow);
    connect(&m_unit, &RecorderUnit::settled, this, &BackgroundRecorder::settled);
}

QString BackgroundRecorder::recordingNote() const {
    return platform_text::textWhileRecording(QStringLiteral("settings.recording.note"),
                                             recordsInBackground());
}

void BackgroundRecorder::refresh() { m_unit.refresh(); }

void BackgroundRecorder::setFollowing(bool on) {
    // Refreshing first makes the state current at once rather than only at the unit's next change.
    if (on) m_unit.refresh();
    m_unit.setFollowing(on);
}

void BackgroundRecorder::setRecording(bool on) {
    const RecorderToggle now = toggle();
    // A disabled switch, or a request matching the switch's current position, sends nothing to the
    // unit.
    if (!now.enabled || now.checked == on) return;
    m_unit.setRunning(on);
}

void BackgroundRecorder::follow() {
    const RecorderToggle shown = toggle();
    const bool recording = recordsInBackground();
    if (shown == m_shownToggle && recording == m_shownRecording) return;
    m_shownToggle = shown;
    m_shownRecording = recording;
    Q_EMIT changed();
}

} // namespace corvane
