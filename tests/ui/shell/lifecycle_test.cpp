// The window's phases drive the monitor's loop and the screen-on rule.
#include "monitor_fixture.h"
#include "platform/linux/screen_inhibitor.h"
#include "ui/shell/scene_lifecycle.h"

#include <QDBusConnection>
#include <string>
#include <tuple>

namespace corvane::testing {
namespace {

struct PhaseCase {
    Qt::ApplicationState state;
    ScenePhase phase;
};
class ScenePhases : public ::testing::TestWithParam<PhaseCase> {};
TEST_P(ScenePhases, FromTheApplicationState) {
    EXPECT_EQ(scenePhaseOf(GetParam().state), GetParam().phase);
}
INSTANTIATE_TEST_SUITE_P(States, ScenePhases,
                         ::testing::Values(PhaseCase{Qt::ApplicationActive, ScenePhase::active},
                                           PhaseCase{Qt::ApplicationInactive, ScenePhase::inactive},
                                           PhaseCase{Qt::ApplicationHidden, ScenePhase::background},
                                           PhaseCase{Qt::ApplicationSuspended,
                                                     ScenePhase::background}),
                         [](const auto& row) {
                             // The name generator gives each row a test name from its state; the
                             // closing "unknown" return covers any enumerator the switch does not
                             // list. Because the four rows have four different states, every name
                             // is distinct, as gtest requires.
                             switch (row.param.state) {
                             case Qt::ApplicationActive: return "active";
                             case Qt::ApplicationInactive: return "inactive";
                             case Qt::ApplicationHidden: return "hidden";
                             case Qt::ApplicationSuspended: return "suspended";
                             }
                             return "unknown";
                         });

// The screen is kept on only with the preference on, external power connected and the
// window in front; an inactive window lets it blank as a background one does.
class KeepAwakeRule : public ::testing::TestWithParam<std::tuple<bool, bool, ScenePhase>> {};

// The expected value is the rule written out, so each of the 2 × 2 × 3 = 12 combinations is
// checked. Only wanted, on power and active expects true; inactive and background both expect
// false.
TEST_P(KeepAwakeRule, NeedsPreferencePowerAndActiveWindow) {
    const auto [preference, connected, phase] = GetParam();
    EXPECT_EQ(keepsScreenAwake(preference, connected, phase),
              preference && connected && phase == ScenePhase::active);
}

INSTANTIATE_TEST_SUITE_P(AllInputs, KeepAwakeRule,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(),
                                            ::testing::Values(ScenePhase::active,
                                                              ScenePhase::inactive,
                                                              ScenePhase::background)),
                         [](const auto& row) {
                             // Builds names such as "wanted_onBattery_inactive". Each of the 12
                             // combinations gets a distinct name.
                             const ScenePhase phase = std::get<2>(row.param);
                             return std::string(std::get<0>(row.param) ? "wanted" : "notWanted") +
                                    (std::get<1>(row.param) ? "_onPower" : "_onBattery") +
                                    (phase == ScenePhase::active     ? "_active"
                                     : phase == ScenePhase::inactive ? "_inactive"
                                                                     : "_background");
                         });

// The tests call attach() only after make() or makeLoaded(), because attach() dereferences the
// fixture's monitor.
class Lifecycle : public MonitorFixture {
protected:
    // No bus behind it: it records what is wanted and holds nothing.
    ScreenInhibitor inhibitor{QDBusConnection(QStringLiteral("corvane-no-bus"))};
    // Held by pointer because it can only be built in attach(), once the monitor exists.
    std::unique_ptr<SceneLifecycle> life;

