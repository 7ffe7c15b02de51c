#include "sessions/session_export.h"

#include "sessions/session_json.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

using namespace corvane;

namespace {

ChargeSample sampleAt(double offset, double inputWatts, std::optional<double> cell) {
    ChargeSample s;
    s.offset = offset;
    s.inputWatts = inputWatts;
    s.batteryWatts = 10.5;
    s.percent = 40;
    s.batteryTemperature = cell;
    s.throttled = offset > 0;
    return s;
}

// A wired charge with two samples, the second without a cell temperature.
ChargeSession wired() {
    ChargeSession s;
    s.id = QUuid::fromString(QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301"));
    s.start = Timestamp::fromSince2001(0.0); // 2001-01-01 00:00 UTC
    s.end = Timestamp::fromSince2001(600.0);
    s.totals = {2.0, 1.7, 400.0, 600.0};
    s.samples = {sampleAt(0.0, 12.25, 30.5), sampleAt(5.5, 12.0, std::nullopt)};
    s.peakInputWatts = 12.25;
    s.adapterName = QStringLiteral("Desk charger");
    return s;
}

// A wireless charge without an input sensor: its input is stored as 0 throughout.
ChargeSession unmeasured() {
    ChargeSession s = wired();
    s.id = QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-000000000001"));
    s.totals.inputWattHours = 0.0;
    s.peakInputWatts = 0.0;
    s.samples = {sampleAt(0.0, 0.0, 31.0)};
    s.adapterName.reset();
    s.isWireless = true;
    return s;
}

QList<QByteArray> lines(const QByteArray& csv) { return csv.trimmed().split('\n'); }

} // namespace

TEST(SessionCsv, OneLinePerSampleUnderAHeaderWithAbsentValuesEmpty) {
    const QList<QByteArray> csv = lines(sessionsCsv({wired(), unmeasured()}));
    ASSERT_EQ(csv.size(), 4);
    EXPECT_EQ(csv[0], "session_id,adapter,sample_date_utc,offset_s,percent,input_w,battery_w,"
                      "cell_temperature_c,throttled");
    EXPECT_EQ(csv[1], "3F2504E0-4F89-41D3-9A0C-0305E82C3301,Desk charger,"
                      "2001-01-01T00:00:00.000Z,0,40,12.25,10.5,30.5,false");
    EXPECT_EQ(csv[2], "3F2504E0-4F89-41D3-9A0C-0305E82C3301,Desk charger,"
                      "2001-01-01T00:00:05.500Z,5.5,40,12,10.5,,true");
    // No adapter name and no input measurement: empty, not 0.
    EXPECT_EQ(csv[3], "00000000-0000-4000-8000-000000000001,,2001-01-01T00:00:00.000Z,0,40,,"
                      "10.5,31,false");
}

struct AdapterCase {
    const char* label;
    const char* name;
    const char* field;
};
class CsvAdapterField : public ::testing::TestWithParam<AdapterCase> {};
TEST_P(CsvAdapterField, IsQuotedAndNeverAFormula) {
    ChargeSession session = wired();
    session.adapterName = QString::fromUtf8(GetParam().name);
    session.samples.resize(1);
    const QByteArray csv = sessionsCsv({session});
    const QByteArray row = csv.mid(csv.indexOf('\n') + 1); // a quoted field may hold a line break
    EXPECT_TRUE(row.startsWith("3F2504E0-4F89-41D3-9A0C-0305E82C3301," + QByteArray(GetParam().field) +
                               ",2001-"))
        << row.toStdString();
}
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvAdapterField,
    ::testing::Values(AdapterCase{"Plain", "Plain", "Plain"},
                      AdapterCase{"Comma", "65W, USB-C", "\"65W, USB-C\""},
                      AdapterCase{"Quotes", "The \"fast\" one", "\"The \"\"fast\"\" one\""},
                      AdapterCase{"LineBreak", "Two\nlines", "\"Two\nlines\""},
                      AdapterCase{"Equals", "=HYPERLINK(1)", "'=HYPERLINK(1)"},
                      AdapterCase{"Minus", "-5+3", "'-5+3"}, AdapterCase{"At", "@sum", "'@sum"},
                      AdapterCase{"Unicode", "Ünïcode ⚡", "Ünïcode ⚡"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SessionExport, JsonIsTheSessionFilesOwnFormAndReadsBackEqual) {
    const std::vector<ChargeSession> sessions{wired(), unmeasured()};
    const auto json = exportDocument(sessions, ExportFormat::json);
    ASSERT_TRUE(json);
    EXPECT_EQ(*json, *encodeSessions(sessions));
    EXPECT_EQ(decodeSessions(*json), sessions);
}

struct FormatCase {
    const char* label;
    const char* path;
    std::optional<ExportFormat> format;
};
class ExportFormatByName : public ::testing::TestWithParam<FormatCase> {};
TEST_P(ExportFormatByName, FollowsTheExtension) {
    EXPECT_EQ(exportFormatForPath(QString::fromUtf8(GetParam().path)), GetParam().format);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportFormatByName,
    ::testing::Values(FormatCase{"Csv", "s.csv", ExportFormat::csv},
                      FormatCase{"UpperCaseCsv", "S.CSV", ExportFormat::csv},
                      FormatCase{"JsonInAFolder", "a/b.json", ExportFormat::json},
                      FormatCase{"StandardOutput", "-", ExportFormat::csv},
                      FormatCase{"Text", "s.txt", std::nullopt},
                      FormatCase{"NoExtension", "csv", std::nullopt},
                      FormatCase{"Backup", "s.json.bak", std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SessionExport, AFailedExportLeavesTheFileThatWasThere) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.json"));
    ASSERT_FALSE(writeExport(path, {wired()}, ExportFormat::json));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    ChargeSession broken = wired();
    broken.peakBatteryWatts = std::numeric_limits<double>::infinity();
    const auto error = writeExport(path, {broken}, ExportFormat::json);
    ASSERT_TRUE(error);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);

    EXPECT_TRUE(writeExport(dir.filePath(QStringLiteral("no/such/dir.csv")), {wired()},
                            ExportFormat::csv));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("out.json")});
}

TEST(SessionExport, ReadsTheSessionFileWithoutChangingIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("charge-sessions.json"));
    using Sessions = std::vector<ChargeSession>;
    EXPECT_EQ(std::get<Sessions>(readSessionFile(path)), Sessions{});
    EXPECT_FALSE(QFile::exists(path));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*encodeSessions({unmeasured(), wired()}));
    file.close();
    EXPECT_EQ(std::get<Sessions>(readSessionFile(path)), (Sessions{unmeasured(), wired()}));

    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[{\"id\": 1}]");
    file.close();
    const auto bad = readSessionFile(path);
    ASSERT_TRUE(std::holds_alternative<QString>(bad));
    EXPECT_TRUE(std::get<QString>(bad).contains(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "[{\"id\": 1}]");
}
