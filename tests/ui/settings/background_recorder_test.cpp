// The settings sheet's background-recorder switch: its rule as a table, and the calls to
// systemd's user manager over a private session bus (python-dbusmock).
#include "param_names.h"
#include "private_bus.h"
#include "ui/components/platform_texts.h"
#include "ui/settings/background_recorder.h"

#include <QDBusMessage>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace corvane::testing {
namespace {

// --- The rule ------------------------------------------------------------------------------

RecorderUnitState unit(bool enabled, const char* active) {
    // A unit the manager can see and that is installed. Only the enabled flag and the ActiveState
    // text vary; busy, requestedOn and failure keep their defaults.
    RecorderUnitState s;
    s.managerReachable = true;
    s.installed = true;
    s.enabled = enabled;
    s.activeState = QString::fromLatin1(active);
    return s;
}

struct ToggleCase {
    const char* label;
    RecorderUnitState state;
    bool enabled;
    bool checked;
    const char* note; // what the note contains
};

// Checks the pure rule that turns a RecorderUnitState into the switch's enabled, checked and note
// values, with no bus involved.
class RecorderToggleRule : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(RecorderToggleRule, SaysWhatIsTrueOfTheUnit) {
    const RecorderToggle toggle = recorderToggle(GetParam().state);
    EXPECT_EQ(toggle.enabled, GetParam().enabled);
    EXPECT_EQ(toggle.checked, GetParam().checked);
    // The note is matched by substring, so the wording around it can change; on failure the whole
    // note is printed.
    EXPECT_TRUE(toggle.note.contains(QString::fromUtf8(GetParam().note))) << toggle.note.toStdString();
}

RecorderUnitState busy(bool on) {
    // Models a change in flight from the opposite state. Turning on starts from disabled and
    // inactive, and turning off starts from enabled and active; the cases show that checked
    // follows requestedOn while the switch is disabled.
    RecorderUnitState s = unit(!on, on ? "inactive" : "active");
    s.busy = true;
    s.requestedOn = on;
    return s;
}

RecorderUnitState refused() {
    // Enabled but inactive, with an error text. The case expects the note to prefix that text with
    // "Could not change the background recorder: " and the switch to stay usable.
    RecorderUnitState s = unit(true, "inactive");
    s.failure = QStringLiteral("Access denied");
    return s;
}

RecorderUnitState notInstalled() {
    // Installed is left at its default. The "no user manager" case relies on a default-built state
    // reading as unreachable.
    RecorderUnitState s;
    s.managerReachable = true;
    return s;
}

// An active unit counts as checked even when not enabled. An enabled but inactive unit is checked
// with a note about the next login. A failed unit points to journalctl.
INSTANTIATE_TEST_SUITE_P(
    Settings, RecorderToggleRule,
    ::testing::Values(
        ToggleCase{"no user manager", RecorderUnitState{}, false, false, "no systemd user manager"},
        ToggleCase{"not installed", notInstalled(), false, false, "corvane-recorder.service"},
        ToggleCase{"off", unit(false, "inactive"), true, false, "only while the window is open"},
        ToggleCase{"on and running", unit(true, "active"), true, true, "open or closed"},
        // Started by hand (systemctl --user start) without being enabled: it records now.
        ToggleCase{"running not enabled", unit(false, "active"), true, true, "open or closed"},
        ToggleCase{"enabled not running", unit(true, "inactive"), true, true, "next login"},
        ToggleCase{"enabled but failed", unit(true, "failed"), true, true, "journalctl --user"},
        ToggleCase{"starting", busy(true), false, true, "Starting"},
        ToggleCase{"stopping", busy(false), false, false, "Stopping"},
        ToggleCase{"change refused", refused(), true, true, "Could not change the background recorder: Access denied"}),
    ByLabel());

TEST(RecorderTexts, GapsAreToldAsTheyAreWithTheRecorderOn) {
    const QString id = QStringLiteral("history.measuredFor");
    // Without the recorder, the history text blames the closed window. With it, that wording goes,
    // but both %1 and %2 remain, so a later arg() fill still has its slots.
    EXPECT_TRUE(platform_text::textWhileRecording(id, false).contains(QStringLiteral("Corvane was closed")));
    const QString on = platform_text::textWhileRecording(id, true);
    EXPECT_FALSE(on.contains(QStringLiteral("Corvane was closed"))) << "a closed window leaves no gap";
    EXPECT_TRUE(on.contains(QStringLiteral("%1")) && on.contains(QStringLiteral("%2")));
    // A text without a variant is the same either way.
    EXPECT_EQ(platform_text::textWhileRecording(QStringLiteral("history.wireless"), true),
              platform_text::text(QStringLiteral("history.wireless")));
}

// --- Over the bus --------------------------------------------------------------------------

class RecorderSwitch : public PrivateBusTest {
protected:
    void startManager(const QString& parameters = QStringLiteral("{}")) {
        QString error;
        // Starts python-dbusmock with the template script, which owns org.freedesktop.systemd1 on
        // the private bus. It logs each call to logPath(), and -p passes JSON that configures the
        // mock. An ASSERT here returns only from this helper, which is why tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        mock = bus.startMock({QStringLiteral("--template"),
                              QStringLiteral(CORVANE_SOURCE_DIR "/tests/ui/settings/mock_systemd_user.py"),
                              QStringLiteral("-l"), logPath(), QStringLiteral("-p"), parameters},
                             QStringLiteral("org.freedesktop.systemd1"), &error);
        ASSERT_TRUE(mock.isRunning()) << error.toStdString();
    }
    // Waits until the switch has read the unit (or a change has run its course).
    static void settle(BackgroundRecorder& recorder) {
        ASSERT_TRUE(waitUntil([&] { return !recorder.state().busy; }));
        spin(50);
    }
    QStringList calls() const {
        QFile log(logPath());
        QStringList names;
        // A missing log gives an empty list rather than a failure, so the waits that poll calls()
        // simply keep polling.
        if (!log.open(QIODevice::ReadOnly)) return names;
        for (const auto& line : log.readAll().split('\n')) {
            // The method name is taken as the second space-separated field of each log line; lines
            // without one are skipped.
            const QString name = QString::fromUtf8(line).section(QLatin1Char(' '), 1, 1);
            if (!name.isEmpty()) names << name;
        }
        return names;
    }
    QString logPath() const { return logDir.filePath(QStringLiteral("mock.log")); }
    // What `systemctl --user start|stop|enable` does behind the sheet's back: the unit's
    // state changes, and systemd tells its subscribers.
    void startedElsewhere(bool active) {
        // Changes ActiveState through dbusmock's own Mock interface on the unit's object, so the
        // change arrives the way a state change made outside the sheet would.
        callMock(kUnitPath, QStringLiteral("UpdateProperties"),
                 {QStringLiteral("org.freedesktop.systemd1.Unit"),
                  QVariantMap{{QStringLiteral("ActiveState"),
                               active ? QStringLiteral("active") : QStringLiteral("inactive")}}});
    }
    void enabledElsewhere() {
        QDBusMessage enable = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
            QStringLiteral("org.freedesktop.systemd1.Manager"), QStringLiteral("EnableUnitFiles"));
        // EnableUnitFiles takes the unit files, then runtime and force flags, both false here.
        enable.setArguments({QStringList{QStringLiteral("corvane-recorder.service")}, false, false});
        ASSERT_NE(bus.connection().call(enable).type(), QDBusMessage::ErrorMessage);
        // UnitFilesChanged is emitted by hand after the enable, as the signal the switch is
        // expected to react to.
        callMock(QStringLiteral("/org/freedesktop/systemd1"), QStringLiteral("EmitSignal"),
                 {QStringLiteral("org.freedesktop.systemd1.Manager"),
                  QStringLiteral("UnitFilesChanged"), QString(), QVariantList{}});
    }
    void callMock(const QString& path, const QString& method, const QVariantList& arguments) {
        // org.freedesktop.DBus.Mock is the control interface dbusmock adds to its objects. A
        // failed call is fatal and prints the bus error.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.systemd1"), path,
            QStringLiteral("org.freedesktop.DBus.Mock"), method);
        call.setArguments(arguments);
        const QDBusMessage reply = bus.connection().call(call);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }
    // systemd escapes unit names in object paths, so '-' becomes _2d and '.' becomes _2e.
    static inline const QString kUnitPath =
        QStringLiteral("/org/freedesktop/systemd1/unit/corvane_2drecorder_2eservice");

    // A fresh temporary directory per test, so each test reads only its own mock's log.
    QTemporaryDir logDir;
    ChildProcess mock;
};

