/*
 * Sends desktop notifications over D-Bus, either to the freedesktop notification service or,
 * inside a sandbox, to the portal; the route is fixed at construction. show() builds the method
 * call for that route and sends it asynchronously. watchReply counts outstanding calls in
 * m_pending and keeps m_saidFailure, so failed() fires once per run of failures and is rearmed by
 * the next success. waitUntilSent() spins the event loop on that counter.
 */
#include "platform/linux/desktop_notifications.h"

#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace corvane {

namespace {
const QString kApplicationName = QStringLiteral("Corvane");
const QString kDesktopEntry = QStringLiteral("io.github.corvane.Corvane");
const QString kServiceName = QStringLiteral("org.freedesktop.Notifications");
const QString kServicePath = QStringLiteral("/org/freedesktop/Notifications");
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInterface = QStringLiteral("org.freedesktop.portal.Notification");
// -1 as Notify's expire timeout leaves the display time to the server.
constexpr int kServerDecidesTimeout = -1;
} // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, Route route, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_route(route) {}

DesktopNotifications::Route DesktopNotifications::routeForThisProcess() {
    return QFileInfo::exists(QStringLiteral("/.flatpak-info")) ? Route::portal
                                                              : Route::notificationService;
}

void DesktopNotifications::show(const QString& tag, const QString& title, const QString& body) {
    // Without a bus connection nothing is sent, and the failure counts toward the same once-only
    // report as a failed reply.
    if (!m_bus.isConnected()) {
        if (!m_saidFailure) Q_EMIT failed(QStringLiteral("no session bus"));
        m_saidFailure = true;
        return;
    }
    QDBusMessage call;
    if (m_route == Route::portal) {
        call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInterface,
                                              QStringLiteral("AddNotification"));
        QVariantMap notification{{QStringLiteral("title"), title},
                                 {QStringLiteral("body"), body},
                                 {QStringLiteral("priority"), QStringLiteral("normal")}};
        call << tag << notification;
    } else {
        call = QDBusMessage::createMethodCall(kServiceName, kServicePath, kServiceName,
                                              QStringLiteral("Notify"));
        // Urgency 1 is "normal"; the desktop entry lets the desktop show our name and icon.
        QVariantMap hints{{QStringLiteral("desktop-entry"), kDesktopEntry},
                          {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}};
        // Notify's arguments in order: app name, replaces-id 0 (a new notification), icon (the
        // desktop entry name here), summary, body, no actions, hints, timeout.
        call << kApplicationName << uint(0) << kDesktopEntry << title << body << QStringList()
             << hints << kServerDecidesTimeout;
    }
    watchReply(m_bus.asyncCall(call));
}

void DesktopNotifications::watchReply(const QDBusPendingCall& call) {
    // The watcher is parented to this object and deleted in its own finished handler, so each one
    // lives only until its call is answered.
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    ++m_pending;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        --m_pending;
        if (!w->isError()) {
            // A success clears the flag, so the next failure is reported again.
            m_saidFailure = false;
            return;
        }
        if (!m_saidFailure) Q_EMIT failed(w->error().message());
        m_saidFailure = true;
    });
}

// Polls every 20 ms in a nested event loop; that loop is what lets the watchers' handlers run and
// lower m_pending.
void DesktopNotifications::waitUntilSent(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (m_pending > 0 && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace corvane
