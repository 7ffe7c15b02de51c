/*
 * Tests the JSON form of charge sessions. encodeSessions returns an optional compact document and
 * fails as a whole on any non-finite number. encodeWritableSessions instead leaves out the
 * sessions it cannot write and counts them. decodeSessions returns an optional list that fails as
 * a whole on any malformed or mistyped input. The first half builds ChargeSession values directly
 * and checks exact round trips, omitted optional keys and canonical text. The second half builds
 * documents as text, editing baseline member lists with with() and without(), so each accepted or
 * rejected document differs from a known good one in one place.
 */
#include "sessions/session_json.h"

#include "param_names.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace corvane;

namespace {

// Every value is derived from offset so the samples differ. Offset 5 gives inputWatts 18.25 + 5/7
// and percent 40, since 5/60 truncates to 0. throttled is true for even whole offsets: 0 and
// 10.000000000000002 (truncated to 10) give true, 5 gives false.
ChargeSample sample(double offset, bool withTemperatures) {
    ChargeSample s;
    s.offset = offset;
    s.inputWatts = 18.25 + offset / 7.0;
    s.batteryWatts = 15.1 - offset / 11.0;
    s.percent = 40 + static_cast<std::int64_t>(offset / 60.0);
    if (withTemperatures) {
        s.batteryTemperature = 31.7 + offset / 1000.0;
        s.hottestTemperature = 44.03;
    }
    s.throttled = static_cast<std::int64_t>(offset) % 2 == 0;
    return s;
}

// A finished session with every optional value present.
ChargeSession fullSession() {
    ChargeSession s;
    s.id = QUuid::fromString(QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301"));
    // The fractional timestamps and totals such as 4321.0 / 3.0 need all their digits to survive
    // encoding, which the round-trip test checks bit for bit.
    s.start = Timestamp::fromSince2001(734567890.123456);
    s.end = Timestamp::fromSince2001(734571490.987654);
    s.startPercent = 12;
    s.endPercent = 97;
    s.totals = {31.415926535897931, 27.18281828, 4321.0 / 3.0, 3599.5};
    s.samples = {sample(0, true), sample(5, false), sample(10.000000000000002, true)};
    // This value differs from 30 only in its last bits, so text cut short of full precision would
    // read back as 30.
    s.peakInputWatts = 29.999999999999996;
    // A tiny but nonzero value, so an encoder that rounded it to 0 would fail the memcmp check.
    s.peakBatteryWatts = 1e-300;
    s.peakBatteryTemperature = -0.5;
    // Quotes, a backslash, a newline, a tab, a control character and non-ASCII text all have to be
    // escaped and read back unchanged.
    s.adapterName = QStringLiteral("Ünïcode \"30W\" \\ USB-C\n\t\x01 ⚡");
    s.adapterRatedWatts = 30.0;
    s.isWireless = true;
    s.throttledSeconds = 1.0 / 3.0;
    return s;
}

// An open session without any of its four optional values.
ChargeSession bareSession() {
    ChargeSession s;
    // A random id is enough here since no test compares it with a literal.
    s.id = QUuid::createUuid();
    s.start = Timestamp::fromSince2001(1.5);
    // -1 and the largest int64 are the integer edges; the canonical-form test expects both written
    // without a fraction.
    s.startPercent = -1;
    s.endPercent = std::numeric_limits<std::int64_t>::max();
    s.samples = {sample(0, false)};
    return s;
}

// A parse error fails the test without stopping it and prints the first 200 bytes. Anything that
// is not an array gives an empty array.
QJsonArray parsed(const QByteArray& document) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(document, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << document.left(200).toStdString();
    return doc.array();
}

} // namespace

TEST(SessionJson, RoundTripIsExact) {
    const std::vector<ChargeSession> sessions = {fullSession(), bareSession()};
    const auto encoded = encodeSessions(sessions);
    ASSERT_TRUE(encoded);
    const auto decoded = decodeSessions(*encoded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, sessions);
    // Equal values must hash equal, including after a decode.
    EXPECT_EQ(std::hash<ChargeSession>{}((*decoded)[0]), std::hash<ChargeSession>{}(sessions[0]));
    // Bit for bit, not just equal: the shortest text still reads back to the same double.
    EXPECT_EQ(std::memcmp(&(*decoded)[0].peakBatteryWatts, &sessions[0].peakBatteryWatts,
                          sizeof(double)),
              0);
    // And once more through the encoder: same bytes.
    EXPECT_EQ(encodeSessions(*decoded), encoded);
}

TEST(SessionJson, EmptyListIsAnEmptyArray) {
    // The empty list encodes as exactly "[]" with no whitespace, and "[]" reads back as an empty
    // list.
    EXPECT_EQ(encodeSessions({}), QByteArray("[]"));
    const auto decoded = decodeSessions("[]");
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->empty());
}

