#pragma once

#include "platform/linux/recorder_unit.h"
#include "ui/settings/background_recorder_rules.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvane {

// The settings sheet's "Record charges in the background": the switch, its note and the
// recorder's unit behind them (RecorderUnit). The unit's state is read again whenever
// refresh() is asked for (the sheet opening).
class BackgroundRecorder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The background recorder switch is handed out by the monitor model.")
    Q_PROPERTY(bool toggleEnabled READ toggleEnabled NOTIFY changed)
    Q_PROPERTY(bool toggleChecked READ toggleChecked NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(bool recordsInBackground READ recordsInBackground NOTIFY changed)
    Q_PROPERTY(QString recordingNote READ recordingNote NOTIFY changed)
public:
    explicit BackgroundRecorder(QDBusConnection bus = QDBusConnection::sessionBus(),
                                QObject* parent = nullptr);

    bool toggleEnabled() const { return toggle().enabled; }
    bool toggleChecked() const { return toggle().checked; }
    QString note() const { return toggle().note; }
    bool recordsInBackground() const { return corvane::recordsInBackground(state()); }
    // The sheet's note on when charges are recorded, as true with the recorder on or off.
    QString recordingNote() const;
    const RecorderUnitState& state() const { return m_unit.state(); }

    // Reads the unit's state again.
    Q_INVOKABLE void refresh();
    // While the sheet is open: reads the state at once, and again whenever systemd says it
    // changed, so that a unit started or stopped elsewhere shows as it is.
    Q_INVOKABLE void setFollowing(bool on);
    // Starts and enables (on), or stops and disables (off) the unit.
    Q_INVOKABLE void setRecording(bool on);

Q_SIGNALS:
    void changed();
    // A refresh or a change has run its course.
    void settled();

private:
    RecorderToggle toggle() const { return recorderToggle(state()); }
    // Tells QML when what the switch shows changed.
    void follow();

    RecorderUnit m_unit;
    RecorderToggle m_shownToggle;
    bool m_shownRecording = false;
};

} // namespace corvane
