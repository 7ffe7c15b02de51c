// UPower's own charge limit: read from the battery's device object where this UPower has one,
// absent where it has none, and switched through EnableChargeThreshold.
#include "platform/linux/upower_charge_limit.h"
#include "param_names.h"
#include "private_bus.h"
#include "upower_stand_in.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::testing;

namespace {

constexpr uint kLeftAlone = 4294967295U; // UPower's value for a threshold it does not write

// One table row for upowerChargeThreshold: a device-object property map, and the threshold it
// should give, or nullopt when the map offers no usable threshold at all.
struct ThresholdCase {
    const char* label;
    QVariantMap properties;
    std::optional<UPowerChargeThreshold> expected;
};

class ThresholdFromProperties : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(ThresholdFromProperties, KeepsOnlyWhatUPowerWrites) {
    EXPECT_EQ(upowerChargeThreshold(GetParam().properties), GetParam().expected);
}

// Takes the map by value and overrides one key, so each row derived from the preset changes only
// its own copy.
QVariantMap with(QVariantMap properties, const QString& key, const QVariant& value) {
    properties.insert(key, value);
    return properties;
}

const QVariantMap preset = UPowerStandIn::thresholdProperties(true, 75U, 80U);
const QString settings = QStringLiteral("ChargeThresholdSettingsSupported");

// ChargeThresholdSettingsSupported at 2 keeps only the end and at 4 keeps neither threshold while
// enabled survives; a start equal to the end is dropped.
INSTANTIATE_TEST_SUITE_P(
    UPowerChargeLimit, ThresholdFromProperties,
    ::testing::Values(
        ThresholdCase{"older UPower has none", {{QStringLiteral("Percentage"), 50.0}}, std::nullopt},
        ThresholdCase{"battery without support",
                      with(preset, QStringLiteral("ChargeThresholdSupported"), false), std::nullopt},
        ThresholdCase{"preset on", preset, UPowerChargeThreshold{true, 80, 75}},
        ThresholdCase{"preset off", UPowerStandIn::thresholdProperties(false, 40U, 60U),
                      UPowerChargeThreshold{false, 60, 40}},
        ThresholdCase{"start left alone", UPowerStandIn::thresholdProperties(true, kLeftAlone, 80U),
                      UPowerChargeThreshold{true, 80, std::nullopt}},
        ThresholdCase{"end left to the firmware",
                      UPowerStandIn::thresholdProperties(true, kLeftAlone, kLeftAlone),
                      UPowerChargeThreshold{true, std::nullopt, std::nullopt}},
        ThresholdCase{"driver has an end only", with(preset, settings, 2U),
                      UPowerChargeThreshold{true, 80, std::nullopt}},
        ThresholdCase{"charge types only", with(preset, settings, 4U),
                      UPowerChargeThreshold{true, std::nullopt, std::nullopt}},
        ThresholdCase{"start not below the end", UPowerStandIn::thresholdProperties(false, 80U, 80U),
                      UPowerChargeThreshold{false, 80, std::nullopt}}),
    ByLabel());

// An error name and message as a D-Bus reply carries them, where two empty strings stand for a
// reply without error, and the outcome upowerReplyFor should give.
struct ReplyCase {
    const char* label;
    const char* errorName;
    const char* errorMessage;
    ChargeLimitOutcome expected;
};

class ReplyFromUPower : public ::testing::TestWithParam<ReplyCase> {};

// The same GeneralError name gives notAuthorised or failed depending on its message, so the text
// takes part in the decision; AccessDenied and PermissionDenied give notAuthorised by name alone,
// and NoReply gives failed.
TEST_P(ReplyFromUPower, TellsARefusalByPolkitFromAFailure) {
    const auto reply = upowerReplyFor(QString::fromLatin1(GetParam().errorName),
                                      QString::fromLatin1(GetParam().errorMessage));
    EXPECT_EQ(reply.outcome, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    UPowerChargeLimit, ReplyFromUPower,
    ::testing::Values(
        ReplyCase{"answered", "", "", ChargeLimitOutcome::done},
        ReplyCase{"polkit said no", "org.freedesktop.UPower.GeneralError", "Operation is not allowed.",
                  ChargeLimitOutcome::notAuthorised},
        ReplyCase{"bus said no", "org.freedesktop.DBus.Error.AccessDenied", "Rejected send message",
                  ChargeLimitOutcome::notAuthorised},
        ReplyCase{"permission denied", "org.freedesktop.UPower.PermissionDenied", "",
                  ChargeLimitOutcome::notAuthorised},
        ReplyCase{"driver said no", "org.freedesktop.UPower.GeneralError",
                  "failed on setting charging threshold: Invalid argument", ChargeLimitOutcome::failed},
        ReplyCase{"no answer", "org.freedesktop.DBus.Error.NoReply", "", ChargeLimitOutcome::failed}),
    ByLabel());

class UPowerChargeLimitOnBus : public PrivateBusTest {
protected:
    // Writes down the outcome of every answer of `limit` in `outcomes`, oldest first.
    void record(UPowerChargeLimit& limit) {
        // Using limit as the context object ties the connection to limit's lifetime. The slot only
        // appends, so tests poll outcomes with waitUntil.
        QObject::connect(&limit, &UPowerChargeLimit::finished, &limit,
                         [this](const ChargeLimitReply& reply) { outcomes.push_back(reply.outcome); });
    }
    UPowerStandIn upower{bus};
    std::vector<ChargeLimitOutcome> outcomes;
};

TEST_F(UPowerChargeLimitOnBus, ReadsThePresetAndSwitchesItOnAndOff) {
    upower.start(UPowerStandIn::thresholdProperties(false, 75U, 80U));
    UPowerChargeLimit limit(bus.connection());
    limit.setBattery(QStringLiteral("BAT0"));
    // The threshold arrives asynchronously after setBattery, so the test waits for it instead of
    // reading it straight away.
    ASSERT_TRUE(waitUntil([&] { return limit.threshold().has_value(); }));
    EXPECT_EQ(limit.threshold(), (UPowerChargeThreshold{false, 80, 75}));

    record(limit);
    limit.enable(true);
    // busy() is already true once enable() has sent the call, before any answer arrives.
    EXPECT_TRUE(limit.busy());
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 1; }));
    // The finished outcome and the updated property come separately, so a done outcome alone does
    // not yet show the new enabled state; hence a second wait.
    ASSERT_TRUE(waitUntil([&] { return limit.threshold() && limit.threshold()->enabled; }));

    limit.enable(false);
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return !limit.threshold()->enabled; }));
    EXPECT_EQ(outcomes, (std::vector{ChargeLimitOutcome::done, ChargeLimitOutcome::done}));
    EXPECT_EQ(upower.calls(), (QList<bool>{true, false}));

    // Another battery is not UPower's BAT0.
    limit.setBattery(QStringLiteral("BAT1"));
    // No wait here: setBattery with a name other than BAT0 clears the threshold at once.
    EXPECT_FALSE(limit.threshold());
}

