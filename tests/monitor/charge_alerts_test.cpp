// When a charge is worth a notification, and what it says: each kind once per charge, and
// only after a condition has lasted a minute where a passing reading could set it off.
#include "model/registry_keys.h"
#include "monitor/charge_alerts.h"
#include "monitor/charge_notifier.h"
#include "monitor_fixture.h"
#include "param_names.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace corvane::testing {
namespace {

// One reading of a laptop: the battery at 10 V, on a 65 W USB-C charger when plugged in.
struct State {
    bool plugged = true;
    bool charging = true;
    bool full = false;
    std::int64_t percent = 50;
    std::int64_t batteryMilliamps = 3000; // + into the battery
    bool throttled = false;
    // The default contract of 20000 mV × 3250 mA is 65 W, which equals the adapter's rating, so a
    // default State never looks held back. 5000 × 3000 gives the 15 W that the contract test
    // expects.
    std::int64_t contractMillivolts = 20000;
    std::int64_t contractMilliamps = 3250;
    // When set, this goes under the registry key "ChargeLimitEnd". The held-at-limit test sets it
    // to 80, and that 80 % shows up in the text.
    std::optional<std::int64_t> limitEnd;
    bool held = false; // the kernel holds charging
    // Accessories go to the alerts with each tick, not into the snapshot.
    std::vector<ExternalBatteryDevice> devices;
};

// Builds a snapshot with the battery voltage fixed at 10000 mV, so batteryMilliamps becomes watts
// at 10 W per ampere: 3000 mA is 30 W going in and −820 mA is 8.2 W coming out. The time is a
// fixed base plus t seconds, so t is the only clock the alerts see.
PowerSnapshot snapshotOf(double t, const State& s) {
    PropertyDictionary registry{
        {keys::registry::externalConnected, s.plugged},
        {keys::registry::isCharging, s.charging},
        {keys::registry::fullyCharged, s.full},
        {keys::registry::currentCapacity, s.percent},
        {keys::registry::voltage, std::int64_t{10000}},
        {keys::registry::instantAmperage, s.batteryMilliamps},
    };
    // The adapter dictionary exists only while plugged, so an unplugged State has no rating and no
    // contract at all.
    if (s.plugged) {
        registry[keys::registry::adapterDetails] = PropertyDictionary{
            {keys::adapter::source, QStringLiteral("USB-C PD")},
            {keys::adapter::watts, std::int64_t{65}},
            {keys::adapter::voltage, s.contractMillivolts},
            {keys::adapter::current, s.contractMilliamps},
        };
    }
    if (s.limitEnd) registry[QStringLiteral("ChargeLimitEnd")] = *s.limitEnd;
    std::optional<PropertyDictionary> status;
    // A held State passes a charge-status dictionary marked on hold. Otherwise no status is
    // passed.
    if (s.held) status = PropertyDictionary{{keys::status::chargeStatus, keys::status::onHold}};
    return PowerSnapshot(Timestamp::fromSince2001(700000000.0 + t), registry, std::nullopt,
                         std::nullopt, {}, status);
}

// Makes a connected accessory named "Mouse " plus its id. Tests reuse an id to show the same mouse
// at a new level.
ExternalBatteryDevice accessory(const char* id, std::int64_t percent, bool charging = false) {
    ExternalBatteryDevice d;
    d.id = QString::fromLatin1(id);
    d.name = QStringLiteral("Mouse ") + d.id;
    d.percent = percent;
    d.isCharging = charging;
    d.isConnected = true;
    return d;
}

// Feeds one reading a second from `from` to `to` (inclusive) and returns what was due.
class Feed {
public:
    // One ChargeAlerts lives as long as the Feed, so back-to-back run calls continue one timeline.
    // How long a condition has lasted and which kinds were told carry from one range to the next,
    // and each call returns only what became due inside its own range.
    std::vector<Alert> run(double from, double to, const State& state,
                           const AlertSwitches& switches = {}) {
        std::vector<Alert> due;
        for (double t = from; t <= to; t += 1.0) {
            const PowerSnapshot snapshot = snapshotOf(t, state);
            // The same 21.5 goes into every tick, and it is the Wh figure the charged text
            // reports. It is not the 30 W reading summed over time, which would give 15 Wh in 30
            // min.
            const AlertTick tick{snapshot, state.throttled, state.devices, 21.5};
            for (Alert& alert : alerts.update(tick, switches)) due.push_back(std::move(alert));
        }
        return due;
    }
    ChargeAlerts alerts;
};

std::vector<AlertKind> kinds(const std::vector<Alert>& alerts) {
    std::vector<AlertKind> out;
    for (const Alert& a : alerts) out.push_back(a.kind);
    return out;
}

using Kinds = std::vector<AlertKind>;

// Throttling starts at t = 0, so readings 0–59 span only 59 s and nothing is due; the reading at t
// = 60 completes the minute. Cooling and heating again in the same charge stays silent. Only
// unplugging ends the charge, so the next plugged heat is told again.
TEST(ChargeAlerts, HeatIsToldOnceAfterAMinuteOfThrottlingWhileCharging) {
    Feed feed;
    State hot;
    hot.throttled = true;
    EXPECT_EQ(kinds(feed.run(0, 59, hot)), Kinds{}) << "59 s is a passing moment";
    EXPECT_EQ(kinds(feed.run(60, 60, hot)), Kinds{AlertKind::slowedByHeat});
    EXPECT_EQ(kinds(feed.run(61, 300, hot)), Kinds{});
    State cool;
    EXPECT_EQ(kinds(feed.run(301, 400, cool)), Kinds{});
    EXPECT_EQ(kinds(feed.run(401, 600, hot)), Kinds{}) << "once per charge";

    State unplugged;
    unplugged.plugged = unplugged.charging = false;
    unplugged.batteryMilliamps = -1000;
    unplugged.throttled = true;
    EXPECT_EQ(kinds(feed.run(601, 800, unplugged)), Kinds{}) << "no charge to slow";
    EXPECT_EQ(kinds(feed.run(801, 900, hot)), Kinds{AlertKind::slowedByHeat}) << "a new charge";
}

// Each 60 s cycle has 41 hot readings (t to t+40) and then 19 cool ones, so the throttling
// restarts before it ever lasts a minute.
TEST(ChargeAlerts, ThrottlingThatComesAndGoesNeverLastsAMinute) {
    Feed feed;
    State hot;
    hot.throttled = true;
    State cool;
    for (double t = 0; t < 600; t += 60) {
        EXPECT_EQ(kinds(feed.run(t, t + 40, hot)), Kinds{});
        EXPECT_EQ(kinds(feed.run(t + 41, t + 59, cool)), Kinds{});
    }
}

// Charging runs from t = 0 to 1800 and full from 1801, which gives the 30 min in the text. The
// notice comes once across 1200 s of full readings.
TEST(ChargeAlerts, AChargeSeenUnderWayEndsInOneNoticeOfFull) {
    Feed feed;
    EXPECT_EQ(kinds(feed.run(0, 1800, State{})), Kinds{});
    State full;
    full.charging = false;
    full.full = true;
    full.percent = 100;
    full.batteryMilliamps = 0;
    const auto due = feed.run(1801, 3000, full);
    ASSERT_EQ(kinds(due), Kinds{AlertKind::charged});
    EXPECT_EQ(due.front().body,
              QStringLiteral("Charged to 100 % in 30 min, 21.5 Wh into the battery: you can "
                             "unplug the charger."));
}

// The battery is full from the first reading. No charge was seen under way, so reaching full is
// not reported.
TEST(ChargeAlerts, PluggingInAFullBatteryIsNoNews) {
    Feed feed;
    State full;
    full.charging = false;
    full.full = true;
    full.percent = 100;
    full.batteryMilliamps = 0;
    EXPECT_EQ(kinds(feed.run(0, 600, full)), Kinds{});
}

// The charge starts at 70 % with a limit of 80. Once the kernel holds it at 80 from t = 601, a
// charged notice comes with the limit's wording and the 10 min since t = 0.
TEST(ChargeAlerts, AChargeHeldAtItsLimitSaysSo) {
    Feed feed;
    State charging;
    charging.limitEnd = 80;
    charging.percent = 70;
    EXPECT_EQ(kinds(feed.run(0, 600, charging)), Kinds{});
    State held = charging;
    held.charging = false;
    held.held = true;
    held.percent = 80;
    held.batteryMilliamps = 0;
    const auto due = feed.run(601, 1200, held);
    ASSERT_EQ(kinds(due), Kinds{AlertKind::charged});
    EXPECT_EQ(due.front().body, QStringLiteral("Charging stopped at the 80 % limit after 10 min: "
                                               "the battery is held there to last longer."));
}

// Four readings of the 5 V, 15 W start, followed by the full 65 W contract, stay quiet. A second
// feed kept at 15 W for 121 readings gets one chargerLimited notice, because 5000 mV × 3000 mA is
// 15 W against the adapter's 65 W.
TEST(ChargeAlerts, AContractFarBelowTheChargersRatingLastingAMinute) {
    Feed feed;
    State negotiating; // every USB-C charge begins at 5 V until the contract is made
    negotiating.contractMillivolts = 5000;
    negotiating.contractMilliamps = 3000;
    EXPECT_EQ(kinds(feed.run(0, 3, negotiating)), Kinds{});
    EXPECT_EQ(kinds(feed.run(4, 600, State{})), Kinds{}) << "the full 65 W contract";

    Feed limited;
    const auto due = limited.run(0, 120, negotiating);
    ASSERT_EQ(kinds(due), Kinds{AlertKind::chargerLimited});
    EXPECT_EQ(due.front().body,
              QStringLiteral("USB-C contract 15 W of a 65 W charger: the cable or port limits it."));
}

// −820 mA at 10 V is the 8.2 W in the text, and like heat it needs a full minute: nothing is due
// over 0–59. Dropping to a 15 W contract later brings nothing, since chargerLimited was already
// told this charge.
TEST(ChargeAlerts, ABatteryThatDrainsOnTheChargerIsToldOnce) {
    Feed feed;
    State draining;
    draining.charging = false;
    draining.batteryMilliamps = -820;
    EXPECT_EQ(kinds(feed.run(0, 59, draining)), Kinds{});
    const auto due = feed.run(60, 900, draining);
    ASSERT_EQ(kinds(due), Kinds{AlertKind::chargerLimited});
    EXPECT_EQ(due.front().body, QStringLiteral("The battery gives 8.2 W while plugged in: the "
                                               "system draws more than the 65 W charger gives."));
    State limitedToo = draining; // the contract explains the drain: no second notice
    limitedToo.contractMillivolts = 5000;
    limitedToo.contractMilliamps = 3000;
    EXPECT_EQ(kinds(feed.run(901, 1200, limitedToo)), Kinds{});
}

// The laptop is unplugged throughout, so accessory notices do not depend on a charge. 16 % is not
// low and 15 % is, and each device gets its own notice, in list order.
TEST(ChargeAlerts, AnAccessoryIsToldOnceUntilItHasBeenCharged) {
    Feed feed;
    State s;
    s.plugged = s.charging = false;
    s.batteryMilliamps = -1000;
    s.devices = {accessory("a", 16), accessory("b", 40)};
    EXPECT_EQ(kinds(feed.run(0, 10, s)), Kinds{});
    s.devices = {accessory("a", 15), accessory("b", 12)};
    const auto due = feed.run(11, 20, s);
    ASSERT_EQ(kinds(due), (Kinds{AlertKind::accessoryLow, AlertKind::accessoryLow}));
    EXPECT_EQ(due.front().body, QStringLiteral("Mouse a is at 15 %: charge it soon."));
    EXPECT_EQ(due.front().title, QStringLiteral("Mouse a battery low"));
    // Mouse a goes back to 16 and b drops lower, yet neither is told again.
    s.devices = {accessory("a", 16), accessory("b", 11)};
    EXPECT_EQ(kinds(feed.run(21, 30, s)), Kinds{}) << "a level that wavers is not a new low";
    // Being seen charging resets mouse a, so its later drop to 14 % is told again. Mouse b, still
    // at 11, stays silent.
    s.devices = {accessory("a", 20, true), accessory("b", 11)};
    EXPECT_EQ(kinds(feed.run(31, 40, s)), Kinds{});
    s.devices = {accessory("a", 14), accessory("b", 11)};
    EXPECT_EQ(kinds(feed.run(41, 50, s)), Kinds{AlertKind::accessoryLow}) << "charged since";
}

// The notifier reads the switches (the settings file) only when something is due, not at
// every tick of the monitor, and what it shows still follows them.
class Notifier : public MonitorFixture {};

// The switch callback counts its calls, so the test can see the switches are read only on ticks
// that yield a notice.
TEST_F(Notifier, ReadsTheSwitchesOnlyWhenANotificationIsDue) {
    make();
    int switchReads = 0;
    AlertSwitches switches;
    std::vector<Alert> shown;
    ChargeNotifier notifier(
        *monitor,
        [&] {
            ++switchReads;
            return switches;
        },
        [&](const Alert& alert) { shown.push_back(alert); });
    // Ten charging ticks with no accessories bring nothing due, so the switches are never read.
    for (int i = 0; i < 10; ++i) chargingTick();
    EXPECT_EQ(switchReads, 0);
    EXPECT_TRUE(shown.empty());

    // Two mice run low: one notice each, with the switches read once for the tick.
    fakes.bridge->devices = {accessory("a", 10), accessory("b", 12)};
    for (int i = 0; i < 5; ++i) chargingTick(); // the accessories are read every fifth tick
    EXPECT_EQ(switchReads, 1);
    EXPECT_EQ(kinds(shown), (Kinds{AlertKind::accessoryLow, AlertKind::accessoryLow}));

    // Switched off: a third mouse running low is not shown, and counts as told.
    switches.accessoryLow = false;
    fakes.bridge->devices.push_back(accessory("c", 9));
    for (int i = 0; i < 5; ++i) chargingTick();
    EXPECT_EQ(switchReads, 2);
    EXPECT_EQ(shown.size(), 2u);
    switches.accessoryLow = true;
    for (int i = 0; i < 5; ++i) chargingTick();
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(switchReads, 2);
}

// Heat lasting past a minute while its kind is switched off is used up, not held back. Turning the
// kind on again in the same charge shows nothing.
TEST(ChargeAlerts, ASwitchedOffKindIsNotKeptForLater) {
    Feed feed;
    State hot;
    hot.throttled = true;
    AlertSwitches quiet;
    quiet.slowedByHeat = false;
    EXPECT_EQ(kinds(feed.run(0, 120, hot, quiet)), Kinds{});
    EXPECT_EQ(kinds(feed.run(121, 240, hot)), Kinds{}) << "switched on again mid-charge";
}

// Pairs an alert built directly by an alert_text function with the title and body it must have.
struct TextCase {
    const char* label;
    Alert alert;
    const char* title;
    const char* body;
};

// A failing case is named by its label, not printed as the bytes of its texts.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.label; }

// The test names come from each case's label through ByLabel.
class AlertTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(AlertTexts, SayWhatHappensAndWhyInOneLine) {
    const TextCase& c = GetParam();
    EXPECT_EQ(c.alert.title.toStdString(), c.title);
    EXPECT_EQ(c.alert.body.toStdString(), c.body);
    // Every body must fit on a single line.
    EXPECT_FALSE(c.alert.body.contains(QLatin1Char('\n')));
}

// Rounding in these cases: 72.4 min prints as 1 h 12 min, and 125 min as 2 h 5 min. 48.24 Wh,
// 12.34 W and 3.04 W keep one decimal, and 47.4 °C prints whole. A missing energy or duration
// drops that clause, and heat without figures switches to the throttling wording. An empty source
// drops the "USB-C" prefix, and a missing rating drops the charger's wattage.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlertTexts,
    ::testing::Values(
        TextCase{"charged_with_energy", alert_text::charged(100, 72.4, 48.24), "Battery charged",
                 "Charged to 100 % in 1 h 12 min, 48.2 Wh into the battery: you can unplug the "
                 "charger."},
        TextCase{"charged_without_energy", alert_text::charged(100, 31.0, std::nullopt),
                 "Battery charged", "Charged to 100 % in 31 min: you can unplug the charger."},
        TextCase{"charged_plain", alert_text::charged(99, std::nullopt, std::nullopt),
                 "Battery charged", "Charged to 99 %: you can unplug the charger."},
        TextCase{"held_at_limit", alert_text::heldAtLimit(80, 125.0), "Charged to the limit",
                 "Charging stopped at the 80 % limit after 2 h 5 min: the battery is held there "
                 "to last longer."},
        TextCase{"heat_with_figures", alert_text::slowedByHeat(12.34, 47.4),
                 "Charging slowed by heat",
                 "Charging slowed by heat: 12.3 W reaches the battery while the system cools "
                 "down (47 °C)."},
        TextCase{"heat_without_figures", alert_text::slowedByHeat(std::nullopt, std::nullopt),
                 "Charging slowed by heat",
                 "Charging slowed by heat: the system has been throttling for a minute to cool "
                 "down."},
        TextCase{"contract", alert_text::contractLimited(QStringLiteral("USB-C PD"), 15.0, 65.0),
                 "Charger held back",
                 "USB-C contract 15 W of a 65 W charger: the cable or port limits it."},
        TextCase{"contract_unnamed_port", alert_text::contractLimited(QString(), 27.0, 100.0),
                 "Charger held back",
                 "Contract 27 W of a 100 W charger: the cable or port limits it."},
        TextCase{"draining_unrated", alert_text::draining(3.04, std::nullopt),
                 "Battery draining on the charger",
                 "The battery gives 3.0 W while plugged in: the system draws more than the "
                 "charger gives."},
        TextCase{"accessory", alert_text::accessoryLow(QStringLiteral("MX Anywhere 3"), 9),
                 "MX Anywhere 3 battery low", "MX Anywhere 3 is at 9 %: charge it soon."}),
    ByLabel());

} // namespace
} // namespace corvane::testing
