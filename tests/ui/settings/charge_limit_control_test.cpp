// The settings sheet's charge limit: what it says of the driver's limit, the choice of a new
// one, and the helper it starts to set it.
#include "fake_pkexec.h"
#include "monitor_fixture.h"
#include "ui/settings/charge_limit_control.h"
#include "ui/settings/charge_limit_rules.h"

namespace corvane::testing {
namespace {

using view::ChargeLimitChoice;

struct ChoiceCase {
    const char* label;
    ChargeLimitChoice from;
    std::function<ChargeLimitChoice(const ChargeLimitChoice&)> change;
    ChargeLimitChoice expected;
};

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, KeepsTheStartBelowTheEndAndBothWithinOneToAHundred) {
    EXPECT_EQ(GetParam().change(GetParam().from), GetParam().expected);
}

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

TEST(ChargeLimitChoice, StartsFromTheDriversValuesAndOffersAStartWhereItHasOne) {
    EXPECT_EQ(ChargeLimitChoice::from({80, 75, true}), (ChargeLimitChoice{80, 75}));
    EXPECT_EQ(ChargeLimitChoice::from({100, std::nullopt, true}), (ChargeLimitChoice{100, 95}));
    EXPECT_EQ(ChargeLimitChoice::from({60, std::nullopt, false}), (ChargeLimitChoice{60, std::nullopt}));
}

class ChargeLimitPanel : public MonitorFixture {
protected:
    void battery(std::initializer_list<std::pair<const char*, PropertyValue>> entries) {
        PropertyDictionary registry = fakes.battery->registry.value_or(PropertyDictionary{});
        for (const auto& [key, value] : entries) {
            registry[QString::fromLatin1(key)] = value;
        }
        fakes.battery->registry = registry;
    }
    std::unique_ptr<ChargeLimitControl> control(bool thisMachine = true) {
        auto client = std::make_unique<ChargeLimitClient>(pkexec.program, pkexec.helper, thisMachine);
        return std::make_unique<ChargeLimitControl>(*monitor, std::move(client), keptFile());
    }
    QString keptFile() const { return pkexec.path(QStringLiteral("charge-limit")); }
    void keep(const QByteArray& text) {
        QFile f(keptFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    FakePkexec pkexec{0};
};

TEST_F(ChargeLimitPanel, SaysTheDriversLimitAndWhetherCorvaneKeepsIt) {
    make();
    battery({{"BatteryName", "BAT0"}, {"ChargeLimitEnd", 80}, {"ChargeLimitStart", 75}});
    chargingTick(1.0, 10.0, 60);
    auto panel = control();
    EXPECT_TRUE(panel->offered());
    EXPECT_EQ(panel->summary(), QStringLiteral("Charging stops at 80 %, resumes below 75 %."));
    EXPECT_EQ(panel->keptNote(),
              QStringLiteral("Not kept by Corvane: a limit set elsewhere may be forgotten at the next start."));

    keep("BAT0 end=80 start=75 until-full=0\n");
    panel->refresh();
    EXPECT_EQ(panel->keptNote(),
              QStringLiteral("Kept by Corvane: written again at every start and after every resume."));
    EXPECT_FALSE(panel->canApply()); // nothing new chosen
    EXPECT_TRUE(panel->canChargeFullOnce());
}

struct NoLimitCase {
    const char* label;
    PropertyDictionary registry;
    const char* summary;
};

class NoLimit : public ChargeLimitPanel, public ::testing::WithParamInterface<NoLimitCase> {};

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

TEST_F(ChargeLimitPanel, SetsTheChosenLimitThroughTheHelper) {
    make();
    battery({{"BatteryName", "BAT0"}, {"ChargeLimitEnd", 100}, {"ChargeLimitStart", 0}});
    chargingTick(1.0, 10.0, 60);
    auto panel = control();
    EXPECT_EQ(panel->summary(), QStringLiteral("No limit: charging goes on to 100 %."));
    EXPECT_FALSE(panel->canChargeFullOnce()); // nothing to lift

    panel->choosePreset(80);
    panel->stepEnd(-1);
    panel->stepStart(-1);
    EXPECT_EQ(panel->chosenEnd(), 79);
    EXPECT_EQ(panel->chosenStart(), 74);
    ASSERT_TRUE(panel->canApply());
    panel->apply();
    EXPECT_TRUE(panel->busy());
    ASSERT_TRUE(waitUntil([&] { return !panel->busy(); }));
    EXPECT_EQ(pkexec.arguments(), (QStringList{pkexec.helper, "set", "BAT0", "79", "74"}));
    EXPECT_EQ(panel->resultNote(), QStringLiteral("Set, and kept for the next start."));
}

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
    spin(100);
    EXPECT_TRUE(pkexec.arguments().isEmpty());
}

TEST_F(ChargeLimitPanel, EndsAOneTimeFullChargeOnceTheBatteryIsFull) {
    keep("BAT0 end=80 start=75 until-full=1\n");
    make();
    battery({{"BatteryName", "BAT0"}, {"ChargeLimitEnd", 100}, {"ChargeLimitStart", 99}});
    chargingTick(1.0, 10.0, 97);
    auto panel = control();
    EXPECT_EQ(panel->keptNote(),
              QStringLiteral("Lifted for one full charge: back to 80 % once the battery is full."));
    EXPECT_FALSE(panel->canChargeFullOnce());

    battery({{"FullyCharged", true}, {"IsCharging", false}, {"CurrentCapacity", 100}});
    tick();
    tick();
    ASSERT_TRUE(waitUntil([&] { return !panel->busy(); }));
    EXPECT_EQ(pkexec.arguments(), (QStringList{pkexec.helper, "apply-stored"}));
}

} // namespace
} // namespace corvane::testing
