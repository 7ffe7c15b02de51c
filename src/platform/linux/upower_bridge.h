#pragma once

// The accessory bridge's backend on Linux: UPower's devices, cached from its signals and
// from asynchronous calls, presented as device objects of an in-memory object runtime.

#include "model/property_value.h"
#include "platform/bridge/memory_object_runtime.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

// UPower's devices as last reported. Filled by one EnumerateDevices and one GetAll per
// device, then kept current by DeviceAdded, DeviceRemoved and PropertiesChanged; when UPower
// leaves the bus the cache empties, and it is filled again when UPower returns. Reading the
// cache never talks to the bus.
class UPowerDeviceCache final : public QObject {
    Q_OBJECT
public:
    static inline const QString service = QStringLiteral("org.freedesktop.UPower");
    static inline const QString path = QStringLiteral("/org/freedesktop/UPower");
    static inline const QString interface = QStringLiteral("org.freedesktop.UPower");
    static inline const QString deviceInterface = QStringLiteral("org.freedesktop.UPower.Device");

    explicit UPowerDeviceCache(QDBusConnection bus, QObject* parent = nullptr);

    // The accessories among the devices whose properties have arrived (system power supplies
    // left out), in the order UPower listed them.
    std::vector<PropertyDictionary> accessories() const;
    // How many devices the cache holds properties for, accessories or not.
    int loadedDeviceCount() const;

    struct LoadedDevice {
        QString path;
        QVariantMap properties;
    };
    // The device of a power supply by its kernel name ("BAT0"), which UPower reports as the
    // NativePath (the whole sysfs path in older versions), once its properties have arrived.
    std::optional<LoadedDevice> supplyNamed(const QString& name) const;
    // True from construction until UPower has answered the first enumeration and the first
    // properties of every device it listed (or failed to: an error settles it too).
    bool awaitingFirstList() const { return m_awaitingFirstList; }

Q_SIGNALS:
    // The first list has arrived (awaitingFirstList() turned false).
    void firstListArrived();
    // A device came, went or changed.
    void devicesChanged();
    // A device came or went.
    void membershipChanged();

private Q_SLOTS:
    void onDeviceAdded(const QDBusMessage& message);
    void onDeviceRemoved(const QDBusMessage& message);
    void onPropertiesChanged(const QDBusMessage& message);
    void onServiceRegistered();
    void onServiceUnregistered();

private:
    struct Device {
        QString path;
        std::optional<QVariantMap> properties; // absent until GetAll answers
    };

    void enumerate();
    void addDevice(const QString& devicePath);
    void fetch(const QString& devicePath);
    Device* find(const QString& devicePath);
    // Ends the wait for the first list once nothing of it is outstanding.
    void settleFirstList();

    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcher;
    std::vector<Device> m_devices;
    // Incremented whenever UPower leaves the bus, so that late replies are dropped.
    quint64 m_epoch = 0;
    bool m_awaitingFirstList = true;
    bool m_enumerationPending = false;
};

// An object runtime whose controller lists UPower's accessories. Its bundle "loads" when
// UPower is on the system bus (or can be started there); otherwise loading fails with
// "UPower is not running on the system bus".
class UPowerObjectRuntime final : public MemoryObjectRuntime {
public:
    explicit UPowerObjectRuntime(QDBusConnection bus);
    ~UPowerObjectRuntime() override;

    // The process environment.
    std::optional<QString> environmentValue(const QString& name) const override;
    BundleLoad loadBundle(const QString& path) override;

    const UPowerDeviceCache& cache() const { return *m_cache; }
    bool awaitingFirstDeviceList() const override { return m_cache->awaitingFirstList(); }

private:
    QDBusConnection m_bus;
    std::unique_ptr<UPowerDeviceCache> m_cache;
};

} // namespace corvane
