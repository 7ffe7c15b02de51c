/*
 * Serves a fixed panel menu over the session bus through the menu protocol's methods. The
 * constructor builds a flat list of entries with ids counting up from 1, and id 0 stands for the
 * root that holds them. The marshalling operators convert the layout, property, removal and event
 * structures to and from D-Bus arguments. registerBusTypes must run before any of these types
 * crosses the bus. Every bus method first passes the caller to callerIsThisUser. A click on a
 * known entry becomes an openRequested or quitRequested signal.
 */
#include "app/dbus_menu.h"

#include "app/window_pages.h"
#include "monitor/bus_caller.h"

#include <QCoreApplication>
#include <QDBusMetaType>
#include <QLocale>

namespace corvane {

namespace {

// Every bus method hands this text to callerIsThisUser.
const QString kRefusal = QStringLiteral("only the user the indicator runs for may use its menu");
const QString kLabel = QStringLiteral("label");
const QString kType = QStringLiteral("type");
const QString kChildrenDisplay = QStringLiteral("children-display");

} // namespace

// Each child is wrapped in a QDBusVariant holding another DBusMenuLayoutItem. Writing a tree
// therefore recurses through QVariant, which needs the type registered by registerBusTypes.
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayoutItem& item) {
    argument.beginStructure();
    argument << item.id << item.properties;
    // The children are variants, each holding an entry of the same shape.
    argument.beginArray(qMetaTypeId<QDBusVariant>());
    for (const DBusMenuLayoutItem& child : item.children) {
        argument << QDBusVariant(QVariant::fromValue(child));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

// The children are cleared first, so an item that is read into again keeps none of its old
// children. Each child variant is read as a nested QDBusArgument, recursively.
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayoutItem& item) {
    argument.beginStructure();
    argument >> item.id >> item.properties;
    item.children.clear();
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        DBusMenuLayoutItem entry;
        qvariant_cast<QDBusArgument>(child.variant()) >> entry;
        item.children.append(entry);
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemProperties& item) {
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemProperties& item) {
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuRemovedProperties& item) {
    argument.beginStructure();
    argument << item.id << item.names;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuRemovedProperties& item) {
    argument.beginStructure();
    argument >> item.id >> item.names;
    argument.endStructure();
    return argument;
}

// The fields are written in the order id, eventId, data, timestamp, and the reader below uses the
// same order.
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event) {
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event) {
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

// This registers the single structures and their lists. Both directions of marshalling, and the
// variant wrapping of layout children, depend on it.
void DBusMenu::registerBusTypes() {
    qDBusRegisterMetaType<DBusMenuLayoutItem>();
    qDBusRegisterMetaType<DBusMenuItemProperties>();
    qDBusRegisterMetaType<DBusMenuItemPropertiesList>();
    qDBusRegisterMetaType<DBusMenuRemovedProperties>();
    qDBusRegisterMetaType<DBusMenuRemovedPropertiesList>();
    qDBusRegisterMetaType<DBusMenuEvent>();
    qDBusRegisterMetaType<DBusMenuEventList>();
}

// The ids are consecutive from 1: "Open" is 1, a separator is 2, the window pages follow, and then
// a second separator and "Quit" come last. None of them can equal the root's 0.
DBusMenu::DBusMenu(QObject* parent) : QObject(parent) {
    int id = 1;
    m_entries.push_back({id++,
                         QCoreApplication::translate("PanelIndicator", "Open Corvane"),
                         Entry::Does::open,
                         {}});
    // An entry with an empty label is sent as a separator by properties().
    m_entries.push_back({id++, {}, Entry::Does::nothing, {}});
    for (const WindowPage& page : kWindowPages) {
        m_entries.push_back(
            {id++, windowPageLabel(page), Entry::Does::open, QString::fromLatin1(page.name)});
    }
    m_entries.push_back({id++, {}, Entry::Does::nothing, {}});
    m_entries.push_back({id++,
                         QCoreApplication::translate("PanelIndicator", "Quit the indicator"),
                         Entry::Does::quit,
                         {}});
}

// The direction comes from the default QLocale at the time of the call.
QString DBusMenu::textDirection() const {
    return QLocale().textDirection() == Qt::RightToLeft ? QStringLiteral("rtl")
                                                        : QStringLiteral("ltr");
}

// This is a linear search over the entries. It returns null for an unknown id, including the
// root's 0.
const DBusMenu::Entry* DBusMenu::find(int id) const {
    for (const Entry& entry : m_entries) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

// An empty `names` list returns every property. Otherwise only the requested properties that exist
// are returned, and unknown names are dropped without error.
QVariantMap DBusMenu::properties(const Entry& entry, const QStringList& names) const {
    // Only what differs from the protocol's defaults (visible, enabled, a standard entry).
    QVariantMap all;
    if (entry.label.isEmpty()) {
        all.insert(kType, QStringLiteral("separator"));
    } else {
        all.insert(kLabel, entry.label);
    }
    if (names.isEmpty())
        return all;
    QVariantMap asked;
    for (const QString& name : names) {
        if (all.contains(name))
            asked.insert(name, all.value(name));
    }
    return asked;
}

// A non-root id must exist, since find() is dereferenced; callers check this beforehand. Entries
// have no children, so only the root recurses. At depth 0 the root comes back with its own
// properties and no children. Any other depth, including -1 for unlimited, lists all entries.
DBusMenuLayoutItem DBusMenu::layoutOf(int id, int depth, const QStringList& names) const {
    DBusMenuLayoutItem item;
    item.id = id;
    if (id != 0) {
        item.properties = properties(*find(id), names);
        return item;
    }
    if (names.isEmpty() || names.contains(kChildrenDisplay)) {
        item.properties.insert(kChildrenDisplay, QStringLiteral("submenu"));
    }
    if (depth == 0)
        return item;
    for (const Entry& entry : m_entries)
        item.children.append(layoutOf(entry.id, depth - 1, names));
    return item;
}

DBusMenuLayoutItem DBusMenu::layout() const {
    return layoutOf(0, -1, {});
}

// When the caller is refused, the method returns 0 with the layout untouched. The revision is
// always 1.
uint DBusMenu::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                         DBusMenuLayoutItem& layout) {
    if (!callerIsThisUser(*this, kRefusal))
        return 0;
    if (parentId != 0 && !find(parentId)) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no menu entry %1").arg(parentId));
        return 0;
    }
    layout = layoutOf(parentId, recursionDepth, propertyNames);
    return 1; // the entries never change while the indicator runs
}

