// The screen inhibit over a private session bus with mocked portal and screen saver.
#include "platform/linux/screen_inhibitor.h"
#include "private_bus.h"
#include "wait_until.h"

#include <QFile>
#include <QTemporaryDir>

namespace corvane::testing {
namespace {

// Each test gets its own temporary log folder. The mock writes every method call it receives
// there, which is how the tests see what the inhibitor sent.
class Inhibit : public PrivateBusTest {
protected:
    // Starts the python-dbusmock template `templateFile` (in this folder), logging its calls.
    void startMock(const char* templateFile, const QString& busName) {
        QString error;
        // Templates are loaded from the source tree under CORVANE_SOURCE_DIR, and -l names the log
        // file.
        mock = bus.startMock({QStringLiteral("--template"),
                              QStringLiteral(CORVANE_SOURCE_DIR "/tests/platform/dbus/") +
                                  QLatin1StringView(templateFile),
                              QStringLiteral("-l"), logPath()},
                             busName, &error);
        ASSERT_TRUE(mock.isRunning()) << error.toStdString();
    }
    // Asks for `wanted` and waits until no call is in flight any more.
    void request(ScreenInhibitor& inhibitor, bool wanted) {
        inhibitor.setInhibited(wanted);
        ASSERT_TRUE(waitUntil([&] { return !inhibitor.busy(); }));
    }
    // Whether the mock has logged a method call starting with `call` ("<time> Inhibit …").
    bool logged(const QString& call) {
        // Re-reads the whole log on each poll for up to 3000 ms. section(' ', 1) drops the leading
        // timestamp, so the match starts at the method name.
        return waitUntil([&] {
            QFile log(logPath());
            if (!log.open(QIODevice::ReadOnly)) return false;
            for (const auto& line : log.readAll().split('\n'))
                if (QString::fromUtf8(line).section(QLatin1Char(' '), 1).startsWith(call))
                    return true;
            return false;
        }, 3000);
    }
    QString logPath() const { return logDir.filePath(QStringLiteral("mock.log")); }

    QTemporaryDir logDir;
    ChildProcess mock;
};

TEST_F(Inhibit, ThroughThePortalWithTheIdleFlagAndClosedOnRelease) {
    ASSERT_NO_FATAL_FAILURE(
        startMock("mock_portal_inhibit.py", QStringLiteral("org.freedesktop.portal.Desktop")));
    ScreenInhibitor inhibitor(bus.connection());
    request(inhibitor, true);
    EXPECT_EQ(inhibitor.backend(), ScreenInhibitor::Backend::portal);
    // The expected call has an empty window argument and the flags value 8, which the test name
    // calls the idle flag.
    EXPECT_TRUE(logged(QStringLiteral("Inhibit \"\" 8 ")));

    request(inhibitor, false);
    EXPECT_FALSE(inhibitor.held());
    EXPECT_TRUE(logged(QStringLiteral("Close")));
}

TEST_F(Inhibit, FallsBackToTheScreenSaverAndHandsTheCookieBack) {
    ASSERT_NO_FATAL_FAILURE(
        startMock("mock_screensaver.py", QStringLiteral("org.freedesktop.ScreenSaver")));
    ScreenInhibitor inhibitor(bus.connection());
    request(inhibitor, true);
    EXPECT_EQ(inhibitor.backend(), ScreenInhibitor::Backend::screenSaver);
    request(inhibitor, false);
    EXPECT_FALSE(inhibitor.held());
    // Release must call UnInhibit with the cookie 42, the one the test name says is handed back.
    EXPECT_TRUE(logged(QStringLiteral("UnInhibit 42")));
}

TEST_F(Inhibit, NothingToHoldWithoutEitherService) {
    ScreenInhibitor inhibitor(bus.connection());
    request(inhibitor, true);
    EXPECT_FALSE(inhibitor.held());
    // With neither service present nothing is held, but the request is kept in wanted.
    EXPECT_TRUE(inhibitor.wanted());
    request(inhibitor, false);
    EXPECT_FALSE(inhibitor.held());
}

TEST_F(Inhibit, AChangeOfMindWhileACallIsUnderWayEndsReleased) {
    ASSERT_NO_FATAL_FAILURE(
        startMock("mock_portal_inhibit.py", QStringLiteral("org.freedesktop.portal.Desktop")));
    ScreenInhibitor inhibitor(bus.connection());
    // Both calls happen before the portal answers. The inhibitor must still end released and close
    // the handle it receives late, as the logged Close shows.
    inhibitor.setInhibited(true);
    inhibitor.setInhibited(false); // before the portal has answered
    ASSERT_TRUE(waitUntil([&] { return !inhibitor.busy(); }));
    EXPECT_FALSE(inhibitor.held());
    EXPECT_TRUE(logged(QStringLiteral("Close")));

    // And asked again, it holds again.
    request(inhibitor, true);
    EXPECT_TRUE(inhibitor.held());
}

TEST(InhibitWithoutBus, DoesNothingAndDoesNotWait) {
    // The named connection was never opened, so setInhibited must return with no call in flight.
    ScreenInhibitor inhibitor(QDBusConnection(QStringLiteral("corvane-no-bus")));
    inhibitor.setInhibited(true);
    EXPECT_FALSE(inhibitor.busy());
    EXPECT_FALSE(inhibitor.held());
}

} // namespace
} // namespace corvane::testing
