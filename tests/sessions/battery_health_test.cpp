/*
 * Tests battery health figures and their log file. A capacity is measured from a closed charge
 * only when it gained at least 30 percent and was measured for at least 90 percent of its length.
 * The energy put into the cell is then scaled up to 100 percent. Log entries are grouped into one
 * series per battery, and a daily entry is kept at most once a day per battery. The JSON codec
 * must keep every figure and refuse anything malformed. editListFile rereads the file before each
 * edit and sets a damaged file aside before it writes a fresh one.
 */
#include "sessions/battery_health.h"
#include "sessions/beside_file.h"
#include "param_names.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;
using corvane::testing::ByLabel;

namespace {

// A charge of one hour from `from` to `to` percent that put `intoCell` Wh into the cell and
// was measured for `coverage` of its length.
ChargeSession charge(std::int64_t from, std::int64_t to, double intoCell, double coverage = 1.0) {
    // Sets every field the capacity check reads: a closed one-hour charge, energy into the cell,
    // input energy 15 percent higher, and integratedSeconds as the measured share of the hour.
    ChargeSession s;
    s.id = QUuid::createUuid();
    s.start = Timestamp::fromSince2001(800000000.0);
    s.end = s.start + 3600.0;
    s.startPercent = from;
    s.endPercent = to;
    s.totals.batteryWattHours = intoCell;
    s.totals.inputWattHours = intoCell * 1.15;
    s.totals.integratedSeconds = 3600.0 * coverage;
    return s;
}

struct MeasureCase {
    const char* label;
    ChargeSession session;
    std::optional<double> expected;
};

class MeasuredCapacity : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(MeasuredCapacity, OnlyFromAChargeThatAllowsIt) {
    const auto measured = measuredCapacityWattHours(GetParam().session);
    ASSERT_EQ(measured.has_value(), GetParam().expected.has_value());
    if (measured) {
        EXPECT_NEAR(*measured, *GetParam().expected, 1e-9);
    }
}

// Takes a charge that would otherwise measure 50 Wh, so only the missing end can make it refuse.
ChargeSession openCharge() {
    ChargeSession s = charge(20, 80, 30.0);
    s.end.reset();
    return s;
}

// 30 Wh over 60 percent scales to 30 / 0.6 = 50 Wh. 15 Wh over exactly 30 percent also gives 50
// Wh, and 0.9 coverage still passes. 29 percent, 0.89 coverage, zero energy, a falling percent or
// a missing end give no figure.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeasuredCapacity,
    ::testing::Values(
        MeasureCase{"gained 60 percent", charge(20, 80, 30.0), 50.0},
        MeasureCase{"gained exactly 30 percent at 90 percent coverage", charge(50, 80, 15.0, 0.9),
                    50.0},
        MeasureCase{"gained 29 percent", charge(50, 79, 15.0), std::nullopt},
        MeasureCase{"measured for 89 percent of it", charge(20, 80, 30.0, 0.89), std::nullopt},
        MeasureCase{"no energy into the cell measured", charge(20, 80, 0.0), std::nullopt},
        MeasureCase{"lost percent", charge(80, 20, 30.0), std::nullopt},
        MeasureCase{"still open", openCharge(), std::nullopt}),
    ByLabel{});

// Manufacturer and model are fixed, so entries differ in battery only by serial; a null serial
// leaves it unset.
HealthEntry entry(double date, const char* serial, HealthEntry::Reason reason = HealthEntry::Reason::daily) {
    HealthEntry e;
    e.date = Timestamp::fromSince2001(date);
    e.reason = reason;
    e.battery.manufacturer = QStringLiteral("SMP");
    e.battery.model = QStringLiteral("5B10W13930");
    if (serial) {
        e.battery.serial = QString::fromLatin1(serial);
    }
    e.fullWattHours = 48.2;
    e.designWattHours = 57.0;
    e.cycleCount = 211;
    return e;
}

// The A1 entries on both sides of B2 land in one series of three, so grouping follows the battery,
// not runs of neighbouring entries.
TEST(HealthSeries, ANewBatteryStartsANewSeries) {
    const std::vector<HealthEntry> log = {entry(0, "A1"), entry(86400, "A1"), entry(90000, "B2"),
                                          entry(2 * 86400, "A1")};
    const auto series = healthSeries(log);
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].battery.serial, QStringLiteral("A1"));
    EXPECT_EQ(series[0].entries.size(), 3u);
    EXPECT_EQ(series[1].battery.serial, QStringLiteral("B2"));
    EXPECT_EQ(series[1].entries.size(), 1u);
}

// Unnamed batteries are told apart by design capacity with some tolerance: 57.0 and 57.04 fall
// together, while 45.0 starts another series.
TEST(HealthSeries, BatteriesWithoutNamesAreToldByTheirDesignCapacity) {
    HealthEntry first;
    first.designWattHours = 57.0;
    HealthEntry same = first;
    same.date = Timestamp::fromSince2001(86400);
    same.designWattHours = 57.04; // rounded differently by the driver
    HealthEntry other = first;
    other.date = Timestamp::fromSince2001(2 * 86400);
    other.designWattHours = 45.0;
    const auto series = healthSeries({first, same, other});
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].entries.size(), 2u);
    EXPECT_FALSE(series[0].battery.isNamed());
}

