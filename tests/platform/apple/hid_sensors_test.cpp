#include "apple_test_support.h"
#include "platform/apple/hid_sensors.h"

#include <cmath>
#include <limits>

namespace corvane {
namespace {

using testing::StandIn;
using testing::StandInTest;
using Ref = StandIn::Ref;
using Kind = HIDSensors::Kind;

constexpr std::int64_t powerPage = 0xFF08;
constexpr std::int64_t temperaturePage = 0xFF00;
constexpr std::int64_t powerEvent = 25;
constexpr std::int64_t temperatureEvent = 15;

// A service that matching sees with this page and usage, with the same readable properties,
// giving `value` (none: no event).
Ref addSensor(StandIn& lib, std::int64_t page, std::int64_t usage, const char* name,
              std::optional<double> value) {
    // Any page other than powerPage gets temperatureEvent, such as 0xFF01 in the listing test.
    const std::int64_t eventType = page == powerPage ? powerEvent : temperatureEvent;
    Ref service = lib.addService(page, usage, eventType);
    // A null name leaves Product unset, and the reader then names the service "?".
    if (name)
        lib.setProperty(service, "Product", lib.text(name));
    lib.setProperty(service, "PrimaryUsagePage", lib.make(PropertyValue(page)));
    lib.setProperty(service, "PrimaryUsage", lib.make(PropertyValue(usage)));
    // With no value the event is marked absent, and its 0.0 is never read.
    lib.setEvent(service, value.has_value(), value.value_or(0.0));
    return service;
}

std::vector<QString> identities(const std::vector<Reading>& readings) {
    std::vector<QString> out;
    for (const Reading& r : readings)
        out.push_back(r.identity());
    return out;
}

using HIDSensorsTest = StandInTest;

// ---- kinds ------------------------------------------------------------------------------

struct KindCase {
    const char* label;
    friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.label; }
    std::int64_t page;
    std::int64_t matchedUsage;
    std::optional<PropertyValue> usageProperty; // none: the property is missing
    Kind expected;
};

class KindTest : public StandInTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindTest, KindComesFromTheUsagePropertyAlone) {
    const KindCase& c = GetParam();
    Ref service = addSensor(lib, c.page, c.matchedUsage, "sensor", 1.5);
    // Only the PrimaryUsage property changes here, while matching still sees matchedUsage. A kind
    // that differs from the matched usage can therefore only come from the property. A null
    // argument removes the property.
    lib.setProperty(service, "PrimaryUsage", c.usageProperty ? lib.make(*c.usageProperty) : nullptr);
    auto reader = HIDSensors::create(STANDIN_FULL);
    ASSERT_NE(reader, nullptr);
    const auto readings = reader->readAll();
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0].kind, c.expected);
    EXPECT_EQ(readings[0].value, 1.5);
}

// The page does not decide the kind: usage 5 on powerPage still reads as temperature. A missing or
// text-valued usage gives other even on temperaturePage, and the float 5.0 counts like the integer
// 5.
INSTANTIATE_TEST_SUITE_P(
    Usages, KindTest,
    ::testing::Values(
        KindCase{"powerPageUsage5IsTemperature", powerPage, 5, PropertyValue(5), Kind::temperature},
        KindCase{"usage2IsCurrent", powerPage, 2, PropertyValue(2), Kind::current},
        KindCase{"usage3IsVoltage", powerPage, 3, PropertyValue(3), Kind::voltage},
        KindCase{"usage0IsOther", powerPage, 0, PropertyValue(0), Kind::other},
        KindCase{"usage1IsOther", powerPage, 1, PropertyValue(1), Kind::other},
        KindCase{"usage4IsOther", powerPage, 4, PropertyValue(4), Kind::other},
        KindCase{"usage32IsOther", powerPage, 32, PropertyValue(32), Kind::other},
        KindCase{"temperaturePageUsageMissingIsOther", temperaturePage, 5, std::nullopt,
                 Kind::other},
        KindCase{"usageAsFloatNumber", temperaturePage, 5, PropertyValue(5.0), Kind::temperature},
        KindCase{"usageAsTextIsOther", temperaturePage, 5, PropertyValue("5"), Kind::other}),
    testing::ByLabel());

// ---- listing ----------------------------------------------------------------------------

