#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusPendingCall;

namespace corvane {

// Shows notifications on the desktop: through org.freedesktop.Notifications, or inside a
// sandbox (Flatpak), where that service is not reachable, through the desktop portal's
// org.freedesktop.portal.Notification. Calls are asynchronous and never waited for; a
// notification that could not be shown is said once through `failed`, and the next one is
// tried all the same (the notification service may start later than we do).
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    enum class Route { notificationService, portal };

    explicit DesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(),
                                  Route route = routeForThisProcess(), QObject* parent = nullptr);

    // The portal inside a Flatpak sandbox (it has /.flatpak-info), else the service.
    static Route routeForThisProcess();

    // `tag` names the notice for the portal, which keeps one notification per id.
    void show(const QString& tag, const QString& title, const QString& body);

    // Runs the event loop until every call made has been answered, or `timeoutMs` passed.
    void waitUntilSent(int timeoutMs);

Q_SIGNALS:
    // A notification could not be shown, with the bus's reason; said once until one works.
    void failed(const QString& reason);

private:
    void watchReply(const QDBusPendingCall& call);

    QDBusConnection m_bus;
    Route m_route;
    bool m_saidFailure = false;
    int m_pending = 0;
};

} // namespace corvane