// A1 at 0 h is kept. A1 at 23 h is refused as the same day, while B2 then is kept. A chargeEnd at
// 1 h is kept regardless. A daily entry at -1 h is refused, and one at 24 h is refused because the
// chargeEnd at 1 h is within a day of it. 25 h + 1 s is more than a day after that and kept, for 4
// entries.
TEST(HealthLog, ADailyEntryOnlyOnceADayAndBattery) {
    std::vector<HealthEntry> log;
    EXPECT_TRUE(addHealthEntry(log, entry(0, "A1")));
    EXPECT_FALSE(addHealthEntry(log, entry(23 * 3600, "A1")));
    EXPECT_TRUE(addHealthEntry(log, entry(23 * 3600, "B2"))) << "another battery";
    EXPECT_TRUE(addHealthEntry(log, entry(3600, "A1", HealthEntry::Reason::chargeEnd)))
        << "the end of a charge is always kept";
    EXPECT_FALSE(addHealthEntry(log, entry(-3600, "A1"))) << "a clock set back a little";
    EXPECT_FALSE(addHealthEntry(log, entry(24 * 3600, "A1"))) << "the charge's entry covers it";
    EXPECT_TRUE(addHealthEntry(log, entry(25 * 3600 + 1, "A1")));
    EXPECT_EQ(log.size(), 4u);
}

// bare has no battery, capacities or charge id, so encoding must omit those keys rather than write
// zeros. Decoding must give both entries back equal, including the fractional date 12.5.
TEST(HealthLog, TheFileKeepsEveryFigureAndLeavesOutWhatWasNotReported) {
    HealthEntry full = entry(12.5, "A1", HealthEntry::Reason::chargeEnd);
    full.measuredWattHours = 46.75;
    full.chargeId = QUuid::createUuid();
    HealthEntry bare;
    bare.date = Timestamp::fromSince2001(99.0);
    bare.cycleCount = 3;
    const auto bytes = encodeHealthLog({full, bare});
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(bytes->contains("fullWattHours\":0")) << bytes->toStdString();
    EXPECT_EQ(bytes->count("fullWattHours"), 1) << "absent for the entry that has none";
    const auto decoded = decodeHealthLog(*bytes);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 2u);
    EXPECT_EQ((*decoded)[0], full);
    EXPECT_EQ((*decoded)[1], bare);
}

// Refused: a non-array, a missing date, an unknown reason, a fractional cycle count, a capacity as
// a string, a bad UUID, a non-object element and non-JSON. An explicit null for an optional figure
// is accepted.
TEST(HealthLog, ReadingIsStrict) {
    for (const char* document :
         {"{}", "[{\"reason\":\"daily\"}]", "[{\"date\":1,\"reason\":\"weekly\"}]",
          "[{\"date\":1,\"reason\":\"daily\",\"cycleCount\":1.5}]",
          "[{\"date\":1,\"reason\":\"daily\",\"fullWattHours\":\"48\"}]",
          "[{\"date\":1,\"reason\":\"daily\",\"chargeId\":\"not a uuid\"}]", "[1]", "nonsense"}) {
        EXPECT_FALSE(decodeHealthLog(document)) << document;
    }
    EXPECT_TRUE(decodeHealthLog("[{\"date\":1,\"reason\":\"daily\",\"cycleCount\":null}]"));
}

// The file is cut off mid-value and cannot decode. The edit must still succeed with no error, keep
// the damaged bytes unchanged at setAsidePath, and leave a new file holding only the one added
// entry.
TEST(HealthLog, ADamagedFileIsSetAsideBeforeANewOneIsStarted) {
    QTemporaryDir dir;
    const QString path = dir.filePath(kHealthLogFileName);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[{\"date\":1,\"reason\":\"dai");
    }
    const BesideFileOutcome outcome = editListFile<HealthEntry>(
        path, healthLogCodec(),
        [](std::vector<HealthEntry>& log) { return addHealthEntry(log, entry(0, "A1")); });
    EXPECT_TRUE(outcome.written);
    EXPECT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    ASSERT_FALSE(outcome.setAsidePath.isEmpty());
    QFile kept(outcome.setAsidePath);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("[{\"date\":1,\"reason\":\"dai"));
    const auto now = readListFile(path, healthLogCodec());
    ASSERT_TRUE(std::holds_alternative<std::vector<HealthEntry>>(now));
    EXPECT_EQ(std::get<std::vector<HealthEntry>>(now).size(), 1u);
}

TEST(HealthLog, AChangeStartsFromWhatIsOnDisk) {
    // Another program added an entry since: it is kept, not written over.
    QTemporaryDir dir;
    const QString path = dir.filePath(kHealthLogFileName);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*encodeHealthLog({entry(0, "B2")}));
    }
    // The edit starts from the B2 entry already on disk, so the file afterwards holds both
    // entries.
    editListFile<HealthEntry>(path, healthLogCodec(), [](std::vector<HealthEntry>& log) {
        return addHealthEntry(log, entry(10, "A1"));
    });
    const auto now = readListFile(path, healthLogCodec());
    ASSERT_TRUE(std::holds_alternative<std::vector<HealthEntry>>(now));
    EXPECT_EQ(std::get<std::vector<HealthEntry>>(now).size(), 2u);
    // Hidden files are counted too, so a leftover dot-named temporary would also fail this.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "nothing set aside, no temporary file left";
}

} // namespace
