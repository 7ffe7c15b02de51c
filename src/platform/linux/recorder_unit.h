#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <functional>

class QDBusMessage;

namespace corvane {

// The recorder's unit, as installed with the program.
inline const QString kRecorderUnit = QStringLiteral("corvane-recorder.service");

// What systemd's user manager says of the background recorder's unit.
struct RecorderUnitState {
    bool managerReachable = false; // systemd's user manager answered on the session bus
    bool installed = false;        // it knows corvane-recorder.service
    bool enabled = false;          // started at login (the unit file is enabled)
    QString activeState;           // the unit's ActiveState: "active", "inactive", "failed", ...
    bool busy = false;             // a start or stop is on its way
    bool requestedOn = false;      // which of the two, while busy
    QString failure;               // why the last change asked for did not happen
    friend bool operator==(const RecorderUnitState&, const RecorderUnitState&) = default;
};

// The background recorder's systemd user unit, through the user manager on the session bus
// (org.freedesktop.systemd1): reads its state, and starts and enables or stops and disables
// it. Every call is asynchronous; the state is read again after each change and whenever
// refresh() is asked for.
class RecorderUnit : public QObject {
    Q_OBJECT
public:
    explicit RecorderUnit(QDBusConnection bus = QDBusConnection::sessionBus(),
                          QObject* parent = nullptr);

    const RecorderUnitState& state() const { return m_state; }

    // Reads the unit's state again.
    void refresh();
    // Enables and starts (on), or stops and disables (off) the unit. Nothing happens while
    // a change is on its way.
    void setRunning(bool on);
    // While on, reads the state again whenever systemd says the unit or the unit files
    // changed (a `systemctl --user start`, another window's switch). systemd sends these
    // signals only to clients that subscribed, so following subscribes, and stops doing so
    // when it ends.
    void setFollowing(bool on);

Q_SIGNALS:
    // The state changed.
    void changed();
    // A refresh or a change has run its course.
    void settled();

private Q_SLOTS:
    void systemdChanged();

private:
    void update(const std::function<void(RecorderUnitState&)>& change);
    // Calls the manager; `next` runs with the reply, or the chain ends with `failure` set.
    void callManager(const QString& method, const QVariantList& arguments,
                     std::function<void(const QDBusMessage&)> next);
    void readActiveState();

    QDBusConnection m_bus;
    RecorderUnitState m_state;
    quint64 m_round = 0; // answers to an older refresh are dropped
    bool m_following = false;
    QTimer* m_changeBurst; // a burst of signals is read once
};

} // namespace corvane