TEST_F(HIDSensorsTest, PowerServicesComeFirstAndEachIsAskedForItsOwnEvent) {
    // Though added first, this service is expected last: power-page services are listed ahead of
    // temperature ones.
    addSensor(lib, temperaturePage, 5, "TG0B", 31.5);
    addSensor(lib, powerPage, 3, "Charger VQ0u", 9.01);
    // The 0xFF01 service and the temperature-page usage-3 service are not listed, which leaves
    // three of the five.
    addSensor(lib, 0xFF01, 5, "other page", 1.0);
    addSensor(lib, temperaturePage, 3, "temperature page, usage 3", 1.0);
    addSensor(lib, powerPage, 2, "Charger IQ0u", 1.98);
    auto reader = HIDSensors::create(STANDIN_FULL);
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->serviceCount(), 3);

    const auto& services = reader->currentServices();
    EXPECT_EQ(services[0].name, QStringLiteral("Charger VQ0u"));
    EXPECT_EQ(services[0].usagePage, powerPage);
    EXPECT_EQ(services[0].usage, 3);
    EXPECT_EQ(services[0].eventType, powerEvent);
    EXPECT_EQ(services[1].name, QStringLiteral("Charger IQ0u"));
    EXPECT_EQ(services[2].name, QStringLiteral("TG0B"));
    EXPECT_EQ(services[2].usagePage, temperaturePage);
    EXPECT_EQ(services[2].eventType, temperatureEvent);

    // The last field is each reading's place in the service list. It runs 0 to 2 here because
    // every listed service gives a value.
    const std::vector<Reading> expected{
        {QStringLiteral("Charger VQ0u"), Kind::voltage, 9.01, 0},
        {QStringLiteral("Charger IQ0u"), Kind::current, 1.98, 1},
        {QStringLiteral("TG0B"), Kind::temperature, 31.5, 2},
    };
    EXPECT_EQ(reader->readAll(), expected);
}

TEST_F(HIDSensorsTest, SkippedServicesLeaveGapsAndAreAskedAgain) {
    // B gives no event, D a NaN and E negative infinity. All five are listed, but only A and C
    // give readings, and C keeps index 2 instead of closing up to 1.
    addSensor(lib, powerPage, 3, "A", 5.0);
    Ref silent = addSensor(lib, powerPage, 3, "B", std::nullopt);
    addSensor(lib, powerPage, 3, "C", 4.2);
    addSensor(lib, powerPage, 3, "D", std::numeric_limits<double>::quiet_NaN());
    addSensor(lib, powerPage, 3, "E", -std::numeric_limits<double>::infinity());
    auto reader = HIDSensors::create(STANDIN_FULL);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(identities(reader->readAll()),
              (std::vector<QString>{QStringLiteral("0#A"), QStringLiteral("2#C")}));
    EXPECT_EQ(reader->serviceCount(), 5);

    // A value of 0.0 is accepted, and the next readAll asks B again, so 1#B now appears while D
    // and E are still left out.
    lib.setEvent(silent, true, 0.0);
    EXPECT_EQ(identities(reader->readAll()),
              (std::vector<QString>{QStringLiteral("0#A"), QStringLiteral("1#B"),
                                    QStringLiteral("2#C")}));
}

TEST_F(HIDSensorsTest, SameNameGivesDistinctIdentities) {
    addSensor(lib, temperaturePage, 5, "TP1d", 30.0);
    addSensor(lib, temperaturePage, 5, "TP1d", 30.0);
    auto reader = HIDSensors::create(STANDIN_FULL);
    ASSERT_NE(reader, nullptr);
    const auto readings = reader->readAll();
    ASSERT_EQ(readings.size(), 2u);
    // Only the index prefix separates two services that share a name and a value.
    EXPECT_NE(readings[0], readings[1]);
    EXPECT_EQ(identities(readings),
              (std::vector<QString>{QStringLiteral("0#TP1d"), QStringLiteral("1#TP1d")}));
}

TEST_F(HIDSensorsTest, NameIsTheProductTextOrAQuestionMark) {
    // No Product gives "?", and a numeric Product also gives "?". An empty text stays empty, so
    // its identity is "2#", and non-ASCII text is kept unchanged.
    addSensor(lib, powerPage, 3, nullptr, 1.0);
    Ref numbered = addSensor(lib, powerPage, 3, nullptr, 1.0);
    lib.setProperty(numbered, "Product", lib.make(PropertyValue(7)));
    addSensor(lib, powerPage, 3, "", 1.0);
    addSensor(lib, powerPage, 3, "Température ☀", 1.0);
    auto reader = HIDSensors::create(STANDIN_FULL);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(identities(reader->readAll()),
              (std::vector<QString>{QStringLiteral("0#?"), QStringLiteral("1#?"),
                                    QStringLiteral("2#"), QStringLiteral("3#Température ☀")}));
}

