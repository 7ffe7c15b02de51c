// The live figures on a private session bus, as a status bar sees them: the properties of the
// publishing object, and PropertiesChanged at most once a second with only what changed.
#include "monitor/live_figures_service.h"
#include "monitor/power_monitor.h"
#include "platform/replay/replay_readers.h"
#include "platform/replay/trace_reader.h"
#include "private_bus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace corvane {
namespace {

using testing::spin;
using testing::waitUntil;

const QString kPath = QStringLiteral("/io/github/corvane/Test");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// One tick a second on the charger; the battery's watts are left out of the ticks whose
// `withBattery` is false, as a gauge that stops reporting its current would.
QByteArray chargingTrace(int ticks, int withoutBatteryFrom = -1) {
    QByteArray text = R"({"corvaneTrace":1,"startedAt":700000000,"description":"test"})" "\n";
    for (int t = 0; t < ticks; ++t) {
        const bool battery = withoutBatteryFrom < 0 || t < withoutBatteryFrom;
        text += QStringLiteral(R"({"t":%1,"registry":{"ExternalConnected":true,"IsCharging":true,)"
                               R"("CurrentCapacity":%2%3},"readings":[],"thermalState":0,"devices":[]})")
                    .arg(t)
                    .arg(20 + t)
                    .arg(battery ? QStringLiteral(R"(,"Voltage":4000,"InstantAmperage":%1)")
                                       .arg(2000 + 10 * t)
                                 : QString())
                    .toUtf8() +
                "\n";
    }
    return text;
}

// One tick on a measured USB-C charger with the gauge's time to full: every figure there is.
QByteArray everyFigureTrace() {
    return R"({"corvaneTrace":1,"startedAt":700000000,"description":"test"})" "\n"
           R"({"t":0,"registry":{"ExternalConnected":true,"IsCharging":true,"CurrentCapacity":69,)"
           R"("Voltage":11000,"InstantAmperage":4000,"TimeRemaining":31,)"
           R"("AdapterDetails":{"Source":"USB-C PD","Watts":65}},)"
           R"("readings":[{"name":"Charger VQ0u","kind":3,"value":20.0},)"
           R"({"name":"Charger IQ0u","kind":2,"value":3.0}],"thermalState":0,"devices":[]})" "\n";
}

struct Change {
    qint64 atMs;
    QVariantMap changed;
    QStringList invalidated;
};

// Another client on the bus, recording the publisher's PropertiesChanged.
class Observer : public QObject {
    Q_OBJECT
public:
    std::vector<Change> changes;
    QElapsedTimer clock;

public Q_SLOTS:
    void onChanged(const QString& interface, const QVariantMap& changed,
                   const QStringList& invalidated) {
        if (interface == liveFiguresInterface) changes.push_back({clock.elapsed(), changed, invalidated});
    }
};

// The object the figures are published on; the bus library tells it who calls.
class Owner : public QObject, public QDBusContext {
    Q_OBJECT
};

class LiveFiguresBus : public testing::PrivateBusTest {
protected:
    void SetUp() override {
        PrivateBusTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        observerBus = QDBusConnection::connectToBus(bus.address(), QStringLiteral("observer"));
        ASSERT_TRUE(observerBus.isConnected());
    }
    void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("observer")); }

    // A monitor over `trace` publishing its figures; the observer subscribed to them.
    void publish(const QByteArray& trace) {
        const QString path = dir.filePath(QStringLiteral("trace.jsonl"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(trace);
        file.close();
        auto opened = ReplayTrace::open(path);
        auto replay = std::get<std::shared_ptr<ReplayTrace>>(std::move(opened));
        MonitorOptions options;
        options.dataDirectory = dir.filePath(QStringLiteral("data"));
        options.readOnly = true;
        monitor = std::make_unique<PowerMonitor>(makeReplayPlatform(replay),
                                                 std::make_shared<ReplayClock>(replay), options);
        ASSERT_TRUE(waitUntil([&] { return monitor->isLoaded(); }));

        QDBusConnection publisherBus = bus.connection();
        owner = std::make_unique<Owner>();
        new LiveFiguresService(owner.get(), *owner, *monitor, publisherBus, kPath);
        ASSERT_TRUE(publisherBus.registerObject(kPath, owner.get(), QDBusConnection::ExportAdaptors));
        publisherName = publisherBus.baseService();
        observer.clock.start();
        ASSERT_TRUE(observerBus.connect(publisherName, kPath, kProperties,
                                        QStringLiteral("PropertiesChanged"), &observer,
                                        SLOT(onChanged(QString, QVariantMap, QStringList))));
    }

    QVariantMap getAll() {
        QDBusMessage call = QDBusMessage::createMethodCall(publisherName, kPath, kProperties,
                                                           QStringLiteral("GetAll"));
        call << liveFiguresInterface;
        const QDBusMessage reply = observerBus.call(call, QDBus::BlockWithGui, 5000);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply.arguments().isEmpty() ? QVariantMap()
                                           : qdbus_cast<QVariantMap>(reply.arguments().first());
    }

    QDBusMessage get(const QString& name) {
        QDBusMessage call = QDBusMessage::createMethodCall(publisherName, kPath, kProperties,
                                                           QStringLiteral("Get"));
        call << liveFiguresInterface << name;
        return observerBus.call(call, QDBus::BlockWithGui, 5000);
    }

    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& args) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(publisherName, kPath, interface, method);
        message.setArguments(args);
        return observerBus.call(message, QDBus::BlockWithGui, 5000);
    }

    QVariantMap newestFigures() const {
        return liveFiguresProperties(liveFigures(monitor->snapshot(), false));
    }

    QTemporaryDir dir;
    QDBusConnection observerBus{QString()};
    Observer observer;
    std::unique_ptr<PowerMonitor> monitor;
    std::unique_ptr<Owner> owner;
    QString publisherName;
};

