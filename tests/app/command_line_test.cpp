/*
 * Tests parseCommandLine and checkArgumentEncoding: the options each mode takes, the defaults they
 * leave, help and version output, usage errors, the tick delay derived from the speed, and the
 * export targets. The helpers args and parsed put the program name in front of a list of C
 * strings, and parsed turns an unexpected exit into a recorded failure. The help test reads the
 * usage block of the README's command-line section and requires the help text to match it line for
 * line, so the two must change together. The parameterised suites name and print each case by its
 * label.
 */
#include "app/command_line.h"
#include "app/user_files.h"
#include "param_names.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace corvane {
namespace {

// Puts "corvane" at index 0, so each test lists only its options and the parser still sees a full
// argument list.
QStringList args(std::initializer_list<const char*> list) {
    QStringList result{QStringLiteral("corvane")};
    for (const char* a : list) {
        result << QString::fromUtf8(a);
    }
    return result;
}

// On an exit, records a non-fatal failure and returns a default CommandLine. The test then keeps
// running and reports wrong fields instead of throwing from std::get on the wrong alternative.
CommandLine parsed(std::initializer_list<const char*> list) {
    auto result = parseCommandLine(args(list));
    if (auto exit = std::get_if<CommandLineExit>(&result)) {
        ADD_FAILURE() << exit->standardError.toStdString();
        return {};
    }
    return std::get<CommandLine>(result);
}

// Defaults are checked along with the options: without --speed the speed is 1, without --headless
// or --print the mode is window, and --read-only stays off unless given.
TEST(CommandLineParsing, ReadsEveryOption) {
    const CommandLine replay =
        parsed({"--replay", "t.jsonl", "--speed", "2.5", "--headless", "--data-dir", "d"});
    EXPECT_EQ(replay.mode, CommandLine::Mode::headless);
    EXPECT_EQ(replay.replayFile, QStringLiteral("t.jsonl"));
    EXPECT_EQ(replay.speed, 2.5);
    EXPECT_EQ(replay.dataDirectory, QStringLiteral("d"));
    EXPECT_TRUE(replay.isReplay());

    // The --option=value form works like a separate value, and speed 0 is accepted with --demo.
    const CommandLine demo = parsed({"--demo", "--speed=0", "--print"});
    EXPECT_TRUE(demo.demo);
    EXPECT_FALSE(demo.replayFile);
    EXPECT_EQ(demo.speed, 0.0);
    EXPECT_EQ(demo.mode, CommandLine::Mode::print);

    // --sysfs-root must name a directory that exists (a missing one is a usage error below), so
    // the fixtures directory is passed.
    const CommandLine live =
        parsed({"--record", "r.jsonl", "--sysfs-root", CORVANE_FIXTURES_DIR, "--read-only"});
    EXPECT_EQ(live.mode, CommandLine::Mode::window);
    EXPECT_EQ(live.recordFile, QStringLiteral("r.jsonl"));
    EXPECT_EQ(live.sysfsRoot, QStringLiteral(CORVANE_FIXTURES_DIR));
    EXPECT_EQ(live.speed, 1.0);
    EXPECT_TRUE(live.readOnly);
    EXPECT_FALSE(live.isReplay());
    EXPECT_FALSE(replay.readOnly);

    // metricsFile stays empty under --recorder until --metrics-file names a .prom file.
    const CommandLine recorder = parsed({"--recorder", "--data-dir", "d"});
    EXPECT_EQ(recorder.mode, CommandLine::Mode::recorder);
    EXPECT_FALSE(recorder.metricsFile);
    const CommandLine metrics = parsed({"--recorder", "--metrics-file=/var/m/corvane.prom"});
    EXPECT_EQ(metrics.metricsFile, QStringLiteral("/var/m/corvane.prom"));

    // --indicator turns read-only on by itself, unlike the window mode above.
    const CommandLine indicator = parsed({"--indicator", "--data-dir", "d"});
    EXPECT_EQ(indicator.mode, CommandLine::Mode::indicator);
    EXPECT_TRUE(indicator.readOnly);
    const CommandLine onPage = parsed({"--page", "history", "--data-dir", "d"});
    EXPECT_EQ(onPage.mode, CommandLine::Mode::window);
    EXPECT_EQ(onPage.page, QStringLiteral("history"));
}

// Each of the three options exits with status 0 and writes nothing to standard error.
TEST(CommandLineParsing, HelpAndVersionPrintAndEndWithZero) {
    for (const char* option : {"--help", "-h", "--version"}) {
        auto result = parseCommandLine(args({option}));
        ASSERT_TRUE(std::holds_alternative<CommandLineExit>(result)) << option;
        const auto& exit = std::get<CommandLineExit>(result);
        EXPECT_EQ(exit.status, 0);
        EXPECT_TRUE(exit.standardError.isEmpty());
    }
    const auto help = std::get<CommandLineExit>(parseCommandLine(args({"--help"})));
    for (const char* option : {"--replay", "--speed", "--record", "--demo", "--data-dir",
                               "--sysfs-root", "--headless", "--print"}) {
        EXPECT_TRUE(help.standardOutput.contains(QString::fromUtf8(option))) << option;
    }
    EXPECT_TRUE(std::get<CommandLineExit>(parseCommandLine(args({"--version"})))
                    .standardOutput.startsWith(QStringLiteral("corvane ")));
}

// The usage block of the README's command-line section, one line a row.
QStringList readmeSynopsis() {
    // Each failure (no file, no heading, no fenced block) returns an empty list, which the
    // caller's size assertion turns into a failure with a message.
    QFile readme(QStringLiteral(CORVANE_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype section = text.indexOf(QStringLiteral("\n## Command line\n"));
    // Each search starts from the previous match, so only the first sh block after the heading
    // counts.
    const qsizetype start = text.indexOf(QStringLiteral("```sh\n"), section);
    const qsizetype end = text.indexOf(QStringLiteral("\n```"), start);
    if (section < 0 || start < 0 || end < 0) return {};
    // Skips the six characters of the opening fence line and stops before the closing fence's
    // newline, so only the block's own lines remain.
    return text.mid(start + 6, end - start - 6).split(QLatin1Char('\n'));
}

TEST(CommandLineParsing, HelpGivesTheUsageFormsExamplesAndWhereTheDataAreKept) {
    const QString help = std::get<CommandLineExit>(parseCommandLine(args({"--help"}))).standardOutput;
    const QStringList lines = help.split(QLatin1Char('\n'));

    // The usage forms are the README's synopsis, line for line, after "Usage: ".
    const QStringList synopsis = readmeSynopsis();
    // Requiring at least five lines makes a missing or moved usage block fail here instead of
    // passing vacuously.
    ASSERT_GE(synopsis.size(), 5) << "no usage block under the README's Command line";
    // Each help line is a seven-character prefix, "Usage: " on the first and seven spaces after,
    // followed by the matching README line.
    for (qsizetype i = 0; i < synopsis.size(); ++i) {
        ASSERT_LT(i, lines.size());
        EXPECT_EQ(lines[i].mid(7), synopsis[i]) << "line " << i;
        EXPECT_EQ(lines[i].left(7), i == 0 ? QStringLiteral("Usage: ") : QStringLiteral("       "));
    }
    for (const char* option : {"--screenshot DIR", "--screenshot-ticks N", "--recorder",
                               "--export FILE", "--read-only"}) {
        EXPECT_TRUE(help.contains(QString::fromUtf8(option))) << option;
    }

    // Three examples: the demo, a recorded trace replayed, the history exported.
    const qsizetype examples = lines.indexOf(QStringLiteral("Examples:"));
    ASSERT_GE(examples, 0) << help.toStdString();
    // Only lines after the Examples heading that contain "  corvane " count, and their order
    // matters: demo first, then replay, then export.
    const QStringList commands = lines.mid(examples + 1).filter(QStringLiteral("  corvane "));
    ASSERT_GE(commands.size(), 3);
    EXPECT_EQ(commands[0].trimmed(), QStringLiteral("corvane --demo"));
    EXPECT_TRUE(commands[1].trimmed().startsWith(QStringLiteral("corvane --replay ")));
    EXPECT_TRUE(commands[2].trimmed().startsWith(QStringLiteral("corvane --export ")));

    // Where the data are kept, as this user's paths resolve, and what --data-dir changes.
    for (const QString& file :
         {QDir(userHistoryDirectory()).filePath(QStringLiteral("charge-sessions.json")),
          userPreferencesFile(), userWindowStateFile()}) {
        // The paths come from the user_files functions at test time, so the help must print the
        // paths as they resolve for this user.
        EXPECT_TRUE(help.contains(file)) << file.toStdString() << "\n" << help.toStdString();
    }
    EXPECT_TRUE(help.contains(QStringLiteral("--data-dir DIR all of them are in DIR")));
}

// Each case pairs a raw argument with whether checkArgumentEncoding must refuse it.
struct EncodingCase {
    const char* label;
    const char* argument;
    bool refused;
};
// The case by its label: its bytes are pointers, which would print as heap addresses in
// the test list and in every failure.
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.label; }
class ArgumentEncoding : public ::testing::TestWithParam<EncodingCase> {};
// The bytes go in through argv at index 2 without passing through QString, so they reach the check
// unchanged. A refusal must name argument 2, end with status 2 and fit on one line.
TEST_P(ArgumentEncoding, OnlyUtf8ArgumentsAreTakenAsText) {
    const char* argv[] = {"corvane", "--data-dir", GetParam().argument};
    const auto refused = checkArgumentEncoding(3, argv);
    ASSERT_EQ(refused.has_value(), GetParam().refused);
    if (refused) {
        EXPECT_EQ(refused->status, 2);
        EXPECT_TRUE(refused->standardError.startsWith(QStringLiteral("corvane: argument 2 ")));
        EXPECT_FALSE(refused->standardError.contains(QLatin1Char('\n')));
    }
}
// The lambda turns each case's label into its test name; the labels describe the kind of byte
// sequence each argument holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentEncoding,
    ::testing::Values(EncodingCase{"Ascii", "/tmp/history", false},
                      EncodingCase{"Utf8", "/home/j\xc3\xb6rg/Ladeger\xc3\xa4t", false},
                      EncodingCase{"Latin1Byte", "/home/j\xf6rg", true},
                      EncodingCase{"CutSequence", "/tmp/\xe2\x82", true},
                      EncodingCase{"OverlongSlash", "/tmp/\xc0\xaf", true}),
    [](const auto& info) { return std::string(info.param.label); });

// A case lists the arguments after the program name and a fragment the single error line must
// contain.
struct UsageCase {
    const char* label;
    std::vector<const char*> arguments;
    const char* named; // what the one-line error must mention
};

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

// Every usage error gives status 2, empty standard output, and one line on standard error that
// starts with the program name.
TEST_P(UsageErrors, EndWithStatusTwoAndOneLineNamingTheOption) {
    QStringList list{QStringLiteral("corvane")};
    for (const char* a : GetParam().arguments) {
        list << QString::fromUtf8(a);
    }
    auto result = parseCommandLine(list);
    ASSERT_TRUE(std::holds_alternative<CommandLineExit>(result)) << list.join(' ').toStdString();
    const auto& exit = std::get<CommandLineExit>(result);
    EXPECT_EQ(exit.status, 2);
    EXPECT_TRUE(exit.standardOutput.isEmpty());
    EXPECT_FALSE(exit.standardError.contains(QLatin1Char('\n')));
    EXPECT_TRUE(exit.standardError.startsWith(QStringLiteral("corvane: ")));
    EXPECT_TRUE(exit.standardError.contains(QString::fromUtf8(GetParam().named)))
        << exit.standardError.toStdString();
}

// The expected values fit 1000 / speed milliseconds: speed 4 gives 250 and 1e-6 gives 10^9. Speed
// 0 gives no delay at all.
TEST(CommandLineParsing, TheTickDelayFollowsTheSpeed) {
    EXPECT_EQ(parsed({"--demo", "--speed", "0"}).tickDelayMs(), 0);
    EXPECT_EQ(parsed({"--demo", "--speed", "4"}).tickDelayMs(), 250);
    EXPECT_EQ(parsed({"--demo", "--speed", "1e-6"}).tickDelayMs(), 1000000000);
}

// Covers unknown or stray arguments, missing, empty or repeated values, bad speeds, and options
// that conflict or need another. The fragment is the option or quoted value the error must name,
// for example --recorder when --metrics-file is given alone. Speed 1e-7 would mean 10^10 ms and is
// refused, while 1e-6 passes above.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrors,
    ::testing::Values(
        UsageCase{"unknownOption", {"--frobnicate"}, "--frobnicate"},
        UsageCase{"unknownShortOption", {"-q"}, "-q"},
        UsageCase{"missingValue", {"--replay"}, "--replay"},
        UsageCase{"emptyValue", {"--replay", ""}, "--replay"},
        UsageCase{"givenTwice", {"--replay", "a", "--replay", "b"}, "--replay"},
        UsageCase{"speedNotANumber", {"--demo", "--speed", "fast"}, "--speed"},
        UsageCase{"speedNegative", {"--demo", "--speed", "-1"}, "--speed"},
        UsageCase{"speedInfinite", {"--demo", "--speed", "inf"}, "--speed"},
        // One tick every few weeks: more than a timer can wait.
        UsageCase{"speedTooSlowForATimer", {"--demo", "--speed", "1e-7"}, "--speed"},
        UsageCase{"sysfsRootMissing", {"--sysfs-root", "/no/such/sysfs"}, "/no/such/sysfs"},
        UsageCase{"speedWithoutReplay", {"--speed", "2"}, "--speed"},
        UsageCase{"demoWithReplay", {"--demo", "--replay", "t"}, "--demo"},
        UsageCase{"recordWithDemo", {"--demo", "--record", "r"}, "--record"},
        UsageCase{"sysfsRootWithReplay", {"--replay", "t", "--sysfs-root", "/s"}, "--sysfs-root"},
        UsageCase{"headlessWithPrint", {"--headless", "--print"}, "--print"},
        UsageCase{"recorderWithHeadless", {"--recorder", "--headless"}, "--headless"},
        UsageCase{"metricsWithoutRecorder", {"--metrics-file", "m.prom"}, "--recorder"},
        UsageCase{"exportKindUnknown", {"--export", "x.csv", "--export-kind", "all"}, "'all'"},
        UsageCase{"exportKindWithoutExport", {"--demo", "--export-kind", "health"}, "--export"},
        UsageCase{"metricsNotProm", {"--recorder", "--metrics-file", "m.txt"}, ".prom"},
        UsageCase{"recorderWithPrint", {"--recorder", "--print"}, "--print"},
        UsageCase{"recorderWithRecord", {"--recorder", "--record", "r"}, "--record"},
        UsageCase{"recorderReadOnly", {"--recorder", "--read-only"}, "--read-only"},
        UsageCase{"recorderWithScreenshot", {"--recorder", "--screenshot", "d"}, "--recorder"},
        UsageCase{"screenshotWidthAlone", {"--demo", "--screenshot-width", "360"}, "--screenshot"},
        UsageCase{"screenshotWidthTooNarrow", {"--screenshot", "d", "--screenshot-width", "200"},
                  "'200'"},
        UsageCase{"screenshotWidthNotANumber", {"--screenshot", "d", "--screenshot-width", "wide"},
                  "'wide'"},
        UsageCase{"strayArgument", {"stray"}, "stray"},
        UsageCase{"exportToText", {"--export", "s.txt"}, "--export"},
        UsageCase{"exportWithoutExtension", {"--export", "s"}, "--export"},
        UsageCase{"exportWithDemo", {"--export", "s.csv", "--demo"}, "--demo"},
        UsageCase{"exportWithHeadless", {"--export", "s.csv", "--headless"}, "--headless"},
        UsageCase{"exportWithPrint", {"--export", "-", "--print"}, "--print"},
        UsageCase{"indicatorWithDemo", {"--indicator", "--demo"}, "--demo"},
        UsageCase{"indicatorWithWatch", {"--indicator", "--watch"}, "--watch"},
        UsageCase{"pageUnknown", {"--page", "settings"}, "'settings'"},
        UsageCase{"pageWithHeadless", {"--page", "power", "--headless"}, "--headless"},
        UsageCase{"pageWithIndicator", {"--indicator", "--page", "power"}, "--page"}),
    testing::ByLabel());

// "-" is accepted as a target along with files. The upper-case S.JSON passes, and the dot in the
// directory of dir.v2/s.json does not stand in for the extension. The data directory is kept
// exactly as given.
TEST(CommandLineParsing, ExportTakesAFileOrStandardOutputAndADataDirectory) {
    for (const char* file : {"s.csv", "S.JSON", "-", "dir.v2/s.json"}) {
        const auto parsed = parseCommandLine(
            {QStringLiteral("corvane"), QStringLiteral("--export"), QString::fromUtf8(file),
             QStringLiteral("--data-dir"), QStringLiteral("/d")});
        ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << file;
        EXPECT_EQ(std::get<CommandLine>(parsed).exportFile, QString::fromUtf8(file));
        EXPECT_EQ(std::get<CommandLine>(parsed).dataDirectory, QStringLiteral("/d"));
    }
}

} // namespace
} // namespace corvane
