/*
 * Runs the panel indicator: claims a bus name tied to the data directory, exports a Quit control,
 * the menu and the StatusNotifierItem on the session bus, and then loops until told to stop.
 * LiveFiguresSubscription redraws the item through its changed signal, WatcherLink registers the
 * item with the panel's watcher now and again whenever one appears, and clicks on the item or the
 * menu go to openWindow. openWindow either calls the running window over
 * org.freedesktop.Application or starts a new process. After the loop every object and name it put
 * on the bus is removed again.
 */
#include "app/indicator_run.h"

#include "app/dbus_menu.h"
#include "app/live_figures_subscription.h"
#include "app/run.h"
#include "app/signal_watcher.h"
#include "app/single_window.h"
#include "app/status_notifier_item.h"
#include "app/watch_command.h"
#include "monitor/bus_caller.h"
#include "platform/linux/panel_indicator_setting.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QEventLoop>
#include <QProcess>

namespace corvane {

namespace {

// Empty without --data-dir; indicatorBusName then gives the default name.
QString dataDirectoryOf(const CommandLine& line) {
    return line.dataDirectory ? QDir(*line.dataDirectory).absolutePath() : QString();
}

// io.github.corvane.Indicator1 on the indicator's own name: Quit, for the settings' switch.
class IndicatorControl : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.corvane.Indicator1")
public Q_SLOTS:
    // Emits quitRequested only when callerIsThisUser accepts the caller.
    Q_SCRIPTABLE void Quit() {
        if (callerIsThisUser(*this, QStringLiteral("only the user the indicator runs for may "
                                                   "end it"))) {
            Q_EMIT quitRequested();
        }
    }

Q_SIGNALS:
    void quitRequested();
};

// Keeps the item registered with whichever StatusNotifierWatcher runs, and says once on
// standard error while none does.
class WatcherLink : public QObject {
public:
    // The service watcher is built in the initialiser list, so its serviceRegistered connection is
    // in place before the first check; a watcher that appears later calls enrol again. With none
    // running now, only the waiting message is written, once.
    WatcherLink(QDBusConnection bus, QString itemName, const RunStreams& streams)
        : m_bus(std::move(bus)), m_itemName(std::move(itemName)), m_streams(streams),
          m_watcher(kStatusNotifierWatcher, m_bus, QDBusServiceWatcher::WatchForRegistration) {
        connect(&m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { enrol(); });
        if (panelShowsIndicators(m_bus)) {
            enrol();
        } else {
            m_streams.err(QStringLiteral("corvane: no panel shows indicators on this session "
                                         "bus (no StatusNotifierWatcher); the indicator waits "
                                         "for one"));
        }
    }

private:
    // Asks the watcher to register m_itemName without blocking the event loop; a failed reply is
    // reported on standard error, and the pending watcher deletes itself in either case.
    void enrol() {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kStatusNotifierWatcher, kStatusNotifierWatcherPath, kStatusNotifierWatcher,
            QStringLiteral("RegisterStatusNotifierItem"));
        call << m_itemName;
        auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending] {
            pending->deleteLater();
            if (pending->isError()) {
                m_streams.err(QStringLiteral("corvane: the panel did not take the indicator: ") +
                              pending->error().message());
            }
        });
    }

    QDBusConnection m_bus;
    QString m_itemName;
    // Held by reference, so the streams must outlive this object, as they do inside runIndicator.
    const RunStreams& m_streams;
    QDBusServiceWatcher m_watcher;
};

// Brings the window forward on `page` (empty: where it is), or starts it when none is open;
// `token` lets it take the focus (Wayland's activation token from the panel).
void openWindow(QDBusConnection bus, const CommandLine& line, const QString& page,
                const QString& token, const RunStreams& streams) {
    // The window is looked for under the name derived from the same data directory, so an
    // indicator only ever drives the window over its own directory.
    const QString window = windowBusName(dataDirectoryOf(line));
    QVariantMap platformData;
    // The token is added only when the panel gave one; an empty token is left out rather than
    // sent.
    if (!token.isEmpty())
        platformData.insert(QStringLiteral("activation-token"), token);
    // A running window is driven over the bus without waiting for a reply: Activate only raises
    // it, while ActivateAction runs the show-page action with the page as its single parameter.
    if (bus.interface() && bus.interface()->isServiceRegistered(window)) {
        QDBusMessage call;
        const QString path = windowObjectPath(window);
        const QString interface = QStringLiteral("org.freedesktop.Application");
        if (page.isEmpty()) {
            call =
                QDBusMessage::createMethodCall(window, path, interface, QStringLiteral("Activate"));
            call << platformData;
        } else {
            call = QDBusMessage::createMethodCall(window, path, interface,
                                                  QStringLiteral("ActivateAction"));
            call << kShowPageAction << QVariantList{QVariant::fromValue(QDBusVariant(page))}
                 << platformData;
        }
        bus.asyncCall(call);
        return;
    }
    // Otherwise a new process of this same program is started detached, so it outlives the
    // indicator, with --page and --data-dir only when they are set.
    QStringList arguments;
    if (!page.isEmpty())
        arguments << QStringLiteral("--page") << page;
    if (line.dataDirectory)
        arguments << QStringLiteral("--data-dir") << dataDirectoryOf(line);
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments(arguments);
    // The token travels in XDG_ACTIVATION_TOKEN, added on top of the inherited environment.
    if (!token.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), token);
        process.setProcessEnvironment(environment);
    }
    if (!process.startDetached()) {
        streams.err(QStringLiteral("corvane: cannot start the window (%1)")
                        .arg(QCoreApplication::applicationFilePath()));
    }
}

} // namespace

