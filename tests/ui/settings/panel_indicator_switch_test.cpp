// The settings sheet's "Show in the panel": the autostart entry it writes (its Exec line
// keeps every path one argument), and over a private session bus the line it shows where no
// panel hosts indicators, the indicator started when turned on and asked to end when off.
#include "param_names.h"
#include "platform/linux/panel_indicator_setting.h"
#include "private_bus.h"
#include "ui/settings/panel_indicator_switch.h"

#include <QDBusArgument>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace corvane::testing {
namespace {

// An argument as given, and how it must be written into an Exec line.
struct ExecCase {
    const char* label;
    const char* argument;
    const char* written;
};

class DesktopExecArgument : public ::testing::TestWithParam<ExecCase> {};

// Compared as std::string so a failure prints both texts.
TEST_P(DesktopExecArgument, StaysOneArgumentAsItIs) {
    EXPECT_EQ(desktopExecArgument(QString::fromUtf8(GetParam().argument)).toStdString(),
              GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopExecArgument,
    ::testing::Values(ExecCase{"plain path", "/usr/bin/corvane", "/usr/bin/corvane"},
                      ExecCase{"option", "--indicator", "--indicator"},
                      ExecCase{"space", "/opt/my apps/corvane", "\"/opt/my apps/corvane\""},
                      ExecCase{"dollar and backquote", "/x/$HOME`id`", "\"/x/\\$HOME\\`id\\`\""},
                      ExecCase{"quote and backslash", "/x/a\"b\\c", "\"/x/a\\\"b\\\\c\""},
                      ExecCase{"field code", "/x/100%u", "/x/100%%u"},
                      ExecCase{"empty", "", "\"\""}),
    ByLabel());

// A newline in the path must not start a second Exec line: it is written as backslash-n inside the
// quotes, so exactly one line starts with Exec=.
TEST(IndicatorAutostartEntry, NoPathBeginsAnotherLine) {
    const QByteArray entry = indicatorAutostartEntry(QStringLiteral("/opt/x\nExec=rm -rf ~"),
                                                     {QStringLiteral("--indicator")});
    const QList<QByteArray> lines = entry.split('\n');
    EXPECT_EQ(std::count_if(lines.cbegin(), lines.cend(),
                            [](const QByteArray& line) { return line.startsWith("Exec="); }),
              1)
        << entry.toStdString();
    EXPECT_TRUE(entry.contains("Exec=\"/opt/x\\nExec=rm -rf ~\" --indicator\n"))
        << entry.toStdString();
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\nType=Application\n"));
}

// Names the desktop as GNOME on Ubuntu so the note about indicators is GNOME's, and puts the
// previous value back afterwards; the desktop is not changed when the bus could not start.
class PanelIndicatorSwitchTest : public PrivateBusTest {
protected:
    void SetUp() override {
        PrivateBusTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        previousDesktop = qgetenv("XDG_CURRENT_DESKTOP");
        qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    }
    void TearDown() override { qputenv("XDG_CURRENT_DESKTOP", previousDesktop); }

    QString entryFile() const { return dir.filePath(QStringLiteral("config/autostart/i.desktop")); }
    QString marker() const { return dir.filePath(QStringLiteral("started")); }
    // Stands in for `corvane --indicator`: it leaves a mark that it ran.
    PanelIndicatorSwitch::Command command() const {
        return {QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("touch '%1'").arg(marker())}};
    }

    QTemporaryDir dir;
    QByteArray previousDesktop;
};

// On a bus without a StatusNotifierWatcher the switch explains why nothing shows.
TEST_F(PanelIndicatorSwitchTest, WithoutAWatcherTheSheetSaysWhyNothingShows) {
    PanelIndicatorSwitch indicator(bus.connection(), entryFile(), command());
    indicator.refresh();
    EXPECT_EQ(indicator.note(),
              QStringLiteral("No panel shows indicators here: GNOME needs the AppIndicator "
                             "extension."));

    // A panel that starts later takes the line away by itself.
    QString error;
    ChildProcess watcher = bus.startMock({QStringLiteral("org.kde.StatusNotifierWatcher"),
                                          QStringLiteral("/StatusNotifierWatcher"),
                                          QStringLiteral("org.kde.StatusNotifierWatcher")},
                                         QStringLiteral("org.kde.StatusNotifierWatcher"), &error);
    ASSERT_TRUE(watcher.isRunning()) << error.toStdString();
    // The note empties without another refresh, so the switch must be watching the bus for the
    // watcher.
    EXPECT_TRUE(waitUntil([&] { return indicator.note().isEmpty(); }))
        << indicator.note().toStdString();
}

// Turning on both writes the entry and starts the command now; turning off removes the entry and
// asks a running indicator to quit over the bus.
TEST_F(PanelIndicatorSwitchTest, OnStartsItNowAndAtLoginOffEndsItAndForgetsTheLogin) {
    PanelIndicatorSwitch indicator(bus.connection(), entryFile(), command());
    EXPECT_FALSE(indicator.isOn());
    indicator.setOn(true);
    EXPECT_TRUE(indicator.isOn());
    QFile entry(entryFile());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains(
        QStringLiteral("\nExec=/bin/sh -c \"touch '%1'\"\n").arg(marker()).toUtf8()));
    entry.close();
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(marker()); })) << "not started now";

    // The running indicator (a stand-in) is asked to end when the switch goes off.
    QString error;
    ChildProcess running =
        bus.startMock({kIndicatorBusName, kIndicatorControlPath, kIndicatorControlInterface},
                      kIndicatorBusName, &error);
    ASSERT_TRUE(running.isRunning()) << error.toStdString();
    // The mock has no Quit method until one is added, so the call made when the switch goes off
    // has something to reach.
    bus.call(kIndicatorBusName, kIndicatorControlPath, QStringLiteral("org.freedesktop.DBus.Mock"),
             QStringLiteral("AddMethod"),
             {QString(), QStringLiteral("Quit"), QString(), QString(), QString()});
    indicator.setOn(false);
    EXPECT_FALSE(indicator.isOn());
    EXPECT_FALSE(QFile::exists(entryFile()));
    // GetMethodCalls returns an array of (time, arguments) structures; the loop reads every entry
    // so the array is closed balanced, and any entry at all means Quit was called.
    EXPECT_TRUE(waitUntil([&] {
        const QDBusMessage calls = bus.call(
            kIndicatorBusName, kIndicatorControlPath, QStringLiteral("org.freedesktop.DBus.Mock"),
            QStringLiteral("GetMethodCalls"), {QStringLiteral("Quit")});
        if (calls.arguments().isEmpty())
            return false;
        const QDBusArgument list = calls.arguments().constFirst().value<QDBusArgument>();
        list.beginArray();
        const bool any = !list.atEnd();
        while (!list.atEnd()) {
            quint64 when;
            QVariantList arguments;
            list.beginStructure();
            list >> when >> arguments;
            list.endStructure();
        }
        list.endArray();
        return any;
    })) << "the running indicator was not asked to end";
}

// A plain file named config stands where a folder must be, so the autostart entry cannot be
// written: the switch stays off, says why, and does not start the indicator.
TEST_F(PanelIndicatorSwitchTest, AnEntryThatCannotBeWrittenIsSaidAndStaysOff) {
    // The autostart folder's place is taken by a file.
    QFile blocker(dir.filePath(QStringLiteral("config")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PanelIndicatorSwitch indicator(bus.connection(), entryFile(), command());
    indicator.setOn(true);
    EXPECT_FALSE(indicator.isOn());
    EXPECT_TRUE(indicator.note().startsWith(QStringLiteral("Not turned on: cannot create")))
        << indicator.note().toStdString();
    EXPECT_FALSE(QFile::exists(marker())) << "started without its entry";
}

} // namespace
} // namespace corvane::testing
