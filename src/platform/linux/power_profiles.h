#pragma once

// power-profiles-daemon on the system bus: the active profile and the reason performance is
// degraded, as last reported.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace corvane {

// The two values the thermal source reads from power-profiles-daemon.
class PowerProfilesState {
public:
    virtual ~PowerProfilesState() = default;
    // "power-saver", "balanced", "performance", or absent when unknown.
    virtual std::optional<QString> activeProfile() const = 0;
    // "" when performance is not degraded, else the reason(s), e.g. "lap-detected" or
    // "high-operating-temperature"; absent when unknown.
    virtual std::optional<QString> performanceDegraded() const = 0;
};

// A client of both names under which power-profiles-daemon publishes itself: the current
// org.freedesktop.UPower.PowerProfiles and the older net.hadess.PowerProfiles. For each it
// asks GetAll once (again whenever the name reappears) and then follows PropertiesChanged;
// the reads never talk to the bus. When both answer, the current name's values are used.
class PowerProfilesClient final : public QObject, public PowerProfilesState {
    Q_OBJECT
public:
    struct Endpoint {
        QString service;
        QString path;
        QString interface;
    };
    static const std::array<Endpoint, 2>& endpoints();

    explicit PowerProfilesClient(QDBusConnection bus, QObject* parent = nullptr);
    ~PowerProfilesClient() override;

    std::optional<QString> activeProfile() const override;
    std::optional<QString> performanceDegraded() const override;

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void onPropertiesChanged(const QDBusMessage& message);

private:
    struct Source {
        Endpoint endpoint;
        std::unique_ptr<QDBusServiceWatcher> watcher;
        std::optional<QString> activeProfile;
        std::optional<QString> performanceDegraded;
        quint64 epoch = 0; // incremented when the name leaves the bus
    };

    void fetch(std::size_t index);
    void clear(std::size_t index);
    // Stores the values present in a property map; true when something changed.
    bool apply(Source& source, const QVariantMap& properties);

    QDBusConnection m_bus;
    std::array<Source, 2> m_sources;
};

} // namespace corvane
