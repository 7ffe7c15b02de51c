/*
 * Puts the panel indicator's state on the session bus as org.kde.StatusNotifierItem. Stream
 * operators marshal the pixmap and tooltip structures, and registerBusTypes registers them with
 * the bus library before the item is exported. show swaps in a new look and emits only the change
 * signals whose fields differ, so the panel rereads just those properties. Each slot the panel
 * calls passes the call to callerIsThisUser with kRefusal; Activate and ProvideXdgActivationToken
 * act only when it returns true.
 */
#include "app/status_notifier_item.h"

#include "monitor/bus_caller.h"

#include <QDBusMetaType>

namespace corvane {

namespace {

const QString kRefusal = QStringLiteral("only the user the indicator runs for may use it");

} // namespace

QDBusArgument& operator<<(QDBusArgument& argument, const SniIconPixmap& pixmap) {
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.argb;
    argument.endStructure();
    return argument;
}

// Reads the fields back in the same order operator<< writes them, matching the (iiay) signature.
const QDBusArgument& operator>>(const QDBusArgument& argument, SniIconPixmap& pixmap) {
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.argb;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& toolTip) {
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.iconPixmaps << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& toolTip) {
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.iconPixmaps >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

void StatusNotifierItem::registerBusTypes() {
    qDBusRegisterMetaType<SniIconPixmap>();
    qDBusRegisterMetaType<SniIconPixmaps>();
    qDBusRegisterMetaType<SniToolTip>();
}

StatusNotifierItem::StatusNotifierItem(QString menuPath, QObject* parent)
    : QObject(parent), m_menuPath(std::move(menuPath)), m_look(panelIndicatorLook(std::nullopt)) {}

SniToolTip StatusNotifierItem::toolTip() const {
    // The tooltip carries no pixmaps; its icon is the item's own icon name.
    return {m_look.iconName, {}, m_look.toolTipTitle, m_look.toolTipText};
}

void StatusNotifierItem::show(const PanelIndicatorLook& look) {
    // std::exchange keeps the old look, so it can be compared field by field after the new one is
    // stored.
    const PanelIndicatorLook before = std::exchange(m_look, look);
    if (before.title != look.title)
        Q_EMIT NewTitle();
    if (before.iconName != look.iconName)
        Q_EMIT NewIcon();
    // The tooltip repeats the icon name, so a new icon also means a new tooltip.
    if (before.iconName != look.iconName || before.toolTipTitle != look.toolTipTitle ||
        before.toolTipText != look.toolTipText) {
        Q_EMIT NewToolTip();
    }
}

void StatusNotifierItem::Activate(int, int) {
    if (callerIsThisUser(*this, kRefusal))
        Q_EMIT activated();
}

void StatusNotifierItem::SecondaryActivate(int, int) {
    callerIsThisUser(*this, kRefusal); // a middle click does nothing more
}

void StatusNotifierItem::ContextMenu(int, int) {
    callerIsThisUser(*this, kRefusal); // the panel shows the menu object's entries itself
}

void StatusNotifierItem::Scroll(int, const QString&) {
    callerIsThisUser(*this, kRefusal); // nothing to scroll through
}

void StatusNotifierItem::ProvideXdgActivationToken(const QString& token) {
    if (callerIsThisUser(*this, kRefusal))
        m_activationToken = token;
}

} // namespace corvane
