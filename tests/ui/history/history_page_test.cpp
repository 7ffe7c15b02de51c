// What the history pages read, and the deletion that can be undone.
#include "monitor_fixture.h"
#include "ui/history/history_page.h"

#include <QMap>
#include <QTemporaryDir>
#include <QUrl>

namespace corvane::testing {
namespace {

// A finished one-hour session from 20 to 80 % with one sample, starting at the given seconds.
ChargeSession finished(const char* id, double start, double inputWh, double batteryWh) {
    ChargeSession s;
    s.id = QUuid::fromString(QString::fromLatin1(id));
    s.start = Timestamp::fromSince2001(start);
    s.end = Timestamp::fromSince2001(start + 3600.0);
    s.startPercent = 20;
    s.endPercent = 80;
    s.totals = {inputWh, batteryWh, 1000.0, 3600.0};
    // Without input the charger's peak is 0 as well, as for a charger with no input sensor.
    s.peakInputWatts = inputWh > 0 ? 20.0 : 0.0;
    s.peakBatteryWatts = 15.0;
    ChargeSample sample;
    sample.inputWatts = s.peakInputWatts;
    sample.batteryWatts = 12.0;
    s.samples = {sample};
    return s;
}

// Fixed ids let the tests name sessions and check the order of the rows.
const char* const kWired = "{11111111-1111-4111-8111-111111111111}";
const char* const kPad = "{22222222-2222-4222-8222-222222222222}";

// A wired charge and, older, a wireless pad without an input sensor.
std::vector<ChargeSession> twoCharges() {
    // The pad is a day old, with no input and 3.2 Wh stored. The wired charge is two hours old,
    // with 10 Wh in and 8 Wh stored, and was held at 80 %.
    ChargeSession pad = finished(kPad, 700000000.0 - 86400.0, 0.0, 3.2);
    pad.isWireless = true;
    ChargeSession wired = finished(kWired, 700000000.0 - 7200.0, 10.0, 8.0);
    wired.heldAtLimit = 80;
    // Listed newest first.
    return {wired, pad};
}

// Row ids are UUIDs without braces, so the braced constants are turned into that form.
QString id(const char* braced) { return QUuid::fromString(QString::fromLatin1(braced)).toString(QUuid::WithoutBraces); }

class History : public MonitorFixture {
protected:
    // Replaces the page and the monitor with ones loaded from the given sessions.
    HistoryPage& load(const std::vector<ChargeSession>& stored) {
        // The page goes before the monitor it was built from.
        model.reset();
        monitor.reset(); // a monitor on its way out saves its own list first
        // Written after the old monitor has saved its own list, so that save cannot overwrite
        // these sessions.
        writeStoredSessions(stored);
        makeLoaded();
        model = std::make_unique<HistoryPage>(*monitor);
        return *model;
    }
    // Ids in the order the rows are shown.
    QStringList rowIds() const {
        QStringList ids;
        for (const ChargeSessionRow& row : model->rows()) ids << row.id;
        return ids;
    }
    std::unique_ptr<HistoryPage> model;
};

TEST_F(History, TheEmptyNoteWaitsForTheStoredSessions) {
    // make() starts loading without waiting, so the page is seen before the sessions arrive.
    writeStoredSessions({});
    make();
    HistoryPage early(*monitor);
    EXPECT_FALSE(early.loaded());
    // Until loading ends, the history is not shown as empty.
    EXPECT_FALSE(early.showsEmptyNote());
    ASSERT_TRUE(waitUntil([&] { return early.loaded(); }));
    EXPECT_TRUE(early.showsEmptyNote());
    // With nothing loaded there is nothing to delete.
    EXPECT_FALSE(early.canDeleteAll());
}

TEST_F(History, RowsAndSummaryFollowTheStoredSessions) {
    load(twoCharges());
    // Newest first: the wired charge of two hours ago comes before the pad of a day ago.
    EXPECT_EQ(rowIds(), (QStringList{id(kWired), id(kPad)}));
    // Two sessions. 10.0 is the input total, 10 + 0, and 11.2 the stored total, 8 + 3.2. 80 is 8 /
    // 10, the round trip of the only session with input.
    EXPECT_EQ(model->summary(), (HistorySummary{QStringLiteral("2"), QStringLiteral("10.0"),
                                                QStringLiteral("11.2"), QStringLiteral("80")}));

    const ChargeSessionRow pad = model->rows()[1];
    EXPECT_EQ(pad.title, QStringLiteral("Wireless charger"));
    EXPECT_EQ(pad.energy, QStringLiteral("3.20 Wh"));
    EXPECT_EQ(pad.energyTint, Palette::Tint::Cell) << "the cell's energy, not the charger's";
    // No input means no round trip to show.
    EXPECT_EQ(pad.roundTripPill, QString());
    EXPECT_EQ(pad.wirelessPill, QStringLiteral("Wireless"));
    EXPECT_EQ(pad.percents, QStringLiteral("20% → 80%"));
    // Drawn from the battery's power, not from a flat line of unmeasured zeros.
    EXPECT_EQ(pad.sparkline, QList<qreal>{12.0});
    EXPECT_EQ(pad.sparklineTint, Palette::Tint::Cell);

    const ChargeSessionRow wired = model->rows()[0];
    // With input, the wired row takes the charger's tint for its energy and its sparkline, and its
    // round trip is 8 / 10.
    EXPECT_EQ(wired.energyTint, Palette::Tint::Charger);
    EXPECT_EQ(wired.sparklineTint, Palette::Tint::Charger);
    EXPECT_EQ(wired.roundTripPill, QStringLiteral("80%"));
    EXPECT_EQ(wired.wirelessPill, QString());
}

TEST_F(History, ASessionWithoutInputShowsNoFigureFromTheCharger) {
    load(twoCharges());
    // Every figure that needs the charger's input is a dash for the pad.
    const SessionDetail pad = model->detail(id(kPad));
    ASSERT_TRUE(pad.exists);
    const QString dash = QStringLiteral("\u2014");
    EXPECT_EQ(pad.delivered, dash);
    EXPECT_EQ(pad.lost, dash);
    EXPECT_EQ(pad.roundTrip, dash);
    EXPECT_EQ(pad.peak, QStringLiteral("peak ") + dash);
    // Detail rows are keyed by label so each one can be looked up.
    QMap<QString, QString> details;
    for (const SessionDetailRow& row : pad.details) details.insert(row.label, row.value);
    EXPECT_EQ(details.value(QStringLiteral("Peak from charger")), dash);
    EXPECT_EQ(details.value(QStringLiteral("Average in")), dash);
    EXPECT_EQ(details.value(QStringLiteral("Transport")), QStringLiteral("Wireless"));
    // finished() sets no adapter name, so there is no adapter row.
    EXPECT_FALSE(details.contains(QStringLiteral("Adapter")));
    EXPECT_FALSE(details.contains(QStringLiteral("Charge limit"))) << "no limit held it";

    const SessionDetail wired = model->detail(id(kWired));
    const SessionDetailRow held{QStringLiteral("Charge limit"), QStringLiteral("Held at 80%")};
    EXPECT_TRUE(wired.details.contains(held)) << "the charge the limit held does not say so";
    // For the wired charge, 10 − 8 = 2.00 Wh are lost and 8 / 10 = 80 % is the round trip. The
    // peak comes from its 20 W input peak.
    EXPECT_EQ(wired.lost, QStringLiteral("2.00"));
    EXPECT_EQ(wired.roundTrip, QStringLiteral("80"));
    EXPECT_EQ(wired.peak, QStringLiteral("peak 20.0 W"));
}

TEST_F(History, UndoBringsADeletedSessionBackAndItNeverLeftTheFile) {
    load(twoCharges());
    // The deleted session leaves both the rows and the detail at once.
    model->deleteSession(id(kWired));
    EXPECT_EQ(rowIds(), QStringList{id(kPad)});
    EXPECT_FALSE(model->detail(id(kWired)).exists);
    // The pending text is the session's title; the wired charge has no adapter name and is not
    // wireless, so it reads Unknown adapter.
    EXPECT_EQ(model->pendingDeletion(), QStringLiteral("Unknown adapter"));
    // The file keeps both sessions while the deletion can still be undone.
    EXPECT_EQ(storedSessions()->size(), 2u);

    model->undoDelete();
    EXPECT_EQ(rowIds(), (QStringList{id(kWired), id(kPad)}));
    EXPECT_TRUE(model->pendingDeletion().isEmpty());
    spin(HistoryPage::undoMilliseconds + 200); // the undone deletion never comes back
    // Neither the monitor nor the file lost the session after the undo time ran out.
    EXPECT_EQ(monitor->sessions().size(), 2u);
    EXPECT_EQ(storedSessions()->size(), 2u);
}

TEST_F(History, ADeletionIsWrittenWhenTheUndoTimeEndsOrTheNextOneStarts) {
    load(twoCharges());
    model->deleteSession(id(kWired));
    // Without an undo the deletion is committed once undoMilliseconds pass; the wait allows two
    // more seconds.
    ASSERT_TRUE(waitUntil([&] { return monitor->sessions().size() == 1; },
                          HistoryPage::undoMilliseconds + 2000));
    // Only the pad is left in the file.
    EXPECT_EQ(storedSessions()->front().id, QUuid::fromString(QString::fromLatin1(kPad)));
    EXPECT_TRUE(model->pendingDeletion().isEmpty());

    // load() starts again from both sessions.
    load(twoCharges());
    model->deleteSession(id(kWired));
    model->deleteSession(id(kPad)); // the first is dropped now, the second can be undone
    // The monitor has already lost the first session; the second is only pending.
    EXPECT_EQ(monitor->sessions().size(), 1u);
    EXPECT_TRUE(rowIds().isEmpty());
    model->commitPendingDeletion(); // leaving the page
    EXPECT_TRUE(monitor->sessions().empty());
    EXPECT_TRUE(storedSessions()->empty());
}

TEST_F(History, DeleteAllSaysWhenItAlsoEndsTheChargeInProgress) {
    load(twoCharges());
    // With no charge in progress there is no warning, and deleteAllMessage returns an invalid
    // value.
    EXPECT_FALSE(model->deleteAllMessage().isValid());
    // A charging tick opens a session in progress.
    chargingTick();
    ASSERT_TRUE(monitor->currentSession());
    // The page may catch up later than the monitor, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return model->hasInProgress(); }));
    EXPECT_FALSE(model->inProgress().span.isEmpty());
    EXPECT_TRUE(model->deleteAllMessage().toString().contains(QStringLiteral("in progress")));
    // A deletion still pending when deleteAll runs is cleared along with the rest.
    model->deleteSession(id(kPad));
    model->deleteAll();
    EXPECT_TRUE(model->rows().isEmpty());
    // deleteAll ends the charge in progress too.
    ASSERT_TRUE(waitUntil([&] { return !model->hasInProgress(); }));
    EXPECT_EQ(model->inProgress(), ChargeInProgress{});
    EXPECT_TRUE(model->pendingDeletion().isEmpty());
    // No stored list is read back afterwards.
    EXPECT_FALSE(storedSessions().has_value());
}

// A history opened read-only (--read-only) is shown but nothing is deleted from it, not
// even in memory: the screen would differ from the file with no way to say so.
TEST_F(History, AHistoryOpenedReadOnlyCannotBeDeletedFrom) {
    // Sessions are written first, and the monitor is built by hand here to pass the read-only
    // option.
    writeStoredSessions(twoCharges());
    MonitorOptions readOnly = options();
    readOnly.readOnly = true;
    monitor = std::make_unique<PowerMonitor>(fakes.make(), clock, readOnly);
    ASSERT_TRUE(waitUntil([this] { return monitor->isLoaded(); }));
    model = std::make_unique<HistoryPage>(*monitor);
    EXPECT_EQ(rowIds().size(), 2);
    EXPECT_FALSE(model->canDelete());
    EXPECT_FALSE(model->canDeleteAll());
    // Both calls do nothing, so the rows, the pending text and the file stay as they were.
    model->deleteSession(id(kWired));
    model->deleteAll();
    EXPECT_EQ(rowIds().size(), 2);
    EXPECT_TRUE(model->pendingDeletion().isEmpty());
    EXPECT_EQ(storedSessions()->size(), 2u);
}

TEST_F(History, ExportWritesTheShownSessionsOrOneAndSaysSo) {
    load(twoCharges());
    QTemporaryDir out;
    // An empty session id exports every shown session, and "all" gets .json from the format.
    ExportOutcome result = model->exportTo(QUrl::fromLocalFile(out.filePath(QStringLiteral("all"))),
                                         QString(), QStringLiteral("json"));
    EXPECT_EQ(result, (ExportOutcome{true, QStringLiteral("Exported 2 sessions to all.json.")}));
    QFile all(out.filePath(QStringLiteral("all.json")));
    ASSERT_TRUE(all.open(QIODevice::ReadOnly));
    // The file decodes back to the same sessions.
    EXPECT_EQ(decodeSessions(all.readAll()), twoCharges());

    // A session id exports that one session; the pad holds one sample, so the file has two lines.
    result = model->exportTo(QUrl::fromLocalFile(out.filePath(QStringLiteral("one.csv"))), id(kPad),
                             QStringLiteral("json"));
    EXPECT_TRUE(result.ok);
    QFile one(out.filePath(QStringLiteral("one.csv")));
    ASSERT_TRUE(one.open(QIODevice::ReadOnly));
    EXPECT_EQ(one.readAll().trimmed().split('\n').size(), 2); // the header and one sample

    // The missing folder "gone" makes the write fail.
    result = model->exportTo(QUrl::fromLocalFile(out.filePath(QStringLiteral("gone/x.csv"))),
                             QString(), QStringLiteral("csv"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Nothing was exported")));
    EXPECT_EQ(model->exportTo(QUrl(QStringLiteral("https://example.org/x.csv")), QString(),
                              QStringLiteral("csv")),
              (ExportOutcome{false, QStringLiteral("Only a file on this computer can be written.")}));
    // A well-formed id that matches no stored session is refused, and no file is created.
    result = model->exportTo(QUrl::fromLocalFile(out.filePath(QStringLiteral("x.csv"))),
                             QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("csv"));
    EXPECT_EQ(result, (ExportOutcome{false, QStringLiteral("This session is no longer stored.")}));
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("x.csv"))));
}

} // namespace
} // namespace corvane::testing
