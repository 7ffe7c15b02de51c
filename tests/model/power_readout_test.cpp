/*
 * Tests how PowerSnapshot and the charge-limit helpers turn registry, power-source, adapter,
 * sensor and charge-status dictionaries into flags, status texts, capacities, times, charge limits
 * and Power Delivery profiles. Most groups are table-driven: a case struct holding built parts and
 * the expected outputs feeds a parameterised test. Small builders assemble SnapshotParts, whose
 * build() makes the snapshot under test. Many cases pin down which source wins when several give
 * the same figure, and what happens when a value has the wrong type or is zero or negative.
 */
#include "model/power_snapshot.h"
#include "model/charge_limit.h"

#include "model_test_support.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

QString key(const char* k) {
    return QString::fromUtf8(k);
}

// Lets cases write dictionaries inline. Values convert to PropertyValue implicitly, including
// nested dictionaries and lists.
PropertyDictionary dict(std::initializer_list<std::pair<const char*, PropertyValue>> entries) {
    PropertyDictionary d;
    for (const auto& [k, v] : entries) {
        d.emplace(key(k), v);
    }
    return d;
}

// ---- Charging state and status text --------------------------------------------------------

struct StateCase {
    const char* label;
    SnapshotParts parts;
    // The four bools are the expected isCharging, externalConnected, isFullyCharged and
    // isChargingOnHold results; status is the expected statusText.
    bool charging;
    bool external;
    bool full;
    bool onHold;
    const char* status;
};

class ChargingState : public ::testing::TestWithParam<StateCase> {};

TEST_P(ChargingState, FlagsAndStatusText) {
    const auto s = GetParam().parts.build();
    EXPECT_EQ(s.isCharging(), GetParam().charging);
    EXPECT_EQ(s.externalConnected(), GetParam().external);
    EXPECT_EQ(s.isFullyCharged(), GetParam().full);
    EXPECT_EQ(s.isChargingOnHold(), GetParam().onHold);
    EXPECT_EQ(s.statusText(), QString::fromUtf8(GetParam().status));
}

// Plugged in and idle at the given level, with the given battery-rail current.
SnapshotParts idleOnCharger(std::int64_t percent, std::optional<double> railAmps = 0.1) {
    SnapshotParts p;
    p.registry = dict({{"ExternalConnected", true}, {"IsCharging", false},
                       {"CurrentCapacity", percent}});
    // The inference cases show the bounds. Idle at 100 % reads Full, 80 % and 50 % read on hold,
    // and 49 % reads plain plugged in. A rail current of -0.3 A rules out on hold where 0.1 A or
    // no rail reading does not.
    if (railAmps) {
        p.sensors = {amps("Charger IQ0B", *railAmps)};
    }
    return p;
}

SnapshotParts withPowerSource(PropertyDictionary registry, PropertyDictionary source) {
    // A power-source record alone, even an empty one, is enough for a battery to be present. It
    // reads On battery, where a snapshot with no parts reads No battery.
    SnapshotParts p;
    p.registry = std::move(registry);
    p.powerSource = std::move(source);
    return p;
}

// A desktop: no battery, a mains supply online.
SnapshotParts noBatteryOnMains() {
    SnapshotParts p;
    // With no power-source record, a Source of Mains in the stored adapter details turns No
    // battery into No battery, on mains power.
    p.adapterDetails = dict({{"Source", "Mains"}});
    return p;
}

SnapshotParts withChargeStatus(SnapshotParts p, const char* status) {
    // A chargeStatus text overrides the inference from level and current. Charging Normally at 80
    // % is not on hold. Charging On Hold sets the on-hold flag while isCharging stays true, and on
    // hold wins in the status text.
    p.chargeStatus = dict({{"chargeStatus", status}});
    return p;
}

