/*
 * Follows the live figures published on the session bus by one or more publishers, each tracked by
 * a Source that keeps its own copy of the properties. A Source subscribes to PropertiesChanged,
 * reads everything with GetAll whenever the publisher's name gains an owner, and empties its copy
 * when the name loses its owner. Every update re-emits the subscription's changed signal.
 * figures() then takes the first Source, in the given order, that holds any properties.
 */
#include "app/live_figures_subscription.h"

#include "monitor/live_figures_service.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace corvane {

namespace {

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

// One publisher: its properties while its name has an owner that answers for them.
class LiveFiguresSubscription::Source : public QObject {
    Q_OBJECT
public:
    Source(QDBusConnection bus, LiveFiguresPublisher publisher, LiveFiguresSubscription& owner)
        : m_bus(std::move(bus)), m_publisher(std::move(publisher)), m_owner(owner),
          m_watcher(m_publisher.service, m_bus,
                    QDBusServiceWatcher::WatchForRegistration |
                        QDBusServiceWatcher::WatchForUnregistration) {
        // The signal first, so that no change falls between the read and the subscription.
        m_bus.connect(m_publisher.service, m_publisher.path, kProperties,
                      QStringLiteral("PropertiesChanged"), this,
                      SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
        // A publisher that starts later is read whole on registration; one that is already up is
        // read at once below.
        connect(&m_watcher, &QDBusServiceWatcher::serviceRegistered, this, &Source::readAll);
        connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
            // Losing the owner empties the copy, so figures() skips this publisher and falls to
            // the next.
            m_properties.clear();
            Q_EMIT m_owner.changed();
        });
        if (m_bus.interface() && m_bus.interface()->isServiceRegistered(m_publisher.service)) {
            readAll();
        }
    }

    // Removes the match the constructor added, with the same arguments, since disconnect
    // identifies the match by them.
    ~Source() override {
        m_bus.disconnect(m_publisher.service, m_publisher.path, kProperties,
                         QStringLiteral("PropertiesChanged"), this,
                         SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    }

    const QVariantMap& properties() const { return m_properties; }

public Q_SLOTS:
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated) {
        // Changes to other interfaces on the same path are ignored.
        if (interface != liveFiguresInterface)
            return;
        // Changed values are merged over the copy and invalidated names are dropped, e.g. {A:1,
        // B:2} with changed {B:3} and invalidated [A] becomes {B:3}.
        for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
            m_properties.insert(it.key(), it.value());
        }
        for (const QString& name : invalidated)
            m_properties.remove(name);
        Q_EMIT m_owner.changed();
    }

private:
    void readAll() {
        QDBusMessage call = QDBusMessage::createMethodCall(m_publisher.service, m_publisher.path,
                                                           kProperties, QStringLiteral("GetAll"));
        call << liveFiguresInterface;
        auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending] {
            pending->deleteLater();
            const QDBusPendingReply<QVariantMap> reply = *pending;
            // An older Corvane has no figures: it stays without them.
            m_properties = reply.isError() ? QVariantMap() : reply.value();
            Q_EMIT m_owner.changed();
        });
    }

    QDBusConnection m_bus;
    LiveFiguresPublisher m_publisher;
    LiveFiguresSubscription& m_owner;
    QDBusServiceWatcher m_watcher;
    QVariantMap m_properties;
};

LiveFiguresSubscription::LiveFiguresSubscription(
    QDBusConnection bus, const std::vector<LiveFiguresPublisher>& publishers, QObject* parent)
    : QObject(parent) {
    for (const LiveFiguresPublisher& publisher : publishers) {
        // The publishers' order is kept, and figures() prefers them in that order.
        m_sources.push_back(std::make_unique<Source>(bus, publisher, *this));
    }
}

LiveFiguresSubscription::~LiveFiguresSubscription() = default;

std::optional<LiveFigures> LiveFiguresSubscription::figures() const {
    for (const auto& source : m_sources) {
        if (!source->properties().isEmpty())
            return liveFiguresFromProperties(source->properties());
    }
    return std::nullopt;
}

} // namespace corvane

#include "live_figures_subscription.moc"
