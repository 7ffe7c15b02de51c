#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvane {

class Preferences;
enum class AlertKind;

// The settings sheet's "Notifications": a switch for each kind of notice, kept with the
// preferences, where the process that records (the background recorder, or this window
// while none runs) reads them before it tells anything.
class NotificationSwitches : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The notification switches are handed out by the monitor model.")
    Q_PROPERTY(bool charged READ charged WRITE setCharged NOTIFY changed)
    Q_PROPERTY(bool slowedByHeat READ slowedByHeat WRITE setSlowedByHeat NOTIFY changed)
    Q_PROPERTY(bool chargerLimited READ chargerLimited WRITE setChargerLimited NOTIFY changed)
    Q_PROPERTY(bool accessoryLow READ accessoryLow WRITE setAccessoryLow NOTIFY changed)
    Q_PROPERTY(QString note READ note CONSTANT)
public:
    explicit NotificationSwitches(Preferences& preferences, QObject* parent = nullptr);

    bool charged() const;
    bool slowedByHeat() const;
    bool chargerLimited() const;
    bool accessoryLow() const;
    void setCharged(bool on);
    void setSlowedByHeat(bool on);
    void setChargerLimited(bool on);
    void setAccessoryLow(bool on);
    QString note() const;

Q_SIGNALS:
    void changed();

private:
    bool isOn(AlertKind kind) const;
    void set(AlertKind kind, bool on);

    Preferences& m_preferences;
};

} // namespace corvane
