/*
 * Checks the window helpers as plain functions: the size the window opens at, its title, and the
 * kept state read and written through a file. The opening size comes from a remembered size or a
 * default, fitted to the screen. The kept state has an optional size and a maximised flag; a
 * missing, unreadable or non-regular file reads as no size. A write may create missing folders,
 * and a write without a size keeps the size already stored.
 */
#include "param_names.h"
#include "ui/shell/desktop_window.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace corvane::desktop;
using corvane::testing::ByLabel;

namespace {

// A remembered size, where there is one, the screen's available size, and the size expected to
// open at.
struct SizeCase {
    const char* label;
    std::optional<QSize> remembered;
    QSize available;
    QSize expected;
};

class OpeningSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(OpeningSize, FitsTheScreen) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(restoredWindowSize(c.remembered, c.available), c.expected);
}

// 1100×760 is the default where it fits. On 1024×740 it does not, so 90 % is taken: 921.6 becomes
// 921, and 740 gives 666. A screen smaller than the minimum is filled, an empty size counts as
// unknown, a remembered size is cut to the screen, and one too small or negative falls back to the
// default.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningSize,
    ::testing::Values(
        // First runs: the desktop size where it fits with a margin, else 90 % of the screen.
        SizeCase{"firstRunOnLargeScreen", std::nullopt, {2560, 1400}, {1100, 760}},
        SizeCase{"firstRunOnSmallLaptop", std::nullopt, {1024, 740}, {921, 666}},
        SizeCase{"firstRunOnPhoneFillsIt", std::nullopt, {360, 720}, {360, 720}},
        SizeCase{"firstRunOnUnknownScreen", std::nullopt, {}, {1100, 760}},
        // Never below the smallest usable size, unless the screen itself is smaller.
        SizeCase{"shortWideScreenKeepsMinimumHeight", std::nullopt, {1280, 500}, {1100, 500}},
        SizeCase{"rememberedSizeKept", QSize(1300, 900), {2560, 1400}, {1300, 900}},
        SizeCase{"rememberedOnSmallerScreenCut", QSize(1900, 1200), {1280, 780}, {1280, 780}},
        SizeCase{"rememberedTooSmallIgnored", QSize(120, 80), {2560, 1400}, {1100, 760}},
        SizeCase{"rememberedNegativeIgnored", QSize(-5, 900), {2560, 1400}, {1100, 760}}),
    ByLabel{});

struct TitleCase {
    const char* label;
    const char* page;
    const char* source;
    const char* expected;
};

class Title : public ::testing::TestWithParam<TitleCase> {};

TEST_P(Title, SaysPageAndSource) {
    const TitleCase& c = GetParam();
    EXPECT_EQ(windowTitle(QString::fromUtf8(c.page), QString::fromUtf8(c.source)),
              QString::fromUtf8(c.expected));
}

// Parts are joined with an em dash; an empty source is left out, and with no page the title is
// just the program name.
INSTANTIATE_TEST_SUITE_P(
    Cases, Title,
    ::testing::Values(TitleCase{"liveDevice", "Power", "", "Power — Corvane"},
                      TitleCase{"demo", "Thermal", "Demo", "Thermal — Demo — Corvane"},
                      TitleCase{"noPageYet", "", "", "Corvane"}),
    ByLabel{});

// A file that does not exist yet reads as no size.
TEST(WindowState, ReadsBackWhatItKept) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sub/window.ini")); // made when missing
    EXPECT_FALSE(readWindowState(file).size);
    ASSERT_TRUE(writeWindowState(file, {QSize(1234, 800), true}));
    const WindowState read = readWindowState(file);
    EXPECT_EQ(read.size, QSize(1234, 800));
    EXPECT_TRUE(read.maximized);

    // A maximised window without a size of its own keeps the size written before.
    ASSERT_TRUE(writeWindowState(file, {std::nullopt, false}));
    EXPECT_EQ(readWindowState(file).size, QSize(1234, 800));
}

// A FIFO at the file's place must be neither read nor written: opening it would block until a
// writer came.
TEST(WindowState, LeavesWhatIsNotARegularFileAlone) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("window.ini"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Neither call may open the FIFO: that would wait for a writer for ever.
    EXPECT_FALSE(readWindowState(fifo).size);
    EXPECT_FALSE(writeWindowState(fifo, {QSize(1000, 700), false}));
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile()); // left as it was
}

// Binary bytes and size=banana both read as no size rather than failing.
TEST(WindowState, GarbageFileIsNoSize) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("window.ini"));
    QFile garbage(file);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("\x01\x02 not an ini [[[\nsize=banana\n");
    garbage.close();
    EXPECT_FALSE(readWindowState(file).size);
}

} // namespace