TEST_F(UPowerChargeLimitOnBus, AnOlderUPowerHasNoLimitAndIsNeverCalled) {
    // Started without threshold properties, so the device object has no threshold to offer.
    upower.start();
    UPowerChargeLimit limit(bus.connection());
    limit.setBattery(QStringLiteral("BAT0"));
    record(limit);
    // Nothing signals that the device list has been read and found lacking, so the test spins a
    // fixed time before checking.
    spin(300); // the device list arrives
    EXPECT_FALSE(limit.threshold());
    limit.enable(true);
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 1; }));
    EXPECT_EQ(outcomes.front(), ChargeLimitOutcome::failed);
    EXPECT_TRUE(upower.calls().isEmpty());
}

TEST_F(UPowerChargeLimitOnBus, ARefusalIsNotTakenForASwitch) {
    upower.start(UPowerStandIn::thresholdProperties(false, 75U, 80U),
                 {QStringLiteral("org.freedesktop.UPower.GeneralError"),
                  QStringLiteral("Operation is not allowed.")});
    UPowerChargeLimit limit(bus.connection());
    limit.setBattery(QStringLiteral("BAT0"));
    ASSERT_TRUE(waitUntil([&] { return limit.threshold().has_value(); }));
    record(limit);
    limit.enable(true);
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 1; }));
    EXPECT_EQ(outcomes.front(), ChargeLimitOutcome::notAuthorised);
    EXPECT_FALSE(limit.threshold()->enabled);
    EXPECT_EQ(upower.calls(), QList<bool>{true});
}

} // namespace
