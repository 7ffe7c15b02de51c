/*
 * Keeps a local copy of UPower's device list and each device's properties. An asynchronous
 * EnumerateDevices call and one GetAll call per device fill it, and the DeviceAdded, DeviceRemoved
 * and PropertiesChanged signals keep it current. A device enters m_devices without properties
 * until its GetAll answers. settleFirstList ends the initial wait once the enumeration reply is in
 * and no listed device still lacks properties. Each reply handler captures m_epoch at send time,
 * and onServiceUnregistered increments it, so answers from a UPower that has left are ignored.
 * UPowerObjectRuntime republishes the cache's accessories on devicesChanged and notifies
 * controller observers on membershipChanged.
 */
#include "platform/linux/upower_bridge.h"

#include "platform/linux/linux_platform_dbus.h"
#include "platform/linux/upower_accessories.h"

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <algorithm>

namespace corvane {

namespace {

// Marked for translation here but translated only where it is used, in loadBundle, under the same
// context.
const char* const upowerMissing =
    QT_TRANSLATE_NOOP("UPowerObjectRuntime", "UPower is not running on the system bus");

// The object path carried by a DeviceAdded/DeviceRemoved signal ("o", or "s" in old UPower).
QString pathArgument(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.isEmpty()) {
        return {};
    }
    const QVariant& first = arguments.constFirst();
    // A typed object path is read directly; any other argument goes through dbus::textOf, and an
    // unreadable one yields an empty path, which addDevice ignores and onDeviceRemoved never
    // finds.
    if (first.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
        return first.value<QDBusObjectPath>().path();
    }
    return dbus::textOf(first).value_or(QString());
}

} // namespace

UPowerDeviceCache::UPowerDeviceCache(QDBusConnection bus, QObject* parent)
    : QObject(parent),
      m_bus(std::move(bus)),
      m_watcher(service, m_bus,
                QDBusServiceWatcher::WatchForRegistration |
                    QDBusServiceWatcher::WatchForUnregistration) {
    // With a disconnected bus the constructor returns before subscribing or enumerating, so the
    // cache stays empty for its whole life.
    if (!m_bus.isConnected()) {
        m_awaitingFirstList = false; // nothing will ever come
        return;
    }
    connect(&m_watcher, &QDBusServiceWatcher::serviceRegistered, this,
            &UPowerDeviceCache::onServiceRegistered);
    connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            &UPowerDeviceCache::onServiceUnregistered);
    m_bus.connect(service, path, interface, QStringLiteral("DeviceAdded"), this,
                  SLOT(onDeviceAdded(QDBusMessage)));
    m_bus.connect(service, path, interface, QStringLiteral("DeviceRemoved"), this,
                  SLOT(onDeviceRemoved(QDBusMessage)));
    // Every device object of UPower; the path is checked against the cache.
    m_bus.connect(service, QString(), dbus::kPropertiesInterface,
                  QStringLiteral("PropertiesChanged"), this,
                  SLOT(onPropertiesChanged(QDBusMessage)));
    // Signals are subscribed before the first EnumerateDevices, so a device appearing while the
    // call is in flight still arrives via DeviceAdded; addDevice ignores a path already present.
    enumerate();
}

std::vector<PropertyDictionary> UPowerDeviceCache::accessories() const {
    std::vector<PropertyDictionary> result;
    // Devices still waiting for GetAll are skipped; upower::accessoryProperties decides which
    // loaded devices count as accessories and yields nothing for the rest.
    for (const Device& device : m_devices) {
        if (!device.properties) {
            continue;
        }
        if (auto accessory = upower::accessoryProperties(*device.properties, device.path)) {
            result.push_back(std::move(*accessory));
        }
    }
    return result;
}

int UPowerDeviceCache::loadedDeviceCount() const {
    int count = 0;
    for (const Device& device : m_devices) {
        count += device.properties ? 1 : 0;
    }
    return count;
}