// No data directory gives kIndicatorBusName; a directory gives the window's name for it with
// ".Indicator" appended.
QString indicatorBusName(const QString& dataDirectory) {
    return dataDirectory.isEmpty() ? kIndicatorBusName
                                   : windowBusName(dataDirectory) + QStringLiteral(".Indicator");
}

int runIndicator(const CommandLine& line, const RunStreams& streams) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Nothing can be shown without a connected session bus and its interface, so this fails with
    // 1.
    if (!bus.isConnected() || !bus.interface()) {
        streams.err(QStringLiteral("corvane: the indicator needs the session bus, and there is "
                                   "none"));
        return 1;
    }
    // The custom D-Bus types are registered before any object that uses them is exported.
    StatusNotifierItem::registerBusTypes();
    DBusMenu::registerBusTypes();

    // One indicator per data directory: the name first, before anything shows.
    IndicatorControl control;
    const QString name = indicatorBusName(dataDirectoryOf(line));
    if (!bus.registerObject(kIndicatorControlPath, &control,
                            QDBusConnection::ExportScriptableSlots)) {
        streams.err(QStringLiteral("corvane: cannot put the indicator on the session bus"));
        return 1;
    }
    // DontQueueService with DontAllowReplacement makes the claim fail at once when another process
    // holds the name, instead of queueing or taking it over; that case returns 0, because an
    // indicator already runs.
    const auto claimed =
        bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!claimed.isValid() || claimed.value() != QDBusConnectionInterface::ServiceRegistered) {
        streams.err(QStringLiteral("corvane: the panel indicator already runs"));
        return 0;
    }

    DBusMenu menu;
    StatusNotifierItem item(kIndicatorMenuPath);
    const auto contents =
        QDBusConnection::ExportScriptableContents | QDBusConnection::ExportAllProperties;
    // Scriptable contents plus all properties, which is how the menu's Q_PROPERTY members become
    // D-Bus properties.
    if (!bus.registerObject(kIndicatorMenuPath, &menu, contents) ||
        !bus.registerObject(kStatusNotifierItemPath, &item, contents)) {
        streams.err(QStringLiteral("corvane: cannot put the indicator on the session bus"));
        return 1;
    }
    // The name panels expect of an item: the watcher is told this one.
    const QString itemName =
        QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid());
    bus.interface()->registerService(itemName);

    LiveFiguresSubscription figures(bus, liveFiguresPublishers(line));
    // Redraws the item from the current figures; it is called once here so the item has a look
    // before the first change arrives.
    const auto show = [&] { item.show(panelIndicatorLook(figures.figures())); };
    QObject::connect(&figures, &LiveFiguresSubscription::changed, &item, show);
    show();
    // Registration with the panel starts only after the item and its first look exist.
    WatcherLink watcher(bus, itemName, streams);

    QEventLoop loop;
    // SIGINT and SIGTERM end the loop the same way the menu's quit does.
    const SignalWatcher signals;
    // The token is taken at click time, so the window gets the token of this click; the
    // by-reference captures stay valid because everything lives until loop.exec returns.
    QObject::connect(&item, &StatusNotifierItem::activated, &loop,
                     [&] { openWindow(bus, line, {}, item.takeActivationToken(), streams); });
    QObject::connect(&menu, &DBusMenu::openRequested, &loop, [&](const QString& page) {
        openWindow(bus, line, page, item.takeActivationToken(), streams);
    });
    QObject::connect(&menu, &DBusMenu::quitRequested, &loop, &QEventLoop::quit);
    QObject::connect(&control, &IndicatorControl::quitRequested, &loop, &QEventLoop::quit);
    QObject::connect(&signals, &SignalWatcher::signalReceived, &loop, &QEventLoop::quit);
    loop.exec();

    // Everything exported above is taken off the bus before returning, and the data-directory name
    // is given up last.
    bus.unregisterObject(kStatusNotifierItemPath);
    bus.unregisterObject(kIndicatorMenuPath);
    bus.unregisterObject(kIndicatorControlPath);
    bus.interface()->unregisterService(itemName);
    bus.interface()->unregisterService(name);
    return 0;
}

} // namespace corvane

#include "indicator_run.moc"
