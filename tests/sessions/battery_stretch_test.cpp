/*
 * Tests the figures and storage of BatteryStretch, a stretch spent on battery between two
 * percents. averageWatts divides the drawn energy by the measured seconds.
 * fullBatteryRuntimeSeconds scales that draw to the reported full energy when there is one, and
 * otherwise scales the observed time by the percent used. The codec round-trips stretches and
 * refuses malformed input. upsertStretch keeps a capped list, newest first, with one copy per id.
 */
#include "sessions/battery_stretch.h"
#include "param_names.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::testing::ByLabel;

namespace {

// Baseline: 90 to 70 percent over an hour observed, half of it measured with 6 Wh drawn and 25 W
// peak, and no full energy.
BatteryStretch stretch(double start = 1000.0) {
    BatteryStretch s;
    s.id = QUuid::createUuid();
    s.start = Timestamp::fromSince2001(start);
    s.end = s.start + 3600.0;
    s.startPercent = 90;
    s.endPercent = 70;
    s.observedSeconds = 3600.0;
    s.measuredSeconds = 1800.0;
    s.drawnWattHours = 6.0;
    s.peakWatts = 25.0;
    return s;
}

struct FigureCase {
    const char* label;
    BatteryStretch stretch;
    std::optional<double> average;
    std::optional<double> runtime;
};

class StretchFigures : public ::testing::TestWithParam<FigureCase> {};

TEST_P(StretchFigures, ComeFromWhatWasMeasuredOnly) {
    const BatteryStretch& s = GetParam().stretch;
    const auto average = s.averageWatts();
    ASSERT_EQ(average.has_value(), GetParam().average.has_value());
    if (average) EXPECT_NEAR(*average, *GetParam().average, 1e-9);
    const auto runtime = s.fullBatteryRuntimeSeconds();
    ASSERT_EQ(runtime.has_value(), GetParam().runtime.has_value());
    if (runtime) EXPECT_NEAR(*runtime, *GetParam().runtime, 1e-6);
    // drawn() must be present exactly when an average can be given.
    EXPECT_EQ(s.drawn().has_value(), average.has_value()) << "no draw measured, none shown";
}

BatteryStretch withFull(double wattHours) {
    BatteryStretch s = stretch();
    s.fullWattHours = wattHours;
    return s;
}
// Clears every measured figure but keeps the observed hour and the percents, so the runtime can
// still come from the percent route.
BatteryStretch unmeasured() {
    BatteryStretch s = stretch();
    s.measuredSeconds = 0;
    s.drawnWattHours = 0;
    s.peakWatts.reset();
    return s;
}
BatteryStretch fewPercent() {
    BatteryStretch s = stretch();
    s.endPercent = 87; // 3 % used: too few to scale to a whole battery
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StretchFigures,
    ::testing::Values(
        // 6 Wh over the half hour measured: 12 W. A 48 Wh battery lasts 4 h at that draw.
        FigureCase{"reported full energy", withFull(48.0), 12.0, 4 * 3600.0},
        // Without the battery's energy: 20 % in an hour observed, so 5 h for 100 %.
        FigureCase{"from the percent used", stretch(), 12.0, 5 * 3600.0},
        FigureCase{"too few percent to scale", fewPercent(), 12.0, std::nullopt},
        FigureCase{"no draw measured", unmeasured(), std::nullopt, 5 * 3600.0}),
    ByLabel{});

// unmeasured() has no peak, so the key must appear once. An infinite energy must make encoding
// fail. Decoding refuses a non-array, an empty object, a non-object element, non-JSON and an entry
// with id x.
TEST(BatteryStretchFile, KeepsEveryFigureAndIsStrict) {
    BatteryStretch bare = unmeasured();
    const auto bytes = encodeBatteryStretches({withFull(48.0), bare});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->count("peakWatts"), 1) << "absent for the stretch without a measured draw";
    const auto decoded = decodeBatteryStretches(*bytes);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 2u);
    EXPECT_EQ((*decoded)[1], bare);
    EXPECT_EQ((*decoded)[0].fullWattHours, 48.0);

    BatteryStretch infinite = stretch();
    infinite.drawnWattHours = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(encodeBatteryStretches({infinite}));
    for (const char* document : {"{}", "[{}]", "[1]", "nonsense",
                                 "[{\"id\":\"x\",\"start\":0,\"end\":1,\"startPercent\":1,"
                                 "\"endPercent\":1,\"observedSeconds\":1,\"measuredSeconds\":1,"
                                 "\"drawnWattHours\":1}]"}) {
        EXPECT_FALSE(decodeBatteryStretches(document)) << document;
    }
}

// older is saved, then newer, then older again with endPercent 60. That leaves 2 entries, newer
// first, with older's earlier copy replaced.
TEST(BatteryStretchFile, AStretchSavedAgainReplacesItsEarlierCopyNewestFirst) {
    std::vector<BatteryStretch> list;
    BatteryStretch older = stretch(0);
    BatteryStretch newer = stretch(10000);
    upsertStretch(list, older);
    upsertStretch(list, newer);
    older.endPercent = 60;
    upsertStretch(list, older);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, newer.id);
    EXPECT_EQ(list[1].endPercent, 60);
    // removeStretch reports whether the id was found, so a second removal returns false.
    EXPECT_TRUE(removeStretch(list, newer.id));
    EXPECT_FALSE(removeStretch(list, newer.id));
    // Adding the cap plus 5 later stretches leaves exactly kMaxBatteryStretches, with the latest
    // start, 20000 + cap + 4, at the front, so the oldest are dropped.
    for (int i = 0; i < int(kMaxBatteryStretches) + 5; ++i) {
        upsertStretch(list, stretch(20000 + i));
    }
    EXPECT_EQ(list.size(), kMaxBatteryStretches);
    EXPECT_EQ(list.front().start, Timestamp::fromSince2001(20000 + kMaxBatteryStretches + 4));
}

} // namespace
