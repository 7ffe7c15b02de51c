// One window per data directory, over a private session bus.
#include "app/single_window.h"
#include "param_names.h"
#include "private_bus.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace corvane::testing {
namespace {

// Tests SingleWindow's claim on a bus name derived from the data directory. The first instance
// claims the name and gets owned. A second instance on its own bus connection gets heldElsewhere
// and uses activateOther to pass an activation token and an optional page name, which arrive as
// activationRequested and pageRequested on the first. The tests also cover the name being freed
// when its owner is destroyed, the case with no bus connection, and how windowBusName maps
// directories to valid, stable bus names.
class SingleWindowTest : public PrivateBusTest {
protected:
    // A second client of the bus, as a second start of the program is.
    QDBusConnection secondClient() {
        // A separate connection has its own unique name on the bus, so the first and second
        // instances are two distinct clients competing for one well-known name.
        return QDBusConnection::connectToBus(bus.address(), QStringLiteral("second-start"));
    }
    void TearDown() override {
        // Qt keeps a named connection until disconnectFromBus, and connectToBus with a name
        // already in use returns that connection, so each test needs this to get a fresh second
        // client.
        QDBusConnection::disconnectFromBus(QStringLiteral("second-start"));
    }
    const QString name = windowBusName(QStringLiteral("/tmp/corvane-single-window"));
};

TEST_F(SingleWindowTest, SecondStartBringsTheFirstToTheFrontWithItsToken) {
    SingleWindow first(bus.connection(), name);
    ASSERT_EQ(first.claim(), SingleWindow::Claim::owned);
    // A non-empty starting value makes the later empty token distinguishable from no signal having
    // arrived.
    QString token = QStringLiteral("(none)");
    QObject::connect(&first, &SingleWindow::activationRequested,
                     [&](const QString& received) { token = received; });

    SingleWindow second(secondClient(), name);
    ASSERT_EQ(second.claim(), SingleWindow::Claim::heldElsewhere);
    EXPECT_TRUE(second.activateOther({{QStringLiteral("activation-token"), QStringLiteral("tok-42")}}));
    EXPECT_TRUE(waitUntil([&] { return token == QLatin1String("tok-42"); })) << token.toStdString();

    // A start without a token still brings the window up.
    EXPECT_TRUE(second.activateOther({}));
    // The earlier value was "tok-42", so reaching an empty string proves a second request arrived
    // carrying no token.
    EXPECT_TRUE(waitUntil([&] { return token.isEmpty(); }));
}

TEST_F(SingleWindowTest, AStartOnAPageBringsTheFirstWindowToThatPage) {
    SingleWindow first(bus.connection(), name);
    ASSERT_EQ(first.claim(), SingleWindow::Claim::owned);
    int page = -1;
    bool activated = false;
    QObject::connect(&first, &SingleWindow::pageRequested, [&](int index) { page = index; });
    QObject::connect(&first, &SingleWindow::activationRequested, [&] { activated = true; });

    SingleWindow second(secondClient(), name);
    ASSERT_EQ(second.claim(), SingleWindow::Claim::heldElsewhere);
    // The page is checked only after activation is seen, so pageRequested must have been delivered
    // by then; "devices" is expected to become index 3.
    EXPECT_TRUE(second.activateOther({}, QStringLiteral("devices")));
    EXPECT_TRUE(waitUntil([&] { return activated; }));
    EXPECT_EQ(page, 3);

    // A name that is no page only brings the window up.
    page = -1;
    activated = false;
    // A path-like name still counts as a successful request, but no page index is emitted and page
    // stays -1.
    EXPECT_TRUE(second.activateOther({}, QStringLiteral("../settings")));
    EXPECT_TRUE(waitUntil([&] { return activated; }));
    EXPECT_EQ(page, -1);
}

TEST_F(SingleWindowTest, TheNameIsFreeAgainOnceTheFirstWindowEnds) {
    {
        // Leaving this scope destroys the owner, and the next claim expects the name to be free
        // again.
        SingleWindow first(bus.connection(), name);
        ASSERT_EQ(first.claim(), SingleWindow::Claim::owned);
    }
    SingleWindow next(secondClient(), name);
    EXPECT_EQ(next.claim(), SingleWindow::Claim::owned);
}

TEST_F(SingleWindowTest, NobodyToAskIsNoAnswer) {
    SingleWindow lone(secondClient(), name);
    EXPECT_FALSE(lone.activateOther({})); // the name has no owner: the start opens its own
}

TEST(SingleWindowWithoutBus, EveryStartOpensItsWindow) {
    // A named connection that was never connected stands for a start with no session bus.
    SingleWindow window(QDBusConnection(QStringLiteral("not connected")), windowBusName({}));
    EXPECT_EQ(window.claim(), SingleWindow::Claim::noBus);
    EXPECT_FALSE(window.activateOther({}));
}

#ifdef CORVANE_HAVE_UI
// The built program started twice on one data directory: the second start brings the first
// window to the front and ends; the first goes on.
TEST_F(SingleWindowTest, StartingTheProgramTwiceShowsOneWindow) {
    QTemporaryDir data;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Offscreen needs no display, and the bus address sends the program to the test's private bus
    // instead of the user's.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    const QStringList arguments = {QStringLiteral("--demo"), QStringLiteral("--data-dir"),
                                   data.path()};
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(CORVANE_PROGRAM), arguments);
    ASSERT_TRUE(first.waitForStarted(10000));
    // The second start waits until the first owns the name for this data directory; otherwise both
    // could race to claim it.
    ASSERT_TRUE(waitUntil([&] { return bus.hasOwner(windowBusName(data.path())); }, 20000))
        << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(CORVANE_PROGRAM), arguments);
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    // The second start ends with code 0 and reports on stderr instead of opening a window.
    EXPECT_TRUE(second.readAllStandardError().contains("already open"));
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
}
#endif