    void attach() { life = std::make_unique<SceneLifecycle>(*monitor, &inhibitor); }
    void plugIn() {
        // External power, charging, a positive current and a 10 W input reading: the state in
        // which the screen may be held.
        fakes.battery->setState(true, 50, true, 2000);
        fakes.sensors->setInput(10.0);
    }
    void unplug() {
        // Disconnected, not charging, a negative (discharging) current and no input.
        fakes.battery->setState(false, 50, false, -500);
        fakes.sensors->setInput(0.0);
    }
};

// The first move to active starts the loop and ticks at once, so the count is 1 before the clock
// moves. Asking for active again starts nothing: the count stays at 1.
TEST_F(Lifecycle, ActiveStartsTheLoopOnceWithATickAtOnce) {
    makeLoaded();
    attach();
    EXPECT_FALSE(monitor->isRunning());
    life->setPhase(ScenePhase::active);
    EXPECT_TRUE(monitor->isRunning());
    EXPECT_EQ(monitor->tick(), 1); // before any second has passed
    life->setPhase(ScenePhase::active);
    EXPECT_EQ(monitor->tick(), 1);
}

TEST_F(Lifecycle, InactiveKeepsSamplingButLetsTheScreenBlank) {
    makeLoaded();
    plugIn();
    attach();
    life->setPhase(ScenePhase::active);
    EXPECT_TRUE(inhibitor.wanted());
    // Inactive leaves the monitor running. It drops the screen wish, and going back to active
    // takes the wish up again.
    life->setPhase(ScenePhase::inactive);
    EXPECT_TRUE(monitor->isRunning());
    EXPECT_FALSE(inhibitor.wanted());
    life->setPhase(ScenePhase::active);
    EXPECT_TRUE(inhibitor.wanted());
}

// Background stops the loop and drops the wish. It also writes the open session to the store,
// still without an end.
TEST_F(Lifecycle, BackgroundStopsAndSavesTheOpenSession) {
    makeLoaded();
    plugIn();
    attach();
    life->setPhase(ScenePhase::active);
    ASSERT_TRUE(monitor->currentSession().has_value());
    life->setPhase(ScenePhase::background);
    EXPECT_FALSE(monitor->isRunning());
    EXPECT_FALSE(inhibitor.wanted());
    const auto stored = storedSessions();
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_FALSE(stored->front().end.has_value());
}

// No time passes between the phases. The return to active still ticks at once, so two ticks are
// counted.
TEST_F(Lifecycle, BackAndForthWithinASecondTicksAtOnceOnReturn) {
    makeLoaded();
    attach();
    life->setPhase(ScenePhase::active);
    life->setPhase(ScenePhase::background);
    life->setPhase(ScenePhase::active);
    EXPECT_TRUE(monitor->isRunning());
    EXPECT_EQ(monitor->tick(), 2);
}

TEST_F(Lifecycle, ScreenIsHeldOnlyWhileChargingWithThePreferenceOn) {
    makeLoaded();
    plugIn();
    attach();
    life->setPhase(ScenePhase::active);
    EXPECT_TRUE(inhibitor.wanted());

    unplug();
    monitor->refresh(); // the tick that reports no external power
    EXPECT_FALSE(inhibitor.wanted());

    plugIn();
    monitor->refresh();
    EXPECT_TRUE(inhibitor.wanted());
    // The lifecycle's own answer agrees with what the inhibitor was asked for.
    EXPECT_TRUE(life->keepsScreenAwake());
    monitor->setKeepScreenAwakeWhileCharging(false); // at once, not on the next tick
    EXPECT_FALSE(inhibitor.wanted());
    monitor->setKeepScreenAwakeWhileCharging(true);
    EXPECT_TRUE(inhibitor.wanted());
    life->setPhase(ScenePhase::background); // released at once
    EXPECT_FALSE(inhibitor.wanted());
    EXPECT_FALSE(life->keepsScreenAwake());
}

// The preference is turned off before attach(). No phase or refresh on power then asks for the
// screen.
TEST_F(Lifecycle, PreferenceOffNeverHoldsTheScreen) {
    make();
    monitor->setKeepScreenAwakeWhileCharging(false);
    plugIn();
    attach();
    life->setPhase(ScenePhase::active);
    monitor->refresh();
    EXPECT_FALSE(inhibitor.wanted());
}

} // namespace
} // namespace corvane::testing
