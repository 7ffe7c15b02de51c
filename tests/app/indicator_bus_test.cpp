// `corvane --indicator` on a private session bus, with a stand-in panel (a
// StatusNotifierWatcher), a stand-in recorder publishing the live figures and a stand-in
// window: the item registers, its title and tooltip carry the published watts and follow
// them, its menu holds the entries and opens the window on the page chosen.
#include "app/dbus_menu.h"
#include "app/single_window.h"
#include "app/status_notifier_item.h"
#include "monitor/live_figures.h"
#include "monitor/live_figures_service.h"
#include "monitor/recorder_service.h"
#include "private_bus.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace corvane {
namespace {

using testing::ChildProcess;
using testing::waitUntil;

const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");

// The figures of a charge on a 65 W USB-C charger, as the recorder publishes them.
QVariantMap chargingFigures() {
    // The title the first test expects is built from these values: 61.2 battery watts rounds to
    // "+61 W", 69 gives "69 %", and 31 * 60 seconds gives "full in 31 min". The state and the time
    // to full are wrapped explicitly so that the bus carries them as an unsigned and a 64-bit
    // integer rather than as a plain int.
    return {{live_property::inputWatts, 65.0},
            {live_property::batteryWatts, 61.2},
            {live_property::percent, 69.0},
            {live_property::stateText, QStringLiteral("Charging")},
            {live_property::state, QVariant::fromValue(1u)},
            {live_property::secondsToFull, QVariant::fromValue(qint64(31 * 60))},
            {live_property::throttled, false},
            {live_property::source, QStringLiteral("USB-C PD")}};
}

// One call recorded by a mock's GetCalls. The timestamp that comes with it is read and then
// dropped.
struct Call {
    QString method;
    QVariantList arguments;
};

class IndicatorTest : public testing::PrivateBusTest {
protected:
    void SetUp() override {
        PrivateBusTest::SetUp();
        // Returning here stops a skipped or failed base setup from going on to start mocks on the
        // bus.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The item's and the menu's bus types must be registered before toolTip() and menuLayout()
        // unpack replies into SniToolTip and DBusMenuLayoutItem.
        StatusNotifierItem::registerBusTypes();
        DBusMenu::registerBusTypes();
        QString error;
        // The mock takes the watcher's well-known name, so the indicator's registration lands on
        // it. RegisterStatusNotifierItem is then added with one string argument, and itemName()
        // reads that argument back from the recorded calls.
        watcher = bus.startMock(
            {kStatusNotifierWatcher, kStatusNotifierWatcherPath, kStatusNotifierWatcher},
            kStatusNotifierWatcher, &error);
        ASSERT_TRUE(watcher.isRunning()) << error.toStdString();
        addMethod(kStatusNotifierWatcher, kStatusNotifierWatcherPath,
                  QStringLiteral("RegisterStatusNotifierItem"), QStringLiteral("s"));
    }

