/*
 * Tests the trace line format. parseTraceTick and parseTraceHeader turn one JSON line into a
 * TraceTick or TraceHeader, or into a TraceError whose message says where the fault is.
 * writeTraceTick and writeTraceHeader produce lines that parse back equal. Property values keep
 * the JSON type as written, and single-key objects under $data, $date or $float stand for bytes,
 * timestamps and non-finite floats. It also checks jsonFloatText's spelling of floats and
 * prettyJson's layout.
 */
#include "model/json_writer.h"
#include "platform/replay/trace_format.h"
#include "param_names.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace corvane {
namespace {

// Returns the parsed tick, or records a failure and returns a default tick so the test can go on.
TraceTick parseTick(const QByteArray& line) {
    auto result = parseTraceTick(line);
    if (auto error = std::get_if<TraceError>(&result)) {
        ADD_FAILURE() << "unexpected error: " << error->message.toStdString();
        return {};
    }
    return std::get<TraceTick>(result);
}

// Returns the error message, or an empty string when the line parses.
QString tickError(const QByteArray& line) {
    auto result = parseTraceTick(line);
    if (auto error = std::get_if<TraceError>(&result)) {
        return error->message;
    }
    return {};
}

// The value stored under "v" in a registry written as JSON.
PropertyValue registryValue(const QByteArray& json) {
    // Wraps the value in a tick's registry under key v. A value that leaves no entry, such as
    // null, is reported as a failure.
    const TraceTick tick = parseTick(R"({"t":0,"registry":{"v":)" + json + "}}");
    if (!tick.registry || !tick.registry->count(QStringLiteral("v"))) {
        ADD_FAILURE() << "no value for " << json.toStdString();
        return {};
    }
    return tick.registry->at(QStringLiteral("v"));
}

struct TypedCase {
    const char* label;
    const char* json;
    PropertyValue expected;
};

class PropertyTyping : public ::testing::TestWithParam<TypedCase> {};

// Each case pairs a JSON literal with the PropertyValue it must become: 1 and -0 give integers,
// 1.0 and 1e3 give floats, and the largest int64 is still an integer.
TEST_P(PropertyTyping, KeepsTheTypeAsWritten) {
    EXPECT_EQ(registryValue(GetParam().json), GetParam().expected) << GetParam().json;
}

// A $data marker holds base64 decoded to bytes, a $date marker holds seconds since 2001 as an
// integer or a float, and a $float marker holds text for non-finite values such as -inf.
INSTANTIATE_TEST_SUITE_P(
    Values, PropertyTyping,
    ::testing::Values(
        TypedCase{"boolean", "true", PropertyValue(true)},
        TypedCase{"integer", "1", PropertyValue(std::int64_t{1})},
        TypedCase{"negativeZeroInteger", "-0", PropertyValue(std::int64_t{0})},
        TypedCase{"fraction", "1.0", PropertyValue(1.0)},
        TypedCase{"exponent", "1e3", PropertyValue(1000.0)},
        TypedCase{"negativeExponent", "-2.5E-1", PropertyValue(-0.25)},
        TypedCase{"largestInteger", "9223372036854775807",
                  PropertyValue(std::numeric_limits<std::int64_t>::max())},
        TypedCase{"text", R"("AC Power")", PropertyValue(QStringLiteral("AC Power"))},
        TypedCase{"unicodeText", R"("é ✓")", PropertyValue(QStringLiteral(u"é ✓"))},
        TypedCase{"list", R"([1,2.0,"x"])",
                  PropertyValue(PropertyList{std::int64_t{1}, 2.0, QStringLiteral("x")})},
        TypedCase{"nestedDictionary", R"({"a":{"b":false}})",
                  PropertyValue(PropertyDictionary{
                      {QStringLiteral("a"), PropertyDictionary{{QStringLiteral("b"), false}}}})},
        TypedCase{"dataMarker", R"({"$data":"AAH/"})", PropertyValue(QByteArray("\x00\x01\xff", 3))},
        TypedCase{"dateMarker", R"({"$date":700000000.5})",
                  PropertyValue(Timestamp::fromSince2001(700000000.5))},
        TypedCase{"dateMarkerInteger", R"({"$date":12})", PropertyValue(Timestamp::fromSince2001(12.0))},
        TypedCase{"floatMarker", R"({"$float":"-inf"})",
                  PropertyValue(-std::numeric_limits<double>::infinity())},
        // Markers only count alone: with another key the object is a plain dictionary.
        TypedCase{"markerWithOtherKeys", R"({"$date":1,"x":2})",
                  PropertyValue(PropertyDictionary{{QStringLiteral("$date"), std::int64_t{1}},
                                                   {QStringLiteral("x"), std::int64_t{2}}})}),
    testing::ByLabel());

// A null member is dropped, so the registry with a and b holds only b.
TEST(TraceFormat, ANullMemberIsAMissingKey) {
    const TraceTick tick = parseTick(R"({"t":0,"registry":{"a":null,"b":1}})");
    ASSERT_TRUE(tick.registry);
    EXPECT_EQ(tick.registry->size(), 1u);
    EXPECT_EQ(tick.registry->count(QStringLiteral("b")), 1u);
}

// Texts that repeat from line to line are converted once and shared; a trace with more
// distinct texts than are kept must still read every one of them as written.
TEST(TraceFormat, ManyDistinctTextsReadAsWritten) {
    // Builds one registry of 6000 keys whose text values start with a non-ASCII letter, so each
    // must be decoded from UTF-8. Parsing the same line twice checks that texts reused from the
    // first pass still read correctly. The probes cover the first key, two adjacent middle keys
    // and the last.
    QByteArray line = R"({"t":0,"registry":{)";
    const int count = 6000;
    for (int i = 0; i < count; ++i) {
        line += (i ? "," : "") + QByteArray(R"("k)") + QByteArray::number(i) + R"(":"Ä)" +
                QByteArray::number(i) + '"';
    }
    line += "}}";
    for (int pass = 0; pass < 2; ++pass) {
        const TraceTick tick = parseTick(line);
        ASSERT_TRUE(tick.registry);
        ASSERT_EQ(tick.registry->size(), std::size_t(count));
        for (int i : {0, 4095, 4096, count - 1}) {
            const auto it = tick.registry->find(QStringLiteral("k%1").arg(i));
            ASSERT_NE(it, tick.registry->end()) << i;
            EXPECT_EQ(*it->second.text(), QStringLiteral("Ä%1").arg(i)) << i;
        }
    }
}

TEST(TraceFormat, MissingKeysMeanNullOrEmpty) {
    // A tick holding only t: every optional part is empty, the error and the thermal state are 0,
    // and low power is false.
    const TraceTick tick = parseTick(R"({"t":2.5})");
    EXPECT_EQ(tick.t, 2.5);
    EXPECT_FALSE(tick.registry);
    EXPECT_TRUE(tick.powerSources.empty());
    EXPECT_FALSE(tick.adapterDetails);
    EXPECT_FALSE(tick.chargeStatus);
    EXPECT_EQ(tick.chargeStatusError, 0);
    EXPECT_TRUE(tick.readings.empty());
    EXPECT_EQ(tick.thermalState, 0);
    EXPECT_FALSE(tick.lowPowerMode);
    EXPECT_FALSE(tick.devices) << "a missing device list is not an empty one";
    // An explicit empty devices array parses to an empty list that is present, unlike a missing
    // key.
    EXPECT_EQ(parseTick(R"({"t":0,"devices":[]})").devices,
              std::optional<std::vector<PropertyDictionary>>(std::vector<PropertyDictionary>{}));
}

TEST(TraceFormat, ReadingsTakeTheirPositionAsIndexAndUnknownUsagesAsOther) {
    // The first reading has no index and takes its position 0, and kind 3 gives voltage. The
    // second has index 7, and kind 4 comes back as other. The third takes position 2, and kind 5
    // gives temperature.
    const TraceTick tick = parseTick(
        R"({"t":0,"readings":[{"name":"Charger VQ0u","kind":3,"value":20},)"
        R"({"name":"fan","kind":4,"value":0.5,"index":7},{"kind":5,"value":30.5}]})");
    ASSERT_EQ(tick.readings.size(), 3u);
    EXPECT_EQ(tick.readings[0], (Reading{QStringLiteral("Charger VQ0u"), Reading::Kind::voltage, 20.0, 0}));
    EXPECT_EQ(tick.readings[1], (Reading{QStringLiteral("fan"), Reading::Kind::other, 0.5, 7}));
    EXPECT_EQ(tick.readings[2], (Reading{QString(), Reading::Kind::temperature, 30.5, 2}));
}

TEST(TraceFormat, WrittenTicksReadBackUnchanged) {
    // Fills every field with values that are hard to print: a whole float, 0.1, 1e300 and the
    // smallest subnormal 5e-324, bytes, a fractional date, a key with quotes and a newline, a text
    // with a tab and a non-ASCII letter, a nested list, an empty charge-status dictionary and a
    // reading of -0.0.
    TraceTick tick;
    tick.t = 12.0;
    tick.registry = PropertyDictionary{
        {QStringLiteral("int"), std::int64_t{-7}},
        {QStringLiteral("whole float"), 3.0},
        {QStringLiteral("tenth"), 0.1},
        {QStringLiteral("huge"), 1e300},
        {QStringLiteral("tiny"), 5e-324},
        {QStringLiteral("bytes"), QByteArray("\x00\x10", 2)},
        {QStringLiteral("date"), Timestamp::fromSince2001(731927640.25)},
        {QStringLiteral("text \"quoted\"\n"), QStringLiteral("tab\there ✓")},
        {QStringLiteral("nested"),
         PropertyList{PropertyDictionary{{QStringLiteral("Index"), std::int64_t{3}}}, true}}};
    tick.powerSources = {PropertyDictionary{{QStringLiteral("Type"), QStringLiteral("InternalBattery")}}};
    tick.chargeStatus = PropertyDictionary{};
    tick.chargeStatusError = -536870212;
    tick.readings = {{QStringLiteral("a"), Reading::Kind::current, 1.0, 0},
                     {QStringLiteral("b"), Reading::Kind::other, -0.0, 5}};
    tick.thermalState = 4;
    tick.lowPowerMode = true;
    tick.devices = std::vector<PropertyDictionary>{
        PropertyDictionary{{QStringLiteral("percentCharge"), std::int64_t{80}}}};

    const QByteArray line = writeTraceTick(tick);
    // The written tick is a single line, and it parses back equal to the original.
    EXPECT_FALSE(line.contains('\n'));
    EXPECT_EQ(parseTick(line), tick) << line.toStdString();

    // With devices unset, the written line parses back with no device list rather than an empty
    // one.
    tick.devices.reset();
    EXPECT_EQ(parseTick(writeTraceTick(tick)).devices, std::nullopt);
}

// NaN and infinity have no JSON number form, so they go through markers. NaN is checked with isnan
// because it never compares equal.
TEST(TraceFormat, NonFiniteFloatsSurviveAsMarkers) {
    TraceTick tick;
    tick.registry = PropertyDictionary{
        {QStringLiteral("nan"), std::numeric_limits<double>::quiet_NaN()},
        {QStringLiteral("inf"), std::numeric_limits<double>::infinity()}};
    const TraceTick back = parseTick(writeTraceTick(tick));
    ASSERT_TRUE(back.registry);
    EXPECT_TRUE(std::isnan(*back.registry->at(QStringLiteral("nan")).floating()));
    EXPECT_EQ(*back.registry->at(QStringLiteral("inf")).floating(),
              std::numeric_limits<double>::infinity());
}

// A whole float gets a fraction, such as 1.0 rather than 1, so it reads back as a float and not an
// integer. The sign of -0.0 is kept, and NaN gives an empty text.
TEST(TraceFormat, FloatsAlwaysHaveAFractionOrExponent) {
    EXPECT_EQ(jsonFloatText(1.0), "1.0");
    EXPECT_EQ(jsonFloatText(-0.0), "-0.0");
    EXPECT_EQ(jsonFloatText(0.1), "0.1");
    EXPECT_EQ(jsonFloatText(1e21), "1e+21");
    EXPECT_EQ(jsonFloatText(std::nan("")), "");
}

TEST(TraceFormat, HeaderDefaultsAndRoundTrip) {
    // A header with only the version and start: demo is off, all three readers are on, and device
    // form and system are absent.
    auto parsed = parseTraceHeader(R"({"corvaneTrace":1,"startedAt":700000000})");
    ASSERT_TRUE(std::holds_alternative<TraceHeader>(parsed));
    const TraceHeader header = std::get<TraceHeader>(parsed);
    EXPECT_EQ(header.startedAt, Timestamp::fromSince2001(700000000.0));
    EXPECT_FALSE(header.demo);
    EXPECT_TRUE(header.battery && header.sensors && header.accessories);
    EXPECT_FALSE(header.deviceForm);
    EXPECT_FALSE(header.model) << "a trace that does not name its machine has no model";
    EXPECT_FALSE(header.system);

    // Every header field is set away from its default, including quotes in the description, and
    // the written header must parse back equal.
    TraceHeader other{Timestamp::fromSince2001(1.5), QStringLiteral("desk \"lab\""), true, false,
                      true, false, std::int64_t{2}, true, DeviceForm::laptop,
                      QStringLiteral("LENOVO ThinkPad T14"), QStringLiteral("Debian 12, Linux 6.1")};
    auto back = parseTraceHeader(writeTraceHeader(other));
    ASSERT_TRUE(std::holds_alternative<TraceHeader>(back));
    EXPECT_EQ(std::get<TraceHeader>(back), other);
}

struct BadLine {
    const char* label;
    const char* line;
    const char* expected; // a part of the message
};

class MalformedHeader : public ::testing::TestWithParam<BadLine> {};

// Each bad header must fail with a message that contains the given fragment.
TEST_P(MalformedHeader, SaysWhatIsWrong) {
    auto parsed = parseTraceHeader(GetParam().line);
    ASSERT_TRUE(std::holds_alternative<TraceError>(parsed)) << GetParam().line;
    EXPECT_TRUE(std::get<TraceError>(parsed).message.contains(QString::fromUtf8(GetParam().expected)))
        << std::get<TraceError>(parsed).message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedHeader,
    ::testing::Values(
        BadLine{"tickInsteadOfHeader", R"({"t":0})", "not a Corvane trace header"},
        BadLine{"laterVersion", R"({"corvaneTrace":2,"startedAt":0})", "version 2"},
        BadLine{"noStartedAt", R"({"corvaneTrace":1})", "\"startedAt\""},
        BadLine{"demoNotBoolean", R"({"corvaneTrace":1,"startedAt":0,"demo":"yes"})", "\"demo\""},
        BadLine{"unknownDeviceForm", R"({"corvaneTrace":1,"startedAt":0,"deviceForm":"tablet"})",
                "\"deviceForm\" must be"},
        BadLine{"deviceFormNotText", R"({"corvaneTrace":1,"startedAt":0,"deviceForm":3})",
                "\"deviceForm\" must be"},
        BadLine{"modelNotText", R"({"corvaneTrace":1,"startedAt":0,"model":7})", "\"model\" must be text"},
        BadLine{"notAnObject", R"([1])", "not a JSON object"}),
    testing::ByLabel());

class MalformedTick : public ::testing::TestWithParam<BadLine> {};

// A line that parses gives an empty message, which contains no fragment, so the check fails for it
// too.
TEST_P(MalformedTick, SaysWhereTheFaultIs) {
    const QString message = tickError(GetParam().line);
    EXPECT_TRUE(message.contains(QString::fromUtf8(GetParam().expected)))
        << GetParam().line << " gave: " << message.toStdString();
}

// Messages name each key in quotes and each list position in brackets, as in "a" "b"[1]. Integers
// beyond the signed 64-bit range and charge errors beyond 32 bits are refused, and a reading kind
// of 2.0 is refused because kinds must be integers.
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedTick,
    ::testing::Values(
        BadLine{"notJson", R"({"t":0,"registry":{"a":1})",
                "not valid JSON"},
        BadLine{"noTime", R"({"registry":{}})",
                "no \"t\""},
        BadLine{"timeNotANumber", R"({"t":"soon"})",
                "\"t\""},
        BadLine{"registryNotAnObject", R"({"t":0,"registry":[1]})",
                "\"registry\" must be an object or null"},
        BadLine{"nullInList", R"({"t":0,"registry":{"a":{"b":[1,null]}}})",
                "\"a\" \"b\"[1] is null"},
        BadLine{"integerTooLarge", R"({"t":0,"registry":{"a":18446744073709551615}})",
                "64-bit signed range"},
        BadLine{"badBase64", R"({"t":0,"adapterDetails":{"x":{"$data":"@@"}}})",
                "\"x\" \"$data\" is not valid base64"},
        BadLine{"badDate", R"({"t":0,"chargeStatus":{"x":{"$date":"today"}}})",
                "\"$date\""},
        BadLine{"powerSourceNotAnObject", R"({"t":0,"powerSources":[{},3]})",
                "\"powerSources\"[1] must be an object"},
        BadLine{"readingWithoutValue", R"({"t":0,"readings":[{"name":"x","kind":3}]})",
                "\"readings\"[0] has no \"value\""},
        BadLine{"laterReadingWithoutValue",
                R"({"t":0,"readings":[{"name":"x","value":1},{"name":"x"}]})",
                "\"readings\"[1] has no \"value\""},
        BadLine{"readingKindNotInteger", R"({"t":0,"readings":[{"kind":2.0,"value":1}]})",
                "\"kind\" must be an integer"},
        BadLine{"errorOutOfRange", R"({"t":0,"chargeStatusError":4294967296})",
                "32-bit"},
        BadLine{"thermalStateFraction", R"({"t":0,"thermalState":1.5})",
                "\"thermalState\""},
        BadLine{"devicePropertiesNotAnObject", R"({"t":0,"devices":[{"properties":[]}]})",
                "\"devices\"[0] \"properties\" must be an object"},
        BadLine{"devicesNotAList", R"({"t":0,"devices":{}})",
                "\"devices\" must be an array"}),
    testing::ByLabel());

// prettyJson indents by two spaces and puts a space after each colon. It leaves everything inside
// strings unchanged, including commas, braces and escaped quotes, and keeps number spellings such
// as 2.50. Empty objects and arrays stay on one line.
TEST(JsonLayout, PrettyPrintingKeepsStringsAndNumbersByteForByte) {
    const QByteArray compact = R"({"a":[1,2.50,{}],"b":"x, {y}: \"z\"","c":[]})";
    const QByteArray pretty = prettyJson(compact);
    EXPECT_EQ(pretty, "{\n  \"a\": [\n    1,\n    2.50,\n    {}\n  ],\n  \"b\": \"x, {y}: \\\"z\\\"\",\n"
                      "  \"c\": []\n}");
}

} // namespace
} // namespace corvane
