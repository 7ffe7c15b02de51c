/*
 * Drives a HistoryViewer while a second SessionStore over the same temporary directory holds it,
 * so the viewer's own store is read-only. showWriterSessions, showWriterOpenSession and
 * forgetWriterOpenSession decide what the SessionRecorder reports as the listed and current
 * charges. Deletions go to a SessionWriter: on success the list stays as it is, and on refusal or
 * with no writer the file's copy comes back.
 */
#include "fakes.h"
#include "param_names.h"
#include "wait_until.h"
#include "monitor/battery_health_recorder.h"
#include "monitor/battery_stretch_recorder.h"
#include "monitor/history_viewer.h"
#include "monitor/session_recorder.h"
#include "monitor/session_writer.h"
#include "platform/thermal_monitor.h"
#include "sessions/session_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace corvane::testing {
namespace {

const QString kFileName = QStringLiteral("charge-sessions.json");

// Sessions are spaced apart by startOffset. A finished one ends 600 s after its start; an
// unfinished one has no end and so counts as in progress. inputWattHours gives each session its
// own totals to compare.
ChargeSession charge(double startOffset, double inputWattHours, bool finished) {
    ChargeSession s;
    s.id = QUuid::createUuid();
    s.start = Timestamp::fromSince2001(700000000.0 + startOffset);
    s.end = finished ? std::optional<Timestamp>(s.start + 600.0) : std::nullopt;
    s.startPercent = 20;
    s.endPercent = 40;
    s.totals.inputWattHours = inputWattHours;
    return s;
}

// A writer that answers every deletion at once, as the recorder does over the bus.
class AnsweringWriter final : public SessionWriter {
public:
    // done runs inside the delete call itself, so the outcome is known as soon as deleteSession
    // returns. An empty error means the deletion went through.
    explicit AnsweringWriter(QString error) : m_error(std::move(error)) {}
    void deleteSession(const QUuid&, Done done) override { done(m_error); }
    void deleteAll(Done done) override { done(m_error); }

private:
    QString m_error;
};

// The parts a window composes while another store holds the data directory.
class ViewerParts : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Declared before store, this one is constructed first and takes the directory. That leaves
    // store read-only, as SetUp checks.
    SessionStore writerStore{kFileName, dir.path()};
    SessionStore store{kFileName, dir.path()};
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    ThermalMonitor thermal{nullptr, clock};
    BatteryHealthRecorder health{store};
    BatteryStretchRecorder stretches{store};
    // Members are built in declaration order, so everything the recorder and viewer take by
    // reference already exists.
    SessionRecorder sessions{store, clock, thermal, health, stretches};
    HistoryViewer viewer{store, sessions, health, stretches, true};

    void SetUp() override { ASSERT_TRUE(store.isReadOnly()) << "the writer holds the directory"; }
};

// --- The charge in progress: the writer's word over its file, a finished one listed once ---

enum class Announced { nothing, anotherOpen, noneOpen, theFinished, anotherThenForgotten };
enum class Shown { filesOpen, announced, none };

struct ShownCase {
    const char* label;
    Announced announced;
    Shown shown;
};

class InProgress : public ViewerParts, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(InProgress, IsTheWritersWordElseItsFileAndNeverAListedCharge) {
    const ChargeSession finished = charge(0, 5.0, true);
    const ChargeSession filesOpen = charge(1000, 2.0, false);
    const ChargeSession announced = charge(2000, 3.0, false);
    // The file holds one finished charge and one open charge. Only the finished one is listed, and
    // the open one is the fallback for the current charge.
    viewer.showWriterSessions({finished, filesOpen});
    ASSERT_EQ(sessions.sessions(), std::vector<ChargeSession>{finished});

    switch (GetParam().announced) {
    case Announced::nothing:
        break;
    case Announced::anotherOpen:
        viewer.showWriterOpenSession(announced);
        break;
    case Announced::noneOpen:
        viewer.showWriterOpenSession(std::nullopt);
        break;
    // Announcing a charge that is already listed as finished shows no current charge. It does not
    // fall back to the file's open one.
    case Announced::theFinished:
        viewer.showWriterOpenSession(finished);
        break;
    case Announced::anotherThenForgotten:
        viewer.showWriterOpenSession(announced);
        viewer.forgetWriterOpenSession();
        break;
    }

    // The totals shown follow whichever charge is shown, and are default totals when none is.
    std::optional<ChargeSession> expected;
    if (GetParam().shown == Shown::filesOpen) expected = filesOpen;
    if (GetParam().shown == Shown::announced) expected = announced;
    EXPECT_EQ(sessions.currentSession(), expected);
    EXPECT_EQ(sessions.sessionTotals(), expected ? expected->totals : EnergyTotals{})
        << "the totals shown are the shown charge's";
    EXPECT_EQ(sessions.sessions(), std::vector<ChargeSession>{finished});
}

INSTANTIATE_TEST_SUITE_P(
    Writer, InProgress,
    ::testing::Values(ShownCase{"file alone", Announced::nothing, Shown::filesOpen},
                      ShownCase{"another announced", Announced::anotherOpen, Shown::announced},
                      ShownCase{"none announced", Announced::noneOpen, Shown::none},
                      ShownCase{"a listed one announced", Announced::theFinished, Shown::none},
                      ShownCase{"announcement forgotten", Announced::anotherThenForgotten,
                                Shown::filesOpen}),
    ByLabel{});

// --- Deletions go to the writer; one it refuses comes back from the file ----------------------

struct DeletionCase {
    const char* label;
    bool hasWriter;
    QString writersError;
    bool refused;
};

class Deletion : public ViewerParts, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(Deletion, LeavesTheListAtOnceAndComesBackWhenRefused) {
    // Both charges are finished, so the list is exactly the file. Draining the writer store first
    // ensures the file is written before the list is compared with it.
    const std::vector<ChargeSession> file = {charge(1000, 4.0, true), charge(0, 5.0, true)};
    writerStore.save(file);
    ASSERT_TRUE(writerStore.waitForDrained(5000));
    viewer.showWriterSessions(file);
    sessions.markLoaded();
    if (GetParam().hasWriter) {
        viewer.setSessionWriter(std::make_shared<AnsweringWriter>(GetParam().writersError));
    }
    int statusChanges = 0;
    QObject::connect(&viewer, &HistoryViewer::statusChanged, [&] { ++statusChanges; });

    // This removes the first charge from the list at once, whatever the writer answers.
    viewer.deleteSession(file.front().id);

    EXPECT_EQ(sessions.sessions(), std::vector<ChargeSession>{file.back()}) << "gone at once";
    // With no writer, or when the writer refuses, writerError is set and statusChanged fires once.
    // A successful deletion leaves both untouched.
    EXPECT_EQ(viewer.writerError().isEmpty(), !GetParam().refused) << viewer.writerError().toStdString();
    EXPECT_EQ(statusChanges, GetParam().refused ? 1 : 0);
    if (GetParam().refused) {
        // The refused charge comes back from the file later, so waitUntil polls until the list
        // again holds both charges.
        EXPECT_TRUE(waitUntil([&] { return sessions.sessions() == file; }))
            << "the file still holds it, so the list shows it again";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writer, Deletion,
    ::testing::Values(DeletionCase{"no writer", false, {}, true},
                      DeletionCase{"writer refuses", true, QStringLiteral("the file is busy"), true},
                      DeletionCase{"writer deletes", true, {}, false}),
    ByLabel{});

} // namespace
} // namespace corvane::testing