// Two data directories and whether they must map to the same bus name.
struct NameCase {
    const char* label;
    const char* first;
    const char* second;
    bool same;
};

class WindowBusName : public ::testing::TestWithParam<NameCase> {};

TEST_P(WindowBusName, FollowsTheDataDirectory) {
    const NameCase& c = GetParam();
    const QString a = windowBusName(QString::fromUtf8(c.first));
    const QString b = windowBusName(QString::fromUtf8(c.second));
    EXPECT_EQ(a == b, c.same) << a.toStdString() << " " << b.toStdString();
    // Valid bus names: dot-separated elements of letters, digits and underscores, none
    // starting with a digit, at most 255 characters.
    static const QRegularExpression valid(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$"));
    // Both names are checked against the D-Bus name rules, including the 255-character limit,
    // whatever characters the path holds.
    for (const QString& name : {a, b}) {
        EXPECT_TRUE(valid.match(name).hasMatch()) << name.toStdString();
        EXPECT_LE(name.size(), 255);
    }
}

// The cases cover empty paths, trailing slashes, dot segments, differing directories, and
// non-ASCII characters with spaces; ByLabel{} is passed as the name generator for each instance.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowBusName,
    ::testing::Values(
        NameCase{"userDataFolderIsTheApplicationId", "", "", true},
        NameCase{"trailingSlashIsTheSameFolder", "/tmp/corvane", "/tmp/corvane/", true},
        NameCase{"dotSegmentsAreTheSameFolder", "/tmp/x/../corvane", "/tmp/corvane", true},
        NameCase{"otherFolderOtherWindow", "/tmp/corvane-a", "/tmp/corvane-b", false},
        NameCase{"chosenFolderIsNotTheUsers", "/tmp/corvane", "", false},
        NameCase{"anyCharactersInThePath", "/tmp/ä ö/.corvane-1", "/tmp/ä ö/.corvane-2", false}),
    ByLabel{});

// The empty directory yields the fixed application id, and the object path is that id with dots
// turned into slashes and a leading slash.
TEST(WindowBusName, DefaultIsTheDesktopEntrysId) {
    EXPECT_EQ(windowBusName({}), QStringLiteral("io.github.corvane.Corvane"));
    EXPECT_EQ(windowObjectPath(windowBusName({})), QStringLiteral("/io/github/corvane/Corvane"));
}

} // namespace
} // namespace corvane::testing