TEST(SessionJson, AbsentOptionalsLeaveTheirKeysOut) {
    const auto encoded = encodeSessions({bareSession(), fullSession()});
    ASSERT_TRUE(encoded);
    const QJsonArray array = parsed(*encoded);
    ASSERT_EQ(array.size(), 2);

    const QJsonObject bare = array[0].toObject();
    // The four optional session values are left out as keys, not written as null.
    for (const char* key : {"end", "peakBatteryTemperature", "adapterName", "adapterRatedWatts"}) {
        EXPECT_FALSE(bare.contains(QLatin1String(key))) << key;
    }
    const QJsonObject bareSample = bare[QLatin1String("samples")].toArray()[0].toObject();
    EXPECT_FALSE(bareSample.contains(QLatin1String("batteryTemperature")));
    EXPECT_FALSE(bareSample.contains(QLatin1String("hottestTemperature")));
    // With both temperatures absent, a sample keeps only offset, inputWatts, batteryWatts, percent
    // and throttled.
    EXPECT_EQ(bareSample.keys().size(), 5);

    QStringList fullKeys = array[1].toObject().keys();
    fullKeys.sort();
    // The keys are sorted before comparing, so this pins the full set of fourteen names without
    // pinning their order.
    EXPECT_EQ(fullKeys.join(u','),
              QStringLiteral("adapterName,adapterRatedWatts,end,endPercent,id,isWireless,"
                             "peakBatteryTemperature,peakBatteryWatts,peakInputWatts,samples,"
                             "start,startPercent,throttledSeconds,totals"));
    QStringList totalsKeys = array[1].toObject()[QLatin1String("totals")].toObject().keys();
    totalsKeys.sort();
    EXPECT_EQ(totalsKeys.join(u','), QStringLiteral("batteryMilliAmpHours,batteryWattHours,"
                                                    "inputWattHours,integratedSeconds"));
}

TEST(SessionJson, WritesCompactCanonicalForm) {
    ChargeSession s = bareSession();
    // Input given with braces still encodes unbraced and in upper case.
    s.id = QUuid::fromString(QStringLiteral("{3f2504e0-4f89-41d3-9a0c-0305e82c3301}"));
    const auto encoded = encodeSessions({s});
    ASSERT_TRUE(encoded);
    const std::string text = encoded->toStdString();
    // bareSession has no adapter name, so any space, newline or tab found would come from
    // formatting.
    EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301")"), std::string::npos);
    // 2001-01-01 00:00:01.5 UTC.
    EXPECT_NE(text.find(R"("start":1.5,)"), std::string::npos) << text;
    // Integers carry no fraction.
    EXPECT_NE(text.find(R"("startPercent":-1,"endPercent":9223372036854775807,)"),
              std::string::npos);
    // sample(0, ...) gives percent 40, written as an integer.
    EXPECT_NE(text.find(R"("percent":40,)"), std::string::npos);
}