    // Adds a method to a mock on its default interface, taking the signature `in`. It returns
    // nothing and runs no code, so calling it only records the call for GetCalls.
    void addMethod(const QString& service, const QString& path, const QString& name,
                   const QString& in) {
        const QDBusMessage reply = bus.call(service, path, kMock, QStringLiteral("AddMethod"),
                                            {QString(), name, in, QString(), QString()});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // A recorder that publishes `figures` on its object.
    void startPublisher(const QVariantMap& figures) {
        // AddProperties puts every figure on the live figures interface before any indicator
        // starts, so the indicator's first read already finds them.
        QString error;
        publisher =
            bus.startMock({recorder_bus::service, recorder_bus::path, recorder_bus::interface},
                          recorder_bus::service, &error);
        ASSERT_TRUE(publisher.isRunning()) << error.toStdString();
        const QDBusMessage reply =
            bus.call(recorder_bus::service, recorder_bus::path, kMock,
                     QStringLiteral("AddProperties"), {liveFiguresInterface, figures});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // Changes published figures as the recorder does: PropertiesChanged with them.
    void publish(const QVariantMap& changed) {
        // Only the keys in `changed` are sent. The other figures, such as the time to full, keep
        // their earlier values on the mock.
        const QDBusMessage reply =
            bus.call(recorder_bus::service, recorder_bus::path, kMock,
                     QStringLiteral("UpdateProperties"), {liveFiguresInterface, changed});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // The child is pointed at the private bus. LC_ALL and LANGUAGE fix English text, so the titles
    // match strings such as "full in 31 min". Any extra arguments are appended after --indicator.
    void startIndicator(const QStringList& more = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        process->setProcessEnvironment(env);
        // The indicator's stderr goes to the test output, so its complaints show up next to a
        // failure.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(CORVANE_PROGRAM),
                       QStringList{QStringLiteral("--indicator")} + more);
        ASSERT_TRUE(process->waitForStarted(10000));
        indicator = ChildProcess(std::move(process));
        // Every later item query is addressed to itemName(), so nothing can start until the
        // registration has been recorded.
        ASSERT_TRUE(waitUntil([&] { return !itemName().isEmpty(); }))
            << "the indicator never registered with the watcher";
    }

    // GetCalls replies with an array of (timestamp, method, arguments) structures, which are
    // unpacked one at a time. An error reply or an empty reply gives an empty vector, so a
    // waitUntil loop simply keeps polling.
    std::vector<Call> calls(const QString& service, const QString& path) const {
        const QDBusMessage reply = bus.call(service, path, kMock, QStringLiteral("GetCalls"));
        std::vector<Call> out;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return out;
        const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            quint64 when = 0;
            Call call;
            list.beginStructure();
            list >> when >> call.method >> call.arguments;
            list.endStructure();
            out.push_back(call);
        }
        list.endArray();
        return out;
    }

    // The name the indicator gave the watcher; empty until it did.
    QString itemName() const {
        // The first registration wins, even if the indicator registers more than once.
        for (const Call& call : calls(kStatusNotifierWatcher, kStatusNotifierWatcherPath)) {
            if (call.method == QLatin1String("RegisterStatusNotifierItem")) {
                return call.arguments.value(0).toString();
            }
        }
        return {};
    }

    // Asks the item, under the name it registered, through the standard Properties interface. An
    // error reply, for instance before the item exists, gives an invalid QVariant, which title()
    // turns into an empty string.
    QVariant itemProperty(const QString& name) const {
        const QDBusMessage reply = bus.call(itemName(), kStatusNotifierItemPath, kProperties,
                                            QStringLiteral("Get"), {kItemInterface, name});
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    QString title() const { return itemProperty(QStringLiteral("Title")).toString(); }

    // The tooltip arrives as a structure. It is unpacked only when it comes as a QDBusArgument;
    // otherwise a default SniToolTip is returned.
    SniToolTip toolTip() const {
        SniToolTip tip;
        const QVariant value = itemProperty(QStringLiteral("ToolTip"));
        if (value.canConvert<QDBusArgument>())
            value.value<QDBusArgument>() >> tip;
        return tip;
    }

    // The menu's object path is read again from the item's Menu property on each call rather than
    // kept.
    QDBusMessage callMenu(const QString& method, const QVariantList& arguments) const {
        const QString menuPath =
            itemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
        return bus.call(itemName(), menuPath, QStringLiteral("com.canonical.dbusmenu"), method,
                        arguments);
    }

    DBusMenuLayoutItem menuLayout() const {
        DBusMenuLayoutItem layout;
        // Parent 0 is the root, depth -1 asks for every level, and an empty property list asks for
        // all properties.
        const QDBusMessage reply = callMenu(QStringLiteral("GetLayout"), {0, -1, QStringList()});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        // The reply is (revision, layout), and only the layout at index 1 is unpacked.
        if (reply.arguments().size() == 2)
            reply.arguments().at(1).value<QDBusArgument>() >> layout;
        return layout;
    }

    // Clicks the menu entry labelled `label`.
    void click(const QString& label) {
        for (const DBusMenuLayoutItem& entry : menuLayout().children) {
            if (entry.properties.value(QStringLiteral("label")).toString() != label)
                continue;
            const QDBusMessage reply =
                callMenu(QStringLiteral("Event"),
                         {entry.id, QStringLiteral("clicked"),
                          QVariant::fromValue(QDBusVariant(QString())), QVariant::fromValue(0u)});
            ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage)
                << reply.errorMessage().toStdString();
            return;
        }
        FAIL() << "no menu entry " << label.toStdString();
    }

    ChildProcess watcher;
    ChildProcess publisher;
    ChildProcess indicator;
};

TEST_F(IndicatorTest, RegistersAndShowsThePublishedWattsAsTheyChange) {
    startPublisher(chargingFigures());
    startIndicator();
    const QString expected = QStringLiteral("+61 W from charger · 69 % · full in 31 min");
    ASSERT_TRUE(waitUntil([&] { return title() == expected; })) << title().toStdString();
    const SniToolTip tip = toolTip();
    EXPECT_EQ(tip.title, expected);
    EXPECT_EQ(tip.text, QStringLiteral("Charging · from USB-C PD"));
    EXPECT_EQ(itemProperty(QStringLiteral("IconName")).toString(),
              QStringLiteral("battery-good-charging"));

    // The charger goes; the time to full is no longer known and leaves the title.
    publish({{live_property::batteryWatts, -12.4},
             {live_property::state, QVariant::fromValue(2u)},
             {live_property::percent, 68.0}});
    // dbusmock's UpdateProperties cannot invalidate: the recorder would; a publisher that
    // ends takes every figure with it (below).
    ASSERT_TRUE(waitUntil([&] {
        // The escape is U+2212, the minus sign, followed by "12". The battery's -12.4 W rounds to
        // 12 and is shown with a true minus rather than a hyphen.
        return title().startsWith(QStringLiteral("\u221212 W from battery"));
    })) << title().toStdString();
    // State 2 drops "-charging" from the icon name.
    EXPECT_EQ(itemProperty(QStringLiteral("IconName")).toString(), QStringLiteral("battery-good"));

    // The recorder ends and no window publishes: said, not sampled, never 0.
    publisher.stop();
    // With the publisher gone, the title falls back to the bare program name instead of showing
    // figures.
    ASSERT_TRUE(waitUntil([&] { return title() == QLatin1String("Corvane"); }))
        << title().toStdString();
    EXPECT_TRUE(toolTip().text.contains(QStringLiteral("nothing records now")))
        << toolTip().text.toStdString();
}

TEST_F(IndicatorTest, MenuHoldsTheEntriesAndQuitEndsTheIndicator) {
    startIndicator();
    QStringList labels;
    for (const DBusMenuLayoutItem& entry : menuLayout().children) {
        // Separators have no label, so they are written as "—" to keep the expected list readable.
        labels << (entry.properties.value(QStringLiteral("type")).toString() ==
                           QLatin1String("separator")
                       ? QStringLiteral("—")
                       : entry.properties.value(QStringLiteral("label")).toString());
    }
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Open Corvane"), QStringLiteral("—"),
                                   QStringLiteral("Power"), QStringLiteral("Thermal"),
                                   QStringLiteral("Adapter"), QStringLiteral("Devices"),
                                   QStringLiteral("History"), QStringLiteral("—"),
                                   QStringLiteral("Quit the indicator")}));
    click(QStringLiteral("Quit the indicator"));
    // Quit must end the process by itself, normally and with code 0.
    ASSERT_TRUE(indicator.get()->waitForFinished(10000)) << "the indicator did not end";
    EXPECT_EQ(indicator.get()->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(indicator.get()->exitCode(), 0);
}