// Ids that match no entry are skipped without error. For id 0, the method returns the root's
// children-display property.
DBusMenuItemPropertiesList DBusMenu::GetGroupProperties(const QList<int>& ids,
                                                        const QStringList& propertyNames) {
    if (!callerIsThisUser(*this, kRefusal))
        return {};
    DBusMenuItemPropertiesList list;
    for (const int id : ids) {
        if (id == 0) {
            list.append({0, layoutOf(0, 0, propertyNames).properties});
        } else if (const Entry* entry = find(id)) {
            list.append({id, properties(*entry, propertyNames)});
        }
    }
    return list;
}

// For an unknown id the map is empty, so the reply is the same "no property" error. The name is
// cut to 64 characters in that message.
QDBusVariant DBusMenu::GetProperty(int id, const QString& name) {
    if (!callerIsThisUser(*this, kRefusal))
        return {};
    const QVariantMap all = id == 0    ? layoutOf(0, 0, {}).properties
                            : find(id) ? properties(*find(id), {})
                                       : QVariantMap();
    if (!all.contains(name)) {
        sendErrorReply(
            QDBusError::InvalidArgs,
            QStringLiteral("menu entry %1 has no property %2").arg(id).arg(name.left(64)));
        return {};
    }
    return QDBusVariant(all.value(name));
}

// Returns false only for an unknown id. A separator is found and returns true without emitting
// anything.
bool DBusMenu::click(int id) {
    const Entry* entry = find(id);
    if (!entry)
        return false;
    switch (entry->does) {
    case Entry::Does::open:
        Q_EMIT openRequested(entry->page);
        break;
    case Entry::Does::quit:
        Q_EMIT quitRequested();
        break;
    case Entry::Does::nothing:
        break;
    }
    return true;
}

// An unknown id is ignored here, because click's result is not used.
void DBusMenu::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
    if (!callerIsThisUser(*this, kRefusal))
        return;
    // Hovers, openings and closings of the menu need nothing from here.
    if (eventId == QLatin1String("clicked"))
        click(id);
}

// The root's 0 is reported as unknown too, since find(0) is null. Clicks on known ids are acted on
// in the order the events arrive.
QList<int> DBusMenu::EventGroup(const DBusMenuEventList& events) {
    if (!callerIsThisUser(*this, kRefusal))
        return {};
    QList<int> unknown;
    for (const DBusMenuEvent& event : events) {
        if (!find(event.id)) {
            unknown.append(event.id);
        } else if (event.eventId == QLatin1String("clicked")) {
            click(event.id);
        }
    }
    return unknown;
}

bool DBusMenu::AboutToShow(int) {
    // The caller check still runs, but its result does not change the reply.
    callerIsThisUser(*this, kRefusal);
    return false; // nothing changes on opening
}

// The returned list of entries needing an update is always empty. Only unknown non-root ids are
// added to idErrors.
QList<int> DBusMenu::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
    if (!callerIsThisUser(*this, kRefusal))
        return {};
    for (const int id : ids) {
        if (id != 0 && !find(id))
            idErrors.append(id);
    }
    return {};
}

} // namespace corvane
