/*
 * Tests the sysfs file layer, starting with the parsers that turn an attribute's raw bytes into an
 * integer, a value with a unit, a line of text, a bracketed choice or a hex word. On anything
 * malformed, each parser returns nullopt rather than a partial value. Then come AttributeFile,
 * which opens once and rereads, and listDirectory with its sort and cap. Parser cases are named by
 * label, and files are made in a temporary tree, including fifos, loops and device links that must
 * read as absent.
 */
#include "platform/linux/sysfs/sysfs_file.h"

#include "sysfs_tree.h"

#include <gtest/gtest.h>

#include <limits>
#include <sys/stat.h>

namespace corvane::sysfs {
namespace {

using corvane::test::SysfsTree;

// expected is nullopt where the parser must reject the text outright.
template <typename T> struct ParseCase {
    const char* label;
    std::string text;
    std::optional<T> expected;
};

// Builds a string of exactly size bytes, so NULs inside the data are kept, which constructing from
// a bare const char* would cut at the first NUL.
std::string bytes(const char* data, std::size_t size) { return std::string(data, size); }

// --- integers --------------------------------------------------------------------------

class IntegerParse : public ::testing::TestWithParam<ParseCase<std::int64_t>> {};

TEST_P(IntegerParse, GivesTheValueOrNothing) {
    // The cases accept one optional sign, whitespace around the number and the full int64 range.
    // They reject units, hex, fractions, embedded NULs, a second number and any value past int64.
    EXPECT_EQ(parseInteger(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    HostileContents, IntegerParse,
    ::testing::Values(
        ParseCase<std::int64_t>{"plain", "16112000\n", 16112000},
        ParseCase<std::int64_t>{"negative", "-326171\n", -326171},
        ParseCase<std::int64_t>{"plus sign", "+5\n", 5},
        ParseCase<std::int64_t>{"surrounding space", "  7 \n", 7},
        ParseCase<std::int64_t>{"int64 max", "9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        ParseCase<std::int64_t>{"int64 min", "-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        ParseCase<std::int64_t>{"empty", "", std::nullopt},
        ParseCase<std::int64_t>{"only newline", "\n", std::nullopt},
        ParseCase<std::int64_t>{"word", "Charging\n", std::nullopt},
        ParseCase<std::int64_t>{"unit suffix", "5000mV\n", std::nullopt},
        ParseCase<std::int64_t>{"overflow", "99999999999999999999\n", std::nullopt},
        ParseCase<std::int64_t>{"negative overflow", "-99999999999999999999", std::nullopt},
        ParseCase<std::int64_t>{"binary", bytes("\x00\x01\xff\xfe", 4), std::nullopt},
        ParseCase<std::int64_t>{"embedded nul", bytes("12\0" "34", 5), std::nullopt},
        ParseCase<std::int64_t>{"two numbers", "1 2\n", std::nullopt},
        ParseCase<std::int64_t>{"hex", "0x10", std::nullopt},
        ParseCase<std::int64_t>{"two signs", "+-1", std::nullopt},
        ParseCase<std::int64_t>{"lone sign", "-", std::nullopt},
        ParseCase<std::int64_t>{"fraction", "3.5", std::nullopt}),
    testing::ByLabel());

// --- values with a unit ------------------------------------------------------------------

class UnitParse : public ::testing::TestWithParam<ParseCase<std::int64_t>> {};

TEST_P(UnitParse, AcceptsTheUnitOrABareNumber) {
    // With mV given, a number followed by mV, with or without a space, passes, and so does a bare
    // number; any other unit, a longer suffix or an overflowing number fails.
    EXPECT_EQ(parseWithUnit(GetParam().text, "mV"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    HostileContents, UnitParse,
    ::testing::Values(ParseCase<std::int64_t>{"suffix", "5000mV\n", 5000},
                      ParseCase<std::int64_t>{"bare number", "5000\n", 5000},
                      ParseCase<std::int64_t>{"space before unit", "5000 mV", 5000},
                      ParseCase<std::int64_t>{"other unit", "3000mA\n", std::nullopt},
                      ParseCase<std::int64_t>{"micro unit", "5000uV", std::nullopt},
                      ParseCase<std::int64_t>{"unit only", "mV", std::nullopt},
                      ParseCase<std::int64_t>{"trailing garbage", "5000mVx", std::nullopt},
                      ParseCase<std::int64_t>{"overflow", "99999999999999999999mV", std::nullopt},
                      ParseCase<std::int64_t>{"empty", "", std::nullopt}),
    testing::ByLabel());

// --- texts and choices -------------------------------------------------------------------

class TextParse : public ::testing::TestWithParam<ParseCase<QString>> {};

TEST_P(TextParse, GivesOneLineOfPrintableText) {
    // Text must be one non-blank line of valid UTF-8 without control bytes; the trailing newline
    // is dropped, and 300 characters are already too long.
    EXPECT_EQ(parseText(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    HostileContents, TextParse,
    ::testing::Values(
        ParseCase<QString>{"plain", "Not charging\n", QStringLiteral("Not charging")},
        ParseCase<QString>{"utf8", "Gr\xc3\xb6\xc3\x9f" "e\n", QStringLiteral("Größe")},
        ParseCase<QString>{"empty", "", std::nullopt},
        ParseCase<QString>{"blank", " \n", std::nullopt},
        ParseCase<QString>{"two lines", "one\ntwo\n", std::nullopt},
        ParseCase<QString>{"control byte", "ab\x01" "cd", std::nullopt},
        ParseCase<QString>{"nul", bytes("ab\0cd", 5), std::nullopt},
        ParseCase<QString>{"invalid utf8", "\xff\xfe\n", std::nullopt},
        ParseCase<QString>{"too long", std::string(300, 'x'), std::nullopt}),
    testing::ByLabel());

class ChoiceParse : public ::testing::TestWithParam<ParseCase<QString>> {};

TEST_P(ChoiceParse, GivesTheBracketedWord) {
    // The result is the single non-empty word inside one pair of brackets; two bracketed words,
    // empty or reversed brackets and a missing closing bracket all give nullopt.
    EXPECT_EQ(parseChoice(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    HostileContents, ChoiceParse,
    ::testing::Values(
        ParseCase<QString>{"usb type", "C [PD] PD_PPS\n", QStringLiteral("PD")},
        ParseCase<QString>{"first", "[auto] inhibit-charge force-discharge\n", QStringLiteral("auto")},
        ParseCase<QString>{"middle", "Unknown SDP [DCP] CDP\n", QStringLiteral("DCP")},
        ParseCase<QString>{"no brackets", "source sink\n", std::nullopt},
        ParseCase<QString>{"two choices", "[a] [b]\n", std::nullopt},
        ParseCase<QString>{"empty brackets", "x []\n", std::nullopt},
        ParseCase<QString>{"reversed", "]x[\n", std::nullopt},
        ParseCase<QString>{"unclosed", "[sink\n", std::nullopt}),
    testing::ByLabel());

TEST(HexParse, ReadsIdentityWords) {
    // A 0x prefix and at least one hex digit are required, and the value must fit in 32 bits:
    // 0x1ffffffff needs 33 bits and is rejected.
    EXPECT_EQ(parseHex("0x018017ef\n"), 0x018017efu);
    EXPECT_EQ(parseHex("018017ef"), std::nullopt);
    EXPECT_EQ(parseHex("0x"), std::nullopt);
    EXPECT_EQ(parseHex("0xZZ"), std::nullopt);
    EXPECT_EQ(parseHex("0x1ffffffff"), std::nullopt);
}

// --- files ---------------------------------------------------------------------------------

TEST(AttributeFile, RereadsTheSameDescriptorFromOffsetZero) {
    SysfsTree tree;
    tree.value("a/capacity", "60");
    const AttributeFile file(tree.path("a/capacity"));
    ASSERT_TRUE(file.isOpen());
    // From here on the count must not move: both reads and readText use the descriptor opened
    // above, each from offset zero, so a rewritten value is seen.
    const auto opened = openCount();
    EXPECT_EQ(file.readInteger(), 60);
    tree.value("a/capacity", "61"); // the kernel prints a new value in the same file
    EXPECT_EQ(file.readInteger(), 61);
    EXPECT_EQ(file.readText(), QStringLiteral("61"));
    EXPECT_EQ(openCount(), opened);
}

TEST(AttributeFile, NonRegularFilesAndMissingFilesAreAbsent) {
    SysfsTree tree;
    tree.mkdir("a/status");                            // a directory named like the file
    // A fifo would block a reader waiting for a writer, so AttributeFile must refuse it without
    // reading.
    ASSERT_EQ(::mkfifo(tree.path("a/fifo").toLocal8Bit().constData(), 0644), 0); // would block
    tree.symlink("a/loop1", tree.path("a/loop2"));     // a symlink loop
    tree.symlink("a/loop2", tree.path("a/loop1"));
    // /dev/zero never ends, which is why only regular files count.
    tree.symlink("a/zero", QStringLiteral("/dev/zero")); // endless device
    for (const char* name : {"a/status", "a/fifo", "a/loop1", "a/zero", "a/missing"}) {
        const AttributeFile file(tree.path(QLatin1StringView(name)));
        // Each of these is absent in every way: it is not open, and every read gives nullopt.
        EXPECT_FALSE(file.isOpen()) << name;
        EXPECT_EQ(file.readRaw(), std::nullopt) << name;
        EXPECT_EQ(file.readInteger(), std::nullopt) << name;
    }
}

TEST(AttributeFile, ValuesLargerThanAnAttributeAreAbsent) {
    SysfsTree tree;
    tree.write("page", std::string(kMaxAttributeBytes, 'x'));
    tree.write("huge", std::string(1 << 20, '7'));
    tree.write("long number", std::string(100, '1'));
    // A file of exactly kMaxAttributeBytes is still read in full; one mebibyte is refused both as
    // raw bytes and as an integer.
    EXPECT_EQ(AttributeFile(tree.path("page")).readRaw()->size(), kMaxAttributeBytes);
    EXPECT_EQ(AttributeFile(tree.path("huge")).readRaw(), std::nullopt);
    EXPECT_EQ(AttributeFile(tree.path("huge")).readInteger(), std::nullopt);
    // A hundred digits fit in an attribute but overflow int64, which holds at most 19 digits.
    EXPECT_EQ(AttributeFile(tree.path("long number")).readInteger(), std::nullopt);
}

TEST(ListDirectory, SortsNumbersByValueAndStaysBounded) {
    SysfsTree tree;
    for (const char* name : {"hwmon10", "hwmon2", "hwmon1", "thermal_zone0"}) {
        tree.mkdir(QStringLiteral("class/hwmon/") + QLatin1StringView(name));
    }
    // Names compare by their number part, so hwmon2 sorts before hwmon10, an order a plain text
    // sort would reverse.
    EXPECT_EQ(listDirectory(tree.path("class/hwmon")),
              (QStringList{"hwmon1", "hwmon2", "hwmon10", "thermal_zone0"}));
    EXPECT_TRUE(listDirectory(tree.path("missing")).isEmpty());

    tree.symlink("loop", tree.path("loop"));
    EXPECT_TRUE(listDirectory(tree.path("loop")).isEmpty());
    EXPECT_FALSE(isDirectory(tree.path("loop")));

    for (int i = 0; i < kMaxDirectoryEntries + 50; ++i) {
        tree.write(QStringLiteral("many/f%1").arg(i), "");
    }
    EXPECT_EQ(listDirectory(tree.path("many")).size(), kMaxDirectoryEntries);
}

TEST(ListDirectory, TheCapKeepsTheFirstNamesInOrderNotTheFirstRead) {
    SysfsTree tree;
    // More entries than the cap, with the one sensor that matters sorting first: which
    // ones readdir gives first is up to the file system.
    for (int i = 0; i < kMaxDirectoryEntries + 200; ++i) {
        tree.write(QStringLiteral("many/z%1").arg(i), "");
    }
    tree.mkdir(QStringLiteral("many/hwmon0"));
    const QStringList names = listDirectory(tree.path("many"));
    // Sorting comes before the cap. With a cap of N, hwmon0 sorts first and the z names follow by
    // number, z0, z1, z2, so the last one kept is z(N-2) and the other 201 names are dropped.
    ASSERT_EQ(names.size(), kMaxDirectoryEntries);
    EXPECT_EQ(names.front(), QStringLiteral("hwmon0"));
    EXPECT_EQ(names.back(), QStringLiteral("z%1").arg(kMaxDirectoryEntries - 2));
}

} // namespace
} // namespace corvane::sysfs
