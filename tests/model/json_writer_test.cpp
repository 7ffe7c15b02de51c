// The one JSON writer of the trace files, the session file and the --print document.
#include "model/json_writer.h"

#include "param_names.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace corvane {
namespace {

struct FloatCase {
    const char* label;
    double value;
    const char* marked; // as a trace writes it: an integer never looks like one
    const char* bare;   // as the session file writes it
};

class FloatForms : public ::testing::TestWithParam<FloatCase> {};

// Each value is checked in the default marked form and in the bare form, and the bare text must
// parse back to exactly the same double.
TEST_P(FloatForms, ShortestRoundTripInEitherForm) {
    JsonWriter marked;
    marked.value(GetParam().value);
    EXPECT_EQ(marked.data(), QByteArray(GetParam().marked));
    JsonWriter bare(JsonWriter::Floats::bare);
    bare.value(GetParam().value);
    EXPECT_EQ(bare.data(), QByteArray(GetParam().bare));
    EXPECT_EQ(bare.data().toDouble(), GetParam().value);
}

// 0.1 needs one digit while lastBit needs all seventeen significant digits, so the text length
// follows the value. Exponents carry a sign and two digits, as in 2.5e-07 and 1e+21.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatForms,
    ::testing::Values(FloatCase{"whole", 731927640.0, "731927640.0", "731927640"},
                      FloatCase{"negativeZero", -0.0, "-0.0", "-0"},
                      FloatCase{"fraction", 0.1, "0.1", "0.1"},
                      FloatCase{"tiny", 2.5e-7, "2.5e-07", "2.5e-07"},
                      FloatCase{"huge", 1e21, "1e+21", "1e+21"},
                      FloatCase{"lastBit", 29.999999999999996, "29.999999999999996",
                                "29.999999999999996"}),
    testing::ByLabel());

TEST(JsonWriter, IntegersStayIntegersInEitherForm) {
    JsonWriter w(JsonWriter::Floats::bare);
    // value(-7) goes to the int overload. The int64 minimum is written digit for digit, with no
    // float formatting even in the bare form.
    w.beginArray().value(std::int64_t{3}).value(-7).value(std::numeric_limits<std::int64_t>::min());
    w.endArray();
    EXPECT_EQ(w.data(), QByteArray("[3,-7,-9223372036854775808]"));
}

TEST(JsonWriter, ANonFiniteFloatIsNullAndRemembered) {
    // NaN and both infinities have no JSON form, so each one is written as null and sets the flag.
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()}) {
        JsonWriter w;
        w.beginObject().key("a").value(1.5);
        EXPECT_FALSE(w.wroteNonFinite());
        w.key("b").value(bad).endObject();
        EXPECT_TRUE(w.wroteNonFinite());
        EXPECT_EQ(w.data(), QByteArray(R"({"a":1.5,"b":null})"));
    }
}

// Taking back a part leaves a document as if the part had never been written: commas,
// open containers and the non-finite flag included.
TEST(JsonWriter, RewindTakesBackAPartWholly) {
    JsonWriter w;
    w.beginArray().value(1);
    // The mark is taken after the first element, so the part taken back includes the comma before
    // the object.
    const JsonWriter::Mark second = w.mark();
    w.beginObject().key("x").value(std::numeric_limits<double>::infinity()).endObject();
    ASSERT_TRUE(w.wroteNonFinite());
    w.rewind(second);
    // Rewinding restores the flag to what it was at the mark.
    EXPECT_FALSE(w.wroteNonFinite());
    w.value(2).endArray();
    EXPECT_EQ(w.data(), QByteArray("[1,2]"));

    JsonWriter first;
    first.beginArray();
    // The mark is taken straight after the opening bracket, so after the rewind the next value
    // must not be preceded by a comma.
    const JsonWriter::Mark empty = first.mark();
    first.value(1).value(2);
    first.rewind(empty);
    first.value(3).endArray();
    EXPECT_EQ(first.data(), QByteArray("[3]"));
}

TEST(JsonWriter, TextsAndKeysAreEscapedAlike) {
    // Holds a quote, a backslash, a newline, a tab, the control byte 0x01 and a three-byte UTF-8
    // sequence.
    const char* text = "say \"hi\"\\\n\t\x01 \xe2\x9a\xa1";
    JsonWriter w;
    w.beginObject().key(text).value(QString::fromUtf8(text)).endObject();
    EXPECT_EQ(w.data(), QByteArray(R"({"say \"hi\"\\\n\t\u0001 )"
                                   "\xe2\x9a\xa1"
                                   R"(":"say \"hi\"\\\n\t\u0001 )"
                                   "\xe2\x9a\xa1"
                                   R"("})"));
    EXPECT_FALSE(QJsonDocument::fromJson(w.data()).isNull());
}

TEST(JsonWriter, UuidsInTheCanonicalUpperCaseForm) {
    JsonWriter w;
    // The input is lower case and braced; the output is upper case, unbraced and quoted.
    w.value(QUuid::fromString(QStringLiteral("{3f2504e0-4f89-41d3-9a0c-0305e82c3301}")));
    EXPECT_EQ(w.data(), QByteArray(R"("3F2504E0-4F89-41D3-9A0C-0305E82C3301")"));
}

} // namespace
} // namespace corvane
