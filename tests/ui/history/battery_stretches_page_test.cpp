// The stretches on battery as the history shows them, and their deletion that can be undone.
#include "monitor_fixture.h"
#include "monitor/battery_stretch_recorder.h"
#include "ui/history/battery_stretches_page.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrl>

namespace corvane::testing {
namespace {

// One hour from 90 to 88 % with no draw measured, so only the share used can be written.
TEST(StretchRow, SaysDashWhereNothingWasMeasured) {
    BatteryStretch s;
    s.id = QUuid::createUuid();
    s.start = Timestamp::fromSince2001(700000000.0);
    s.end = s.start + 3600.0;
    s.startPercent = 90;
    s.endPercent = 88;
    s.observedSeconds = 3600.0;
    BatteryStretchRow row = BatteryStretchesPage::rowFor(s);
    EXPECT_EQ(row.drawn, QStringLiteral("—"));
    EXPECT_EQ(row.average, QStringLiteral("—"));
    EXPECT_EQ(row.peak, QStringLiteral("—"));
    EXPECT_EQ(row.runtime, QStringLiteral("—"))
        << "2 % is too little to scale to a whole battery";
    // The drop of 2 points, from 90 to 88, written with a leading minus.
    EXPECT_EQ(row.used, QStringLiteral("−2%"));

    // Half the hour is measured with 6 Wh drawn, so the average is 6 Wh / 0.5 h = 12 W. A 48 Wh
    // full charge at 12 W runs 4 hours.
    s.measuredSeconds = 1800.0;
    s.drawnWattHours = 6.0;
    s.peakWatts = 20.0;
    s.fullWattHours = 48.0;
    row = BatteryStretchesPage::rowFor(s);
    EXPECT_EQ(row.average, QStringLiteral("12.0 W"));
    EXPECT_EQ(row.runtime, QStringLiteral("4h 00m"));
    EXPECT_FALSE(row.note.isEmpty())
        << "the draw was measured for half of the stretch";
}

class Stretches : public MonitorFixture {};

// The stretch under way shows once it is worth keeping, and becomes a row of the list when
// the charger comes back.
TEST_F(Stretches, TheStretchUnderWayIsARowOfItsOwnUntilItEnds) {
    // The page exists before the ticks, so it must follow the stretch as it grows.
    makeLoaded();
    BatteryStretchesPage page(*monitor);
    // After 30 ticks there is no current row, and current() gives a default row rather than a
    // stale one.
    for (int i = 0; i < 30; ++i) batteryTick(1.0, 50);
    EXPECT_FALSE(page.hasCurrent()) << "half a minute without a percent used says nothing";
    EXPECT_EQ(page.current(), BatteryStretchRow{});
    // With 90 ticks in all the stretch is shown, but not yet among the finished rows.
    for (int i = 0; i < 60; ++i) batteryTick(1.0, 50);
    ASSERT_TRUE(page.hasCurrent());
    EXPECT_TRUE(page.current().title.startsWith(QStringLiteral("Now, since ")));
    EXPECT_TRUE(page.rows().isEmpty());

    // The id is kept to check that the finished row is the same stretch.
    const QString id = page.current().id;
    chargingTick();
    EXPECT_FALSE(page.hasCurrent());
    EXPECT_EQ(page.current(), BatteryStretchRow{});
    ASSERT_EQ(page.rows().size(), 1);
    EXPECT_EQ(page.rows().front().id, id);
}

TEST_F(Stretches, ADeletionCanBeUndoneAndOtherwiseLeavesTheFile) {
    makeLoaded();
    // The stretch is finished before the page exists, so the page starts from the monitor's stored
    // list.
    for (int i = 0; i < 90; ++i) batteryTick(1.0, 50);
    chargingTick();
    BatteryStretchesPage page(*monitor);
    ASSERT_EQ(page.rows().size(), 1);
    const QString id = page.rows().front().id;

    // Deleting hides the row at once but only marks it pending; undo brings it back, and the
    // monitor held it all along.
    page.deleteStretch(id);
    EXPECT_TRUE(page.rows().isEmpty());
    EXPECT_FALSE(page.pendingDeletion().isEmpty());
    page.undoDelete();
    EXPECT_EQ(page.rows().size(), 1);
    EXPECT_EQ(monitor->stretches().stretches().size(), 1u);

    // Committing removes it from the monitor; once the store drains, the file reads back as a
    // valid empty list, not as an error.
    page.deleteStretch(id);
    page.commitPendingDeletion();
    EXPECT_TRUE(page.rows().isEmpty());
    EXPECT_TRUE(monitor->stretches().stretches().empty());
    ASSERT_TRUE(monitor->store().waitForDrained(5000));
    auto read = readListFile(dir.filePath(kBatteryStretchFileName), batteryStretchCodec());
    ASSERT_TRUE(std::holds_alternative<std::vector<BatteryStretch>>(read));
    EXPECT_TRUE(std::get<std::vector<BatteryStretch>>(read).empty());
}

// The stretches shown or the health log go to a file on this computer; a failed write says so.
TEST_F(Stretches, ExportWritesTheStretchesOrTheHealthLogAndSaysSo) {
    makeLoaded();
    for (int i = 0; i < 90; ++i) batteryTick(1.0, 50);
    chargingTick();
    BatteryStretchesPage page(*monitor);
    QTemporaryDir out;
    // Builds a local file URL inside the temporary directory.
    const auto local = [&out](const char* name) {
        return QUrl::fromLocalFile(out.filePath(QString::fromLatin1(name)));
    };

    // A name without an extension gets one from the format, so "stretches" becomes stretches.json.
    EXPECT_EQ(page.exportTo(local("stretches"), QStringLiteral("on-battery"), QStringLiteral("json")),
              (ExportOutcome{true, QStringLiteral("Exported 1 stretches on battery to stretches.json.")}));
    QFile written(out.filePath(QStringLiteral("stretches.json")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(written.readAll()).array().size(), 1);

    // "health" exports the health log; a name that already has an extension keeps it, here
    // health.csv.
    const ExportOutcome health = page.exportTo(local("health.csv"), QStringLiteral("health"),
                                               QStringLiteral("json"));
    EXPECT_TRUE(health.ok) << health.message.toStdString();
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("health.csv"))));

    // The folder "gone" does not exist, so the write fails and the message says nothing was
    // exported.
    const ExportOutcome failed = page.exportTo(local("gone/x.csv"), QStringLiteral("on-battery"),
                                               QStringLiteral("csv"));
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.message.startsWith(QStringLiteral("Nothing was exported: ")));
    // A URL that is not a local file is refused with a fixed message.
    EXPECT_EQ(page.exportTo(QUrl(QStringLiteral("sftp://host/x.csv")), QStringLiteral("on-battery"),
                            QStringLiteral("csv")),
              (ExportOutcome{false, QStringLiteral("Only a file on this computer can be written.")}));
}

} // namespace
} // namespace corvane::testing