std::optional<UPowerDeviceCache::LoadedDevice>
UPowerDeviceCache::supplyNamed(const QString& name) const {
    if (name.isEmpty()) {
        return std::nullopt;
    }
    // Matches the bare name or any NativePath ending in "/name": "BAT0" matches "BAT0" and
    // "/sys/class/power_supply/BAT0" but not "XBAT0". The first match in list order wins.
    const QString suffix = QLatin1Char('/') + name;
    for (const Device& device : m_devices) {
        if (!device.properties) {
            continue;
        }
        const QString native =
            dbus::textOf(device.properties->value(QStringLiteral("NativePath"))).value_or(QString());
        if (native == name || native.endsWith(suffix)) {
            return LoadedDevice{device.path, *device.properties};
        }
    }
    return std::nullopt;
}

// The returned pointer points into m_devices and is invalidated when the vector grows or has an
// element erased, so callers use it at once.
UPowerDeviceCache::Device* UPowerDeviceCache::find(const QString& devicePath) {
    for (Device& device : m_devices) {
        if (device.path == devicePath) {
            return &device;
        }
    }
    return nullptr;
}

void UPowerDeviceCache::settleFirstList() {
    // Once the first list is announced there is nothing to settle, and while EnumerateDevices is
    // outstanding the set of devices to wait for is not yet known.
    if (!m_awaitingFirstList || m_enumerationPending) {
        return;
    }
    const bool fetching = std::any_of(m_devices.begin(), m_devices.end(),
                                      [](const Device& d) { return !d.properties; });
    // For example, if enumeration lists three devices, the wait ends with whichever of the three
    // GetAll replies or failures comes last.
    if (!fetching) {
        m_awaitingFirstList = false;
        Q_EMIT firstListArrived();
    }
}

void UPowerDeviceCache::enumerate() {
    m_enumerationPending = true;
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("EnumerateDevices"));
    auto* watcher =
        new QDBusPendingCallWatcher(m_bus.asyncCall(call, dbus::kCallTimeoutMs), this);
    // If UPower leaves before the reply, m_epoch has moved on and the reply is dropped;
    // onServiceUnregistered has already cleared m_enumerationPending.
    const quint64 epoch = m_epoch;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, epoch](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QList<QDBusObjectPath>> reply = *finished;
                if (epoch != m_epoch) {
                    return;
                }
                m_enumerationPending = false;
                // A failed enumeration adds nothing, but settleFirstList still runs, so an error
                // or an empty list ends the first-list wait here.
                if (!reply.isError()) {
                    for (const QDBusObjectPath& devicePath : reply.value()) {
                        addDevice(devicePath.path());
                    }
                }
                settleFirstList();
            });
}

void UPowerDeviceCache::addDevice(const QString& devicePath) {
    if (devicePath.isEmpty()) {
        return;
    }
    // A known path is fetched again rather than duplicated, so a repeated DeviceAdded refreshes
    // that device's properties.
    if (!find(devicePath)) {
        m_devices.push_back({devicePath, std::nullopt});
    }
    fetch(devicePath);
}

void UPowerDeviceCache::fetch(const QString& devicePath) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, devicePath, dbus::kPropertiesInterface,
                                                       QStringLiteral("GetAll"));
    call << deviceInterface;
    auto* watcher =
        new QDBusPendingCallWatcher(m_bus.asyncCall(call, dbus::kCallTimeoutMs), this);
    const quint64 epoch = m_epoch;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, epoch, devicePath](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusMessage reply = finished->reply();
                Device* device = find(devicePath);
                // A reply from before UPower restarted is dropped.
                if (epoch != m_epoch) {
                    return;
                }
                // A device removed meanwhile, or one whose properties cannot be read, is left
                // out (and no longer waited for).
                if (!device || reply.type() != QDBusMessage::ReplyMessage ||
                    reply.arguments().isEmpty()) {
                    // Only a device that was never loaded is erased, so settleFirstList stops
                    // waiting for it; a loaded device keeps its last values when a later refetch
                    // fails.
                    if (device && !device->properties) {
                        // Subtracting data() turns the pointer from find back into an index for
                        // erase.
                        m_devices.erase(m_devices.begin() + (device - m_devices.data()));
                    }
                    settleFirstList();
                    return;
                }
                // A first arrival changes membership as well as content; a refetch changes content
                // only.
                const bool wasNew = !device->properties;
                device->properties = dbus::mapOf(reply.arguments().constFirst());
                Q_EMIT devicesChanged();
                if (wasNew) {
                    Q_EMIT membershipChanged();
                }
                settleFirstList();
            });
}