// A registry key that is present decides even when its value is unusable. IsCharging given as the
// text Yes counts as false over the power source's true, and FullyCharged false beats Is Charged
// true at 100 %. The power source answers only where the registry is silent. A text Power Source
// State other than AC Power means not external whatever Raw External Connected says, while a
// numeric state lets that raw flag decide. Finishing charge outranks Charging, and a full flag off
// the charger still reads On battery.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChargingState,
    ::testing::Values(
        StateCase{"noBattery", {}, false, false, false, false, "No battery"},
        StateCase{"noBatteryOnMains", noBatteryOnMains(), false, false, false, false,
                  "No battery, on mains power"},
        StateCase{"emptyBatteryRecordIsABattery", withPowerSource({}, {}), false, false, false,
                  false, "On battery"},
        StateCase{"registryTextDecidesFalse",
                  withPowerSource(dict({{"IsCharging", "Yes"}, {"ExternalConnected", true}}),
                                  dict({{"Is Charging", true}})),
                  false, true, false, false, "Plugged in, not charging"},
        StateCase{"powerSourceWhenRegistrySilent",
                  withPowerSource({}, dict({{"Is Charging", true},
                                            {"Power Source State", "AC Power"}})),
                  true, true, false, false, "Charging"},
        StateCase{"powerSourceStateOtherThanAC",
                  withPowerSource({}, dict({{"Power Source State", "Battery Power"},
                                            {"Raw External Connected", true}})),
                  false, false, false, false, "On battery"},
        StateCase{"rawExternalConnected",
                  withPowerSource({}, dict({{"Power Source State", 1},
                                            {"Raw External Connected", 1}})),
                  false, true, false, false, "Plugged in, not charging"},
        StateCase{"finishing",
                  withPowerSource(dict({{"IsCharging", 1}, {"ExternalConnected", 1}}),
                                  dict({{"Is Finishing Charge", true}})),
                  true, true, false, false, "Finishing charge"},
        StateCase{"fullFromPowerSource",
                  withPowerSource(dict({{"ExternalConnected", true}}),
                                  dict({{"Is Charged", true}})),
                  false, true, true, false, "Full"},
        StateCase{"fullOnBatteryIsNotFullStatus",
                  withPowerSource(dict({{"FullyCharged", true}}), {}), false, false, true,
                  false, "On battery"},
        StateCase{"registryFullyChargedFalseDecides",
                  withPowerSource(dict({{"FullyCharged", false}, {"ExternalConnected", true},
                                        {"CurrentCapacity", 100}}),
                                  dict({{"Is Charged", true}})),
                  false, true, false, false, "Plugged in, not charging"},
        StateCase{"fullInferredAt100", idleOnCharger(100), false, true, true, false, "Full"},
        StateCase{"onHoldInferredAt80", idleOnCharger(80), false, true, false, true,
                  "Charging on hold"},
        StateCase{"onHoldInferredAt50WithoutRail", idleOnCharger(50, std::nullopt), false, true,
                  false, true, "Charging on hold"},
        StateCase{"notOnHoldAt49", idleOnCharger(49), false, true, false, false,
                  "Plugged in, not charging"},
        StateCase{"notOnHoldWithCurrentFlowing", idleOnCharger(80, -0.3), false, true, false,
                  false, "Plugged in, not charging"},
        StateCase{"chargeStatusOtherTextDecides",
                  withChargeStatus(idleOnCharger(80), "Charging Normally"), false, true, false,
                  false, "Plugged in, not charging"},
        StateCase{"chargeStatusOnHoldBeatsCharging",
                  withChargeStatus(withPowerSource(dict({{"IsCharging", true},
                                                         {"ExternalConnected", true}}),
                                                   {}),
                                   "Charging On Hold"),
                  true, true, false, true, "Charging on hold"}),
    ByLabel());

