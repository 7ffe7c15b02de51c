#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

namespace corvane {

// Keeps the screen from blanking while asked to. It asks the desktop portal
// (org.freedesktop.portal.Inhibit, idle flag) and, when the portal is not there or refuses,
// the screen saver service (org.freedesktop.ScreenSaver); when neither answers it does
// nothing. Every call is asynchronous: the program never waits for the bus. At most one
// call is in flight; a change of mind while one is under way is acted on when it returns.
class ScreenInhibitor : public QObject {
    Q_OBJECT
public:
    enum class Backend { none, portal, screenSaver };
    Q_ENUM(Backend)

    explicit ScreenInhibitor(QDBusConnection bus = QDBusConnection::sessionBus(),
                             QObject* parent = nullptr);
    ~ScreenInhibitor() override;

    // Holds or releases the inhibit.
    void setInhibited(bool inhibited);
    bool wanted() const { return m_wanted; }
    // Whether an inhibit is held right now, and through which service.
    bool held() const { return m_backend != Backend::none; }
    Backend backend() const { return m_backend; }
    // Whether a call is still under way.
    bool busy() const { return m_pending != nullptr; }

    static constexpr unsigned portalIdleFlag = 8;

Q_SIGNALS:
    // Whenever the calls have run their course and none is in flight (also after a
    // failed attempt).
    void settled();

private:
    void reconcile();
    void acquireThroughPortal();
    void acquireThroughScreenSaver();
    void release();
    void watch(QDBusPendingCallWatcher* watcher);
    void finish();

    QDBusConnection m_bus;
    bool m_wanted = false;
    bool m_gaveUp = false; // neither service answered; tried again on the next request
    Backend m_backend = Backend::none;
    QString m_portalHandle;   // the request object to close
    quint32 m_screenSaverCookie = 0;
    QDBusPendingCallWatcher* m_pending = nullptr;
};

} // namespace corvane