TEST_F(RecorderSwitch, WithoutAUserManagerItIsDisabledWithTheReason) {
    // No startManager here, so nothing owns the systemd name on the private bus. The wait on a
    // non-empty note covers the switch's reading, which is asynchronous.
    BackgroundRecorder recorder(bus.connection());
    ASSERT_TRUE(waitUntil([&] { return !recorder.note().isEmpty(); }));
    EXPECT_FALSE(recorder.toggleEnabled());
    EXPECT_TRUE(recorder.note().contains(QStringLiteral("no systemd user manager")));
}

TEST_F(RecorderSwitch, WithoutTheUnitItIsDisabledWithTheReason) {
    // The mock reports the unit file as absent, so the manager answers but the unit is missing.
    ASSERT_NO_FATAL_FAILURE(startManager(QStringLiteral(R"({"installed": false})")));
    BackgroundRecorder recorder(bus.connection());
    ASSERT_TRUE(waitUntil([&] { return recorder.state().managerReachable; }));
    EXPECT_FALSE(recorder.toggleEnabled());
    EXPECT_TRUE(recorder.note().contains(QStringLiteral("not installed")));
}

// Only systemd's own "no such unit" means the recorder is not installed; any other error
// from the bus means there is no user manager to ask.
struct ManagerAnswerCase {
    const char* label;
    const char* parameters;
    bool reachable;
    const char* note;
};

