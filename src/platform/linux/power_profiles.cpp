/*
 * Tracks power-profiles-daemon's ActiveProfile and PerformanceDegraded properties under both of
 * its bus names, with one Source per endpoint. Each Source is filled by an asynchronous GetAll at
 * construction and whenever its name registers. It is then updated from PropertiesChanged and
 * emptied when the name leaves. Every update goes through apply(), so changed() fires only when a
 * stored value actually moves. A per-Source epoch lets clear() discard GetAll replies still in
 * flight, and the getters only read what is stored.
 */
#include "platform/linux/power_profiles.h"

#include "platform/linux/linux_platform_dbus.h"

#include <QDBusPendingCallWatcher>

namespace corvane {

// Index order is priority order: the getters scan m_sources from index 0, so the UPower name at 0
// wins over the older name at 1 when both report.
const std::array<PowerProfilesClient::Endpoint, 2>& PowerProfilesClient::endpoints() {
    static const std::array<Endpoint, 2> list = {{
        {QStringLiteral("org.freedesktop.UPower.PowerProfiles"),
         QStringLiteral("/org/freedesktop/UPower/PowerProfiles"),
         QStringLiteral("org.freedesktop.UPower.PowerProfiles")},
        {QStringLiteral("net.hadess.PowerProfiles"), QStringLiteral("/net/hadess/PowerProfiles"),
         QStringLiteral("net.hadess.PowerProfiles")},
    }};
    return list;
}

PowerProfilesClient::PowerProfilesClient(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {
    // Endpoints are filled even without a bus so every Source is well formed; with no connection
    // the constructor stops here and both getters return nullopt.
    for (std::size_t i = 0; i < m_sources.size(); ++i) {
        m_sources[i].endpoint = endpoints()[i];
    }
    if (!m_bus.isConnected()) {
        return;
    }
    for (std::size_t i = 0; i < m_sources.size(); ++i) {
        Source& source = m_sources[i];
        source.watcher = std::make_unique<QDBusServiceWatcher>(
            source.endpoint.service, m_bus,
            QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
        connect(source.watcher.get(), &QDBusServiceWatcher::serviceRegistered, this,
                [this, i] { fetch(i); });
        connect(source.watcher.get(), &QDBusServiceWatcher::serviceUnregistered, this,
                [this, i] { clear(i); });
        // The match covers every interface on that object, so onPropertiesChanged still checks the
        // path and interface name itself.
        m_bus.connect(source.endpoint.service, source.endpoint.path, dbus::kPropertiesInterface,
                      QStringLiteral("PropertiesChanged"), this,
                      SLOT(onPropertiesChanged(QDBusMessage)));
        fetch(i);
    }
}

PowerProfilesClient::~PowerProfilesClient() = default;

std::optional<QString> PowerProfilesClient::activeProfile() const {
    for (const Source& source : m_sources) {
        // An engaged optional ends the search even when it holds an empty string, which for
        // PerformanceDegraded means not degraded, so the older name cannot override it.
        if (source.activeProfile) {
            return source.activeProfile;
        }
    }
    return std::nullopt;
}

std::optional<QString> PowerProfilesClient::performanceDegraded() const {
    for (const Source& source : m_sources) {
        if (source.performanceDegraded) {
            return source.performanceDegraded;
        }
    }
    return std::nullopt;
}

void PowerProfilesClient::fetch(std::size_t index) {
    Source& source = m_sources[index];
    QDBusMessage call = QDBusMessage::createMethodCall(
        source.endpoint.service, source.endpoint.path, dbus::kPropertiesInterface,
        QStringLiteral("GetAll"));
    call << source.endpoint.interface;
    // Asking must not start the daemon: it is read when it runs, not launched for us.
    call.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, dbus::kCallTimeoutMs), this);
    // The epoch at send time; clear() bumps it so a reply from before the name left is dropped.
    // Example: sent at epoch 3, the name unregisters making it 4, and the reply is ignored.
    const quint64 epoch = source.epoch;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, index, epoch](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                Source& target = m_sources[index];
                const QDBusMessage reply = finished->reply();
                // Error replies and empty argument lists leave the stored values as they were.
                if (epoch != target.epoch || reply.type() != QDBusMessage::ReplyMessage ||
                    reply.arguments().isEmpty()) {
                    return;
                }
                if (apply(target, dbus::mapOf(reply.arguments().constFirst()))) {
                    Q_EMIT changed();
                }
            });
}

void PowerProfilesClient::clear(std::size_t index) {
    Source& source = m_sources[index];
    ++source.epoch;
    const bool had = source.activeProfile || source.performanceDegraded;
    source.activeProfile.reset();
    source.performanceDegraded.reset();
    if (had) {
        Q_EMIT changed();
    }
}

bool PowerProfilesClient::apply(Source& source, const QVariantMap& properties) {
    bool changedAny = false;
    // A key absent from the map leaves its field untouched, so a PropertiesChanged carrying one
    // property updates just that one.
    const auto store = [&](const QString& key, std::optional<QString>& field) {
        const auto it = properties.constFind(key);
        if (it == properties.constEnd()) {
            return;
        }
        std::optional<QString> value = dbus::textOf(it.value());
        if (value != field) {
            field = std::move(value);
            changedAny = true;
        }
    };
    store(QStringLiteral("ActiveProfile"), source.activeProfile);
    store(QStringLiteral("PerformanceDegraded"), source.performanceDegraded);
    return changedAny;
}

void PowerProfilesClient::onPropertiesChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2) {
        return;
    }
    const std::optional<QString> interfaceName = dbus::textOf(arguments.at(0));
    for (std::size_t i = 0; i < m_sources.size(); ++i) {
        Source& source = m_sources[i];
        if (message.path() != source.endpoint.path || interfaceName != source.endpoint.interface) {
            continue;
        }
        bool changedAny = apply(source, dbus::mapOf(arguments.at(1)));
        const QStringList invalidated =
            arguments.size() > 2 ? dbus::stringListOf(arguments.at(2)) : QStringList();
        // An invalidated property arrives without a value, so it is read back through GetAll,
        // whose reply emits changed() by itself if it moves anything.
        if (invalidated.contains(QStringLiteral("ActiveProfile")) ||
            invalidated.contains(QStringLiteral("PerformanceDegraded"))) {
            fetch(i);
        }
        if (changedAny) {
            Q_EMIT changed();
        }
    }
}

} // namespace corvane
