// What the settings page reads and writes through the view model.
#include "model/registry_keys.h"
#include "monitor_fixture.h"
#include "ui/components/view_rules.h"
#include "ui/history/history_notices.h"
#include "ui/power/power_page.h"
#include "ui/shell/monitor_model.h"

#include <QSettings>
#include <cmath>

namespace corvane::testing {
namespace {

// Adds two helpers: one reads the preferences file directly, the other rewrites the fake battery's
// registry capacities.
class Model : public MonitorFixture {
protected:
    // Opens the same INI file the monitor writes. An invalid QVariant means the key was never
    // written.
    QVariant stored(const char* key) {
        QSettings settings(options().settingsFile, QSettings::IniFormat);
        return settings.value(QString::fromLatin1(key));
    }
    void setCapacities(std::optional<std::int64_t> design, std::optional<std::int64_t> max,
                       std::optional<std::int64_t> cycles) {
        // Starts from the fake's current registry, or an empty one when it has none, so keys not
        // named below survive.
        PropertyDictionary registry = fakes.battery->registry.value_or(PropertyDictionary{});
        // A given value sets the key and nullopt erases it, so a missing figure is absent rather
        // than zero.
        const auto put = [&](const QString& key, std::optional<std::int64_t> v) {
            if (v) registry[key] = *v;
            else registry.erase(key);
        };
        put(keys::registry::designCapacity, design);
        // The full-charge figure goes under both the nominal and the raw maximum key.
        put(keys::registry::nominalChargeCapacity, max);
        put(keys::registry::rawMaxCapacity, max);
        put(keys::registry::cycleCount, cycles);
        fakes.battery->registry = registry;
    }
};

// The default is 15.0 Wh. One step down moves 0.1 to 14.9 Wh, emits the change signal once and
// stores 14.9 in the settings file.
TEST_F(Model, OneTapDownFromFifteenStoresFourteenPointNine) {
    make();
    MonitorModel model(*monitor);
    EXPECT_EQ(model.batteryWattHoursText(), QStringLiteral("15.0 Wh"));
    SignalCount changes(&model, &MonitorModel::configuredBatteryWattHoursChanged);
    model.stepBatteryWattHours(-1);
    EXPECT_EQ(model.batteryWattHoursText(), QStringLiteral("14.9 Wh"));
    EXPECT_EQ(changes.count, 1);
    EXPECT_DOUBLE_EQ(stored("batteryWattHours").toDouble(), 14.9);
}

// The limits are 5.0 and 40.0 Wh. A step beyond either leaves the value where it is.
TEST_F(Model, TheStepperStopsAtItsLimits) {
    make();
    MonitorModel model(*monitor);
    model.setConfiguredBatteryWattHours(5.0);
    model.stepBatteryWattHours(-1);
    EXPECT_DOUBLE_EQ(model.configuredBatteryWattHours(), 5.0);
    model.setConfiguredBatteryWattHours(40.0);
    model.stepBatteryWattHours(+1);
    EXPECT_DOUBLE_EQ(model.configuredBatteryWattHours(), 40.0);
}

// The toggle starts on. The model's setter reaches the monitor and writes the settings file in the
// same call.
TEST_F(Model, TheToggleIsStoredAtOnce) {
    make();
    MonitorModel model(*monitor);
    EXPECT_TRUE(model.keepScreenAwakeWhileCharging());
    model.setKeepScreenAwakeWhileCharging(false);
    EXPECT_FALSE(monitor->keepScreenAwakeWhileCharging());
    EXPECT_EQ(stored("keepScreenAwakeWhileCharging").toBool(), false);
}

// Health is 2950 / 3274 ≈ 0.901, shown as "90%". The cycle count comes through as a qint64, and
// the note names the design capacity in mAh.
TEST_F(Model, BatteryHealthAndTheDesignCapacityNote) {
    make();
    MonitorModel model(*monitor);
    setCapacities(3274, 2950, 412);
    monitor->refresh();
    EXPECT_EQ(model.batteryHealthText(), QVariant(QStringLiteral("90%")));
    EXPECT_EQ(model.cycleCount(), QVariant(qint64{412}));
    const QString note = model.designCapacityNote().toString();
    EXPECT_TRUE(note.contains(QStringLiteral("3274 mAh on this system"))) << note.toStdString();
}

// A laptop's pack in energy units: the settings show the Wh the kernel gives, the big
// number is the energy in use (not the stepper's), and the note names it.
TEST_F(Model, ABatteryInEnergyUnitsShowsItsWattHoursInUse) {
    // Energy keys instead of charge keys: 52500 shows as 52.5 Wh and 48300 as 48.3 Wh. Health is
    // 48300 / 52500 = 0.92, shown as "92%". The note speaks in Wh and never in mAh.
    make();
    MonitorModel model(*monitor);
    PropertyDictionary registry;
    registry[QStringLiteral("DesignEnergy")] = std::int64_t{52500};
    registry[QStringLiteral("FullChargeEnergy")] = std::int64_t{48300};
    fakes.battery->registry = registry;
    SignalCount energy(&model, &MonitorModel::batteryEnergyChanged);
    monitor->refresh();
    // Flushes posted events so any change delivered through the event loop reaches the model
    // before the count is read. At least one emission is required, not exactly one.
    QCoreApplication::sendPostedEvents();
    EXPECT_GE(energy.count, 1);
    EXPECT_EQ(model.batteryWattHoursText(), QStringLiteral("52.5 Wh"));
    EXPECT_TRUE(model.batteryEnergyReported());
    EXPECT_EQ(model.designCapacityText(), QVariant(QStringLiteral("52.5 Wh")));
    EXPECT_EQ(model.fullCapacityText(), QVariant(QStringLiteral("48.3 Wh")));
    EXPECT_EQ(model.batteryHealthText(), QVariant(QStringLiteral("92%")));
    const QString note = model.designCapacityNote().toString();
    EXPECT_TRUE(note.contains(QStringLiteral("52.5 Wh"))) << note.toStdString();
    EXPECT_FALSE(note.contains(QStringLiteral("mAh"))) << note.toStdString();
}

// Only the full-charge figure is left. With no design capacity there is no ratio, so health is
// invalid; the cycle count and the note are invalid as well.
TEST_F(Model, WithoutCapacitiesThereIsNoHealthNoCycleCountAndNoNote) {
    make();
    MonitorModel model(*monitor);
    setCapacities(std::nullopt, 2950, std::nullopt);
    monitor->refresh();
    EXPECT_FALSE(model.batteryHealthText().isValid());
    EXPECT_FALSE(model.cycleCount().isValid());
    EXPECT_FALSE(model.designCapacityNote().isValid());
}

// Sensors count as available only once a refresh has read an input figure.
TEST_F(Model, SensorsAreAvailableOnlyWithServices) {
    make();
    MonitorModel model(*monitor);
    EXPECT_FALSE(model.sensorsAvailable());
    fakes.sensors->setInput(10.0);
    monitor->refresh();
    EXPECT_TRUE(model.sensorsAvailable());
}

// Missing figures are invalid QVariants. The tint goes from Muted (nothing read) to Caution
// (disconnected, not charging) to Charger (connected and charging).
TEST_F(Model, MissingFiguresAreUndefinedNotZero) {
    make();
    MonitorModel model(*monitor);
    EXPECT_FALSE(model.hottestTemperature().isValid());
    EXPECT_FALSE(model.cycleCount().isValid());
    EXPECT_EQ(model.stateTint(), Palette::Tint::Muted); // nothing read: no battery known
    fakes.battery->setState(false, 50, false);
    monitor->refresh();
    EXPECT_EQ(model.stateTint(), Palette::Tint::Caution);
    fakes.battery->setState(true, 50, true, 2000);
    monitor->refresh();
    EXPECT_EQ(model.stateTint(), Palette::Tint::Charger);
}

// --- Notices on the History page ------------------------------------------------------------

struct NoticeCase {
    const char* name;
    StoreStatus status;
    // Order matters: notice i must contain said[i], and the number of notices must equal
    // said.size().
    std::vector<const char*> said; // what each notice must contain, in order
};

class HistoryNotices : public ::testing::TestWithParam<NoticeCase> {};

// The directory passed in is the one the held-elsewhere notice must name.
TEST_P(HistoryNotices, SayWhatTheStoreReports) {
    const QStringList notices = historyNotices(GetParam().status, QStringLiteral("/data/corvane"));
    ASSERT_EQ(notices.size(), static_cast<qsizetype>(GetParam().said.size())) << notices.join('|').toStdString();
    for (std::size_t i = 0; i < GetParam().said.size(); ++i) {
        EXPECT_TRUE(notices[static_cast<qsizetype>(i)].contains(QString::fromUtf8(GetParam().said[i])))
            << notices[static_cast<qsizetype>(i)].toStdString();
    }
}

// A read-only status whose lock another process holds. The pid is optional, so the notice can name
// the process or not.
StoreStatus heldBy(std::optional<qint64> pid) {
    StoreStatus s;
    s.readOnly = true;
    s.lock = DataDirectoryLock::State::heldElsewhere;
    s.lockHolderPid = pid;
    return s;
}

// A failed save with the unreadable file set aside: two notices, the error first and then the kept
// file.
StoreStatus failing() {
    StoreStatus s;
    s.saveError = QStringLiteral("cannot write /data/corvane/charge-sessions.json: No space left on device");
    s.setAsidePath = QStringLiteral("/data/corvane/charge-sessions.json.unreadable-20261216T140000Z");
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Model, HistoryNotices,
    ::testing::Values(
        NoticeCase{"AllWell", StoreStatus{}, {}},
        NoticeCase{"HeldByAnotherProcess", heldBy(4242), {"(process 4242) is recording into /data/corvane"}},
        NoticeCase{"HeldByAnUnknownProcess", heldBy(std::nullopt), {"another Corvane is recording"}},
        NoticeCase{"SaveFailedAndFileKeptAside", failing(),
                   {"No space left on device", "charge-sessions.json.unreadable-20261216T140000Z"}}),
    [](const auto& p) { return std::string(p.param.name); });

// A second PowerMonitor on the same data directory finds it held by the first and goes read-only.
// Only that one shows a notice.
TEST_F(Model, TheHistoryNoticeFollowsTheStore) {
    make();
    MonitorModel first(*monitor);
    EXPECT_TRUE(first.historyNotices().isEmpty());

    PowerMonitor second(fakes.make(), clock, options()); // the same data directory
    MonitorModel model(second);
    ASSERT_EQ(model.historyNotices().size(), 1);
    EXPECT_TRUE(model.historyNotices()[0].contains(QStringLiteral("read-only")));
}

// A read-only window still follows the switch in memory but leaves the key unwritten, so stored()
// returns an invalid value.
TEST_F(Model, AReadOnlyWindowLeavesThePreferencesFileAlone) {
    make();
    PowerMonitor second(fakes.make(), clock, options()); // the same data directory
    MonitorModel model(second);
    ASSERT_TRUE(second.storeStatus().readOnly);
    model.setKeepScreenAwakeWhileCharging(false);
    EXPECT_FALSE(model.keepScreenAwakeWhileCharging()) << "the window still follows the switch";
    EXPECT_FALSE(stored("keepScreenAwakeWhileCharging").isValid()) << "but nothing is written";
}

} // namespace
} // namespace corvane::testing