TEST(Readout, PercentCapacitiesAndSimpleFlags) {
    // Registry values of the wrong type are passed over. The text 80 gives way to the power
    // source's 81, and the text AppleRawMaxCapacity gives way to NominalChargeCapacity. The
    // fractional DesignCapacity is cut to 3279.
    auto s = withPowerSource(dict({{"CurrentCapacity", "80"}, {"CycleCount", 412},
                                   {"DesignCapacity", 3279.7}, {"AppleRawMaxCapacity", "x"},
                                   {"NominalChargeCapacity", 2950}}),
                             dict({{"Current Capacity", 81}, {"LPM Active", 1},
                                   {"Is Finishing Charge", 0}}))
                 .build();
    EXPECT_EQ(s.percent(), 81);
    EXPECT_EQ(s.cycleCount(), 412);
    EXPECT_EQ(s.designCapacity(), 3279);
    EXPECT_EQ(s.maxCapacity(), 2950);
    // The numbers 1 and 0 serve as true and false.
    EXPECT_TRUE(s.lowPowerModeActive());
    EXPECT_FALSE(s.isFinishingCharge());
    // No chargeStatus part was given, so there is no raw status.
    EXPECT_EQ(s.rawChargeStatus(), std::nullopt);

    s = withPowerSource(dict({{"CurrentCapacity", 79}, {"AppleRawMaxCapacity", 3000}}),
                        dict({{"Current Capacity", 81}}))
            .build();
    // A numeric registry level wins over the power source even when it is lower, 79 against 81.
    EXPECT_EQ(s.percent(), 79);
    EXPECT_EQ(s.maxCapacity(), 3000);
}

// ---- Time remaining ------------------------------------------------------------------------

struct TimeCase {
    const char* label;
    PropertyDictionary registry;
    PropertyDictionary powerSource;
    // nullopt means no estimate is expected.
    std::optional<std::int64_t> minutes;
};

class TimeRemaining : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeRemaining, Minutes) {
    EXPECT_EQ(withPowerSource(GetParam().registry, GetParam().powerSource)
                  .build()
                  .timeRemainingMinutes(),
              GetParam().minutes);
}

// A usable registry figure wins, 90 over 5. While charging, 65535 marks it unknown and Time to
// Full Charge is used rather than Time to Empty; a time to full of 0 counts as none. A registry 0
// on battery falls back to Time to Empty. Negative figures on both sides give none.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeRemaining,
    ::testing::Values(
        TimeCase{"registry", dict({{"TimeRemaining", 90}}), dict({{"Time to Empty", 5}}), 90},
        TimeCase{"unknownWhileChargingUsesTimeToFull",
                 dict({{"TimeRemaining", 65535}, {"IsCharging", true}}),
                 dict({{"Time to Full Charge", 42}, {"Time to Empty", 300}}), 42},
        TimeCase{"timeToFullZeroIsAbsent",
                 dict({{"TimeRemaining", 65535}, {"IsCharging", true}}),
                 dict({{"Time to Full Charge", 0}}), std::nullopt},
        TimeCase{"onBatteryUsesTimeToEmpty", dict({{"TimeRemaining", 0}}),
                 dict({{"Time to Full Charge", 42}, {"Time to Empty", 300}}), 300},
        TimeCase{"negativeRegistry", dict({{"TimeRemaining", -1}}),
                 dict({{"Time to Empty", -1}}), std::nullopt}),
    ByLabel());

// ---- Charge limit --------------------------------------------------------------------------

class TimeToLimit : public ::testing::TestWithParam<TimeCase> {};

// The cases show a charging time to full being rescaled by the share of the remaining percentage
// points that lie below ChargeLimitEnd.
TEST_P(TimeToLimit, CountsToTheLimitWhileChargingBelowIt) {
    EXPECT_EQ(minutesToLimitOrFull(withPowerSource(GetParam().registry, GetParam().powerSource).build()),
              GetParam().minutes);
}

// An end of 100, or a snapshot that is not charging, leaves the registry time as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeToLimit,
    ::testing::Values(
        // 100 minutes from 60 % to 100 %: a limit at 80 % is half of the way.
        TimeCase{"chargingCountsToTheLimit",
                 dict({{"TimeRemaining", 100}, {"IsCharging", true}, {"CurrentCapacity", 60},
                       {"ChargeLimitEnd", 80}}),
                 dict({}), 50},
        // Worked out from the energy up to the limit already: not scaled again.
        TimeCase{"anEstimateToTheLimitStands",
                 dict({{"TimeRemaining", 16}, {"TimeRemainingIsEstimate", true}, {"IsCharging", true},
                       {"CurrentCapacity", 60}, {"ChargeLimitEnd", 80}}),
                 dict({}), 16},
        TimeCase{"limitAtHundredChangesNothing",
                 dict({{"TimeRemaining", 100}, {"IsCharging", true}, {"CurrentCapacity", 60},
                       {"ChargeLimitEnd", 100}}),
                 dict({}), 100},
        TimeCase{"onBatteryTheLimitChangesNothing",
                 dict({{"TimeRemaining", 100}, {"IsCharging", false}, {"CurrentCapacity", 60},
                       {"ChargeLimitEnd", 80}}),
                 dict({}), 100}),
    ByLabel());

