#include "apple_test_support.h"
#include "platform/apple/hid_sensors.h"
#include "platform/apple/iokit_battery.h"

#include <cmath>

namespace corvane {
namespace {

using testing::StandIn;
using testing::StandInTest;
using Ref = StandIn::Ref;

// A failure status used both for a registry read and for a charge-status read.
constexpr std::int32_t notReady = static_cast<std::int32_t>(0xE00002D8);
const QString powerSourceClass = QStringLiteral("IOPMPowerSource");

// A minimal three-entry dictionary, usable both as registry content and as a power-source
// description.
PropertyDictionary battery(std::int64_t voltage) {
    return {{QStringLiteral("Voltage"), voltage},
            {QStringLiteral("IsCharging"), true},
            {QStringLiteral("Name"), QStringLiteral("Battery")}};
}

// ---- construction --------------------------------------------------------------------------

struct ConstructionCase {
    const char* label;
    friend void PrintTo(const ConstructionCase& c, std::ostream* os) { *os << c.label; }
    const char* path;
    bool battery;
    bool sensors;
};

// This is a plain TestWithParam, so no library is reset or checked; only creation is tested across
// variants.
class ConstructionTest : public ::testing::TestWithParam<ConstructionCase> {};

TEST_P(ConstructionTest, ReaderExistsOnlyWhenEveryRequiredFunctionIsFound) {
    const ConstructionCase& c = GetParam();
    // Each reader's creation is compared separately, so a variant can allow one reader and refuse
    // the other.
    EXPECT_EQ(IOKitBattery::create(QString::fromUtf8(c.path)) != nullptr, c.battery);
    EXPECT_EQ(HIDSensors::create(QString::fromUtf8(c.path)) != nullptr, c.sensors);
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, ConstructionTest,
    ::testing::Values(
        ConstructionCase{"full", STANDIN_FULL, true, true},
        // The power-source functions are optional; the HID reader needs none of them.
        ConstructionCase{"withoutPowerSources", STANDIN_WITHOUT_POWER_SOURCES, true, true},
        ConstructionCase{"withoutRegistryProperties", STANDIN_WITHOUT_REGISTRY_PROPERTIES, false,
                         true},
        ConstructionCase{"withoutHidEvents", STANDIN_WITHOUT_HID_EVENTS, true, false},
        // Without a way to tell integers from floats no value can be read.
        ConstructionCase{"withoutFloatTest", STANDIN_WITHOUT_FLOAT_TEST, false, false},
        ConstructionCase{"missingFile", "/nonexistent/IOKit", false, false},
        ConstructionCase{"defaultPath", IOKitBattery::defaultLibraryPath, false, false}),
    testing::ByLabel());

// create with no argument uses defaultLibraryPath. That path does not exist in this environment,
// so neither reader is made.
TEST(DefaultLibraryTest, DefaultPathIsThePhonesFrameworkAndAbsentHere) {
    EXPECT_STREQ(IOKitBattery::defaultLibraryPath,
                 "/System/Library/Frameworks/IOKit.framework/IOKit");
    EXPECT_EQ(IOKitBattery::create(), nullptr);
    EXPECT_EQ(HIDSensors::create(), nullptr);
}

// ---- registry properties ------------------------------------------------------------------

using RegistryTest = StandInTest;

TEST_F(RegistryTest, EveryPropertyListTypeIsConvertedAndTheServiceReleasedOnce) {
    const PropertyDictionary nested{{QStringLiteral("MaxVoltage"), 9000},
                                    {QStringLiteral("Label"), QStringLiteral("PD")}};
    // The dictionary covers non-ASCII text, empty text, and bytes that include a zero. It also has
    // empty bytes, a date, and a list holding a dictionary, a number and an empty list, plus a
    // nested dictionary.
    const PropertyDictionary expected{
        {QStringLiteral("Voltage"), 4123},
        {QStringLiteral("Ratio"), 0.5},
        {QStringLiteral("Whole"), 3.0}, // stays a float
        {QStringLiteral("Negative"), std::int64_t{-1234567890123}},
        {QStringLiteral("IsCharging"), true},
        {QStringLiteral("FullyCharged"), false},
        {QStringLiteral("Name"), QStringLiteral("Bättery 🔋 °C")},
        {QStringLiteral("Empty"), QString()},
        {QStringLiteral("Serial"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("NoBytes"), QByteArray()},
        {QStringLiteral("Manufactured"), Timestamp::fromSince2001(7.25e8)},
        {QStringLiteral("Menu"), PropertyList{nested, PropertyValue(1), PropertyList{}}},
        {QStringLiteral("AdapterDetails"), nested},
    };
    lib.setRegistry("IOPMPowerSource", lib.make(expected));
    {
        auto reader = IOKitBattery::create(STANDIN_FULL);
        ASSERT_NE(reader, nullptr);
        const auto properties = reader->registryProperties(powerSourceClass);
        ASSERT_TRUE(properties.has_value());
        EXPECT_EQ(*properties, expected);
        // Equality alone would not show the types, so they are checked: 3.0 must come back as
        // floating and 4123 as integer.
        EXPECT_NE(properties->at(QStringLiteral("Whole")).floating(), nullptr);
        EXPECT_NE(properties->at(QStringLiteral("Voltage")).integer(), nullptr);
        // There is one release, for the single matched service. Any other object left held shows
        // up in TearDown's live-object check.
        EXPECT_EQ(lib.calls("IOObjectRelease"), 1);
    }
}

TEST_F(RegistryTest, UnknownNestedValuesAreLeftOutAndTheRestKept) {
    // An unknown object type, and a nested dictionary with a number for a key.
    Ref weird = lib.opaque();
    // A nested dictionary with a number for a key is dropped whole, not just its bad entry.
    Ref badInner = lib.dictionary({{lib.make(PropertyValue(1)), lib.text("x")}});
    // In a list only the opaque item is dropped, so the list comes back as 1, 2.
    Ref list = lib.list({lib.make(PropertyValue(1)), lib.opaque(), lib.make(PropertyValue(2))});
    lib.setRegistry("IOPMPowerSource",
                    lib.dictionary({{lib.text("Voltage"), lib.make(PropertyValue(4000))},
                                    {lib.text("Weird"), weird},
                                    {lib.text("Inner"), badInner},
                                    {lib.text("List"), list}}));
    auto reader = IOKitBattery::create(STANDIN_FULL);
    ASSERT_NE(reader, nullptr);
    // Weird and Inner are missing from the result, while Voltage and List survive.
    const PropertyDictionary expected{{QStringLiteral("Voltage"), 4000},
                                      {QStringLiteral("List"), PropertyList{1, 2}}};
    EXPECT_EQ(reader->registryProperties(powerSourceClass), expected);
}

struct RegistryFailure {
    const char* label;
    friend void PrintTo(const RegistryFailure& c, std::ostream* os) { *os << c.label; }
    // Sets up the stand-in so that the read gives none.
    void (*arrange)(StandIn&);
    long servicesObtained; // each must be released exactly once
};

class RegistryFailureTest : public StandInTest,
                            public ::testing::WithParamInterface<RegistryFailure> {};

TEST_P(RegistryFailureTest, GivesNoneAndReleasesEveryServiceOnce) {
    GetParam().arrange(lib);
    auto reader = IOKitBattery::create(STANDIN_FULL);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->registryProperties(powerSourceClass), std::nullopt);
    // Zero releases where no service was matched. One release where the service was found but its
    // properties could not be read or used.
    EXPECT_EQ(lib.calls("IOObjectRelease"), GetParam().servicesObtained);
}

// noSuchClass registers under another class, and matchingNotMade makes the matching dictionary
// fail, so neither obtains a service. The other cases obtain one service and then fail on a
// failure code, an empty out slot, a non-dictionary, or a top-level key that is not text. Unlike a
// bad nested dictionary, a bad top-level key loses the whole result.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryFailureTest,
    ::testing::Values(
        RegistryFailure{"noSuchClass",
                        [](StandIn& s) { s.setRegistry("Other", s.make(battery(1))); }, 0},
        RegistryFailure{"matchingNotMade",
                        [](StandIn& s) {
                            s.setRegistry("IOPMPowerSource", s.make(battery(1)));
                            s.setMode("IOServiceMatching", StandIn::returnsNull);
                        },
                        0},
        // A failure code with an object in the out slot anyway: the object is released too.
        RegistryFailure{"unreadableEntry",
                        [](StandIn& s) {
                            s.setRegistry("IOPMPowerSource", s.make(battery(1)), notReady);
                        },
                        1},
        RegistryFailure{"unreadableEntryEmptySlot",
                        [](StandIn& s) { s.setRegistry("IOPMPowerSource", nullptr, notReady); },
                        1},
        RegistryFailure{"successWithEmptySlot",
                        [](StandIn& s) { s.setRegistry("IOPMPowerSource", nullptr, 0); }, 1},
        RegistryFailure{"notADictionary",
                        [](StandIn& s) {
                            s.setRegistry("IOPMPowerSource",
                                          s.make(PropertyList{PropertyValue(1)}));
                        },
                        1},
        RegistryFailure{"keyNotText",
                        [](StandIn& s) {
                            s.setRegistry("IOPMPowerSource",
                                          s.dictionary({{s.text("Voltage"), s.make(1)},
                                                        {s.make(7), s.make(2)}}));
                        },
                        1}),
    testing::ByLabel());

TEST_F(RegistryTest, ClassNameWithNulMatchesNothing) {
    lib.setRegistry("IOPMPowerSource", lib.make(battery(1)));
    auto reader = IOKitBattery::create(STANDIN_FULL);
    ASSERT_NE(reader, nullptr);
    // The NUL is not cut off: the read gives none before IOServiceMatching is called, so the name
    // cannot match IOPMPowerSource by its prefix.
    EXPECT_EQ(reader->registryProperties(QStringLiteral("IOPMPowerSource") + QChar(0) +
                                         QStringLiteral("x")),
              std::nullopt);
    EXPECT_EQ(lib.calls("IOServiceMatching"), 0);
}

// ---- power sources ----------------------------------------------------------------------

using PowerSourceTest = StandInTest;

TEST_F(PowerSourceTest, UnreadableDescriptionsAreSkippedWithoutGaps) {
    const PropertyDictionary internal{{QStringLiteral("Type"), QStringLiteral("InternalBattery")},
                                      {QStringLiteral("Current Capacity"), 80}};
    const PropertyDictionary ups{{QStringLiteral("Type"), QStringLiteral("UPS")}};
    // Of the five handles, only internal and ups have usable dictionaries, and the result closes
    // up the gaps between them.
    lib.addPowerSource(nullptr); // a handle without description
    lib.addPowerSource(lib.make(internal));
    lib.addPowerSource(lib.make(PropertyValue(5))); // not a dictionary
    lib.addPowerSource(lib.dictionary({{lib.make(1), lib.text("x")}}));
    lib.addPowerSource(lib.make(ups));
    auto reader = IOKitBattery::create(STANDIN_FULL);
    ASSERT_NE(reader, nullptr);
    const std::vector<PropertyDictionary> expected{internal, ups};
    // The descriptions belong to the snapshot: releasing one would show as a misuse.
    EXPECT_EQ(reader->powerSourceList(), expected);
    // Every handle is asked for its description once, the null one included.
    EXPECT_EQ(lib.calls("IOPSGetPowerSourceDescription"), 5);
}

struct ListFailure {
    const char* label;
    friend void PrintTo(const ListFailure& c, std::ostream* os) { *os << c.label; }
    const char* function;
    StandIn::Mode mode;
};

class PowerSourceFailureTest : public StandInTest,
                               public ::testing::WithParamInterface<ListFailure> {};

TEST_P(PowerSourceFailureTest, GivesAnEmptyListAndReleasesWhatItGot) {
    lib.addPowerSource(lib.make(battery(1)));
    lib.setMode(GetParam().function, GetParam().mode);
    auto reader = IOKitBattery::create(STANDIN_FULL);
    ASSERT_NE(reader, nullptr);
    // Whatever the reader obtained before the failing call must still be released, and TearDown
    // checks this.
    EXPECT_TRUE(reader->powerSourceList().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PowerSourceFailureTest,
    ::testing::Values(ListFailure{"noSnapshot", "IOPSCopyPowerSourcesInfo", StandIn::returnsNull},
                      ListFailure{"noList", "IOPSCopyPowerSourcesList", StandIn::returnsNull},
                      ListFailure{"listNotAnArray", "IOPSCopyPowerSourcesList",
                                  StandIn::wrongType}),
    testing::ByLabel());

// After the reset no power source is registered.
TEST_F(PowerSourceTest, EmptyPlatformListGivesEmptyList) {
    auto reader = IOKitBattery::create(STANDIN_FULL);
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->powerSourceList().empty());
}

// ---- adapter details and charge status -------------------------------------------------

using AdapterTest = StandInTest;

TEST_F(AdapterTest, DetailsAreConvertedAndReleasedOrNone) {
    const PropertyDictionary details{{QStringLiteral("Watts"), 20},
                                     {QStringLiteral("Name"), QStringLiteral("20W USB-C")}};
    auto reader = IOKitBattery::create(STANDIN_FULL);
    ASSERT_NE(reader, nullptr);
    // Each call reads afresh. It gives none before any adapter is set, then the details, then none
    // when the function returns the wrong type. Finally it gives none when the dictionary has a
    // non-text key.
    EXPECT_EQ(reader->externalAdapterDetails(), std::nullopt); // no adapter
    lib.setAdapterDetails(lib.make(details));
    EXPECT_EQ(reader->externalAdapterDetails(), details);
    lib.setMode("IOPSCopyExternalPowerAdapterDetails", StandIn::wrongType);
    EXPECT_EQ(reader->externalAdapterDetails(), std::nullopt);
    lib.setAdapterDetails(lib.dictionary({{lib.make(3), lib.make(3)}}));
    lib.setMode("IOPSCopyExternalPowerAdapterDetails", StandIn::normal);
    EXPECT_EQ(reader->externalAdapterDetails(), std::nullopt);
}

using ChargeStatusTest = StandInTest;

TEST_F(ChargeStatusTest, FailureCodeIsKeptUntilTheNextSuccess) {
    const PropertyDictionary status{{QStringLiteral("chargeStatus"),
                                     QStringLiteral("Charging On Hold")}};
    auto reader = IOKitBattery::create(STANDIN_FULL);
    ASSERT_NE(reader, nullptr);
    // Before any read the stored code is 0.
    EXPECT_EQ(reader->chargeStatusError(), 0);

    // A failure that still fills the out slot: none, the code kept, the object released.
    lib.setChargeStatus(notReady, lib.make(status));
    EXPECT_EQ(reader->chargeStatusDictionary(), std::nullopt);
    EXPECT_EQ(reader->chargeStatusError(), notReady);

    lib.setChargeStatus(0, lib.make(status));
    EXPECT_EQ(reader->chargeStatusDictionary(), status);
    EXPECT_EQ(reader->chargeStatusError(), 0);

    // A failure code without an object replaces the stored code with 5.
    lib.setChargeStatus(5, nullptr);
    EXPECT_EQ(reader->chargeStatusDictionary(), std::nullopt);
    EXPECT_EQ(reader->chargeStatusError(), 5);

    // Success without an object, or with something other than a dictionary: none, code 0.
    lib.setChargeStatus(0, nullptr);
    EXPECT_EQ(reader->chargeStatusDictionary(), std::nullopt);
    EXPECT_EQ(reader->chargeStatusError(), 0);
    // A list under a success code still gives none.
    lib.setChargeStatus(0, lib.make(PropertyList{PropertyValue(1)}));
    EXPECT_EQ(reader->chargeStatusDictionary(), std::nullopt);
    EXPECT_EQ(reader->chargeStatusError(), 0);
}

TEST(PowerSourceFunctionsAbsentTest, RegistryStillWorksAndTheRestIsEmpty) {
    // This is a plain TEST because the fixture would open the full library, so this variant is
    // reset and checked by hand.
    StandIn& lib = testing::standIn(STANDIN_WITHOUT_POWER_SOURCES);
    lib.reset();
    lib.setRegistry("IOPMPowerSource", lib.make(battery(3900)));
    {
        auto reader = IOKitBattery::create(STANDIN_WITHOUT_POWER_SOURCES);
        ASSERT_NE(reader, nullptr);
        // The variant lacks the power-source functions, yet the reader is still created.
        EXPECT_FALSE(reader->hasPowerSourceFunctions());
        // Three rounds show that the results hold on repeated reads, not just on the first.
        for (int tick = 0; tick < 3; ++tick) {
            EXPECT_EQ(reader->registryProperties(powerSourceClass), battery(3900));
            EXPECT_TRUE(reader->powerSourceList().empty());
            EXPECT_EQ(reader->externalAdapterDetails(), std::nullopt);
            EXPECT_EQ(reader->chargeStatusDictionary(), std::nullopt);
            EXPECT_EQ(reader->chargeStatusError(), 0);
        }
    }
    // This runs after the reader's scope ends, so the reader's releases are counted.
    testing::expectClean(lib);
}

} // namespace
} // namespace corvane
