#pragma once

// One window per data directory. The first window over a data directory owns a name of its
// own on the session bus and answers org.freedesktop.Application's Activate there; a second
// start finds the name taken, asks its owner to come to the front and ends.
//
// The name follows the data directory, as its lock does: a window on another --data-dir,
// or a replay in a directory of its own, is a window of its own. It is not tied to who
// holds the lock: while the background recorder writes the history, windows are readers,
// and there is still only one of them.

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace corvane {

class PowerMonitor;

// org.freedesktop.Application's action that brings the window forward on a page; its one
// parameter is the page's name (see window_pages.h).
inline const QString kShowPageAction = QStringLiteral("show-page");

// The bus name of the window over `dataDirectory`; empty means the user's own data folder,
// which gets the application id itself.
QString windowBusName(const QString& dataDirectory);

// The object path that goes with a bus name: its dots as slashes.
QString windowObjectPath(const QString& busName);

// How this process came to the front, as org.freedesktop.Application's platform data: the
// activation token of the launcher that started it (XDG_ACTIVATION_TOKEN on Wayland,
// DESKTOP_STARTUP_ID on X11), so that the window it raises may take the focus.
QVariantMap activationPlatformData();

class SingleWindow : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    enum class Claim {
        owned,         // this process has the name: it opens the window
        heldElsewhere, // another window has it: ask that one to come to the front
        noBus,         // no session bus: every start opens its window
    };

    SingleWindow(QDBusConnection bus, QString busName, QObject* parent = nullptr);
    ~SingleWindow() override; // gives the name back

    // Tries once, without waiting in a queue for the name.
    Claim claim();
    // Asks the name's owner to bring its window to the front, on `page` when one is named;
    // true when it answered within a few seconds.
    bool activateOther(const QVariantMap& platformData, const QString& page = {}) const;

    QString busName() const { return m_busName; }

    // Publishes the monitor's live figures on the window's object, for as long as both
    // live, while the monitor records (see LiveFiguresService). Only once the name is ours.
    void publishLiveFigures(PowerMonitor& monitor);

public Q_SLOTS:
    // org.freedesktop.Application, as desktops call it.
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);
    Q_SCRIPTABLE void Open(const QStringList& uris, const QVariantMap& platformData);
    Q_SCRIPTABLE void ActivateAction(const QString& actionName, const QVariantList& parameter,
                                     const QVariantMap& platformData);

Q_SIGNALS:
    // Another start, or the desktop, wants the window in front; `token` is its activation
    // token, empty when it had none.
    void activationRequested(const QString& token);
    // The same on a page, by its index among the window's tabs; before activationRequested.
    void pageRequested(int index);

private:
    QDBusConnection m_bus;
    QString m_busName;
    bool m_registered = false;
    bool m_owned = false;
};

} // namespace corvane