// Combines the bus fixture with a parameter, so each case gets its own bus and mock.
class ManagerAnswers : public RecorderSwitch,
                       public ::testing::WithParamInterface<ManagerAnswerCase> {};

TEST_P(ManagerAnswers, OnlySystemdsNoSuchUnitMeansNotInstalled) {
    ASSERT_NO_FATAL_FAILURE(startManager(QString::fromUtf8(GetParam().parameters)));
    BackgroundRecorder recorder(bus.connection());
    bool answered = false;
    QObject::connect(&recorder, &BackgroundRecorder::settled, [&] { answered = true; });
    // Waits for the settled signal, because a disabled switch looks the same whether the answer is
    // pending or final.
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    // The log shows that the query reached the mock, so an unreachable result comes from the
    // mock's error answer, not from a missing mock.
    EXPECT_TRUE(calls().contains(QStringLiteral("GetUnitFileState"))) << "the mock answered";
    EXPECT_EQ(recorder.state().managerReachable, GetParam().reachable);
    EXPECT_FALSE(recorder.toggleEnabled());
    EXPECT_TRUE(recorder.note().contains(QString::fromUtf8(GetParam().note)))
        << recorder.note().toStdString();
}

// Only the plain absence and systemd's NoSuchUnit keep the manager reachable. Spawn errors and a
// refused call count as no user manager.
INSTANTIATE_TEST_SUITE_P(
    Settings, ManagerAnswers,
    ::testing::Values(
        ManagerAnswerCase{"noUnitFile", R"({"installed": false})", true, "is not installed"},
        ManagerAnswerCase{"noSuchUnit",
                          R"({"unit_file_error": "org.freedesktop.systemd1.NoSuchUnit"})", true,
                          "is not installed"},
        // Debian's activation file for systemd1 on a session bus without a user manager
        // runs /bin/false.
        ManagerAnswerCase{"activationChildExited",
                          R"({"unit_file_error": "org.freedesktop.DBus.Error.Spawn.ChildExited"})",
                          false, "no systemd user manager"},
        ManagerAnswerCase{"activationExecFailed",
                          R"({"unit_file_error": "org.freedesktop.DBus.Error.Spawn.ExecFailed"})",
                          false, "no systemd user manager"},
        ManagerAnswerCase{"accessDenied", R"({"refuse": "GetUnitFileState"})", false,
                          "no systemd user manager"}),
    ByLabel());