TEST(SessionJson, NonFiniteNumberFailsTheWholeEncoding) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each entry puts the bad value in a different place: required and optional fields, top level,
    // totals and samples. Lambdas without captures convert to these function pointers.
    const std::vector<std::pair<const char*, void (*)(ChargeSession&, double)>> edits = {
        {"start", [](ChargeSession& s, double v) { s.start.seconds = v; }},
        {"end", [](ChargeSession& s, double v) { s.end = Timestamp{v}; }},
        {"totals", [](ChargeSession& s, double v) { s.totals.integratedSeconds = v; }},
        {"sample", [](ChargeSession& s, double v) { s.samples.back().inputWatts = v; }},
        {"sample optional", [](ChargeSession& s, double v) { s.samples[0].hottestTemperature = v; }},
        {"peak optional", [](ChargeSession& s, double v) { s.peakBatteryTemperature = v; }},
        {"rated watts", [](ChargeSession& s, double v) { s.adapterRatedWatts = v; }},
        {"throttled", [](ChargeSession& s, double v) { s.throttledSeconds = v; }},
    };
    for (const auto& [name, edit] : edits) {
        for (const double bad : {nan, inf, -inf}) {
            ChargeSession broken = fullSession();
            edit(broken, bad);
            // bareSession() comes first and is valid on its own, yet the whole encoding must still
            // fail.
            EXPECT_FALSE(encodeSessions({bareSession(), broken})) << name << " " << bad;
        }
    }
}

// The store writes what it can: a session holding a number that is not finite is left
// out, wherever it stands in the list, and the others make a document that reads back.
struct WritableCase {
    const char* label;
    // true makes that session unwritable; the order gives the position of each broken one.
    std::vector<bool> broken; // per session, in order
};

class WritableSessions : public ::testing::TestWithParam<WritableCase> {};