namespace corvane::testing {
namespace {

// The live power chart: the power into the battery and the power drawn from it are series
// of their own, and a figure that was never measured is a gap, not a line at 0 W.
TEST_F(Model, LiveHistoryKeepsGapsAndSplitsTheBatteryByDirection) {
    // tickWith counts the battery as charging only when it is connected with a positive current.
    // It flushes posted events after each refresh, then moves the clock one second.
    make();
    MonitorModel model(*monitor);
    LiveHistory& history = *model.liveHistory();
    const auto tickWith = [&](bool connected, std::optional<std::int64_t> milliamps,
                              double inputWatts) {
        fakes.battery->setState(connected, 50, connected && milliamps && *milliamps > 0, milliamps);
        fakes.sensors->setInput(inputWatts);
        monitor->refresh();
        QCoreApplication::sendPostedEvents();
        clock->advance(1.0);
    };
    tickWith(true, 1000, 12.0);    // charging: 4 W into the battery at 4 V
    tickWith(false, -2500, 0.0);   // on battery: 10 W drawn, no input measured
    tickWith(false, std::nullopt, 0.0); // nothing measured at all
    ASSERT_EQ(history.count(), 3);
    // column() maps a series name to its index and gives -1 for a name it does not know.
    const int input = history.column(u"inputWatts");
    const int into = history.column(u"batteryWatts");
    const int drawn = history.column(u"drawnWatts");
    ASSERT_GE(drawn, 0);
    EXPECT_DOUBLE_EQ(history.value(0, input), 12.0);
    EXPECT_DOUBLE_EQ(history.value(0, into), 4.0);
    // An unmeasured figure is stored as NaN, so the chart draws a gap instead of a point at 0 W.
    EXPECT_TRUE(std::isnan(history.value(0, drawn)));
    EXPECT_TRUE(std::isnan(history.value(1, input)));
    EXPECT_TRUE(std::isnan(history.value(1, into)));
    EXPECT_DOUBLE_EQ(history.value(1, drawn), 10.0);
    for (int column : {input, into, drawn}) EXPECT_TRUE(std::isnan(history.value(2, column)));
    EXPECT_TRUE(history.hasDraw());
    // The top is 1.25 × 12 W = 15 W, scaled from the first tick's input.
    EXPECT_DOUBLE_EQ(history.powerTop(), 1.25 * 12.0);
}

// The live charts read the monitor's own history through the model, three minutes of it.
TEST_F(Model, LiveHistoryShowsTheLastThreeMinutesAndTheirRanges) {
    // With no samples the ranges fall back to a 5 W power top and a 20–50 °C temperature span.
    make();
    MonitorModel model(*monitor);
    LiveHistory& history = *model.liveHistory();
    EXPECT_EQ(history.count(), 0);
    EXPECT_EQ(history.powerTop(), 5.0);
    EXPECT_EQ(history.temperatureFrom(), 20.0);
    EXPECT_EQ(history.temperatureTo(), 50.0);

    // The ranges are worked out once per turn of the event loop.
    SignalCount changes(&history, &ChartSource::changed);
    fakes.sensors->setInput(20.0);
    // Events are flushed after every refresh here, so each of the ten ticks gives one changed
    // signal.
    for (int i = 0; i < 10; ++i) {
        monitor->refresh();
        QCoreApplication::sendPostedEvents();
        clock->advance(1.0);
    }
    EXPECT_EQ(changes.count, 10);
    // Ten minutes away (the window was hidden), then five more ticks: only those count.
    clock->advance(600.0);
    fakes.sensors->setInput(8.0);
    for (int i = 0; i < 5; ++i) {
        monitor->refresh();
        clock->advance(1.0);
    }
    QCoreApplication::sendPostedEvents();
    // The monitor keeps all 15 samples. The history shows only the 5 within the 180 s window that
    // ends at the last sample, so its first key is live()[10].
    ASSERT_EQ(monitor->live().size(), 15u);
    EXPECT_EQ(history.count(), 5);
    EXPECT_EQ(history.key(0), monitor->live()[10].date.seconds);
    EXPECT_EQ(history.windowEnd(), monitor->live().back().date.seconds);
    EXPECT_EQ(history.windowEnd() - history.windowStart(), 180.0);
    // The window now holds only 8 W inputs, so the top is 1.25 × 8 W = 10 W.
    EXPECT_DOUBLE_EQ(history.powerTop(), 1.25 * monitor->live().back().inputWatts.value());
    const int input = history.column(u"inputWatts");
    ASSERT_GE(input, 0);
    EXPECT_EQ(history.value(4, input), monitor->live().back().inputWatts.value());
    EXPECT_EQ(history.column(u"nothing"), -1);
}

} // namespace
} // namespace corvane::testing