struct LimitCase {
    const char* label;
    PropertyDictionary registry;
    std::optional<ChargeLimit> limit;
    // limit is the expected chargeLimit result and heldAtLimit the expected isHeldAtLimit result.
    bool heldAtLimit;
};

class ChargeLimitReadout : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ChargeLimitReadout, LimitAndWhetherItExplainsAHeldCharge) {
    const auto s = withPowerSource(GetParam().registry, dict({})).build();
    EXPECT_EQ(chargeLimit(s), GetParam().limit);
    EXPECT_EQ(isHeldAtLimit(s), GetParam().heldAtLimit);
}

// A charge counts as held when plugged in, not charging and at a level between ChargeLimitStart
// and ChargeLimitEnd: with start 75 and end 80, levels 80 and 77 hold and 60 does not. A start of
// 0, or one not below the end, comes back as no start. An end of 0 gives no limit at all, and
// without a limit nothing is held. In these cases the last ChargeLimit field is false only where
// IsCharging is true.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChargeLimitReadout,
    ::testing::Values(
        LimitCase{"heldAtTheEnd",
                  dict({{"ExternalConnected", true}, {"IsCharging", false}, {"CurrentCapacity", 80},
                        {"ChargeLimitEnd", 80}, {"ChargeLimitStart", 75}}),
                  ChargeLimit{80, 75, true}, true},
        LimitCase{"heldBetweenStartAndEnd",
                  dict({{"ExternalConnected", true}, {"IsCharging", false}, {"CurrentCapacity", 77},
                        {"ChargeLimitEnd", 80}, {"ChargeLimitStart", 75}}),
                  ChargeLimit{80, 75, true}, true},
        LimitCase{"heldBelowWhereChargingResumes",
                  dict({{"ExternalConnected", true}, {"IsCharging", false}, {"CurrentCapacity", 60},
                        {"ChargeLimitEnd", 80}, {"ChargeLimitStart", 75}}),
                  ChargeLimit{80, 75, true}, false},
        LimitCase{"chargingUnderTheLimit",
                  dict({{"ExternalConnected", true}, {"IsCharging", true}, {"CurrentCapacity", 70},
                        {"ChargeLimitEnd", 80}}),
                  ChargeLimit{80, std::nullopt, false}, false},
        LimitCase{"startOfZeroIsNoneInUse",
                  dict({{"ChargeLimitEnd", 80}, {"ChargeLimitStart", 0}}),
                  ChargeLimit{80, std::nullopt, true}, false},
        LimitCase{"noLimitOffered",
                  dict({{"ExternalConnected", true}, {"IsCharging", false}, {"CurrentCapacity", 80}}),
                  std::nullopt, false},
        LimitCase{"startNotBelowEndIsNoneInUse", dict({{"ChargeLimitEnd", 80}, {"ChargeLimitStart", 90}}),
                  ChargeLimit{80, std::nullopt, true}, false},
        LimitCase{"endOutOfRange", dict({{"ChargeLimitEnd", 0}}), std::nullopt, false}),
    ByLabel());

// ---- Adapter identity ----------------------------------------------------------------------