TEST_P(WritableSessions, LeaveOutTheUnwritableAndKeepTheRest) {
    std::vector<ChargeSession> sessions;
    std::vector<ChargeSession> expected;
    for (const bool broken : GetParam().broken) {
        ChargeSession s = fullSession();
        // A fresh id per session keeps the survivors distinct when compared with the expected
        // list.
        s.id = QUuid::createUuid();
        // One infinite value deep in a sample is enough to make the whole session unwritable.
        if (broken) s.samples[1].batteryWatts = std::numeric_limits<double>::infinity();
        else expected.push_back(s);
        sessions.push_back(std::move(s));
    }
    std::vector<const ChargeSession*> pointers;
    for (const ChargeSession& s : sessions) pointers.push_back(&s);
    std::size_t skipped = 0;
    // skipped receives how many sessions were left out; the result is always a document, never a
    // failure.
    const QByteArray document = encodeWritableSessions(pointers, &skipped);
    EXPECT_EQ(skipped, sessions.size() - expected.size());
    const auto decoded = decodeSessions(document);
    ASSERT_TRUE(decoded) << document.toStdString();
    EXPECT_EQ(*decoded, expected);
    if (!expected.empty()) {
        // When something survives, the bytes must equal the strict encoding of the survivors
        // alone, so a left-out session leaves no trace. The case where every session is broken is
        // checked only by decoding, to an empty list.
        EXPECT_EQ(document, *encodeSessions(expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WritableSessions,
    ::testing::Values(WritableCase{"allWritable", {false, false}},
                      WritableCase{"first", {true, false, false}},
                      WritableCase{"middle", {false, true, false}},
                      WritableCase{"last", {false, false, true}},
                      WritableCase{"every", {true, true}}),
    corvane::testing::ByLabel());

// ---------------------------------------------------------------------------------------
// Reading: documents built key by key so that each case changes one thing.
// ---------------------------------------------------------------------------------------

namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

std::string object(const Members& members) {
    std::string out = "{";
    for (const auto& [key, value] : members) {
        if (out.size() > 1) {
            out += ',';
        }
        out += '"' + key + "\":" + value;
    }
    return out + '}';
}

// Takes members by value so the baselines are never changed. The first matching key gets the new
// value in place, keeping its position; otherwise the pair is appended.
Members with(Members members, const std::string& key, const std::string& value) {
    for (auto& member : members) {
        if (member.first == key) {
            member.second = value;
            return members;
        }
    }
    members.emplace_back(key, value);
    return members;
}

Members without(Members members, const std::string& key) {
    // Removes every member with that key, not just the first.
    std::erase_if(members, [&](const auto& m) { return m.first == key; });
    return members;
}

// The baseline sample with all seven keys, both temperatures included.
Members sampleMembers() {
    return {{"offset", "5"},      {"inputWatts", "12.5"},          {"batteryWatts", "11.25"},
            {"percent", "42"},    {"batteryTemperature", "30.5"},  {"hottestTemperature", "41"},
            {"throttled", "false"}};
}

Members totalsMembers() {
    return {{"inputWattHours", "1.5"},
            {"batteryWattHours", "1.25"},
            {"batteryMilliAmpHours", "300"},
            {"integratedSeconds", "600"}};
}

// The baseline session with all fourteen keys; by default its samples array holds one baseline
// sample.
Members sessionMembers(const std::string& samples = "[" + object(sampleMembers()) + "]") {
    return {{"id", "\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\""},
            {"start", "700000000.25"},
            {"end", "700000600.25"},
            {"startPercent", "20"},
            {"endPercent", "80"},
            {"totals", object(totalsMembers())},
            {"samples", samples},
            {"peakInputWatts", "20"},
            {"peakBatteryWatts", "18"},
            {"peakBatteryTemperature", "33.5"},
            {"adapterName", "\"USB-C PD\""},
            {"adapterRatedWatts", "20"},
            {"isWireless", "false"},
            {"throttledSeconds", "0"}};
}

// A document of two sessions: a good one, then the one under test.
std::string documentWith(const Members& session) {
    // The good session first means a rejected case shows that one bad element fails the whole
    // document rather than being dropped.
    return "[" + object(sessionMembers()) + "," + object(session) + "]";
}

std::string withSample(const Members& sample) {
    // The sample under test is the second one, in the second session.
    return documentWith(sessionMembers("[" + object(sampleMembers()) + "," + object(sample) + "]"));
}

std::string withTotals(const Members& totals) {
    return documentWith(with(sessionMembers(), "totals", object(totals)));
}

std::string sessionWith(const std::string& key, const std::string& value) {
    return documentWith(with(sessionMembers(), key, value));
}

struct DocumentCase {
    std::string label;
    std::string document;
};

// gtest prints a case through this, so failures show only the label, not the long document.
std::ostream& operator<<(std::ostream& os, const DocumentCase& c) { return os << c.label; }

} // namespace

// Checks that the string builders themselves produce a document that decodes to the expected
// values, which the one-change cases rely on.
TEST(SessionJson, ReadsTheBuiltDocumentsBaseline) {
    const auto decoded = decodeSessions(QByteArray::fromStdString(documentWith(sessionMembers())));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 2U);
    const ChargeSession& s = (*decoded)[1];
    // QUuid prints lower case, so the upper-case text in the document is compared in lower case.
    EXPECT_EQ(s.id.toString(QUuid::WithoutBraces), QStringLiteral("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"));
    EXPECT_EQ(s.start.seconds, 700000000.25);
    EXPECT_EQ(s.end, Timestamp{700000600.25});
    EXPECT_EQ(s.endPercent, 80);
    // EnergyTotals takes inputWattHours, batteryWattHours, batteryMilliAmpHours and
    // integratedSeconds in that order, matching totalsMembers().
    EXPECT_EQ(s.totals, (EnergyTotals{1.5, 1.25, 300, 600}));
    ASSERT_EQ(s.samples.size(), 1U);
    EXPECT_EQ(s.samples[0].percent, 42);
    EXPECT_EQ(s.samples[0].hottestTemperature, 41.0);
    EXPECT_EQ(s.adapterName, QStringLiteral("USB-C PD"));
    EXPECT_EQ(s.adapterRatedWatts, 20.0);
}

class AcceptedDocument : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(AcceptedDocument, Decodes) {
    EXPECT_TRUE(decodeSessions(QByteArray::fromStdString(GetParam().document)));
}

INSTANTIATE_TEST_SUITE_P(
    SessionJson, AcceptedDocument,
    ::testing::Values(
        DocumentCase{"KeysInAnyOrder",
                     documentWith([] {
                         Members m = sessionMembers();
                         std::reverse(m.begin(), m.end());
                         return m;
                     }())},
        DocumentCase{"UnknownKeysIgnored",
                     sessionWith("color", R"({"a":[1,2.5e3,{"b":null}],"c":"\u00e9\"","d":true})")},
        DocumentCase{"UnknownSampleKey", withSample(with(sampleMembers(), "note", "[]"))},
        DocumentCase{"FourOptionalsMissing",
                     documentWith(without(without(without(without(sessionMembers(), "end"),
                                                          "peakBatteryTemperature"),
                                                  "adapterName"),
                                          "adapterRatedWatts"))},
        DocumentCase{"SampleTemperaturesMissing",
                     withSample(without(without(sampleMembers(), "batteryTemperature"),
                                        "hottestTemperature"))},
        DocumentCase{"Whitespace", " \n[ " + object(sessionMembers()) + " ]\r\n\t"},
        DocumentCase{"LowerCaseUuid", sessionWith("id", R"("e621e1f8-c36c-495a-93fc-0c247a3e6e5f")")},
        DocumentCase{"EscapedKey", documentWith([] {
                         Members m = without(sessionMembers(), "start");
                         m.emplace_back("st\\u0061rt", "1");
                         return m;
                     }())},
        DocumentCase{"IntegerLiteralForFloat", sessionWith("start", "-3")},
        DocumentCase{"ExponentForFloat", sessionWith("peakInputWatts", "2E+1")},
        DocumentCase{"WholeFloatForInteger", sessionWith("startPercent", "3.0")},
        DocumentCase{"WholeExponentForInteger", sessionWith("endPercent", "1e2")},
        DocumentCase{"SmallestInteger", sessionWith("endPercent", "-9223372036854775808")},
        DocumentCase{"EmptySamples", sessionWith("samples", "[]")},
        DocumentCase{"NestedUnknownValue",
                     sessionWith("extra", std::string(200, '[') + "{}" + std::string(200, ']'))}),
    corvane::testing::ByLabel());

class RejectedDocument : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(RejectedDocument, FailsAsAWhole) {
    EXPECT_FALSE(decodeSessions(QByteArray::fromStdString(GetParam().document)));
}

// Rejected cases show the limits. An unknown value 2000 deep fails where 200 deep passes.
// 9223372036854775808 is one above the int64 maximum and 1e19 is above it too. 1e400 overflows a
// double. An id must be 36 hex characters with hyphens and no braces.
INSTANTIATE_TEST_SUITE_P(
    SessionJson, RejectedDocument,
    ::testing::Values(
        // Not JSON, or not the array of sessions.
        DocumentCase{"Empty", ""},
        DocumentCase{"Text", "charge sessions"},
        DocumentCase{"Truncated", documentWith(sessionMembers()).substr(0, 300)},
        DocumentCase{"Object", object(sessionMembers())},
        DocumentCase{"Null", "null"},
        DocumentCase{"TrailingContent", "[] []"},
        DocumentCase{"TrailingComma", "[" + object(sessionMembers()) + ",]"},
        DocumentCase{"ElementNotObject", "[" + object(sessionMembers()) + ",1]"},
        DocumentCase{"InvalidUtf8", sessionWith("adapterName", "\"\xC3\x28\"")},
        DocumentCase{"BadEscape", sessionWith("adapterName", R"("\q")")},
        DocumentCase{"MalformedUnknownValue", sessionWith("extra", "tru")},
        DocumentCase{"UnclosedUnknownValue", sessionWith("extra", "[1,{\"a\":2]")},
        DocumentCase{"TooDeepUnknownValue",
                     sessionWith("extra", std::string(2000, '[') + std::string(2000, ']'))},
        // A required key missing.
        DocumentCase{"NoThrottledSeconds", documentWith(without(sessionMembers(), "throttledSeconds"))},
        DocumentCase{"NoId", documentWith(without(sessionMembers(), "id"))},
        DocumentCase{"NoSamples", documentWith(without(sessionMembers(), "samples"))},
        DocumentCase{"NoTotalsKey", withTotals(without(totalsMembers(), "integratedSeconds"))},
        DocumentCase{"NoSampleThrottled", withSample(without(sampleMembers(), "throttled"))},
        DocumentCase{"NoSamplePercent", withSample(without(sampleMembers(), "percent"))},
        // A wrong type or a value the field cannot hold.
        DocumentCase{"NullRequired", sessionWith("start", "null")},
        DocumentCase{"StringForNumber", sessionWith("peakInputWatts", "\"20\"")},
        DocumentCase{"NumberForBool", sessionWith("isWireless", "0")},
        DocumentCase{"BoolForNumber", sessionWith("throttledSeconds", "false")},
        DocumentCase{"NumberForText", sessionWith("adapterName", "20")},
        DocumentCase{"ObjectForSamples", sessionWith("samples", object(sampleMembers()))},
        DocumentCase{"SampleNotObject", sessionWith("samples", "[[]]")},
        DocumentCase{"FractionForInteger", withSample(with(sampleMembers(), "percent", "42.5"))},
        DocumentCase{"IntegerTooLarge", sessionWith("endPercent", "9223372036854775808")},
        DocumentCase{"IntegerFloatTooLarge", sessionWith("endPercent", "1e19")},
        DocumentCase{"FloatOutOfRange", sessionWith("start", "1e400")},
        DocumentCase{"WrongTypeInSample", withSample(with(sampleMembers(), "hottestTemperature", "\"hot\""))},
        DocumentCase{"WrongTypeInTotals", withTotals(with(totalsMembers(), "inputWattHours", "[]"))},
        DocumentCase{"NumberForUuid", sessionWith("id", "42")},
        DocumentCase{"UuidNotHex", sessionWith("id", R"("G621E1F8-C36C-495A-93FC-0C247A3E6E5F")")},
        DocumentCase{"UuidWithBraces", sessionWith("id", R"("{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}")")},
        DocumentCase{"UuidNoHyphens", sessionWith("id", R"("E621E1F8C36C495A93FC0C247A3E6E5F")")},
        DocumentCase{"UuidShort", sessionWith("id", R"("E621E1F8-C36C-495A-93FC-0C247A3E6E5")")},
        // The same key twice: which value was meant cannot be told.
        DocumentCase{"DuplicateKey", documentWith([] {
                         Members m = sessionMembers();
                         // A second "start" is appended after the first, so the same key appears
                         // twice in one object.
                         m.emplace_back("start", "5");
                         return m;
                     }())}),
    corvane::testing::ByLabel());

TEST(SessionJson, NullOptionalsReadAsAbsent) {
    // Both sample temperatures are written as explicit nulls.
    Members session = sessionMembers("[" + object(with(with(sampleMembers(), "batteryTemperature", "null"),
                                                       "hottestTemperature", "null")) +
                                     "]");
    for (const char* key : {"end", "peakBatteryTemperature", "adapterName", "adapterRatedWatts"}) {
        // Each of the four optional session keys is set to null; all six nulls must read as
        // absent, not fail.
        session = with(session, key, "null");
    }
    const auto decoded = decodeSessions(QByteArray::fromStdString("[" + object(session) + "]"));
    ASSERT_TRUE(decoded);
    const ChargeSession& s = decoded->front();
    EXPECT_FALSE(s.end);
    EXPECT_FALSE(s.peakBatteryTemperature);
    EXPECT_FALSE(s.adapterName);
    EXPECT_FALSE(s.adapterRatedWatts);
    EXPECT_FALSE(s.samples[0].batteryTemperature);
    EXPECT_FALSE(s.samples[0].hottestTemperature);
}

TEST(SessionJson, NumbersReadAsTheirValues) {
    // 3.0 must read as the integer 3 and 1e2 as 100; a fraction such as 42.5 is rejected
    // elsewhere.
    const auto decoded = decodeSessions(QByteArray::fromStdString(
        "[" +
        object(with(with(with(sessionMembers(), "start", "1.5"), "startPercent", "3.0"),
                    "endPercent", "1e2")) +
        "]"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->front().start, Timestamp::fromSince2001(1.5));
    // start counts seconds since 2001-01-01 UTC, so 1.5 is 00:00:01.500 on that day.
    EXPECT_EQ(decoded->front().start.toDateTime(),
              QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1, 500), Qt::UTC));
    EXPECT_EQ(decoded->front().startPercent, 3);
    EXPECT_EQ(decoded->front().endPercent, 100);
}