struct EmptyCase {
    const char* label;
    friend void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.label; }
    const char* function; // made to fail; null: the platform simply lists nothing
    StandIn::Mode mode;
};

class EmptyListTest : public StandInTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyListTest, NoServicesGiveNoReadings) {
    // With no function set to fail, nothing is registered and the case checks an empty platform.
    // Otherwise one listed sensor must vanish through the failed call alone.
    if (GetParam().function) {
        addSensor(lib, powerPage, 3, "A", 1.0);
        lib.setMode(GetParam().function, GetParam().mode);
    }
    auto reader = HIDSensors::create(STANDIN_FULL);
    // The reader is still created when listing fails; it just holds no services.
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->serviceCount(), 0);
    EXPECT_TRUE(reader->readAll().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyListTest,
    ::testing::Values(
        EmptyCase{"nothingListed", nullptr, StandIn::normal},
        EmptyCase{"noArray", "IOHIDEventSystemClientCopyServices", StandIn::returnsNull},
        EmptyCase{"notAnArray", "IOHIDEventSystemClientCopyServices", StandIn::wrongType},
        // Without its matching dictionary the client would list everything: nothing instead.
        EmptyCase{"matchingNotMade", "CFNumberCreate", StandIn::returnsNull}),
    testing::ByLabel());

TEST_F(HIDSensorsTest, RefreshReplacesTheListAndReleasesDroppedServices) {
    Ref kept = addSensor(lib, powerPage, 3, "kept", 1.0);
    Ref dropped = addSensor(lib, powerPage, 3, "dropped", 2.0);
    {
        auto reader = HIDSensors::create(STANDIN_FULL);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(lib.refCount(dropped), 2); // the stand-in's own and the reader's

        // Unlisting one service and adding another do not reach the reader until refreshServices
        // runs.
        lib.setListed(dropped, false);
        Ref added = addSensor(lib, temperaturePage, 5, "added", 25.0);
        EXPECT_EQ(reader->readAll().size(), 2u); // the old list until it is rebuilt
        reader->refreshServices();
        // Refreshing gave back the reader's hold on the dropped service. The new list is
        // renumbered, so added takes index 1.
        EXPECT_EQ(lib.refCount(dropped), 1);
        EXPECT_EQ(identities(reader->readAll()),
                  (std::vector<QString>{QStringLiteral("0#kept"), QStringLiteral("1#added")}));
        EXPECT_EQ(lib.refCount(added), 2);
    }
    // Destroying the reader gives back the client and every service.
    EXPECT_EQ(lib.refCount(kept), 1);
}

TEST_F(HIDSensorsTest, MatchServicesUsesTheGivenMatchingAndEventType) {
    addSensor(lib, powerPage, 3, "rail", 1.0);
    addSensor(lib, temperaturePage, 5, "temp", 20.0);
    auto reader = HIDSensors::create(STANDIN_FULL);
    ASSERT_NE(reader, nullptr);
    // The given dictionary replaces the reader's own matching, so the power rail is left out. The
    // event type passed in, 15, is stored on the result unchanged.
    const auto matched =
        reader->matchServices({{QStringLiteral("PrimaryUsagePage"), temperaturePage}}, 15);
    ASSERT_EQ(matched.size(), 1u);
    EXPECT_EQ(matched[0].name, QStringLiteral("temp"));
    EXPECT_EQ(matched[0].eventType, 15);
    // A key that no service has matches nothing.
    EXPECT_TRUE(reader->matchServices({{QStringLiteral("Unknown"), 1}}, 25).empty());
}

TEST_F(HIDSensorsTest, NoClientMeansNoReader) {
    // When the event-system client cannot be created, create returns null instead of a reader.
    lib.setMode("IOHIDEventSystemClientCreate", StandIn::returnsNull);
    EXPECT_EQ(HIDSensors::create(STANDIN_FULL), nullptr);
}

} // namespace
} // namespace corvane