TEST(Adapter, PrefersRegistryDictionariesThenStoredDetails) {
    // Stored adapter details are used when the registry offers no adapter dictionary.
    SnapshotParts p;
    p.adapterDetails = dict({{"Name", "stored"}});
    EXPECT_EQ(p.build().adapterName(), QStringLiteral("stored"));

    // AdapterDetails holds text rather than a dictionary, so it is skipped in favour of
    // AppleRawAdapterDetails.
    p.registry = dict({{"AdapterDetails", "not a dictionary"},
                       {"AppleRawAdapterDetails", dict({{"Name", "raw"}})}});
    EXPECT_EQ(p.build().adapterName(), QStringLiteral("raw"));

    // Once AdapterDetails is a dictionary it wins. With no Name key, the Description serves as the
    // name.
    p.registry.insert_or_assign(key("AdapterDetails"), dict({{"Description", "pd charger"}}));
    const auto s = p.build();
    EXPECT_EQ(s.adapterName(), QStringLiteral("pd charger"));
    EXPECT_EQ(s.adapter(), dict({{"Description", "pd charger"}}));
    // adapter() and adapterDictionary() both hand back that registry dictionary.
    EXPECT_EQ(s.adapterDictionary(), s.registry().at(key("AdapterDetails")).dictionary());
}

TEST(Adapter, IdentityTexts) {
    SnapshotParts p;
    // Name is a number here and is not used; the text Description gives the name.
    p.adapterDetails = dict({{"Name", 5}, {"Description", "20W USB-C"}, {"Manufacturer", "Acme"},
                             {"SerialString", "C4H123"}, {"Model", 0x1613}});
    auto s = p.build();
    EXPECT_EQ(s.adapterName(), QStringLiteral("20W USB-C"));
    EXPECT_EQ(s.adapterManufacturer(), QStringLiteral("Acme"));
    EXPECT_EQ(s.adapterSerial(), QStringLiteral("C4H123"));
    // The numeric Model 0x1613 is written in decimal, 5651.
    EXPECT_EQ(s.adapterModel(), QStringLiteral("5651"));

    p.adapterDetails = dict({{"Model", "A2305"}});
    EXPECT_EQ(p.build().adapterModel(), QStringLiteral("A2305"));
    p.adapterDetails = dict({{"Model", 2.5}});
    EXPECT_EQ(p.build().adapterModel(), QStringLiteral("2.5"));
    p.adapterDetails = dict({{"Model", 1613.0}});
    // A whole-valued float loses its .0, 2.5 keeps its fraction, and text passes through as it is.
    EXPECT_EQ(p.build().adapterModel(), QStringLiteral("1613"));
    p.adapterDetails = dict({});
    // A missing Model gives no text at all rather than an empty one.
    EXPECT_EQ(p.build().adapterModel(), std::nullopt);
}

struct SourceCase {
    const char* label;
    SnapshotParts parts;
    std::optional<QString> source;
};

class AdapterSource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(AdapterSource, Text) {
    EXPECT_EQ(GetParam().parts.build().adapterSource(), GetParam().source);
}

// Registry and sensors default to empty, so a case names only what matters to it.
SnapshotParts sourceParts(PropertyDictionary adapter, PropertyDictionary registry = {},
                          std::vector<Reading> sensors = {}) {
    SnapshotParts p;
    p.adapterDetails = std::move(adapter);
    p.registry = std::move(registry);
    p.sensors = std::move(sensors);
    return p;
}

// A text Source wins even when IsWireless is set. A numeric one becomes Source N with any fraction
// cut, so 3.7 gives 3. Without a usable Source, IsWireless 1 or a Charger VQ1u reading gives
// Wireless, an external connection alone gives USB-C, and not being connected gives none. Without
// stored adapter details there is no source, even when the registry says external.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdapterSource,
    ::testing::Values(
        SourceCase{"text", sourceParts(dict({{"Source", "USB-C PD"}, {"IsWireless", true}})),
                   QStringLiteral("USB-C PD")},
        SourceCase{"number", sourceParts(dict({{"Source", 3}})), QStringLiteral("Source 3")},
        SourceCase{"fractionTruncated", sourceParts(dict({{"Source", 3.7}})),
                   QStringLiteral("Source 3")},
        SourceCase{"isWireless", sourceParts(dict({{"Source", PropertyList{}},
                                                   {"IsWireless", 1}})),
                   QStringLiteral("Wireless")},
        SourceCase{"wirelessInput",
                   sourceParts(dict({}), dict({{"ExternalConnected", true}}),
                               {volts("Charger VQ1u", 5.0)}),
                   QStringLiteral("Wireless")},
        SourceCase{"plugged", sourceParts(dict({}), dict({{"ExternalConnected", true}})),
                   QStringLiteral("USB-C")},
        SourceCase{"unplugged", sourceParts(dict({})), std::nullopt},
        SourceCase{"noAdapter", withPowerSource(dict({{"ExternalConnected", true}}), {}),
                   std::nullopt}),
    ByLabel());

