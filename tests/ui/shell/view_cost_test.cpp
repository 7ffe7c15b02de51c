// What keeps the window cheap: changes delivered once per turn of the event loop and not
// while the window is hidden, the snapshot's figures announced group by group, and the
// renderer chosen for the machine.
#include "monitor_fixture.h"
#include "ui/adapter/adapter_page.h"
#include "ui/charts/live_history.h"
#include "ui/components/view_gate.h"
#include "ui/devices/devices_page.h"
#include "ui/history/history_page.h"
#include "ui/power/power_page.h"
#include "ui/components/view_rules.h"
#include "ui/shell/monitor_model.h"
#include "ui/shell/scene_backend.h"
#include "ui/thermal/thermal_page.h"

#include <QCoreApplication>
#include <QObject>
#include <memory>
#include <string>

namespace corvane::testing {
namespace {

// ---- The gate ------------------------------------------------------------------------------

TEST(ViewGate, SeveralNotesInOneTurnAreDeliveredOnce) {
    QObject owner;
    int delivered = 0;
    ViewGate gate(&owner, [&] { ++delivered; });
    gate.note();
    gate.note();
    gate.note();
    EXPECT_EQ(delivered, 0); // not in the middle of the monitor's tick
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered, 1);
    gate.note();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered, 2);
}

TEST(ViewGate, AShutGateDeliversWhatItHeldOnceWhenItOpens) {
    QObject owner;
    int delivered = 0;
    ViewGate gate(&owner, [&] { ++delivered; });
    gate.setOpen(false);
    gate.note();
    gate.note();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered, 0);
    EXPECT_TRUE(gate.hasPending());
    gate.setOpen(true);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(gate.hasPending());
    gate.setOpen(false);
    gate.setOpen(true);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered, 1);
}

TEST(ViewGate, OpeningWithNothingNotedDeliversNothing) {
    QObject owner;
    int delivered = 0;
    ViewGate gate(&owner, [&] { ++delivered; });
    gate.setOpen(false);
    gate.setOpen(true);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered, 0);
}

TEST(ViewGate, ADeliveryQueuedForAnOwnerThatIsGoneIsDropped) {
    int delivered = 0;
    {
        auto owner = std::make_unique<QObject>();
        auto gate = std::make_unique<ViewGate>(owner.get(), [&] { ++delivered; });
        gate->note();
        gate.reset();
        owner.reset();
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered, 0);
}

TEST(ViewGate, FollowsASignalOnlyWhileItsOwnerLives) {
    QObject sender;
    int delivered = 0;
    {
        QObject owner;
        ViewGate gate(&owner, [&] { ++delivered; });
        gate.noteOn(&sender, &QObject::objectNameChanged);
        sender.setObjectName(QStringLiteral("a"));
        sender.setObjectName(QStringLiteral("b"));
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(delivered, 1);
    }
    sender.setObjectName(QStringLiteral("c")); // reaches no gate: it is gone with its owner
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered, 1);
}

// ---- A window on screen and a hidden one -------------------------------------------------

struct ExposureCase {
    const char* name;
    bool exposed;
};

class Exposure : public MonitorFixture, public ::testing::WithParamInterface<ExposureCase> {};