TEST_F(IndicatorTest, APageOfTheMenuBringsTheOpenWindowThere) {
    QTemporaryDir data;
    const QString window = windowBusName(data.path());
    QString error;
    ChildProcess stand_in = bus.startMock(
        {window, windowObjectPath(window), QStringLiteral("org.freedesktop.Application")}, window,
        &error);
    ASSERT_TRUE(stand_in.isRunning()) << error.toStdString();
    addMethod(window, windowObjectPath(window), QStringLiteral("Activate"),
              QStringLiteral("a{sv}"));
    addMethod(window, windowObjectPath(window), QStringLiteral("ActivateAction"),
              QStringLiteral("sava{sv}"));
    startIndicator({QStringLiteral("--data-dir"), data.path()});

    click(QStringLiteral("Thermal"));
    std::vector<Call> asked;
    ASSERT_TRUE(waitUntil([&] {
        asked = calls(window, windowObjectPath(window));
        return !asked.empty();
    }));
    // The first call must be ActivateAction, not Activate: choosing a page goes through the named
    // action.
    ASSERT_EQ(asked.front().method, QStringLiteral("ActivateAction"));
    EXPECT_EQ(asked.front().arguments.value(0).toString(), kShowPageAction);
    QVariantList parameter;
    // The "av" parameter unpacks into a list whose single element is a QDBusVariant holding the
    // page name.
    asked.front().arguments.value(1).value<QDBusArgument>() >> parameter;
    ASSERT_EQ(parameter.size(), 1);
    EXPECT_EQ(parameter.first().value<QDBusVariant>().variant().toString(),
              QStringLiteral("thermal"));
}

} // namespace
} // namespace corvane