TEST_F(LiveFiguresBus, ChangesComeAtMostOnceASecondWithOnlyWhatChanged) {
    publish(chargingTrace(40));
    ASSERT_FALSE(HasFatalFailure());
    // Ten ticks a second for 2.5 s, each changing the battery's watts and the percent.
    for (int i = 0; i < 25; ++i) {
        monitor->refresh();
        spin(100);
    }
    spin(1300); // the last figures, held back by the pace, follow within a second

    const auto& changes = observer.changes;
    ASSERT_GE(changes.size(), 3u) << "the figures should have been announced every second";
    EXPECT_LE(changes.size(), 5u) << "25 ticks in 2.5 s make at most 4 signals";
    for (std::size_t i = 1; i < changes.size(); ++i) {
        // Sent a full second apart; the bus may bring one a little early or late.
        EXPECT_GE(changes[i].atMs - changes[i - 1].atMs, 900) << "signals " << i - 1 << " and " << i;
    }
    const QVariantMap& first = changes.front().changed;
    EXPECT_EQ(first.value(live_property::stateText).toString(), QStringLiteral("Charging"));
    EXPECT_EQ(first.value(live_property::state).toUInt(), static_cast<uint>(LiveState::charging));
    for (std::size_t i = 1; i < changes.size(); ++i) {
        const QVariantMap& later = changes[i].changed;
        EXPECT_TRUE(later.contains(live_property::batteryWatts)) << i;
        EXPECT_TRUE(later.contains(live_property::percent)) << i;
        for (const QString& same : {live_property::stateText, live_property::state,
                                    live_property::throttled, live_property::source}) {
            EXPECT_FALSE(later.contains(same)) << same.toStdString() << " did not change";
        }
        EXPECT_TRUE(changes[i].invalidated.isEmpty());
    }
    // The last signal and the properties both hold the newest tick's figures.
    EXPECT_EQ(changes.back().changed.value(live_property::percent).toDouble(), 20.0 + 24);
    EXPECT_EQ(getAll(), newestFigures());
}

