// The settings sheet's charge limit: what it says of the driver's limit, the choice of a new
// one, and the way it sets it: UPower's own switch or the helper.
#include "fake_pkexec.h"
#include "monitor_fixture.h"
#include "private_bus.h"
#include "upower_stand_in.h"
#include "ui/settings/charge_limit_control.h"
#include "ui/settings/charge_limit_rules.h"

namespace corvane::testing {
namespace {

using view::ChargeLimitChoice;

// One row of the choice table: the choice before, the change made to it, and the choice expected
// after; a choice is written {end, start}, and a start of std::nullopt means the driver has none.
struct ChoiceCase {
    const char* label;
    ChargeLimitChoice from;
    std::function<ChargeLimitChoice(const ChargeLimitChoice&)> change;
    ChargeLimitChoice expected;
};

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, KeepsTheStartBelowTheEndAndBothWithinOneToAHundred) {
    // The whole choice is compared, so a step that moves one value must leave or push the other
    // exactly as the row says.
    EXPECT_EQ(GetParam().change(GetParam().from), GetParam().expected);
}

// Worked rows: {76, 75} stepped down to end 75 would meet its start, so the start is pushed to 74.
// {2, 1} cannot step down, because the start could go no lower than 1. A preset sets the end and
// puts a start five below it (80 gives 75, 100 gives 95), but only where the choice already has a
// start.
INSTANTIATE_TEST_SUITE_P(
    ChargeLimit, Choice,
    ::testing::Values(
        ChoiceCase{"end up", {80, 75}, [](auto c) { return c.stepEnd(1); }, {81, 75}},
        ChoiceCase{"end down pushes the start", {76, 75}, [](auto c) { return c.stepEnd(-1); }, {75, 74}},
        ChoiceCase{"end stops at a hundred", {100, 95}, [](auto c) { return c.stepEnd(1); }, {100, 95}},
        ChoiceCase{"end stops above the lowest start", {2, 1}, [](auto c) { return c.stepEnd(-1); }, {2, 1}},
        ChoiceCase{"end alone stops at one", {1, std::nullopt}, [](auto c) { return c.stepEnd(-1); }, {1, std::nullopt}},
        ChoiceCase{"start stops below the end", {80, 79}, [](auto c) { return c.stepStart(1); }, {80, 79}},
        ChoiceCase{"start stops at one", {80, 1}, [](auto c) { return c.stepStart(-1); }, {80, 1}},
        ChoiceCase{"no start to step", {80, std::nullopt}, [](auto c) { return c.stepStart(1); }, {80, std::nullopt}},
        ChoiceCase{"preset eighty", {100, 95}, [](auto c) { return c.preset(80); }, {80, 75}},
        ChoiceCase{"preset a hundred", {60, 40}, [](auto c) { return c.preset(100); }, {100, 95}},
        ChoiceCase{"preset without a start", {60, std::nullopt}, [](auto c) { return c.preset(80); }, {80, std::nullopt}}),
    ByLabel());

// The third value decides whether a start is offered: with it true and no start from the driver, a
// start five below the end is made (100 gives 95); with it false the choice has no start.
TEST(ChargeLimitChoice, StartsFromTheDriversValuesAndOffersAStartWhereItHasOne) {
    EXPECT_EQ(ChargeLimitChoice::from({80, 75, true}), (ChargeLimitChoice{80, 75}));
    EXPECT_EQ(ChargeLimitChoice::from({100, std::nullopt, true}), (ChargeLimitChoice{100, 95}));
    EXPECT_EQ(ChargeLimitChoice::from({60, std::nullopt, false}), (ChargeLimitChoice{60, std::nullopt}));
}

// The panel over a monitor that reads a fake battery, with a fake pkexec that records the helper's
// arguments instead of running it.
class ChargeLimitPanel : public MonitorFixture {
protected:
    // Merges the entries into what the fake battery already reports, starting from an empty
    // dictionary when it reports nothing, so a later call can change a few keys, such as
    // FullyCharged, and keep the rest.
    void battery(std::initializer_list<std::pair<const char*, PropertyValue>> entries) {
        PropertyDictionary registry = fakes.battery->registry.value_or(PropertyDictionary{});
        for (const auto& [key, value] : entries) {
            registry[QString::fromLatin1(key)] = value;
        }
        fakes.battery->registry = registry;
    }
    // `thisMachine` false builds a client for a copied tree; the control takes ownership of the
    // client and reads the kept file named below.
    std::unique_ptr<ChargeLimitControl> control(bool thisMachine = true) {
        auto client = std::make_unique<ChargeLimitClient>(pkexec.program, pkexec.helper, thisMachine);
        return std::make_unique<ChargeLimitControl>(*monitor, std::move(client), keptFile());
    }
    // The helper's kept file, placed in the fake pkexec's directory so each test has its own.
    QString keptFile() const { return pkexec.path(QStringLiteral("charge-limit")); }
    // Writes a kept file in the helper's one-line-per-battery form; the ASSERT only ends this
    // helper on failure, not the calling test.
    void keep(const QByteArray& text) {
        QFile f(keptFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    FakePkexec pkexec{0};
};

// A driver limit of 80/75 is summarised as it stands; whether it is kept depends only on the kept
// file.
TEST_F(ChargeLimitPanel, SaysTheDriversLimitAndWhetherCorvaneKeepsIt) {
    make();
    battery({{"BatteryName", "BAT0"}, {"ChargeLimitEnd", 80}, {"ChargeLimitStart", 75}});
    // A tick while charging at 60 %, so the monitor has read the registry before the control is
    // built.
    chargingTick(1.0, 10.0, 60);
    auto panel = control();
    EXPECT_TRUE(panel->offered());
    EXPECT_EQ(panel->summary(), QStringLiteral("Charging stops at 80%, resumes below 75%."));
    EXPECT_EQ(panel->keptNote(),
              QStringLiteral("Not kept by Corvane: a limit set elsewhere may be forgotten at the next start."));

    keep("BAT0 end=80 start=75 until-full=0\n");
    // The kept note changes only after refresh, which reads the kept file again.
    panel->refresh();
    EXPECT_EQ(panel->keptNote(),
              QStringLiteral("Kept by Corvane: written again at every start and after every resume."));
    // The choice starts from the driver's 80/75, so there is nothing new to apply.
    EXPECT_FALSE(panel->canApply()); // nothing new chosen
    // A limit below 100 % can be lifted for one full charge.
    EXPECT_TRUE(panel->canChargeFullOnce());
}

// A registry that gives no thresholds, and the single summary line expected for it.
struct NoLimitCase {
    const char* label;
    PropertyDictionary registry;
    const char* summary;
};

class NoLimit : public ChargeLimitPanel, public ::testing::WithParamInterface<NoLimitCase> {};

// Without thresholds the panel offers nothing and can set nothing, and there is no kept note at
// all, only the summary.
TEST_P(NoLimit, IsOneLineNamingTheBatteryAndDriverWithNothingToSet) {
    make();
    fakes.battery->registry = GetParam().registry;
    tick();
    auto panel = control();
    EXPECT_FALSE(panel->offered());
    EXPECT_FALSE(panel->canSet());
    EXPECT_EQ(panel->summary(), QString::fromUtf8(GetParam().summary));
    EXPECT_EQ(panel->keptNote(), QString());
}

// The driver's name is shown in parentheses only where the registry has BatteryDriver; an empty
// registry means no battery, while a registry with only figures means a battery whose driver is
// unknown.
INSTANTIATE_TEST_SUITE_P(
    ChargeLimit, NoLimit,
    ::testing::Values(
        NoLimitCase{"driver named", {{"BatteryName", "BAT0"}, {"BatteryDriver", "battery"}},
                    "No limit offered: the driver of BAT0 (battery) has no charge thresholds, so "
                    "there is nothing to set."},
        NoLimitCase{"driver unknown", {{"BatteryName", "axp20x-battery"}},
                    "No limit offered: the driver of axp20x-battery has no charge thresholds, so "
                    "there is nothing to set."},
        NoLimitCase{"no battery", {}, "No limit offered: this computer has no battery of its own."},
        // A recording keeps the battery's figures but not its driver: there is a battery.
        NoLimitCase{"battery of a recording", {{"CurrentCapacity", 57}},
                    "No limit shown: the battery's driver is not known here, so neither are its "
                    "charge thresholds."}),
    ByLabel());

// A driver end of 100 with start 0 counts as no limit, so there is nothing to lift. Preset 80
// gives {80, 75}, the end step gives {79, 75} and the start step {79, 74}, which are the numbers
// the helper receives.
TEST_F(ChargeLimitPanel, SetsTheChosenLimitThroughTheHelper) {
    make();
    battery({{"BatteryName", "BAT0"}, {"ChargeLimitEnd", 100}, {"ChargeLimitStart", 0}});
    chargingTick(1.0, 10.0, 60);
    auto panel = control();
    EXPECT_EQ(panel->summary(), QStringLiteral("No limit: charging goes on to 100%."));
    EXPECT_FALSE(panel->canChargeFullOnce()); // nothing to lift

    panel->choosePreset(80);
    panel->stepEnd(-1);
    panel->stepStart(-1);
    EXPECT_EQ(panel->chosenEnd(), 79);
    EXPECT_EQ(panel->chosenStart(), 74);
    ASSERT_TRUE(panel->canApply());
    panel->apply();
    // The helper runs asynchronously: the panel is busy at once and the arguments can be checked
    // only after it is no longer busy.
    EXPECT_TRUE(panel->busy());
    ASSERT_TRUE(waitUntil([&] { return !panel->busy(); }));
    EXPECT_EQ(pkexec.arguments(), (QStringList{pkexec.helper, "set", "BAT0", "79", "74"}));
    EXPECT_EQ(panel->resultNote(), QStringLiteral("Set, and kept for the next start."));
}

// For a copied tree the driver's limit is still shown, but nothing may be set from here.
TEST_F(ChargeLimitPanel, NeverStartsTheHelperForACopiedTree) {
    make();
    battery({{"BatteryName", "BAT0"}, {"ChargeLimitEnd", 80}, {"ChargeLimitStart", 75}});
    tick();
    auto panel = control(false);
    EXPECT_TRUE(panel->offered());
    EXPECT_FALSE(panel->canSet());
    EXPECT_NE(panel->unavailableNote(), QString());
    EXPECT_EQ(panel->keptNote(), QString()); // this machine's kept file is not the tree's
    panel->choosePreset(100);
    EXPECT_FALSE(panel->canApply());
    panel->apply();
    panel->chargeFullOnce();
    // Gives any wrongly started helper time to run before its absence is checked.
    spin(100);
    EXPECT_TRUE(pkexec.arguments().isEmpty());
}

// The kept file records a lift (until-full=1) from 80/75 while the driver reads 100/99; once the
// battery reports full and no longer charging, the control has the helper write the stored limit
// back.
TEST_F(ChargeLimitPanel, EndsAOneTimeFullChargeOnceTheBatteryIsFull) {
    keep("BAT0 end=80 start=75 until-full=1\n");
    make();
    battery({{"BatteryName", "BAT0"}, {"ChargeLimitEnd", 100}, {"ChargeLimitStart", 99}});
    chargingTick(1.0, 10.0, 97);
    auto panel = control();
    EXPECT_EQ(panel->keptNote(),
              QStringLiteral("Lifted for one full charge: back to 80% once the battery is full."));
    // A lift already in progress cannot be started again.
    EXPECT_FALSE(panel->canChargeFullOnce());

    battery({{"FullyCharged", true}, {"IsCharging", false}, {"CurrentCapacity", 100}});
    tick();
    tick();
    ASSERT_TRUE(waitUntil([&] { return !panel->busy(); }));
    EXPECT_EQ(pkexec.arguments(), (QStringList{pkexec.helper, "apply-stored"}));
}

using view::ChargeLimitRoute;
using Kind = ChargeLimitRequest::Kind;

// One route row: the request kind, the chosen limit, UPower's threshold (std::nullopt where UPower
// has none), whether the helper keeps a limit, and the route expected.
struct RouteCase {
    const char* label;
    Kind kind;
    ChargeLimitChoice choice;
    std::optional<UPowerChargeThreshold> upower;
    bool keptByHelper;
    ChargeLimitRoute expected;
};

class Route : public ::testing::TestWithParam<RouteCase> {};

// The route is computed purely from these four inputs, with no bus or helper involved.
TEST_P(Route, IsUPowerOnlyForItsPresetNoLimitOrItsLiftAndNeverBesideTheHelpersLimit) {
    const auto& c = GetParam();
    EXPECT_EQ(view::chargeLimitRoute(c.kind, c.choice, c.upower, c.keptByHelper), c.expected);
}

// UPower's threshold, off and on, at the same 80/75 as choice {80, 75}.
const UPowerChargeThreshold upowerOff{false, 80, 75};
const UPowerChargeThreshold upowerOn{true, 80, 75};

// UPower is used alone only when the choice matches its thresholds ({80, 75}, or end 80 where the
// driver has no start), or when it means no limit or a lift while UPower's limit is on. A
// different choice while UPower's limit is on switches it off first and then runs the helper.
// Where the helper keeps a limit, or UPower's thresholds are empty, the helper is used, after
// switching UPower off if it is on.
INSTANTIATE_TEST_SUITE_P(
    ChargeLimit, Route,
    ::testing::Values(
        RouteCase{"no UPower limit", Kind::set, {80, 75}, std::nullopt, false, ChargeLimitRoute::helper},
        RouteCase{"UPower's preset", Kind::set, {80, 75}, upowerOff, false, ChargeLimitRoute::upowerOn},
        RouteCase{"preset end with another start", Kind::set, {80, 70}, upowerOff, false, ChargeLimitRoute::helper},
        RouteCase{"preset end on a driver without a start", Kind::set, {80, std::nullopt}, upowerOff, false,
                  ChargeLimitRoute::upowerOn},
        RouteCase{"no limit", Kind::set, {100, 95}, upowerOn, false, ChargeLimitRoute::upowerOff},
        RouteCase{"another limit while UPower's is off", Kind::set, {70, 65}, upowerOff, false,
                  ChargeLimitRoute::helper},
        RouteCase{"another limit while UPower's is on", Kind::set, {70, 65}, upowerOn, false,
                  ChargeLimitRoute::upowerOffThenHelper},
        RouteCase{"preset kept by the helper", Kind::set, {80, 75}, upowerOff, true, ChargeLimitRoute::helper},
        RouteCase{"no limit kept by the helper", Kind::set, {100, 95}, upowerOn, true,
                  ChargeLimitRoute::upowerOffThenHelper},
        RouteCase{"end left to the firmware", Kind::set, {80, 75}, UPowerChargeThreshold{true, {}, {}}, false,
                  ChargeLimitRoute::upowerOffThenHelper},
        RouteCase{"full once from UPower's limit", Kind::fullOnce, {80, 75}, upowerOn, false,
                  ChargeLimitRoute::upowerOff},
        RouteCase{"full once from another limit", Kind::fullOnce, {80, 75}, upowerOff, false,
                  ChargeLimitRoute::helper},
        RouteCase{"full once from the helper's limit", Kind::fullOnce, {80, 75}, upowerOn, true,
                  ChargeLimitRoute::helper}),
    ByLabel());

// The panel over a stand-in UPower on a private bus.
class ChargeLimitWithUPower : public ChargeLimitPanel {
protected:
    void SetUp() override {
        if (auto why = missingTools()) GTEST_SKIP() << why->toStdString();
        QString error;
        ASSERT_TRUE(bus.start(&error)) << error.toStdString();
    }
    // A machine on external power whose BAT0 has both thresholds, at `end` and `start`.
    void machine(int end, int start, std::int64_t percent = 60) {
        // Builds a new monitor each time, so a test can call this again after resetting the panel.
        make();
        battery({{"BatteryName", "BAT0"}, {"ChargeLimitEnd", end}, {"ChargeLimitStart", start}});
        chargingTick(1.0, 10.0, percent);
    }
    // The control, once UPower's devices have arrived (and with them its limit, where it has one).
    std::unique_ptr<ChargeLimitControl> controlWithUPower(bool upowerHasALimit = true) {
        auto client = std::make_unique<ChargeLimitClient>(pkexec.program, pkexec.helper, true);
        auto limit = std::make_unique<UPowerChargeLimit>(bus.connection());
        const UPowerChargeLimit* seen = limit.get();
        auto panel = std::make_unique<ChargeLimitControl>(*monitor, std::move(client), keptFile(),
                                                          std::move(limit));
        if (upowerHasALimit) {
            EXPECT_TRUE(waitUntil([&] { return seen->threshold().has_value(); }));
        } else {
            // Where UPower has no limit there is nothing to wait for, so a fixed spin gives the
            // devices time to arrive.
            spin(300);
        }
        return panel;
    }
    static void finish(ChargeLimitControl& panel) {
        // Fails the calling test if the panel stays busy.
        ASSERT_TRUE(waitUntil([&] { return !panel.busy(); }));
    }

    PrivateBus bus;
    UPowerStandIn upower{bus};
};

TEST_F(ChargeLimitWithUPower, UPowersPresetGoesThroughUPowerAndAnyOtherLimitThroughTheHelper) {
    // UPower's limit is off, with start 75 and end 80; the driver reads 100/0, which is no limit.
    upower.start(UPowerStandIn::thresholdProperties(false, 75U, 80U));
    machine(100, 0);
    auto panel = controlWithUPower();
    EXPECT_EQ(panel->upowerPreset(), QStringLiteral("UPower's 80%"));

    panel->chooseUPowerPreset();
    EXPECT_EQ(panel->chosenEnd(), 80);
    EXPECT_EQ(panel->chosenStart(), 75);
    // Choosing UPower's preset gives exactly its 80/75, so the route is UPower alone.
    EXPECT_TRUE(panel->routeNote().startsWith(QStringLiteral("Set through UPower: this is its own limit (stops at 80%, resumes below 75%)")))
        << panel->routeNote().toStdString();
    panel->apply();
    finish(*panel);
    EXPECT_EQ(upower.calls(), QList<bool>{true});
    EXPECT_TRUE(pkexec.arguments().isEmpty());
    EXPECT_EQ(panel->resultNote(), QStringLiteral("Set: UPower's own limit is on."));
    // UPower's thresholds are the limit now, also before the driver's files are read again.
    ASSERT_TRUE(waitUntil([&] { return panel->summary() == QStringLiteral("Charging stops at 80%, resumes below 75%."); }))
        << panel->summary().toStdString();
    EXPECT_TRUE(panel->keptNote().startsWith(QStringLiteral("UPower's own limit"))) << panel->keptNote().toStdString();

    // A limit of the user's own: UPower's is switched off first, then the helper sets it.
    panel->choosePreset(80);
    // 79/75 differs from UPower's thresholds while they are on, so the route becomes switch off,
    // then helper.
    panel->stepEnd(-1);
    EXPECT_TRUE(panel->routeNote().contains(QStringLiteral("UPower's own limit is switched off first")))
        << panel->routeNote().toStdString();
    panel->apply();
    // Waits for the helper's arguments before finish, since this request has a UPower step and a
    // helper step.
    ASSERT_TRUE(waitUntil([&] { return !pkexec.arguments().isEmpty(); }));
    finish(*panel);
    EXPECT_EQ(upower.calls(), (QList<bool>{true, false}));
    EXPECT_EQ(pkexec.arguments(), (QStringList{pkexec.helper, "set", "BAT0", "79", "75"}));
    EXPECT_EQ(panel->resultNote(), QStringLiteral("Set, and kept for the next start."));
}

struct WithoutUPowerLimitCase {
    const char* label;
    QVariantMap properties;
};

class WithoutUPowerLimit : public ChargeLimitWithUPower,
                           public ::testing::WithParamInterface<WithoutUPowerLimitCase> {};

// Whether UPower is too old to have thresholds or reports them as unsupported, no preset is
// offered and UPower is never called.
TEST_P(WithoutUPowerLimit, TheHelperSetsEveryLimit) {
    upower.start(GetParam().properties);
    machine(100, 0);
    auto panel = controlWithUPower(false);
    EXPECT_EQ(panel->upowerPreset(), QString());
    panel->choosePreset(80);
    EXPECT_TRUE(panel->routeNote().startsWith(QStringLiteral("Set through Corvane's helper")));
    panel->apply();
    finish(*panel);
    EXPECT_EQ(pkexec.arguments(), (QStringList{pkexec.helper, "set", "BAT0", "80", "75"}));
    EXPECT_TRUE(upower.calls().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    ChargeLimit, WithoutUPowerLimit,
    ::testing::Values(
        WithoutUPowerLimitCase{"older UPower", {}},
        WithoutUPowerLimitCase{"battery UPower cannot limit",
                               {{QStringLiteral("ChargeThresholdSupported"), false},
                                {QStringLiteral("ChargeThresholdEnabled"), false}}}),
    ByLabel());

struct RefusalCase {
    const char* label;
    const char* errorName;
    const char* errorMessage;
};

class UPowerRefusal : public ChargeLimitWithUPower,
                      public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(UPowerRefusal, IsSaidAndNeverReportedAsDone) {
    upower.start(UPowerStandIn::thresholdProperties(false, 75U, 80U),
                 {QString::fromLatin1(GetParam().errorName), QString::fromLatin1(GetParam().errorMessage)});
    machine(100, 0);
    auto panel = controlWithUPower();
    panel->chooseUPowerPreset();
    panel->apply();
    finish(*panel);
    EXPECT_EQ(upower.calls(), QList<bool>{true});
    EXPECT_EQ(panel->resultNote(),
              QStringLiteral("Not set: UPower was not given permission to change its limit (polkit refused it)."));
    // The summary stays the driver's 100/0, and the unchanged choice can still be applied.
    EXPECT_EQ(panel->summary(), QStringLiteral("No limit: charging goes on to 100%."));
    EXPECT_TRUE(panel->keptNote().startsWith(QStringLiteral("Not kept"))) << panel->keptNote().toStdString();
    EXPECT_TRUE(panel->canApply()); // the choice stays, to be tried again
}

INSTANTIATE_TEST_SUITE_P(
    ChargeLimit, UPowerRefusal,
    ::testing::Values(RefusalCase{"polkit through UPower", "org.freedesktop.UPower.GeneralError",
                                  "Operation is not allowed."},
                      RefusalCase{"the bus", "org.freedesktop.DBus.Error.AccessDenied",
                                  "Rejected send message"}),
    ByLabel());

// A lift of UPower's own limit switches UPower off and does not run the helper.
TEST_F(ChargeLimitWithUPower, LiftsUPowersLimitForOneFullChargeAndSwitchesItOnWhenFullAfterARestart) {
    upower.start(UPowerStandIn::thresholdProperties(true, 75U, 80U));
    machine(80, 75, 70);
    auto panel = controlWithUPower();
    ASSERT_TRUE(panel->canChargeFullOnce());
    panel->chargeFullOnce();
    finish(*panel);
    EXPECT_EQ(upower.calls(), QList<bool>{false});
    EXPECT_TRUE(pkexec.arguments().isEmpty());
    EXPECT_EQ(panel->resultNote(),
              QStringLiteral("Charging to 100% once, then UPower's limit is switched on again."));
    ASSERT_TRUE(waitUntil([&] { return panel->keptNote().contains(QStringLiteral("lifted for one full charge")); }))
        << panel->keptNote().toStdString();

    // The window restarts before the battery is full: the lift is remembered.
    panel.reset();
    machine(100, 99, 97);
    panel = controlWithUPower();
    battery({{"FullyCharged", true}, {"IsCharging", false}, {"CurrentCapacity", 100}});
    tick();
    ASSERT_TRUE(waitUntil([&] { return upower.calls().size() == 2; }));
    finish(*panel);
    EXPECT_EQ(upower.calls(), (QList<bool>{false, true}));
    // Ending a lift leaves no result note when it succeeds.
    EXPECT_EQ(panel->resultNote(), QString()); // the end of a lift is said only when it fails
    EXPECT_TRUE(panel->keptNote().startsWith(QStringLiteral("UPower's own limit (stops at 80%")))
        << panel->keptNote().toStdString();
}

TEST_F(ChargeLimitWithUPower, WhereTheDriverHasNoThresholdFilesUPowersSwitchIsTheControl) {
    // UPower limits such a battery through charge_types, with thresholds the firmware chooses.
    QVariantMap properties = UPowerStandIn::thresholdProperties(false, 4294967295U, 4294967295U);
    // With no threshold files in the registry, UPower's switch is the only thing the panel can
    // set.
    properties.insert(QStringLiteral("ChargeThresholdSettingsSupported"), 4U);
    upower.start(properties);
    make();
    battery({{"BatteryName", "BAT0"}, {"BatteryDriver", "dell-laptop"}});
    chargingTick(1.0, 10.0, 60);
    auto panel = controlWithUPower();
    EXPECT_TRUE(panel->offered());
    // There are no values to choose, so nothing can be applied and, while UPower's limit is off,
    // there is nothing to lift.
    EXPECT_FALSE(panel->choosesValues());
    EXPECT_TRUE(panel->upowerOnly());
    EXPECT_EQ(panel->summary(), QStringLiteral("No limit: UPower's own limit is off, so charging goes on to 100%."));
    EXPECT_TRUE(panel->routeNote().startsWith(QStringLiteral("Set through UPower: this is its own limit (thresholds the firmware chooses)")))
        << panel->routeNote().toStdString();
    EXPECT_FALSE(panel->canApply()); // no numbers to set
    EXPECT_FALSE(panel->canChargeFullOnce());

    // Switching on goes to UPower alone; once UPower reports its limit on, the summary names the
    // firmware's thresholds and a lift becomes possible.
    panel->switchUPowerLimit(true);
    finish(*panel);
    EXPECT_EQ(upower.calls(), QList<bool>{true});
    EXPECT_TRUE(pkexec.arguments().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return panel->upowerLimitOn(); }));
    EXPECT_EQ(panel->summary(), QStringLiteral("Charging is limited by UPower: the firmware chooses the thresholds."));
    EXPECT_EQ(panel->routeNote(), QStringLiteral("Set through UPower: its own limit is switched off."));
    EXPECT_TRUE(panel->canChargeFullOnce());
}

} // namespace
} // namespace corvane::testing