namespace corvane::testing {
namespace {

// The heat map draws the device the readers read; a platform that does not say is drawn as
// a desktop.
TEST_F(Model, TheThermalPageDrawsTheDeviceThePlatformRead) {
    // The old monitor is released before the next one is built on the same data directory.
    // Otherwise the new one would find the directory held and open read-only.
    for (DeviceForm form : {DeviceForm::phone, DeviceForm::laptop, DeviceForm::desktop}) {
        Platform platform = fakes.make();
        platform.deviceForm = form;
        monitor.reset();
        monitor = std::make_unique<PowerMonitor>(std::move(platform), clock, options());
        MonitorModel model(*monitor);
        EXPECT_EQ(model.thermalPage()->outline(), deviceFormName(form));
    }
    // The fixture's own platform names no form, so it is drawn as a desktop with the desktop
    // computer icon.
    make();
    MonitorModel model(*monitor);
    EXPECT_EQ(model.thermalPage()->outline(), QStringLiteral("desktop"));
    EXPECT_EQ(model.thermalPage()->mapIcon(), QStringLiteral("desktopcomputer"));
}

// The first of 37 ticks opens the session and 36 seconds follow. Delivered energy is 36 s × 12 W =
// 432 J = 0.12 Wh, stored is 36 × 8 W = 288 J = 0.08 Wh, and the trailing text shows 36 s.
TEST_F(Model, ThePowerPageShowsTheOpenSessionAndItsTotals) {
    make();
    MonitorModel model(*monitor);
    PowerPage& page = *model.powerPage();
    EXPECT_FALSE(page.hasSession());
    for (int second = 0; second <= 36; ++second) {
        chargingTick(1.0, 12.0); // 8 W stored (4 V, 2 A)
    }
    EXPECT_TRUE(page.hasSession());
    EXPECT_EQ(page.deliveredText(), QStringLiteral("0.12"));
    EXPECT_EQ(page.storedText(), QStringLiteral("0.08"));
    EXPECT_EQ(page.sessionTrailing(), view::durationText(36.0));
}

} // namespace
} // namespace corvane::testing