TEST_F(LiveFiguresBus, AnAbsentFigureIsLeftOutAndInvalidatedWhenItGoesAway) {
    publish(chargingTrace(10, 2));
    ASSERT_FALSE(HasFatalFailure());
    monitor->refresh(); // with the battery's watts
    ASSERT_TRUE(waitUntil([&] { return observer.changes.size() == 1; }));
    const QVariantMap before = getAll();
    EXPECT_DOUBLE_EQ(before.value(live_property::batteryWatts).toDouble(), 4.0 * 2.0);
    // The trace has no charger readings: the input is not reported, so it is not there at
    // all, rather than a 0 that a bar would show as "0 W".
    EXPECT_FALSE(before.contains(live_property::inputWatts));
    const QDBusMessage input = get(live_property::inputWatts);
    EXPECT_EQ(input.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(input.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"));
    EXPECT_EQ(get(live_property::percent).arguments().value(0).value<QDBusVariant>().variant(),
              QVariant(20.0));

    monitor->refresh(); // still with them
    monitor->refresh(); // the gauge stops reporting its current
    ASSERT_TRUE(waitUntil([&] { return observer.changes.size() == 2; }, 3000));
    const Change& gone = observer.changes.back();
    EXPECT_EQ(gone.invalidated, QStringList{live_property::batteryWatts});
    EXPECT_FALSE(gone.changed.contains(live_property::batteryWatts));
    EXPECT_FALSE(getAll().contains(live_property::batteryWatts));
    spin(1200);
    EXPECT_EQ(observer.changes.size(), 2u) << "nothing changed after that";
}

// Each figure travels in its own D-Bus type, once wrapped in the variant that Get and GetAll
// give every value, never a variant inside the variant; Introspect names the same types.
TEST_F(LiveFiguresBus, EveryFigureHasItsOwnType) {
    publish(everyFigureTrace());
    ASSERT_FALSE(HasFatalFailure());
    monitor->refresh();
    ASSERT_TRUE(waitUntil([&] { return observer.changes.size() == 1; }));

    const std::map<QString, std::pair<QMetaType, const char*>> types{
        {live_property::inputWatts, {QMetaType::fromType<double>(), "d"}},
        {live_property::batteryWatts, {QMetaType::fromType<double>(), "d"}},
        {live_property::percent, {QMetaType::fromType<double>(), "d"}},
        {live_property::stateText, {QMetaType::fromType<QString>(), "s"}},
        {live_property::state, {QMetaType::fromType<uint>(), "u"}},
        {live_property::secondsToFull, {QMetaType::fromType<qlonglong>(), "x"}},
        {live_property::throttled, {QMetaType::fromType<bool>(), "b"}},
        {live_property::source, {QMetaType::fromType<QString>(), "s"}},
    };
    const QVariantMap all = getAll();
    EXPECT_FALSE(all.contains(live_property::secondsToEmpty)) << "charging: no time to empty";
    const QString xml = call(QStringLiteral("org.freedesktop.DBus.Introspectable"),
                             QStringLiteral("Introspect"), {})
                            .arguments()
                            .value(0)
                            .toString();
    ASSERT_TRUE(xml.contains(QStringLiteral("<interface name=\"io.github.corvane.LiveFigures1\">")))
        << xml.toStdString();
    for (const auto& [name, type] : types) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(all.contains(name));
        EXPECT_EQ(all.value(name).metaType(), type.first) << all.value(name).typeName();
        const QDBusMessage reply = get(name);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(reply.signature(), QStringLiteral("v"));
        const QVariant inner = reply.arguments().value(0).value<QDBusVariant>().variant();
        EXPECT_EQ(inner.metaType(), type.first) << "Get gives a " << inner.typeName();
        EXPECT_EQ(inner, all.value(name));
        EXPECT_TRUE(xml.contains(QStringLiteral("<property name=\"%1\" type=\"%2\" access=\"read\"/>")
                                     .arg(name, QLatin1String(type.second))));
    }
    EXPECT_DOUBLE_EQ(all.value(live_property::inputWatts).toDouble(), 60.0);
    EXPECT_DOUBLE_EQ(all.value(live_property::batteryWatts).toDouble(), 44.0);
    EXPECT_EQ(all.value(live_property::secondsToFull).toLongLong(), 31 * 60);
    EXPECT_EQ(all.value(live_property::source).toString(), QStringLiteral("USB-C PD"));
}

// What is not a readable figure of this object is refused with the error a client expects.
TEST_F(LiveFiguresBus, RefusesWhatIsNoFigure) {
    publish(everyFigureTrace());
    ASSERT_FALSE(HasFatalFailure());
    monitor->refresh();
    ASSERT_TRUE(waitUntil([&] { return observer.changes.size() == 1; }));
    struct Refusal {
        const char* what;
        QString method;
        QVariantList arguments;
        const char* error;
    };
    const QString figures = liveFiguresInterface;
    const std::vector<Refusal> refusals{
        {"no such property", QStringLiteral("Get"), {figures, QStringLiteral("Volts")},
         "org.freedesktop.DBus.Error.UnknownProperty"},
        {"another interface", QStringLiteral("Get"),
         {QStringLiteral("io.github.corvane.Recorder1"), live_property::percent},
         "org.freedesktop.DBus.Error.UnknownInterface"},
        {"GetAll of another interface", QStringLiteral("GetAll"),
         {QStringLiteral("org.example.Other")}, "org.freedesktop.DBus.Error.UnknownInterface"},
        {"a figure set", QStringLiteral("Set"),
         {figures, live_property::percent, QVariant::fromValue(QDBusVariant(50.0))},
         "org.freedesktop.DBus.Error.PropertyReadOnly"},
    };
    for (const Refusal& refusal : refusals) {
        const QDBusMessage reply = call(kProperties, refusal.method, refusal.arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << refusal.what;
        EXPECT_EQ(reply.errorName().toStdString(), refusal.error) << refusal.what;
    }
    EXPECT_DOUBLE_EQ(getAll().value(live_property::percent).toDouble(), 69.0) << "nothing was set";
}

} // namespace
} // namespace corvane

#include "live_figures_bus_test.moc"
