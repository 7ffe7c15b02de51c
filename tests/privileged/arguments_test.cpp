/*
 * Checks the privileged helper's argument parser against a table of command lines, each marked
 * accepted or refused, and checks the percentage reader separately. parseArguments returns either
 * a command or an error text. For accepted set commands the end and start values are compared, and
 * every refused row must carry a non-empty error. The rows cover battery names that could leave
 * the supply class, malformed or out-of-range percentages, a start not below its end, and command
 * lines of the wrong shape.
 */
#include "privileged/charge_limit_arguments.h"
#include "privileged/percent.h"

#include "param_names.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvane::privileged {
namespace {

// A name of 65 plain letters holds no forbidden character, so refusing it shows the parser limits
// length on its own.
const std::string kOverlongName(65, 'A');

struct LineCase {
    const char* label;
    std::vector<std::string_view> args;
    bool accepted;
    // Compared only for accepted set rows; the other rows leave it 0.
    int end = 0;
    std::optional<int> start;
};

class CommandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLine, AcceptsOnlyPlainBatteryNamesAndPercentages) {
    const auto& c = GetParam();
    const auto parsed = parseArguments(c.args);
    // Streaming the error means a row refused by mistake reports the parser's reason.
    ASSERT_EQ(parsed.command.has_value(), c.accepted) << parsed.error;
    // Rows for full-once and apply-stored carry no limit to compare, so only set commands check
    // end and start.
    if (c.accepted && parsed.command->mode == Command::Mode::set) {
        EXPECT_EQ(parsed.command->end, c.end);
        EXPECT_EQ(parsed.command->start, c.start);
    }
    // Any refusal must explain itself; an empty error would leave the caller nothing to report.
    if (!c.accepted) {
        EXPECT_FALSE(parsed.error.empty());
    }
}

// Each row is named by its label, so a failure names its command line. The huge value 4294967376
// is 2^32 + 80, so a reader that cut it to 32 bits would wrongly accept 80.
INSTANTIATE_TEST_SUITE_P(
    Helper, CommandLine,
    ::testing::Values(
        LineCase{"end and start", {"set", "BAT0", "80", "75"}, true, 80, 75},
        LineCase{"end only", {"set", "BAT1", "60"}, true, 60, std::nullopt},
        LineCase{"no limit", {"set", "BAT0", "100", "95"}, true, 100, 95},
        LineCase{"lowest", {"set", "BAT0", "2", "1"}, true, 2, 1},
        LineCase{"dashed name", {"set", "macsmc-battery", "80"}, true, 80, std::nullopt},
        LineCase{"full once", {"full-once", "BAT0"}, true, 0, std::nullopt},
        LineCase{"apply stored", {"apply-stored"}, true, 0, std::nullopt},
        // names
        LineCase{"parent directory", {"set", "..", "80"}, false, 0, std::nullopt},
        LineCase{"climbing name", {"set", "../BAT0", "80"}, false, 0, std::nullopt},
        LineCase{"slash inside", {"set", "BAT0/../../..", "80"}, false, 0, std::nullopt},
        LineCase{"absolute path", {"set", "/etc/passwd", "80"}, false, 0, std::nullopt},
        LineCase{"dot name", {"set", "BAT0.bak", "80"}, false, 0, std::nullopt},
        LineCase{"leading dash", {"set", "-BAT0", "80"}, false, 0, std::nullopt},
        LineCase{"empty name", {"set", "", "80"}, false, 0, std::nullopt},
        LineCase{"space in name", {"set", "BAT 0", "80"}, false, 0, std::nullopt},
        LineCase{"newline in name", {"set", "BAT0\nBAT1", "80"}, false, 0, std::nullopt},
        LineCase{"overlong name", {"set", kOverlongName, "80"}, false, 0, std::nullopt},
        // percentages
        LineCase{"zero", {"set", "BAT0", "0"}, false, 0, std::nullopt},
        LineCase{"above a hundred", {"set", "BAT0", "101"}, false, 0, std::nullopt},
        LineCase{"negative", {"set", "BAT0", "-5"}, false, 0, std::nullopt},
        LineCase{"plus sign", {"set", "BAT0", "+80"}, false, 0, std::nullopt},
        LineCase{"fraction", {"set", "BAT0", "80.5"}, false, 0, std::nullopt},
        LineCase{"leading zero", {"set", "BAT0", "080"}, false, 0, std::nullopt},
        LineCase{"padded", {"set", "BAT0", " 80"}, false, 0, std::nullopt},
        LineCase{"trailing newline", {"set", "BAT0", "80\n"}, false, 0, std::nullopt},
        LineCase{"huge", {"set", "BAT0", "4294967376"}, false, 0, std::nullopt},
        LineCase{"start equal to end", {"set", "BAT0", "80", "80"}, false, 0, std::nullopt},
        LineCase{"start above end", {"set", "BAT0", "75", "80"}, false, 0, std::nullopt},
        LineCase{"start out of range", {"set", "BAT0", "80", "0"}, false, 0, std::nullopt},
        // shapes
        LineCase{"nothing", {}, false, 0, std::nullopt},
        LineCase{"unknown mode", {"write", "BAT0", "80"}, false, 0, std::nullopt},
        LineCase{"option", {"--root", "/tmp", "set", "BAT0", "80"}, false, 0, std::nullopt},
        LineCase{"extra word", {"set", "BAT0", "80", "75", "70"}, false, 0, std::nullopt},
        LineCase{"full once without battery", {"full-once"}, false, 0, std::nullopt},
        LineCase{"apply stored with a path", {"apply-stored", "/tmp/limits"}, false, 0, std::nullopt}),
    testing::ByLabel());

// Every value from 1 to 100 must read back as itself, while 0 and the three-digit 999 must not.
TEST(Percent, ReadsEveryPlainValueFromOneToAHundredAndNothingElse) {
    for (int i = 1; i <= 100; ++i) {
        EXPECT_EQ(parsePercent(std::to_string(i)), i);
    }
    EXPECT_EQ(parsePercent("0"), std::nullopt);
    EXPECT_EQ(parsePercent("999"), std::nullopt);
}

} // namespace
} // namespace corvane::privileged
