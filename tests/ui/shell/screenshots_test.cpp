#include "ui/shell/screenshots.h"

#include <gtest/gtest.h>
#include <limits>

namespace corvane::screenshots {
namespace {

// A layout: texts with their rectangles (x, y, width, height), and what a reader sees.
struct OrderCase {
    const char* name;
    std::vector<PlacedText> texts;
    QStringList expected;
};

PlacedText at(const char* text, double x, double y, double w, double h,
              double baseline = std::numeric_limits<double>::quiet_NaN()) {
    return {QString::fromUtf8(text), QRectF(x, y, w, h), baseline};
}

class ReadingOrder : public ::testing::TestWithParam<OrderCase> {};
TEST_P(ReadingOrder, TopToBottomThenLeftToRight) {
    EXPECT_EQ(readingOrder(GetParam().texts), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Layouts, ReadingOrder,
    ::testing::Values(
        OrderCase{"ColumnGivenOutOfOrder",
                  {at("third", 0, 40, 50, 16), at("first", 0, 0, 50, 16), at("second", 0, 20, 50, 16)},
                  {"first", "second", "third"}},
        OrderCase{"LabelAndValueOnOneLine",
                  {at("12 V", 300, 1, 40, 14), at("Voltage", 16, 0, 60, 16)},
                  {"Voltage", "12 V"}},
        // A large figure and its small unit share a baseline, so their tops differ.
        OrderCase{"LargeFigureWithSmallUnit",
                  {at("W", 120, 26, 16, 20), at("12.3", 16, 0, 100, 52), at("of", 140, 30, 14, 16)},
                  {"12.3", "W", "of"}},
        // A status over a smaller line at the left, a large percentage at the right:
        // the status and the percentage start together, the line below comes after.
        OrderCase{"TwoLinesBesideOneTallFigure",
                  {at("12.3 W in", 60, 20, 80, 14), at("64", 300, 0, 40, 36),
                   at("Charging", 60, 0, 80, 18)},
                  {"Charging", "64", "12.3 W in"}},
        // The small "%" on the large figure's baseline reaches down beside the second
        // line; it still reads with its figure.
        OrderCase{"UnitOnTheFiguresBaseline",
                  {at("61.2 W in", 60, 20.5, 80, 13, 31), at("%", 212, 14, 12, 17, 28),
                   at("Charging", 60, 1.5, 80, 17, 15), at("69", 170, 0, 40, 35, 28)},
                  {"Charging", "69", "%", "61.2 W in"}},
        OrderCase{"BarelyTouchingTextsAreTwoLines",
                  {at("below", 0, 15, 50, 16), at("above", 200, 0, 50, 16)},
                  {"above", "below"}},
        OrderCase{"NothingVisible", {}, {}}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace corvane::screenshots
