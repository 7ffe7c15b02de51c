/*
 * Runs the power-profiles client and the Linux thermal source against dbusmock daemons on a
 * private bus. The daemon is reachable under an older and a current bus name. The tests show that
 * the current name is preferred, that the older one answers once the current one leaves, and that
 * without either the sysfs platform profile decides. Property changes are made through the mock,
 * and each check polls with waitUntil until the client has caught up.
 */
#include "platform/linux/linux_platform_dbus.h"
#include "platform/linux/sysfs/linux_thermal_source.h"
#include "platform/linux/power_profiles.h"
#include "private_bus.h"

#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::testing;

namespace {

// The older and the current bus names, each with its object path.
const QString hadess = QStringLiteral("net.hadess.PowerProfiles");
const QString hadessPath = QStringLiteral("/net/hadess/PowerProfiles");
const QString current = QStringLiteral("org.freedesktop.UPower.PowerProfiles");
const QString currentPath = QStringLiteral("/org/freedesktop/UPower/PowerProfiles");

class PowerProfilesTest : public PrivateBusTest {
protected:

    // The daemon under its older name, from dbusmock's template.
    ChildProcess startHadess(const QString& parameters) {
        // The -p argument is a JSON object of initial property values for dbusmock's
        // power_profiles_daemon template; the error text explains a failed start.
        QString error;
        ChildProcess mock = bus.startMock({QStringLiteral("--template"),
                                           QStringLiteral("power_profiles_daemon"),
                                           QStringLiteral("-p"), parameters},
                                          hadess, &error);
        EXPECT_TRUE(mock.isRunning()) << error.toStdString();
        return mock;
    }

    // The daemon under its current name: a plain mock object given the two properties.
    ChildProcess startCurrent(const QString& profile, const QString& degraded) {
        QString error;
        // With no template, dbusmock gets the name, path and interface on its command line and
        // starts as a bare object. AddProperties on the mock interface then puts ActiveProfile and
        // PerformanceDegraded onto it.
        ChildProcess mock =
            bus.startMock({QStringLiteral("--system"), current, currentPath, current}, current, &error);
        EXPECT_TRUE(mock.isRunning()) << error.toStdString();
        const QDBusMessage reply =
            bus.call(current, currentPath, QStringLiteral("org.freedesktop.DBus.Mock"),
                     QStringLiteral("AddProperties"),
                     {current, QVariantMap{{QStringLiteral("ActiveProfile"), profile},
                                           {QStringLiteral("PerformanceDegraded"), degraded}}});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return mock;
    }

    void setProperty(const QString& service, const QString& path, const QString& name,
                     const QString& value) {
        // Properties.Set takes an interface, a name and a variant. Wrapping the value in
        // QDBusVariant sends it as a D-Bus variant rather than a plain string argument.
        const QDBusMessage reply =
            bus.call(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                     QStringLiteral("Set"),
                     {service, name, QVariant::fromValue(QDBusVariant(value))});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

};

} // namespace

// On an empty sysfs tree, high-operating-temperature as the degraded reason lifts the thermal
// state to 2. Switching to balanced ends low power, and an empty degraded string brings the state
// back to 0.
TEST_F(PowerProfilesTest, ReadsTheOlderNameAndFollowsItsChanges) {
    ChildProcess mock = startHadess(
        QStringLiteral(R"({"ActiveProfile": "power-saver", "PerformanceDegraded": "high-operating-temperature"})"));
    QTemporaryDir sysfs;
    const auto source = makeLinuxThermalSource(sysfs.path(), bus.connection());
    ASSERT_TRUE(waitUntil([&] { return source->isLowPowerModeEnabled(); }));
    EXPECT_EQ(source->thermalState(), 2);

    setProperty(hadess, hadessPath, QStringLiteral("ActiveProfile"), QStringLiteral("balanced"));
    ASSERT_TRUE(waitUntil([&] { return !source->isLowPowerModeEnabled(); }));
    setProperty(hadess, hadessPath, QStringLiteral("PerformanceDegraded"), QString());
    ASSERT_TRUE(waitUntil([&] { return source->thermalState() == 0; }));
}

TEST_F(PowerProfilesTest, CurrentNameWinsOverTheOlderOne) {
    ChildProcess old = startHadess(QStringLiteral(R"({"ActiveProfile": "performance"})"));
    ChildProcess now = startCurrent(QStringLiteral("power-saver"), QStringLiteral("lap-detected"));
    // The client is built after both daemons run, and power-saver from the current name must win
    // over the older name's performance.
    PowerProfilesClient client(bus.connection());
    ASSERT_TRUE(waitUntil([&] { return client.activeProfile() == QStringLiteral("power-saver"); }));
    EXPECT_EQ(client.performanceDegraded(), QStringLiteral("lap-detected"));

    setProperty(current, currentPath, QStringLiteral("ActiveProfile"), QStringLiteral("balanced"));
    ASSERT_TRUE(waitUntil([&] { return client.activeProfile() == QStringLiteral("balanced"); }));

    // When the current name goes away, the older one still answers.
    now.stop();
    ASSERT_TRUE(waitUntil([&] { return client.activeProfile() == QStringLiteral("performance"); }));
    EXPECT_EQ(client.performanceDegraded(), QString()); // reported, and empty
}

TEST_F(PowerProfilesTest, WithoutTheDaemonThePlatformProfileDecides) {
    QTemporaryDir sysfs;
    QDir().mkpath(sysfs.filePath(QStringLiteral("firmware/acpi")));
    QFile profile(sysfs.filePath(QStringLiteral("firmware/acpi/platform_profile")));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write("quiet\n");
    profile.close();

    // idle is built before any daemon exists, yet it must pick up the daemon that appears later
    // and drop back to no profile when it leaves.
    PowerProfilesClient idle(bus.connection());
    const auto source = makeLinuxThermalSource(sysfs.path(), bus.connection());
    EXPECT_TRUE(source->isLowPowerModeEnabled());
    EXPECT_EQ(source->thermalState(), 0);

    // The daemon appears later: its answer replaces the platform profile's.
    ChildProcess mock = startHadess(QStringLiteral(R"({"ActiveProfile": "balanced"})"));
    ASSERT_TRUE(waitUntil([&] { return !source->isLowPowerModeEnabled(); }));
    ASSERT_TRUE(waitUntil([&] { return idle.activeProfile() == QStringLiteral("balanced"); }));

    // And when it leaves, the platform profile decides again.
    mock.stop();
    ASSERT_TRUE(waitUntil([&] { return source->isLowPowerModeEnabled(); }));
    EXPECT_FALSE(idle.activeProfile());

    // No bus at all: the platform profile only.
    const auto offline =
        makeLinuxThermalSource(sysfs.path(), QDBusConnection(QStringLiteral("corvane-no-bus")));
    EXPECT_TRUE(offline->isLowPowerModeEnabled());
}
