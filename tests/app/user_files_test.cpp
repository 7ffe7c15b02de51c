/*
 * Tests where per-user files live and the one-time carry-over of preferences from the file
 * QSettings uses by default into the file userPreferencesFile names. The fixture points the config
 * home at a temporary directory so both paths fall inside it. Each test then shapes the old
 * location and calls adoptEarlierPreferences, checking both the text it returns and what ends up
 * on disk.
 */
#include "app/user_files.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace corvane {
namespace {

class EarlierPreferences : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        // QSettings reads XDG_CONFIG_HOME once per process; this sets what it read.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
        earlier = QSettings().fileName();
        file = userPreferencesFile();
        ASSERT_TRUE(earlier.startsWith(home.path())) << earlier.toStdString();
        ASSERT_TRUE(file.startsWith(home.path())) << file.toStdString();
        // Asserted so that the tests below compare two distinct files rather than one file with
        // itself.
        ASSERT_NE(earlier, file);
        // Only the old file's directory is made, not the file. Each test decides what sits at the
        // old path, and the FIFO test needs the directory to exist for mkfifo to succeed.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(earlier).absolutePath()));
    }
    // Makes the parent directories first so it works for either path.
    static void write(const QString& path, const QByteArray& text) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    // Reads the file as INI text, so the check does not depend on the default QSettings format.
    static QVariant capacity(const QString& path) {
        return QSettings(path, QSettings::IniFormat).value(QStringLiteral("batteryWattHours"));
    }

    QTemporaryDir home;
    QString earlier;
    QString file;
};

TEST_F(EarlierPreferences, CarryOverOnceAndStayWhereTheyWere) {
    write(earlier, "[General]\nbatteryWattHours=55\n");
    EXPECT_EQ(adoptEarlierPreferences(file), QString());
    EXPECT_EQ(capacity(file).toInt(), 55);
    EXPECT_TRUE(QFileInfo::exists(earlier)) << "the old file is left as it was";

    // Once the new file exists it is the one in use: the old one never overwrites it.
    write(file, "[General]\nbatteryWattHours=70\n");
    // This second call runs with both files present, and the 55 in the old file must not replace
    // the 70.
    EXPECT_EQ(adoptEarlierPreferences(file), QString());
    EXPECT_EQ(capacity(file).toInt(), 70);
}

TEST_F(EarlierPreferences, NothingToCarryOverLeavesNoFile) {
    EXPECT_EQ(adoptEarlierPreferences(file), QString());
    EXPECT_FALSE(QFileInfo::exists(file)) << "the defaults apply until a preference is set";
}

TEST_F(EarlierPreferences, AFifoInTheOldPlaceIsNotRead) {
    // Copying it would wait for a writer that never comes.
    ASSERT_EQ(::mkfifo(QFile::encodeName(earlier).constData(), 0600), 0);
    EXPECT_EQ(adoptEarlierPreferences(file), QString());
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(UserFiles, PreferencesAndWindowSizeSitTogetherApartFromTheHistory) {
    EXPECT_EQ(QFileInfo(userPreferencesFile()).fileName(), QStringLiteral("preferences.ini"));
    EXPECT_EQ(QFileInfo(userWindowStateFile()).fileName(), QStringLiteral("window.ini"));
    EXPECT_EQ(QFileInfo(userPreferencesFile()).path(), QFileInfo(userWindowStateFile()).path());
    // The history directory is kept apart from the directory that holds the two INI files.
    EXPECT_NE(QFileInfo(userPreferencesFile()).path(), userHistoryDirectory());
}

} // namespace
} // namespace corvane
