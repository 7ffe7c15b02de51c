/*
 * Holds a screen idle inhibit through the desktop portal's Inhibit call, falling back to
 * org.freedesktop.ScreenSaver when the portal call fails, and releases it through whichever
 * service granted it. setInhibited records the wish, and reconcile() compares it with what is
 * held. At most one call is in flight (m_pending), and each reply goes through finish(), which
 * reconciles again and emits settled() only when no new call was started. m_gaveUp stops retries
 * after both services fail until the wish is toggled.
 */
#include "platform/linux/screen_inhibitor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace corvane {

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

QString reason() {
    return QCoreApplication::translate("ScreenInhibitor",
                                       "Keeping the screen on while a charge is measured");
}
} // namespace

ScreenInhibitor::ScreenInhibitor(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {}

ScreenInhibitor::~ScreenInhibitor() {
    // Best effort and without waiting: the services also drop an inhibit when our bus
    // connection closes.
    if (m_backend == Backend::portal) {
        m_bus.asyncCall(QDBusMessage::createMethodCall(portalService, m_portalHandle,
                                                       requestInterface,
                                                       QStringLiteral("Close")));
    } else if (m_backend == Backend::screenSaver) {
        auto call = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath,
                                                   screenSaverService,
                                                   QStringLiteral("UnInhibit"));
        call << m_screenSaverCookie;
        m_bus.asyncCall(call);
    }
}

void ScreenInhibitor::setInhibited(bool inhibited) {
    // Toggling clears m_gaveUp, so asking again after a failure retries both services.
    if (inhibited == m_wanted) return;
    m_wanted = inhibited;
    m_gaveUp = false;
    reconcile();
}

void ScreenInhibitor::reconcile() {
    // A wish changed during a call is picked up by finish() when the call returns. Example:
    // setInhibited(true) starts the portal call and setInhibited(false) only records; the reply
    // makes finish() find an unwanted inhibit and start release(), so settled() waits for that.
    if (m_pending) return; // acted on when the call in flight returns
    if (m_wanted && !held() && !m_gaveUp) {
        if (!m_bus.isConnected()) {
            // Without a bus no call can be made; marking the attempt given up stops reconcile from
            // retrying and still ends the request in settled().
            m_gaveUp = true;
            Q_EMIT settled();
            return;
        }
        acquireThroughPortal();
    } else if (!m_wanted && held()) {
        release();
    }
}

void ScreenInhibitor::watch(QDBusPendingCallWatcher* watcher) {
    m_pending = watcher;
}

void ScreenInhibitor::finish() {
    if (m_pending) m_pending->deleteLater();
    m_pending = nullptr;
    reconcile();
    if (!m_pending) Q_EMIT settled();
}

void ScreenInhibitor::acquireThroughPortal() {
    auto call = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface,
                                               QStringLiteral("Inhibit"));
    QVariantMap options;
    options.insert(QStringLiteral("reason"), reason());
    // The empty string is the parent window identifier; the reply is a request object path whose
    // Close ends the inhibit.
    call << QString() << portalIdleFlag << options;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    watch(watcher);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isValid()) {
            m_backend = Backend::portal;
            m_portalHandle = reply.value().path();
            finish();
            return;
        }
        // The watcher is dropped without finish(), so no reconcile or settled() happens between
        // the two attempts.
        watcher->deleteLater();
        m_pending = nullptr;
        acquireThroughScreenSaver();
    });
}

void ScreenInhibitor::acquireThroughScreenSaver() {
    auto call = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath,
                                               screenSaverService, QStringLiteral("Inhibit"));
    // ScreenSaver.Inhibit takes an application name and a reason and answers with a cookie that
    // UnInhibit needs.
    call << QCoreApplication::applicationName() << reason();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    watch(watcher);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        QDBusPendingReply<quint32> reply = *watcher;
        if (reply.isValid()) {
            m_backend = Backend::screenSaver;
            m_screenSaverCookie = reply.value();
        } else {
            m_gaveUp = true; // neither service: nothing to hold until asked again
        }
        finish();
    });
}

void ScreenInhibitor::release() {
    // The call goes to the service recorded in m_backend, using the handle or cookie kept from its
    // reply.
    QDBusMessage call;
    if (m_backend == Backend::portal) {
        call = QDBusMessage::createMethodCall(portalService, m_portalHandle, requestInterface,
                                              QStringLiteral("Close"));
    } else {
        call = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath,
                                              screenSaverService, QStringLiteral("UnInhibit"));
        call << m_screenSaverCookie;
    }
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    watch(watcher);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this] {
        // Whatever the answer, the inhibit is gone: a service that does not know the
        // handle any more holds nothing for us.
        m_backend = Backend::none;
        m_portalHandle.clear();
        m_screenSaverCookie = 0;
        finish();
    });
}

} // namespace corvane