TEST(SessionJson, ReadsWithoutSpareRoomAfterTheText) {
    // A byte array that points at foreign memory has no room after it to read into.
    const std::string text = "[" + object(sessionMembers()) + "]";
    // fromRawData wraps the string's bytes without copying, so the decoder must stay within the
    // given length and not rely on a terminator after it.
    const QByteArray raw = QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
    EXPECT_TRUE(decodeSessions(raw));
}

struct FractionCase {
    const char* label;
    // For a closed session span is end minus start; for an open one it is how far now lies past
    // start. Either may be zero or negative.
    double span;
    double throttled;
    bool open;
    double expected;
};

class ThrottledFraction : public ::testing::TestWithParam<FractionCase> {};

TEST_P(ThrottledFraction, IsShareOfSpanCappedAtOne) {
    const FractionCase& c = GetParam();
    ChargeSession s;
    s.start = Timestamp::fromSince2001(1000);
    if (!c.open) {
        s.end = s.start + c.span;
    }
    s.throttledSeconds = c.throttled;
    // A closed session gets now 5000 s past start, which must be ignored in favour of its end.
    const Timestamp now = s.start + (c.open ? c.span : 5000.0);
    EXPECT_DOUBLE_EQ(s.throttledFraction(now), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ChargeSession, ThrottledFraction,
    ::testing::Values(FractionCase{"Quarter", 600, 150, false, 0.25},
                    FractionCase{"Capped", 600, 900, false, 1.0},
                    FractionCase{"NoSpan", 0, 10, false, 0.0},
                    FractionCase{"EndBeforeStart", -60, 10, false, 0.0},
                    FractionCase{"OpenUsesNow", 400, 100, true, 0.25},
                    FractionCase{"OpenNowBeforeStart", -5, 100, true, 0.0}),
    corvane::testing::ByLabel());

TEST(ChargeSession, IdentityAndEqualityCoverEveryField) {
    const ChargeSession a = fullSession();
    ChargeSession b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<ChargeSession>{}(a), std::hash<ChargeSession>{}(b));
    // A change deep in one sample's optional temperature must change both equality and hash.
    b.samples[1].hottestTemperature = 40.0;
    EXPECT_NE(a, b);
    EXPECT_NE(std::hash<ChargeSession>{}(a), std::hash<ChargeSession>{}(b));
    b = a;
    // Clearing an optional string must also count as a difference.
    b.adapterName.reset();
    EXPECT_NE(a, b);
}
