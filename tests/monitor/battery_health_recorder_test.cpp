/*
 * Tests the battery health recorder by driving a PowerMonitor fixture with battery and charging
 * ticks, then reading back the health log file. The recorder writes at most one entry a day,
 * starts a new series when the battery's serial changes, and sets aside a damaged log and reports
 * it in the store status. It adds a measured capacity at the end of a charge only when the charge
 * covered enough of the range, and a read-only monitor never writes the file.
 */
#include "monitor_fixture.h"
#include "model/registry_keys.h"
#include "monitor/battery_health_recorder.h"
#include "sessions/battery_health.h"

#include <QDir>

namespace corvane::testing {
namespace {

class BatteryHealthRecorderTest : public MonitorFixture {
protected:
    QString logFile() const { return dir.filePath(kHealthLogFileName); }

    // The battery as its gauge names itself, full at `fullWh` of `designWh`.
    void battery(const char* serial, double fullWh = 48.0, double designWh = 57.0,
                 std::int64_t cycles = 211) {
        // Merges into any registry the fake battery already has, so fields set elsewhere survive.
        // Energies are stored as integer thousandths of a watt-hour, 48.0 becoming 48000.
        PropertyDictionary dict = fakes.battery->registry.value_or(PropertyDictionary{});
        dict[corvane::keys::registry::batteryManufacturer] = QStringLiteral("SMP");
        dict[corvane::keys::registry::batteryModel] = QStringLiteral("5B10W13930");
        dict[corvane::keys::registry::batterySerial] = QString::fromLatin1(serial);
        dict[corvane::keys::registry::fullChargeEnergy] = static_cast<std::int64_t>(fullWh * 1000);
        dict[corvane::keys::registry::designEnergy] = static_cast<std::int64_t>(designWh * 1000);
        dict[corvane::keys::registry::cycleCount] = cycles;
        fakes.battery->registry = dict;
    }

    std::vector<HealthEntry> log() {
        // Waits for the store's pending writes, so the file reflects every tick made before this
        // call.
        EXPECT_TRUE(monitor->store().waitForDrained(5000));
        auto read = readListFile(logFile(), healthLogCodec());
        if (const auto* error = std::get_if<QString>(&read)) {
            ADD_FAILURE() << error->toStdString();
            return {};
        }
        return std::get<std::vector<HealthEntry>>(read);
    }
};

TEST_F(BatteryHealthRecorderTest, OneEntryADayAndANewSeriesForANewBattery) {
    makeLoaded();
    battery("A1");
    batteryTick();
    // Two hours later is still the same day, so no second entry is written.
    batteryTick(2 * 3600.0); // hours later, the same day's entry is there
    ASSERT_EQ(log().size(), 1u);
    const HealthEntry first = log().front();
    EXPECT_EQ(first.battery.serial, QStringLiteral("A1"));
    EXPECT_DOUBLE_EQ(*first.fullWattHours, 48.0);
    EXPECT_DOUBLE_EQ(*first.designWattHours, 57.0);
    EXPECT_EQ(first.cycleCount, 211);
    EXPECT_FALSE(first.measuredWattHours) << "nothing measured without a charge";

    // A new serial starts a second series. Its ticks 25 hours apart span two days and so give two
    // entries.
    battery("B2", 56.5, 57.0, 1); // the battery was replaced
    batteryTick();
    batteryTick(25 * 3600.0);
    const auto series = healthSeries(log());
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].entries.size(), 1u);
    EXPECT_EQ(series[1].battery.serial, QStringLiteral("B2"));
    EXPECT_EQ(series[1].entries.size(), 2u) << "one a day";
}

TEST_F(BatteryHealthRecorderTest, ADamagedLogIsSetAsideAndSaid) {
    {
        QFile file(logFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a log");
    }
    // Loading finds the damaged file, moves it aside, and starts a fresh log.
    makeLoaded();
    battery("A1");
    batteryTick();
    EXPECT_EQ(log().size(), 1u);
    const StoreStatus status = monitor->storeStatus();
    ASSERT_EQ(status.besideFiles.count(kHealthLogFileName), 1u);
    const QString kept = status.besideFiles.at(kHealthLogFileName).setAsidePath;
    ASSERT_FALSE(kept.isEmpty());
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a log"));
    // Setting the old file aside is not a save error.
    EXPECT_TRUE(status.saveError.isEmpty());
}

TEST_F(BatteryHealthRecorderTest, CorvaneMeasuresTheCapacityOnlyFromAChargeThatAllowsIt) {
    makeLoaded();
    battery("A1");
    // 8 W into the cell (2 A at 4 V) for an hour, from 20 % to 60 %: 8 Wh for 40 %.
    chargingTick(1.0, 10.0, 20);
    // 720 ticks of 5 s make one hour, with the percentage rising by integer steps from 20 to 60.
    for (int i = 0; i < 720; ++i) {
        chargingTick(5.0, 10.0, 20 + (40 * (i + 1)) / 720);
    }
    batteryTick(1.0, 60);
    // A short top-up: 10 % is too little to measure from.
    chargingTick(600.0, 10.0, 60);
    // The top-up follows a 600 s gap and lasts 300 s while the percentage goes from 60 to 70.
    for (int i = 0; i < 60; ++i) {
        chargingTick(5.0, 10.0, 60 + (10 * (i + 1)) / 60);
    }
    batteryTick(1.0, 70);

    std::vector<HealthEntry> ends;
    for (const HealthEntry& e : log()) {
        if (e.reason == HealthEntry::Reason::chargeEnd) ends.push_back(e);
    }
    ASSERT_EQ(ends.size(), 2u);
    ASSERT_TRUE(ends[0].measuredWattHours);
    // 8 Wh delivered over 40 % of the range gives 8 / 0.4, or 20 Wh, as the full capacity.
    EXPECT_NEAR(*ends[0].measuredWattHours, 20.0, 0.1);
    // The measured entry carries the id of the monitor's last recorded charge session.
    EXPECT_EQ(ends[0].chargeId, monitor->sessions().back().id);
    EXPECT_DOUBLE_EQ(*ends[0].fullWattHours, 48.0) << "the battery's own figure beside it";
    // A charge end is still logged for the top-up, but with no measured capacity.
    EXPECT_FALSE(ends[1].measuredWattHours);
}

// The monitor is built directly with readOnly set, instead of through makeLoaded.
TEST_F(BatteryHealthRecorderTest, AViewerNeverWritesTheLog) {
    MonitorOptions opts = options();
    opts.readOnly = true;
    monitor = std::make_unique<PowerMonitor>(fakes.make(), clock, opts);
    ASSERT_TRUE(waitUntil([this] { return monitor->isLoaded(); }));
    battery("A1");
    batteryTick();
    EXPECT_TRUE(monitor->store().waitForDrained(5000));
    // The store drains and still no log file exists.
    EXPECT_FALSE(QFile::exists(logFile()));
}

} // namespace
} // namespace corvane::testing
