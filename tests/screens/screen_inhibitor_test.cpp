// The screen inhibit over a private session bus with mocked portal and screen saver.
#include "monitor_fixture.h"
#include "private_bus.h"
#include "screens/screen_inhibitor.h"

namespace corvane::testing {
namespace {

class Inhibit : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp skips the test body, so every test body can assume bus is set and
        // connected.
        if (!PrivateBus::toolsPresent()) GTEST_SKIP() << "dbus-daemon or python3 missing";
        bus = std::make_unique<PrivateBus>();
        ASSERT_TRUE(bus->ok());
    }
    // Asks for `wanted` and waits until no call is in flight any more.
    void request(ScreenInhibitor& inhibitor, bool wanted) {
        inhibitor.setInhibited(wanted);
        // Waiting on busy() makes the checks after a request see the settled state, not one still
        // awaiting a reply.
        ASSERT_TRUE(waitUntil([&] { return !inhibitor.busy(); }));
    }
    bool logged(const QString& call) {
        // The mock writes its log from another process, so the log is polled with a limit of 3000
        // instead of being read once.
        return waitUntil([&] {
            for (const auto& line : bus->calls())
                if (line.startsWith(call)) return true;
            return false;
        }, 3000);
    }
    std::unique_ptr<PrivateBus> bus;
};

TEST_F(Inhibit, ThroughThePortalWithTheIdleFlagAndClosedOnRelease) {
    ASSERT_TRUE(bus->startMock(QStringLiteral("mock_portal_inhibit.py"),
                               QStringLiteral("org.freedesktop.portal.Desktop")));
    ScreenInhibitor inhibitor(bus->connection());
    request(inhibitor, true);
    EXPECT_EQ(inhibitor.backend(), ScreenInhibitor::Backend::portal);
    // The logged arguments are an empty window identifier and flags 8, the portal's idle-inhibit
    // flag.
    EXPECT_TRUE(logged(QStringLiteral("Inhibit \"\" 8 ")));

    request(inhibitor, false);
    EXPECT_FALSE(inhibitor.held());
    EXPECT_TRUE(logged(QStringLiteral("Close")));
}

TEST_F(Inhibit, FallsBackToTheScreenSaverAndHandsTheCookieBack) {
    ASSERT_TRUE(bus->startMock(QStringLiteral("mock_screensaver.py"),
                               QStringLiteral("org.freedesktop.ScreenSaver")));
    ScreenInhibitor inhibitor(bus->connection());
    request(inhibitor, true);
    EXPECT_EQ(inhibitor.backend(), ScreenInhibitor::Backend::screenSaver);
    request(inhibitor, false);
    EXPECT_FALSE(inhibitor.held());
    // 42 is the cookie the screen-saver mock hands out, so the release must pass back exactly that
    // value.
    EXPECT_TRUE(logged(QStringLiteral("UnInhibit 42")));
}

TEST_F(Inhibit, NothingToHoldWithoutEitherService) {
    // No mock is started here, so neither service name is on the bus.
    ScreenInhibitor inhibitor(bus->connection());
    request(inhibitor, true);
    EXPECT_FALSE(inhibitor.held());
    // wanted stays true although nothing is held: the request is kept apart from its outcome.
    EXPECT_TRUE(inhibitor.wanted());
    request(inhibitor, false);
    EXPECT_FALSE(inhibitor.held());
}

TEST_F(Inhibit, AChangeOfMindWhileACallIsUnderWayEndsReleased) {
    ASSERT_TRUE(bus->startMock(QStringLiteral("mock_portal_inhibit.py"),
                               QStringLiteral("org.freedesktop.portal.Desktop")));
    ScreenInhibitor inhibitor(bus->connection());
    inhibitor.setInhibited(true);
    inhibitor.setInhibited(false); // before the portal has answered
    // Both calls were made before any reply, so settling must end released, with a Close for the
    // handle that came back late.
    ASSERT_TRUE(waitUntil([&] { return !inhibitor.busy(); }));
    EXPECT_FALSE(inhibitor.held());
    EXPECT_TRUE(logged(QStringLiteral("Close")));

    // And asked again, it holds again.
    request(inhibitor, true);
    EXPECT_TRUE(inhibitor.held());
}

TEST(InhibitWithoutBus, DoesNothingAndDoesNotWait) {
    // A connection name that was never connected gives a disconnected QDBusConnection.
    // setInhibited must then return with busy already false.
    ScreenInhibitor inhibitor(QDBusConnection(QStringLiteral("corvane-no-bus")));
    inhibitor.setInhibited(true);
    EXPECT_FALSE(inhibitor.busy());
    EXPECT_FALSE(inhibitor.held());
}

} // namespace
} // namespace corvane::testing
