#pragma once

// The panel indicator's item on the session bus: org.kde.StatusNotifierItem, the protocol
// Plasma, most Wayland bars and GNOME's AppIndicator extension show. The panel reads its
// properties when a New* signal says they changed; the icon goes by name from the icon
// theme (no pixmaps), the title and the tooltip carry the live figures.

#include "monitor/panel_indicator_look.h"

#include <QDBusArgument>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QString>
#include <utility>

namespace corvane {

// An icon as pixels (iiay): width, height, ARGB32 in network byte order. The item sends
// none, but the protocol's properties have this type.
struct SniIconPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb;
};
using SniIconPixmaps = QList<SniIconPixmap>;

// (sa(iiay)ss): the tooltip's icon name, its pixmaps, its title and its text.
struct SniToolTip {
    QString iconName;
    SniIconPixmaps iconPixmaps;
    QString title;
    QString text;
};

QDBusArgument& operator<<(QDBusArgument& argument, const SniIconPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniIconPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& toolTip);

inline const QString kStatusNotifierItemPath = QStringLiteral("/StatusNotifierItem");
inline const QString kStatusNotifierWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
inline const QString kStatusNotifierWatcherPath = QStringLiteral("/StatusNotifierWatcher");

class StatusNotifierItem : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(QString IconThemePath READ none)
    Q_PROPERTY(corvane::SniIconPixmaps IconPixmap READ noPixmaps)
    Q_PROPERTY(QString OverlayIconName READ none)
    Q_PROPERTY(corvane::SniIconPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ none)
    Q_PROPERTY(corvane::SniIconPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ none)
    Q_PROPERTY(corvane::SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
public:
    // `menuPath`: the object of the item's com.canonical.dbusmenu menu.
    explicit StatusNotifierItem(QString menuPath, QObject* parent = nullptr);

    // Shows `look`, telling the panel what changed.
    void show(const PanelIndicatorLook& look);
    const PanelIndicatorLook& look() const { return m_look; }

    // Registers the types of the properties with the bus library; before the item is
    // put on the bus.
    static void registerBusTypes();

    QString category() const { return QStringLiteral("Hardware"); }
    QString id() const { return QStringLiteral("corvane"); }
    QString title() const { return m_look.title; }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString iconName() const { return m_look.iconName; }
    QString none() const { return {}; }
    SniIconPixmaps noPixmaps() const { return {}; }
    SniToolTip toolTip() const;
    bool itemIsMenu() const { return false; } // a click opens the window; the menu is separate
    QDBusObjectPath menu() const { return QDBusObjectPath(m_menuPath); }

public Q_SLOTS:
    // What the panel calls: a click opens the window; the menu comes from the menu object.
    Q_SCRIPTABLE void Activate(int x, int y);
    Q_SCRIPTABLE void SecondaryActivate(int x, int y);
    Q_SCRIPTABLE void ContextMenu(int x, int y);
    Q_SCRIPTABLE void Scroll(int delta, const QString& orientation);
    // The panel's activation token for the window a click brings up (a Wayland focus
    // grant), given before Activate or a menu entry.
    Q_SCRIPTABLE void ProvideXdgActivationToken(const QString& token);

public:
    // The token the panel gave last, once.
    QString takeActivationToken() { return std::exchange(m_activationToken, QString()); }

Q_SIGNALS:
    Q_SCRIPTABLE void NewTitle();
    Q_SCRIPTABLE void NewIcon();
    Q_SCRIPTABLE void NewAttentionIcon();
    Q_SCRIPTABLE void NewOverlayIcon();
    Q_SCRIPTABLE void NewToolTip();
    Q_SCRIPTABLE void NewStatus(const QString& status);
    // A click on the item, from a process of this user.
    void activated();

private:
    QString m_menuPath;
    PanelIndicatorLook m_look;
    QString m_activationToken;
};

} // namespace corvane

Q_DECLARE_METATYPE(corvane::SniIconPixmap)
Q_DECLARE_METATYPE(corvane::SniToolTip)
