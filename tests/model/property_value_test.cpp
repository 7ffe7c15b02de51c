/*
 * Tests the rules that read typed values out of PropertyValue and PropertyDictionary. integerValue
 * truncates any number toward zero, counts true as 1 and saturates huge values, but rejects text
 * and NaN. flagValue and textValue read one key of a dictionary. PropertyValue equality keeps
 * integer and floating values apart and compares nested containers by content.
 */
#include "model/property_value.h"
#include "param_names.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace corvane;

namespace {

struct IntegerCase {
    const char* label;
    PropertyValue value;
    std::optional<std::int64_t> expected;
};

class IntegerRule : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerRule, GivesTruncatedIntegerForNumbersOnly) {
    EXPECT_EQ(integerValue(GetParam().value), GetParam().expected);
}

// -2.9 becomes -2, which shows truncation toward zero rather than flooring; 1e300 clamps to the
// largest int64.
INSTANTIATE_TEST_SUITE_P(
    Values, IntegerRule,
    ::testing::Values(IntegerCase{"integer", PropertyValue(std::int64_t{-500}), -500},
                      IntegerCase{"positiveFraction", PropertyValue(2.9), 2},
                      IntegerCase{"negativeFraction", PropertyValue(-2.9), -2},
                      IntegerCase{"boolTrue", PropertyValue(true), 1},
                      IntegerCase{"text", PropertyValue("12"), std::nullopt},
                      IntegerCase{"nan", PropertyValue(std::nan("")), std::nullopt},
                      IntegerCase{"huge", PropertyValue(1e300),
                                  std::numeric_limits<std::int64_t>::max()}),
    corvane::testing::ByLabel());

// Any nonzero number counts as true (0.5 does), while text, even "yes", counts as false.
TEST(FlagRule, BooleansNumbersAndOtherTypes) {
    PropertyDictionary dict{{QStringLiteral("t"), true},
                            {QStringLiteral("zero"), 0},
                            {QStringLiteral("half"), 0.5},
                            {QStringLiteral("text"), "yes"}};
    EXPECT_TRUE(flagValue(dict, QStringLiteral("t")));
    EXPECT_FALSE(flagValue(dict, QStringLiteral("zero")));
    EXPECT_TRUE(flagValue(dict, QStringLiteral("half")));
    EXPECT_FALSE(flagValue(dict, QStringLiteral("text")));
    EXPECT_FALSE(flagValue(dict, QStringLiteral("missing")));
    // A missing key and a null dictionary both give false rather than failing.
    EXPECT_FALSE(flagValue(nullptr, QStringLiteral("t")));
}

TEST(TextRule, OnlyTextGivesText) {
    PropertyDictionary dict{{QStringLiteral("s"), "USB-C"}, {QStringLiteral("n"), 3}};
    EXPECT_EQ(textValue(dict, QStringLiteral("s")), QStringLiteral("USB-C"));
    EXPECT_EQ(textValue(dict, QStringLiteral("n")), std::nullopt);
}

// 1 and 1.0 are unequal, but nested lists holding the same values compare and hash alike.
TEST(PropertyValue, IntegersAndFloatsStayDistinct) {
    EXPECT_FALSE(PropertyValue(1) == PropertyValue(1.0));
    PropertyValue nested(PropertyDictionary{{QStringLiteral("a"), PropertyList{1, 2.5}}});
    PropertyValue same(PropertyDictionary{{QStringLiteral("a"), PropertyList{1, 2.5}}});
    EXPECT_EQ(nested, same);
    EXPECT_EQ(nested.hash(), same.hash());
}

} // namespace