// Charger VQ1u at 5 V counts while VQ0u is absent or at 0.2 V. VQ0u at 1 V, or VQ1u at only 1 V,
// rules it out.
TEST(Adapter, WirelessInputNeedsLiveCoilAndIdleUsb) {
    auto wireless = [](std::vector<Reading> sensors) {
        return sourceParts({}, {}, std::move(sensors)).build().isWirelessInput();
    };
    EXPECT_TRUE(wireless({volts("Charger VQ1u", 5.0), volts("Charger VQ0u", 0.2)}));
    EXPECT_TRUE(wireless({volts("Charger VQ1u", 5.0)}));
    EXPECT_FALSE(wireless({volts("Charger VQ1u", 5.0), volts("Charger VQ0u", 1.0)}));
    EXPECT_FALSE(wireless({volts("Charger VQ1u", 1.0)}));
    EXPECT_FALSE(wireless({}));
}

// ---- Power Delivery profiles ---------------------------------------------------------------

PropertyValue menuEntry(std::optional<std::int64_t> index, std::optional<std::int64_t> mv,
                        std::optional<std::int64_t> ma) {
    // Each key is optional, so a case can build entries that pdProfiles must skip or default.
    PropertyDictionary d;
    if (index) {
        d.emplace(key("Index"), *index);
    }
    if (mv) {
        d.emplace(key("MaxVoltage"), *mv);
    }
    if (ma) {
        d.emplace(key("MaxCurrent"), *ma);
    }
    return d;
}

// The entries are out of voltage order, and the last one lacks MaxCurrent.
const PropertyList menu{menuEntry(1, 9000, 3000), menuEntry(0, 5000, 3000),
                        menuEntry(2, 15000, std::nullopt)};

PowerSnapshot withAdapter(PropertyDictionary adapter, std::vector<Reading> sensors = {}) {
    return sourceParts(std::move(adapter), {}, std::move(sensors)).build();
}

TEST(PDProfiles, SortedByVoltageSkippingIncompleteEntries) {
    const auto s = withAdapter(dict({{"UsbHvcMenu", menu}}));
    // Index 2 is dropped for its missing current. The rest come out by ascending voltage, not by
    // index or list order.
    EXPECT_EQ(s.pdProfiles(), (std::vector<PDProfile>{{0, 5000, 3000}, {1, 9000, 3000}}));
}

TEST(PDProfiles, EqualVoltagesKeepMenuOrderAndMissingIndexIsZero) {
    const auto s = withAdapter(dict({{"UsbHvcMenu", PropertyList{menuEntry(4, 9000, 2220),
                                                                 menuEntry(std::nullopt, 5000,
                                                                           3000),
                                                                 menuEntry(3, 9000, 3000)}}}));
    // The two 9000 mV entries keep their list order, 4 before 3, so the sort is stable; the entry
    // without Index gets 0.
    EXPECT_EQ(s.pdProfiles(),
              (std::vector<PDProfile>{{0, 5000, 3000}, {4, 9000, 2220}, {3, 9000, 3000}}));
}

TEST(PDProfiles, WrongShapeGivesNone) {
    // A dictionary where a list belongs gives no profiles.
    EXPECT_TRUE(withAdapter(dict({{"UsbHvcMenu", dict({{"Index", 1}})}})).pdProfiles().empty());
    // One entry that is not a dictionary empties the whole result, even though the first entry is
    // valid.
    EXPECT_TRUE(withAdapter(dict({{"UsbHvcMenu", PropertyList{menuEntry(1, 9000, 3000), 7}}}))
                    .pdProfiles()
                    .empty());
    EXPECT_TRUE(withAdapter(dict({})).pdProfiles().empty());
}

