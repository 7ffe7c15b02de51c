// The stretches on battery as the history shows them, and their deletion that can be undone.
#include "monitor_fixture.h"
#include "monitor/battery_stretch_recorder.h"
#include "ui/history/battery_stretches_page.h"

namespace corvane::testing {
namespace {

TEST(StretchRow, SaysDashWhereNothingWasMeasured) {
    BatteryStretch s;
    s.id = QUuid::createUuid();
    s.start = Timestamp::fromSince2001(700000000.0);
    s.end = s.start + 3600.0;
    s.startPercent = 90;
    s.endPercent = 88;
    s.observedSeconds = 3600.0;
    QVariantMap row = BatteryStretchesPage::rowFor(s);
    EXPECT_EQ(row.value(QStringLiteral("drawn")).toString(), QStringLiteral("—"));
    EXPECT_EQ(row.value(QStringLiteral("average")).toString(), QStringLiteral("—"));
    EXPECT_EQ(row.value(QStringLiteral("peak")).toString(), QStringLiteral("—"));
    EXPECT_EQ(row.value(QStringLiteral("runtime")).toString(), QStringLiteral("—"))
        << "2 % is too little to scale to a whole battery";
    EXPECT_EQ(row.value(QStringLiteral("used")).toString(), QStringLiteral("−2%"));

    s.measuredSeconds = 1800.0;
    s.drawnWattHours = 6.0;
    s.peakWatts = 20.0;
    s.fullWattHours = 48.0;
    row = BatteryStretchesPage::rowFor(s);
    EXPECT_EQ(row.value(QStringLiteral("average")).toString(), QStringLiteral("12.0 W"));
    EXPECT_EQ(row.value(QStringLiteral("runtime")).toString(), QStringLiteral("4h 00m"));
    EXPECT_FALSE(row.value(QStringLiteral("note")).toString().isEmpty())
        << "the draw was measured for half of the stretch";
}

class Stretches : public MonitorFixture {};

TEST_F(Stretches, ADeletionCanBeUndoneAndOtherwiseLeavesTheFile) {
    makeLoaded();
    for (int i = 0; i < 90; ++i) batteryTick(1.0, 50);
    chargingTick();
    BatteryStretchesPage page(*monitor);
    ASSERT_EQ(page.rows().size(), 1);
    const QString id = page.rows().front().toMap().value(QStringLiteral("id")).toString();

    page.deleteStretch(id);
    EXPECT_TRUE(page.rows().isEmpty());
    EXPECT_FALSE(page.pendingDeletion().isEmpty());
    page.undoDelete();
    EXPECT_EQ(page.rows().size(), 1);
    EXPECT_EQ(monitor->stretches().stretches().size(), 1u);

    page.deleteStretch(id);
    page.commitPendingDeletion();
    EXPECT_TRUE(page.rows().isEmpty());
    EXPECT_TRUE(monitor->stretches().stretches().empty());
    ASSERT_TRUE(monitor->store().waitForDrained(5000));
    auto read = readListFile(dir.filePath(kBatteryStretchFileName), batteryStretchCodec());
    ASSERT_TRUE(std::holds_alternative<std::vector<BatteryStretch>>(read));
    EXPECT_TRUE(std::get<std::vector<BatteryStretch>>(read).empty());
}

} // namespace
} // namespace corvane::testing
