#pragma once

// UPower's own charge limit (UPower 1.90.5 and later): a preset pair of thresholds per battery,
// taken from UPower's hardware database or configuration, which UPower writes when its limit is
// switched on, keeps across restarts and writes again when it starts. UPower can only switch its
// preset on or off; it cannot be given other values. Older versions have none of this, which
// shows as the properties being absent from the battery's device object.

#include "platform/linux/charge_limit_client.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace corvane {

class UPowerDeviceCache;

struct UPowerChargeThreshold {
    bool enabled = false;
    std::optional<int> end;   // absent where UPower leaves the end to the firmware
    std::optional<int> start; // absent where the preset has none, or UPower does not write it

    friend bool operator==(const UPowerChargeThreshold&, const UPowerChargeThreshold&) = default;
};

// UPower's limit for a battery from its device object's properties, absent where this UPower has
// no such limit or says the battery does not support one.
std::optional<UPowerChargeThreshold> upowerChargeThreshold(const QVariantMap& deviceProperties);

// What UPower's answer to switching its limit says. UPower refuses a caller polkit does not allow
// with its general error and "Operation is not allowed."; the bus refuses with AccessDenied.
ChargeLimitReply upowerReplyFor(const QString& errorName, const QString& errorMessage);

// UPower's limit for the battery the window shows, followed from UPower's signals, and the switch
// of it. Nothing here blocks: the values come from a cache of UPower's devices, and the switch is
// an asynchronous call whose answer comes as finished().
class UPowerChargeLimit : public QObject {
    Q_OBJECT
public:
    static inline const QString enableMethod = QStringLiteral("EnableChargeThreshold");

    explicit UPowerChargeLimit(QDBusConnection system, QObject* parent = nullptr);
    ~UPowerChargeLimit() override;

    // The battery by its kernel name ("BAT0"), or none.
    void setBattery(const std::optional<QString>& name);
    // UPower's limit for that battery, absent where UPower has none for it (or is not running).
    std::optional<UPowerChargeThreshold> threshold() const { return m_threshold; }
    bool busy() const { return m_busy; }
    // Switches UPower's limit on or off; finished() follows, also when no call could be made.
    void enable(bool on);

Q_SIGNALS:
    void changed();
    void busyChanged();
    void finished(const corvane::ChargeLimitReply& reply);

private:
    void follow();
    void finish(const ChargeLimitReply& reply);

    QDBusConnection m_bus;
    std::unique_ptr<UPowerDeviceCache> m_cache;
    std::optional<QString> m_battery;
    QString m_devicePath;
    std::optional<UPowerChargeThreshold> m_threshold;
    bool m_busy = false;
};

} // namespace corvane
