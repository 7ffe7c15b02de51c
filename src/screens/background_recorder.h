#pragma once

#include "screens/background_recorder_rules.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QDBusPendingCall;
class QDBusMessage;

namespace corvane {

// The settings sheet's "Record charges in the background": starts and enables, or stops and
// disables, the recorder's systemd user unit through the user manager on the session bus
// (org.freedesktop.systemd1). Every call is asynchronous; the state is read again after each
// change and whenever refresh() is asked for (the sheet opening).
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
    bool recordsInBackground() const { return corvane::recordsInBackground(m_state); }
    // The sheet's note on when charges are recorded, as true with the recorder on or off.
    QString recordingNote() const;
    const RecorderUnitState& state() const { return m_state; }

    // Reads the unit's state again.
    Q_INVOKABLE void refresh();
    // Starts and enables (on), or stops and disables (off) the unit.
    Q_INVOKABLE void setRecording(bool on);

Q_SIGNALS:
    void changed();
    // A refresh or a change has run its course.
    void settled();

private:
    RecorderToggle toggle() const { return recorderToggle(m_state); }
    void update(const std::function<void(RecorderUnitState&)>& change);
    // Calls the manager; `next` runs with the reply, or the chain ends with `failure` set.
    void callManager(const QString& method, const QVariantList& arguments,
                     std::function<void(const QDBusMessage&)> next);
    void readActiveState();

    QDBusConnection m_bus;
    RecorderUnitState m_state;
    quint64 m_round = 0; // answers to an older refresh are dropped
};

} // namespace corvane