void UPowerDeviceCache::onDeviceAdded(const QDBusMessage& message) {
    addDevice(pathArgument(message));
}

void UPowerDeviceCache::onDeviceRemoved(const QDBusMessage& message) {
    const QString devicePath = pathArgument(message);
    const auto it = std::find_if(m_devices.begin(), m_devices.end(),
                                 [&](const Device& d) { return d.path == devicePath; });
    if (it == m_devices.end()) {
        return;
    }
    // A device removed before its properties arrived was never visible, so no signal is emitted,
    // but its removal may still complete the first list.
    const bool wasLoaded = it->properties.has_value();
    m_devices.erase(it);
    if (wasLoaded) {
        Q_EMIT devicesChanged();
        Q_EMIT membershipChanged();
    }
    settleFirstList();
}

void UPowerDeviceCache::onPropertiesChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    // The subscription covers every UPower object, so signals for other interfaces, or with fewer
    // than the interface and changed-map arguments, are ignored.
    if (arguments.size() < 2 || dbus::textOf(arguments.at(0)) != deviceInterface) {
        return;
    }
    Device* device = find(message.path());
    if (!device || !device->properties) {
        // Not known yet: the pending GetAll brings the current values.
        return;
    }
    const QVariantMap changed = dbus::mapOf(arguments.at(1));
    for (auto it = changed.constBegin(); it != changed.constEnd(); ++it) {
        // Changed values are merged key by key, leaving all other stored properties as they were.
        device->properties->insert(it.key(), it.value());
    }
    const QStringList invalidated =
        arguments.size() > 2 ? dbus::stringListOf(arguments.at(2)) : QStringList();
    for (const QString& name : invalidated) {
        device->properties->remove(name);
    }
    // Invalidated properties arrive without values, so they are dropped and a GetAll re-reads
    // them.
    if (!invalidated.isEmpty()) {
        fetch(device->path);
    }
    Q_EMIT devicesChanged();
}

// m_awaitingFirstList is never set back to true, so firstListArrived fires at most once even when
// UPower returns.
void UPowerDeviceCache::onServiceRegistered() { enumerate(); }

void UPowerDeviceCache::onServiceUnregistered() {
    // Incrementing the epoch first turns every reply still in flight, enumeration or GetAll, into
    // a no-op when it arrives.
    ++m_epoch;
    m_enumerationPending = false;
    // Counted before clearing, so listeners are told only if a loaded device disappeared.
    const bool hadDevices = loadedDeviceCount() > 0;
    m_devices.clear();
    if (hadDevices) {
        Q_EMIT devicesChanged();
        Q_EMIT membershipChanged();
    }
    settleFirstList(); // nothing more will come from this UPower
}

UPowerObjectRuntime::UPowerObjectRuntime(QDBusConnection bus)
    : m_bus(std::move(bus)), m_cache(std::make_unique<UPowerDeviceCache>(m_bus)) {
    installDeviceController();
    // The connections use the owned cache as their context, so they end with it; each
    // devicesChanged replaces the runtime's whole device list with the current accessories.
    QObject::connect(m_cache.get(), &UPowerDeviceCache::devicesChanged, m_cache.get(),
                     [this] { setDevices(m_cache->accessories()); });
    QObject::connect(m_cache.get(), &UPowerDeviceCache::membershipChanged, m_cache.get(),
                     [this] { controller()->notifyObservers(); });
}

UPowerObjectRuntime::~UPowerObjectRuntime() = default;

std::optional<QString> UPowerObjectRuntime::environmentValue(const QString& name) const {
    // An unset variable gives nothing, while a set one gives its value, even if empty, so the two
    // cases stay distinct.
    if (!qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
        return std::nullopt;
    }
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

BundleLoad UPowerObjectRuntime::loadBundle(const QString& bundlePath) {
    // The base class load always runs, but the outcome returned depends only on whether UPower's
    // name is available on the system bus.
    MemoryObjectRuntime::loadBundle(bundlePath);
    if (!dbus::nameIsAvailable(m_bus, UPowerDeviceCache::service)) {
        return BundleLoad::failed(QCoreApplication::translate("UPowerObjectRuntime", upowerMissing));
    }
    return BundleLoad::loaded();
}

} // namespace corvane