TEST_F(RecorderSwitch, OnEnablesAndStartsTheUnitAndOffStopsAndDisablesIt) {
    ASSERT_NO_FATAL_FAILURE(startManager());
    BackgroundRecorder recorder(bus.connection());
    ASSERT_TRUE(waitUntil([&] { return recorder.toggleEnabled(); }));
    EXPECT_FALSE(recorder.toggleChecked());

    recorder.setRecording(true);
    // The switch is disabled at once when a change is requested, before any answer comes back.
    EXPECT_FALSE(recorder.toggleEnabled()) << "no second change while one is on its way";
    // Waiting for both values means the whole change has finished, not just the start.
    ASSERT_TRUE(waitUntil([&] { return recorder.recordsInBackground() && recorder.toggleEnabled(); }));
    EXPECT_TRUE(recorder.toggleChecked());
    EXPECT_TRUE(recorder.recordingNote().contains(QStringLiteral("background recorder")));
    // The regex keeps the log's order: turning on enables and then starts.
    EXPECT_EQ(calls().filter(QRegularExpression(QStringLiteral("^(Enable|Start)"))),
              (QStringList{QStringLiteral("EnableUnitFiles"), QStringLiteral("StartUnit")}));

    recorder.setRecording(false);
    ASSERT_TRUE(waitUntil([&] { return !recorder.toggleChecked() && recorder.toggleEnabled(); }));
    EXPECT_FALSE(recorder.recordsInBackground());
    // Turning off reverses the order: it stops and then disables.
    EXPECT_EQ(calls().filter(QRegularExpression(QStringLiteral("^(Disable|Stop)"))),
              (QStringList{QStringLiteral("StopUnit"), QStringLiteral("DisableUnitFiles")}));
}

TEST_F(RecorderSwitch, FollowsTheUnitChangedElsewhereWhileTheSheetIsOpen) {
    ASSERT_NO_FATAL_FAILURE(startManager());
    BackgroundRecorder recorder(bus.connection());
    ASSERT_TRUE(waitUntil([&] { return recorder.toggleEnabled(); }));
    // Following subscribes to systemd, and the test waits for Subscribe in the log before changing
    // anything elsewhere.
    recorder.setFollowing(true);
    ASSERT_TRUE(waitUntil([&] { return calls().contains(QStringLiteral("Subscribe")); }))
        << "systemd sends unit signals only to subscribers";

    ASSERT_NO_FATAL_FAILURE(enabledElsewhere());
    EXPECT_TRUE(waitUntil([&] { return recorder.toggleChecked(); }))
        << "a unit enabled elsewhere is not seen";
    ASSERT_NO_FATAL_FAILURE(startedElsewhere(true));
    EXPECT_TRUE(waitUntil([&] { return recorder.recordsInBackground(); }))
        << "a unit started elsewhere is not seen";
    ASSERT_NO_FATAL_FAILURE(startedElsewhere(false));
    EXPECT_TRUE(waitUntil([&] { return !recorder.recordsInBackground(); }))
        << "a unit stopped elsewhere is not seen";

    recorder.setFollowing(false); // the sheet closes
    // Closing the sheet stops following, which must show up as an Unsubscribe call.
    EXPECT_TRUE(waitUntil([&] { return calls().contains(QStringLiteral("Unsubscribe")); }));
}

TEST_F(RecorderSwitch, ARefusedStartIsSaidAndTheSwitchShowsWhatHappened) {
    // The mock refuses StartUnit, so enabling succeeds and only the start fails.
    ASSERT_NO_FATAL_FAILURE(startManager(QStringLiteral(R"({"refuse": "StartUnit"})")));
    BackgroundRecorder recorder(bus.connection());
    ASSERT_TRUE(waitUntil([&] { return recorder.toggleEnabled(); }));
    recorder.setRecording(true);
    ASSERT_TRUE(waitUntil([&] { return recorder.toggleEnabled(); }));
    EXPECT_FALSE(recorder.recordsInBackground());
    EXPECT_TRUE(recorder.note().contains(QStringLiteral("Access denied"))) << recorder.note().toStdString();
    // Because the enable went through, the switch stays checked, and the note carries both the
    // error and the hint about the next login.
    EXPECT_TRUE(recorder.toggleChecked()) << "it was enabled before the start was refused";
    EXPECT_TRUE(recorder.note().contains(QStringLiteral("next login")));
}

} // namespace
} // namespace corvane::testing
