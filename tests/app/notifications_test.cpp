// The notifications a replayed charge sends, as a desktop's notification service receives
// them: python-dbusmock's notification daemon on a private session bus, and the built
// program recording the bundled demo charge (20 % to full on a 65 W charger, throttled for
// a few minutes on the way).
#include "private_bus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace corvane {
namespace {

using testing::ChildProcess;
using testing::waitUntil;

// The well-known name and object path that the dbusmock notification daemon takes on the private
// bus.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// Filled from Notify's arguments 0, 3 and 4: the application name, the summary and the body.
struct Shown {
    QString appName;
    QString title;
    QString body;
};

class NotificationsTest : public testing::PrivateBusTest {
protected:
    void SetUp() override {
        PrivateBusTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QString error;
        // The daemon owns the notifications name before any run, so every notification the program
        // sends is recorded.
        daemon = bus.startMock({QStringLiteral("--template"), QStringLiteral("notification_daemon")},
                               kService, &error);
        ASSERT_TRUE(daemon.isRunning()) << error.toStdString();
    }

    QString dataDir() const { return dir.filePath(QStringLiteral("data")); }

    // Runs the program with `arguments` over the data directory until it ends by itself.
    void run(const QStringList& arguments) {
        // Blocks for up to two minutes and expects exit code 0. The data directory is always
        // appended, so the preferences and the recording share one place.
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(CORVANE_PROGRAM),
                      arguments + QStringList{QStringLiteral("--data-dir"), dataDir()});
        ASSERT_TRUE(process.waitForFinished(120000)) << "the run did not end";
        EXPECT_EQ(process.exitCode(), 0);
    }

    // The bundled demo charge is recorded with --speed 0. The notifications come from this
    // recording run.
    void recordDemo() {
        run({QStringLiteral("--recorder"), QStringLiteral("--demo"), QStringLiteral("--speed"),
             QStringLiteral("0")});
    }

    void writePreferences(const QByteArray& text) {
        // The data directory does not exist until the program first runs, so it is created before
        // the preferences are written into it.
        ASSERT_TRUE(QDir().mkpath(dataDir()));
        QFile file(QDir(dataDir()).filePath(QStringLiteral("preferences.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // What the daemon was asked to show, in order.
    std::vector<Shown> shown() {
        // GetMethodCalls filtered to Notify gives an array of (timestamp, arguments) structures,
        // one for each notification, in the order they were sent.
        const QDBusMessage reply =
            bus.call(kService, kPath, QStringLiteral("org.freedesktop.DBus.Mock"),
                     QStringLiteral("GetMethodCalls"), {QStringLiteral("Notify")});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        std::vector<Shown> out;
        if (reply.arguments().isEmpty()) return out;
        const QDBusArgument calls = reply.arguments().constFirst().value<QDBusArgument>();
        calls.beginArray();
        while (!calls.atEnd()) {
            quint64 when = 0;
            QVariantList args;
            calls.beginStructure();
            calls >> when >> args;
            calls.endStructure();
            out.push_back({args.value(0).toString(), args.value(3).toString(),
                           args.value(4).toString()});
        }
        calls.endArray();
        return out;
    }

    QTemporaryDir dir;
    ChildProcess daemon;
};

// Exactly two notes are expected, the heat first and then the full battery. Each body must be a
// single line.
TEST_F(NotificationsTest, ADemoChargeTellsOfTheHeatOnceAndOfTheFullBatteryOnce) {
    recordDemo();
    const std::vector<Shown> notes = shown();
    ASSERT_EQ(notes.size(), 2u) << "heat once, full once, nothing else";
    EXPECT_EQ(notes[0].appName, QStringLiteral("Corvane"));
    EXPECT_EQ(notes[0].title, QStringLiteral("Charging slowed by heat"));
    EXPECT_TRUE(notes[0].body.startsWith(QStringLiteral("Charging slowed by heat: ")))
        << notes[0].body.toStdString();
    EXPECT_TRUE(notes[0].body.contains(QStringLiteral(" W reaches the battery")));
    EXPECT_EQ(notes[1].title, QStringLiteral("Battery charged"));
    EXPECT_TRUE(notes[1].body.startsWith(QStringLiteral("Charged to 100 % in ")))
        << notes[1].body.toStdString();
    for (const Shown& note : notes) {
        EXPECT_FALSE(note.body.contains(QLatin1Char('\n'))) << "one line";
    }
}

TEST_F(NotificationsTest, AKindSwitchedOffInTheSettingsIsNotSent) {
    // Switching off the heat notice in the General group must leave only the full-battery note.
    writePreferences("[General]\nnotifySlowedByHeat=false\n");
    recordDemo();
    const std::vector<Shown> notes = shown();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].title, QStringLiteral("Battery charged"));
}

// Only the process that records tells: a watch of the same charge says nothing.
TEST_F(NotificationsTest, AWatchSendsNothing) {
    // The same demo is watched rather than recorded, and the daemon must have received no Notify
    // call at all.
    run({QStringLiteral("--watch"), QStringLiteral("--demo"), QStringLiteral("--speed"),
         QStringLiteral("0")});
    EXPECT_TRUE(shown().empty());
}

} // namespace
} // namespace corvane