TEST_P(Exposure, AHiddenWindowUpdatesNoPageAndEachCatchesUpOnceWhenShown) {
    make();
    MonitorModel model(*monitor);
    chargingTick(); // a charge in progress, for the history page
    QCoreApplication::sendPostedEvents();
    model.setWindowExposed(GetParam().exposed);

    SignalCount power(model.powerPage(), &PowerPage::changed);
    SignalCount live(model.liveHistory(), &ChartSource::changed);
    SignalCount thermal(model.thermalPage(), &ThermalPage::changed);
    SignalCount adapter(model.adapterPage(), &AdapterPage::changed);
    SignalCount devices(model.devicesPage(), &DevicesPage::changed);
    SignalCount history(model.historyPage(), &HistoryPage::inProgressChanged);
    const std::initializer_list<const SignalCount*> all = {&power, &live,    &thermal,
                                                           &adapter,   &devices, &history};
    // Three ticks in a row without the event loop in between: one delivery at most. The
    // power and the temperature change, so that every page has something new to show.
    for (int i = 0; i < 3; ++i) {
        fakes.battery->setState(true, 50, true, 2000);
        fakes.sensors->setInput(10.0 + i, {{QStringLiteral("battery gauge"),
                                            Reading::Kind::temperature, 30.0 + i, 0}});
        tick();
    }
    QCoreApplication::sendPostedEvents();
    for (const SignalCount* count : all) EXPECT_EQ(count->count, GetParam().exposed ? 1 : 0);

    // On screen again, every page catches up with what it missed, once.
    model.setWindowExposed(true);
    QCoreApplication::sendPostedEvents();
    model.setWindowExposed(true);
    QCoreApplication::sendPostedEvents();
    for (const SignalCount* count : all) EXPECT_EQ(count->count, 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, Exposure,
                         ::testing::Values(ExposureCase{"OnScreen", true},
                                           ExposureCase{"Hidden", false}),
                         [](const auto& row) { return std::string(row.param.name); });

// Each tick is delivered on its own turn of the event loop.
class TickByTick : public MonitorFixture {};

TEST_F(TickByTick, AShownPageIsUpdatedOncePerTick) {
    make();
    MonitorModel model(*monitor);
    SignalCount power(model.powerPage(), &PowerPage::changed);
    for (int i = 0; i < 4; ++i) {
        chargingTick(1.0, 10.0 + i); // six monitor signals a tick
        QCoreApplication::sendPostedEvents();
    }
    EXPECT_EQ(power.count, 4);
}

// A reading that changes nothing a page shows costs the page nothing: no bindings re-run,
// no lists handed over, no frame (a desktop on mains, a full battery on the charger).
TEST_F(TickByTick, APageSaysNothingWhenATickChangesNothingItShows) {
    make();
    MonitorModel model(*monitor);
    chargingTick(1.0, 10.0);
    QCoreApplication::sendPostedEvents();
    SignalCount adapter(model.adapterPage(), &AdapterPage::changed);
    SignalCount devices(model.devicesPage(), &DevicesPage::changed);

    chargingTick(1.0, 10.0); // the same reading again
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(adapter.count, 0);
    EXPECT_EQ(devices.count, 0);

    chargingTick(1.0, 12.0); // the charger gives more: the adapter page shows it
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(adapter.count, 1);
}

TEST_F(TickByTick, AHiddenWindowStillRecords) {
    make();
    MonitorModel model(*monitor);
    model.setWindowExposed(false);
    for (int i = 0; i < 5; ++i) chargingTick();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(monitor->tick(), 5);
    ASSERT_TRUE(monitor->currentSession().has_value());
    EXPECT_EQ(monitor->live().size(), 5u);
}

// ---- The time passing ----------------------------------------------------------------------

// A second passing changes only the texts that count time ("Nominal for 3m 05s", a charge's
// duration): they have their own signal, so the pages' other bindings do not re-run, and it
// is sent only to the page shown. A page shown again catches up at once.
struct ElapsedCase {
    const char* name;
    std::int64_t thermalState;
    bool charging;     // a charge open: its duration counts on the power page
    int powerElapsed;  // the power page's elapsed signals over three seconds
};

class TimePassing : public MonitorFixture, public ::testing::WithParamInterface<ElapsedCase> {
protected:
    void sameReading() {
        if (GetParam().charging)
            chargingTick(1.0, 10.0);
        else
            tick(); // a desktop on mains: no battery, no sensor
        QCoreApplication::sendPostedEvents();
    }
};

TEST_P(TimePassing, OnlyTheTextsThatCountTimeAreToldAndOnlyOnThePageShown) {
    make();
    fakes.thermal->state = GetParam().thermalState;
    MonitorModel model(*monitor);
    sameReading();
    sameReading();
    PowerPage& power = *model.powerPage();
    ThermalPage& thermal = *model.thermalPage();
    SignalCount powerChanged(&power, &PowerPage::changed);
    SignalCount powerElapsed(&power, &PowerPage::elapsedChanged);
    SignalCount thermalChanged(&thermal, &ThermalPage::changed);
    SignalCount thermalElapsed(&thermal, &ThermalPage::elapsedChanged);

    for (int i = 0; i < 3; ++i) sameReading();
    if (!GetParam().charging) EXPECT_EQ(powerChanged.count, 0); // a charge's energy grows
    EXPECT_EQ(thermalChanged.count, 0);
    EXPECT_EQ(powerElapsed.count, GetParam().powerElapsed);
    EXPECT_EQ(thermalElapsed.count, 3);
    const auto inState = [&] { return view::durationText(monitor->thermal()->secondsInState()); };
    EXPECT_EQ(thermal.sinceText(), inState());

    // The other page is shown: the thermal page is told nothing until it is shown again.
    thermal.setShown(false);
    for (int i = 0; i < 3; ++i) sameReading();
    EXPECT_EQ(thermalElapsed.count, 3);
    thermal.setShown(true);
    EXPECT_EQ(thermalElapsed.count, 4);
    EXPECT_EQ(thermal.sinceText(), inState()); // read now, not when last told

    // Nor while the window is hidden, even on the page shown.
    model.setWindowExposed(false);
    for (int i = 0; i < 3; ++i) sameReading();
    thermal.setShown(false);
    thermal.setShown(true);
    EXPECT_EQ(thermalElapsed.count, 4);
    model.setWindowExposed(true);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(thermalElapsed.count, 5);
}

INSTANTIATE_TEST_SUITE_P(
    States, TimePassing,
    ::testing::Values(
        // Nothing shows a duration on the power page: the banner and the charge are away.
        ElapsedCase{"DesktopOnMains", 0, false, 0},
        // The throttling banner says for how long.
        ElapsedCase{"ThrottledOnMains", 2, false, 3},
        // The charge's duration.
        ElapsedCase{"Charging", 0, true, 3}),
    [](const auto& row) { return std::string(row.param.name); });

// The power page's captions of panels it does not show stay empty: they would count.
TEST_F(TickByTick, APanelNotShownHasNoCaptionToCount) {
    make();
    MonitorModel model(*monitor);
    tick(); // no battery, no measured input: no live panel, no banner
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(model.powerPage()->showsLivePanel());
    EXPECT_EQ(model.powerPage()->liveTrailing(), QString());
    EXPECT_EQ(model.powerPage()->throttleDuration(), QString());
}

// ---- The snapshot's figures, group by group --------------------------------------------

TEST_F(TickByTick, AFigureGroupIsAnnouncedOnlyWhenOneOfItsFiguresChanged) {
    make();
    MonitorModel model(*monitor);
    chargingTick(1.0, 10.0);
    QCoreApplication::sendPostedEvents();
    SignalCount hottest(&model, &MonitorModel::hottestTemperatureChanged);
    SignalCount record(&model, &MonitorModel::batteryRecordChanged);
    SignalCount sensors(&model, &MonitorModel::sensorsAvailableChanged);
    SignalCount tint(&model, &MonitorModel::stateTintChanged);
    const std::initializer_list<const SignalCount*> all = {&hottest, &record, &sensors, &tint};
    const auto total = [&] {
        int sum = 0;
        for (const SignalCount* count : all) sum += count->count;
        return sum;
    };

    chargingTick(1.0, 10.0); // the same figures again
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(total(), 0);

    chargingTick(1.0, 12.0); // only the input changed, which the power page shows itself
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(total(), 0);

    fakes.sensors->setInput(12.0, {{QStringLiteral("battery gauge"), Reading::Kind::temperature,
                                    31.5, 0}});
    tick();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(hottest.count, 1);
    EXPECT_EQ(model.hottestTemperature(), QVariant(31.5));
    EXPECT_EQ(tint.count, 0);

    batteryTick(); // unplugged: the accent changes
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(tint.count, 1);
    EXPECT_EQ(model.stateTint(), Palette::Tint::Caution);
    EXPECT_EQ(record.count, 0);
}

TEST_F(TickByTick, AHiddenWindowAnnouncesNothingAndCatchesUpWhenShown) {
    make();
    MonitorModel model(*monitor);
    chargingTick(1.0, 10.0);
    QCoreApplication::sendPostedEvents();
    SignalCount hottest(&model, &MonitorModel::hottestTemperatureChanged);
    model.setWindowExposed(false);
    for (int i = 0; i < 3; ++i) {
        fakes.sensors->setInput(10.0, {{QStringLiteral("battery gauge"),
                                        Reading::Kind::temperature, 31.0 + i, 0}});
        tick();
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(hottest.count, 0);
    model.setWindowExposed(true);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(hottest.count, 1);
    EXPECT_EQ(model.hottestTemperature(), QVariant(33.0));
}

// ---- The renderer ------------------------------------------------------------------------

struct BackendCase {
    const char* name;
    GraphicsEnvironment environment;
    bool software;
};

class SceneBackend : public ::testing::TestWithParam<BackendCase> {};

TEST_P(SceneBackend, SoftwareWhereTheGpuWouldBeEmulated) {
    EXPECT_EQ(drawsInSoftware(GetParam().environment), GetParam().software);
}

GraphicsEnvironment gpu() { return {}; }
GraphicsEnvironment with(QString GraphicsEnvironment::*field, const char* value,
                         GraphicsEnvironment base = gpu()) {
    base.*field = QString::fromLatin1(value);
    return base;
}
GraphicsEnvironment noRenderNode() {
    GraphicsEnvironment e;
    e.hasRenderNode = false;
    return e;
}

INSTANTIATE_TEST_SUITE_P(
    Environments, SceneBackend,
    ::testing::Values(
        BackendCase{"AGpu", gpu(), false},
        BackendCase{"NoGpu", noRenderNode(), true},
        BackendCase{"Offscreen", with(&GraphicsEnvironment::qpaPlatform, "offscreen"), true},
        BackendCase{"MesaAskedForSoftware",
                    with(&GraphicsEnvironment::libglSoftware, "1"), true},
        BackendCase{"MesaSwitchAsWord", with(&GraphicsEnvironment::libglSoftware, "True"), true},
        BackendCase{"MesaSwitchOff", with(&GraphicsEnvironment::libglSoftware, "0"), false},
        BackendCase{"Llvmpipe", with(&GraphicsEnvironment::galliumDriver, "llvmpipe"), true},
        BackendCase{"Softpipe", with(&GraphicsEnvironment::galliumDriver, "softpipe"), true},
        BackendCase{"AHardwareGalliumDriver", with(&GraphicsEnvironment::galliumDriver, "iris"),
                    false},
        BackendCase{"TheUsersChoiceWins",
                    with(&GraphicsEnvironment::quickBackend, "opengl", noRenderNode()), false},
        BackendCase{"TheUsersChoiceWinsOffscreenToo",
                    with(&GraphicsEnvironment::quickBackend, "rhi",
                         with(&GraphicsEnvironment::qpaPlatform, "offscreen")),
                    false}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace corvane::testing
