#pragma once

#include "monitor/charge_alerts.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

namespace corvane {

// The user's two preferences, kept in a settings file and written through on every change
// while writable. A file that cannot be used (a FIFO, a device, unreadable) is neither read
// nor written: the defaults stand and error() says why.
class Preferences : public QObject {
    Q_OBJECT
public:
    static constexpr double defaultBatteryWattHours = 15.0;

    // `file` empty: the user's settings under the application's name.
    explicit Preferences(const QString& file, QObject* parent = nullptr);
    ~Preferences() override;

    // Why the file is not used, else empty.
    QString error() const { return m_error; }
    // Whether changes are saved (not while another process owns the data directory).
    bool writable() const { return m_writable; }
    void setWritable(bool writable) { m_writable = writable; }

    bool keepScreenAwakeWhileCharging() const { return m_keepScreenAwakeWhileCharging; }
    void setKeepScreenAwakeWhileCharging(bool keep);
    double configuredBatteryWattHours() const { return m_configuredBatteryWattHours; }
    void setConfiguredBatteryWattHours(double wattHours);

    // Which notifications the process that records sends, each on unless switched off.
    AlertSwitches notificationSwitches() const { return m_notifications; }
    // The same, read again from the file first: the window sets them, the background
    // recorder sends, and each has the file open on its own.
    AlertSwitches currentNotificationSwitches();
    void setNotificationSwitch(AlertKind kind, bool on);
    // The switches are saved also while the history belongs to another process (a window
    // beside the recorder), since that process reads them; not in a run asked to write nothing.
    void setNotificationsWritable(bool writable) { m_notificationsWritable = writable; }

    // The battery whose UPower charge limit Corvane switched off for one full charge and switches
    // on again once the battery is full, empty when none. Saved like the notification switches,
    // so that a restart of the window in between does not leave the limit off for good.
    QString upowerLimitLiftedFor() const { return m_upowerLimitLiftedFor; }
    void setUPowerLimitLiftedFor(const QString& battery);

Q_SIGNALS:
    void keepScreenAwakeWhileChargingChanged();
    void configuredBatteryWattHoursChanged();
    void notificationSwitchesChanged();

private:
    void save(const QString& key, const QVariant& value);
    void readNotificationSwitches();

    QString m_error; // set while the file is opened, so declared before it
    std::unique_ptr<QSettings> m_settings; // null when the file cannot be used
    bool m_writable = true;
    bool m_keepScreenAwakeWhileCharging = true;
    double m_configuredBatteryWattHours = defaultBatteryWattHours;
    AlertSwitches m_notifications;
    bool m_notificationsWritable = true;
    QString m_upowerLimitLiftedFor;
};

} // namespace corvane