struct ProfileCase {
    const char* label;
    PropertyDictionary adapter;
    std::optional<PDProfile> active;
    // ratedWatts is the expected adapterRatedWatts result, which can exist without a profile.
    std::optional<double> ratedWatts;
};

class ActiveProfile : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ActiveProfile, AndRatedWatts) {
    const auto s = withAdapter(GetParam().adapter);
    EXPECT_EQ(s.activeProfile(), GetParam().active);
    EXPECT_EQ(s.adapterRatedWatts(), GetParam().ratedWatts);
}

// UsbHvcHvcIndex picks the menu entry with that Index, rated at 9 V × 3 A = 27 W. An index not in
// the menu falls back to Voltage and Current, marked with index -1: 5 V × 2 A = 10 W.
// AdapterVoltage serves as the voltage, 12 V × 1.5 A = 18 W. Watts replaces the product whatever
// its sign and is cut to a whole number, 20.9 giving 20. A zero voltage or a missing current gives
// no profile.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActiveProfile,
    ::testing::Values(
        ProfileCase{"menuIndex", dict({{"UsbHvcMenu", menu}, {"UsbHvcHvcIndex", 1}}),
                    PDProfile{1, 9000, 3000}, 27.0},
        ProfileCase{"unknownIndexFallsBackToPlainFigures",
                    dict({{"UsbHvcMenu", menu}, {"UsbHvcHvcIndex", 7}, {"Voltage", 5000},
                          {"Current", 2000}}),
                    PDProfile{-1, 5000, 2000}, 10.0},
        ProfileCase{"adapterVoltage", dict({{"AdapterVoltage", 12000}, {"Current", 1500}}),
                    PDProfile{-1, 12000, 1500}, 18.0},
        ProfileCase{"wattsWinsWhateverItsSign",
                    dict({{"UsbHvcMenu", menu}, {"UsbHvcHvcIndex", 1}, {"Watts", -5}}),
                    PDProfile{1, 9000, 3000}, -5.0},
        ProfileCase{"zeroVoltage", dict({{"Voltage", 0}, {"Current", 2000}}), std::nullopt,
                    std::nullopt},
        ProfileCase{"noCurrent", dict({{"Voltage", 5000}}), std::nullopt, std::nullopt},
        ProfileCase{"wattsOnly", dict({{"Watts", 20.9}}), std::nullopt, 20.0}),
    ByLabel());

// The input sensors give 5 V × 5 A = 25 W. Against a 20 W rating that is 1.25, capped to 1.0;
// against 50 W it is 0.5.
TEST(Adapter, UtilisationIsCappedAndNeedsPositiveRating) {
    const std::vector<Reading> input{volts("Charger VQ0u", 5.0), amps("Charger IQ0u", 5.0)};
    EXPECT_EQ(withAdapter(dict({{"Watts", 20}}), input).adapterUtilisation(), 1.0);
    EXPECT_EQ(withAdapter(dict({{"Watts", 50}}), input).adapterUtilisation(), 0.5);
    // Watts of 0 stands even though Voltage and Current would give 15 W, and a rating of 0 or
    // below gives no share.
    EXPECT_EQ(withAdapter(dict({{"Watts", 0}, {"Voltage", 5000}, {"Current", 3000}}), input)
                  .adapterUtilisation(),
              std::nullopt);
    EXPECT_EQ(withAdapter(dict({{"Watts", -20}}), input).adapterUtilisation(), std::nullopt);
    // Without input readings there is no share either.
    EXPECT_EQ(withAdapter(dict({{"Watts", 20}})).adapterUtilisation(), std::nullopt);
    // no lower bound: a negative input gives a negative share
    const std::vector<Reading> backwards{volts("Charger VQ0u", 5.0), amps("Charger IQ0u", -1.0)};
    // 5 V × -1 A = -5 W over a 10 W rating is -0.5.
    EXPECT_EQ(withAdapter(dict({{"Watts", 10}}), backwards).adapterUtilisation(), -0.5);
}

} // namespace
