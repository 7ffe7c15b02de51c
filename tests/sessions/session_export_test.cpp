/*
 * Tests the export side of the session store. sessionsCsv flattens sessions into one CSV row per
 * sample. exportDocument and writeExport build and save CSV or JSON, exportFormatForPath picks the
 * format from a path, and readSessionFile loads the stored JSON list. The fixtures wired() and
 * unmeasured() give two sessions whose exact CSV rows are spelled out in the tests. The
 * file-system tests check the directory afterwards: a failed export keeps the earlier file byte
 * for byte, no temporary entry is left behind, and a FIFO, a link to a device or a directory is
 * refused with its inode and mode unchanged.
 */
#include "sessions/session_export.h"

#include "sessions/session_json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <limits>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <variant>

using namespace corvane;

namespace {

// batteryWatts and percent are fixed at 10.5 and 40, so every CSV row shares those columns.
// throttled is true for any offset above zero: offset 0 gives "false" and 5.5 gives "true" in the
// expected rows.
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
    // A fixed id lets the expected rows spell it out; the CSV writes it in upper case without
    // braces.
    s.id = QUuid::fromString(QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301"));
    s.start = Timestamp::fromSince2001(0.0); // 2001-01-01 00:00 UTC
    s.end = Timestamp::fromSince2001(600.0);
    s.totals = {2.0, 1.7, 400.0, 600.0};
    // Each sample's CSV date is start plus offset, so offset 5.5 becomes 2001-01-01T00:00:05.500Z.
    // The second sample's absent cell temperature becomes an empty field.
    s.samples = {sampleAt(0.0, 12.25, 30.5), sampleAt(5.5, 12.0, std::nullopt)};
    s.peakInputWatts = 12.25;
    s.adapterName = QStringLiteral("Desk charger");
    return s;
}

// A wireless charge without an input sensor: its input is stored as 0 throughout.
ChargeSession unmeasured() {
    // A copy of wired() with its own id, so its row can be told apart from wired()'s in the same
    // CSV.
    ChargeSession s = wired();
    s.id = QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-000000000001"));
    s.totals.inputWattHours = 0.0;
    s.peakInputWatts = 0.0;
    s.samples = {sampleAt(0.0, 0.0, 31.0)};
    s.adapterName.reset();
    s.isWireless = true;
    return s;
}

// trimmed() drops the final newline so no empty last element is counted. Splitting on '\n' is only
// sound here because no field in these fixtures holds a line break.
QList<QByteArray> lines(const QByteArray& csv) { return csv.trimmed().split('\n'); }

} // namespace

// Four lines: the header, wired()'s two samples and unmeasured()'s one. Whole numbers carry no
// fraction (offset 0, input 12), and the session columns repeat on every sample row.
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

// label names the test instance, name is the adapter name put on the session, and field is the
// exact text expected in the CSV adapter column.
struct AdapterCase {
    const char* label;
    const char* name;
    const char* field;
};
class CsvAdapterField : public ::testing::TestWithParam<AdapterCase> {};
TEST_P(CsvAdapterField, IsQuotedAndNeverAFormula) {
    ChargeSession session = wired();
    session.adapterName = QString::fromUtf8(GetParam().name);
    // Keeping one sample gives exactly one data row after the header.
    session.samples.resize(1);
    const QByteArray csv = sessionsCsv({session});
    const QByteArray row = csv.mid(csv.indexOf('\n') + 1); // a quoted field may hold a line break
    // Matching the prefix up to ",2001-" pins the whole adapter field, quoting included, between
    // the id column and the date column.
    EXPECT_TRUE(row.startsWith("3F2504E0-4F89-41D3-9A0C-0305E82C3301," + QByteArray(GetParam().field) +
                               ",2001-"))
        << row.toStdString();
}
// The cases show the rules. A comma, a quote or a line break makes the field quoted, with inner
// quotes doubled. A leading =, -, +, @, tab, carriage return, line feed, space or escape gets an
// apostrophe in front. When that leading character is a line break, the apostrophed field is also
// quoted. An = further in, or non-ASCII text, passes unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvAdapterField,
    ::testing::Values(AdapterCase{"Plain", "Plain", "Plain"},
                      AdapterCase{"Comma", "65W, USB-C", "\"65W, USB-C\""},
                      AdapterCase{"Quotes", "The \"fast\" one", "\"The \"\"fast\"\" one\""},
                      AdapterCase{"LineBreak", "Two\nlines", "\"Two\nlines\""},
                      AdapterCase{"Equals", "=HYPERLINK(1)", "'=HYPERLINK(1)"},
                      AdapterCase{"Minus", "-5+3", "'-5+3"}, AdapterCase{"At", "@sum", "'@sum"},
                      AdapterCase{"Plus", "+1", "'+1"},
                      AdapterCase{"LeadingTab", "\t=1+1", "'\t=1+1"},
                      AdapterCase{"LeadingCarriageReturn", "\r=1", "\"'\r=1\""},
                      AdapterCase{"LeadingLineFeed", "\n=1+1", "\"'\n=1+1\""},
                      AdapterCase{"LeadingSpace", " =1+1", "' =1+1"},
                      AdapterCase{"LeadingEscape", "\x1b=1", "'\x1b=1"},
                      AdapterCase{"InnerEquals", "A=B", "A=B"},
                      AdapterCase{"Unicode", "Ünïcode ⚡", "Ünïcode ⚡"}),
    [](const auto& info) { return std::string(info.param.label); });

// The JSON export is exactly encodeSessions' bytes, so an export can be read back by
// decodeSessions like the session file itself.
TEST(SessionExport, JsonIsTheSessionFilesOwnFormAndReadsBackEqual) {
    const std::vector<ChargeSession> sessions{wired(), unmeasured()};
    const auto json = exportDocument(sessions, ExportFormat::json);
    ASSERT_TRUE(json);
    EXPECT_EQ(*json, *encodeSessions(sessions));
    EXPECT_EQ(decodeSessions(*json), sessions);
}

// format is the expected result for path; nullopt means the path names no known export format.
struct FormatCase {
    const char* label;
    const char* path;
    std::optional<ExportFormat> format;
};
class ExportFormatByName : public ::testing::TestWithParam<FormatCase> {};
TEST_P(ExportFormatByName, FollowsTheExtension) {
    EXPECT_EQ(exportFormatForPath(QString::fromUtf8(GetParam().path)), GetParam().format);
}
// The extension is matched without regard to case, and "-" (standard output) maps to CSV. Only the
// last suffix counts, so s.json.bak gives nothing, and a bare "csv" without a dot gives nothing
// either.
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
    // writeExport returns an optional error that is empty on success, so ASSERT_FALSE means this
    // first write worked and out.json exists.
    ASSERT_FALSE(writeExport(path, {wired()}, ExportFormat::json));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    ChargeSession broken = wired();
    // An infinite value cannot be encoded as JSON, so this export fails. The check below shows the
    // failure comes before out.json is truncated or replaced.
    broken.peakBatteryWatts = std::numeric_limits<double>::infinity();
    const auto error = writeExport(path, {broken}, ExportFormat::json);
    ASSERT_TRUE(error);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);

    // A missing parent directory is reported as an error. The listing afterwards shows that
    // neither that path nor any temporary file was created next to out.json.
    EXPECT_TRUE(writeExport(dir.filePath(QStringLiteral("no/such/dir.csv")), {wired()},
                            ExportFormat::csv));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("out.json")});
}

TEST(SessionExport, ReadsTheSessionFileWithoutChangingIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("charge-sessions.json"));
    using Sessions = std::vector<ChargeSession>;
    // readSessionFile yields either the sessions or an error message. A file that does not exist
    // reads as an empty history and is not created by reading.
    EXPECT_EQ(std::get<Sessions>(readSessionFile(path)), Sessions{});
    EXPECT_FALSE(QFile::exists(path));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*encodeSessions({unmeasured(), wired()}));
    file.close();
    EXPECT_EQ(std::get<Sessions>(readSessionFile(path)), (Sessions{unmeasured(), wired()}));

    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text is valid JSON but the id is a number, so decoding fails. The error must name the
    // path, and the file must keep exactly what was written.
    file.write("[{\"id\": 1}]");
    file.close();
    const auto bad = readSessionFile(path);
    ASSERT_TRUE(std::holds_alternative<QString>(bad));
    EXPECT_TRUE(std::get<QString>(bad).contains(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "[{\"id\": 1}]");
}

// What may stand where the session file is read from or an export is written to, other
// than a regular file: it is never read from, waited on or replaced.
enum class Special { fifo, deviceLink, directory };

// label names the instance, kind selects what SetUp creates, and said must appear in the export
// error.
struct SpecialCase {
    const char* label;
    Special kind;
    const char* said; // what the error names it as
};

// SetUp creates the special entry at special.json and records its lstat in before. untouched()
// repeats lstat, which does not follow a link, and compares inode and mode, so replacing the link
// or the entry with a regular file would show.
class SpecialFile : public ::testing::TestWithParam<SpecialCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QByteArray name = QFile::encodeName(path());
        switch (GetParam().kind) {
        // Opening this FIFO for reading blocks until some writer opens it, which is what the read
        // test watches for.
        case Special::fifo: ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); break;
        // Following this link leads to a character device, which the export error must name as
        // such.
        case Special::deviceLink: ASSERT_EQ(::symlink("/dev/null", name.constData()), 0); break;
        case Special::directory: ASSERT_TRUE(QDir().mkdir(path())); break;
        }
        // lstat records the link itself, not /dev/null, so untouched() can tell if the link was
        // swapped out.
        ASSERT_EQ(::lstat(name.constData(), &before), 0);
    }
    QString path() const { return dir.filePath(QStringLiteral("special.json")); }
    // Still the very entry made in SetUp.
    bool untouched() const {
        struct stat now = {};
        return ::lstat(QFile::encodeName(path()).constData(), &now) == 0 &&
               now.st_ino == before.st_ino && now.st_mode == before.st_mode;
    }

    // The temporary directory and everything SetUp made in it are removed when the fixture is
    // destroyed.
    QTemporaryDir dir;
    struct stat before = {};
};

// The read runs on its own thread so that a reader blocked in open on the FIFO shows up as a
// five-second timeout instead of hanging the whole test run.
TEST_P(SpecialFile, IsNotReadAsAHistoryAndNeverWaitedOn) {
    std::promise<std::variant<std::vector<ChargeSession>, QString>> promise;
    auto result = promise.get_future();
    std::thread reader([&] { promise.set_value(readSessionFile(path())); });
    const bool answered = result.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!answered) {
        // Let a reader stuck on the FIFO go: a writer comes and leaves at once.
        const int fd = ::open(QFile::encodeName(path()).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    // Joining before any ASSERT keeps the thread from outliving the promise and the fixture it
    // refers to.
    reader.join();
    ASSERT_TRUE(answered) << "the read waited for a writer";
    const auto read = result.get();
    ASSERT_TRUE(std::holds_alternative<QString>(read));
    // All three kinds must give the same "not a regular file" refusal rather than being read,
    // waited on or followed.
    EXPECT_TRUE(std::get<QString>(read).contains(QLatin1String("not a regular file")))
        << std::get<QString>(read).toStdString();
    EXPECT_TRUE(untouched());
}

TEST_P(SpecialFile, IsNotReplacedByAnExport) {
    const auto error = writeExport(path(), {wired()}, ExportFormat::csv);
    ASSERT_TRUE(error) << "an export over it claimed success";
    EXPECT_TRUE(error->contains(QLatin1String(GetParam().said))) << error->toStdString();
    EXPECT_TRUE(untouched());
    // QDir::System is needed for the FIFO and the link to be listed at all. A listing of only
    // special.json proves the export left no temporary file next to it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
              QStringList{QStringLiteral("special.json")})
        << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpecialFile,
    ::testing::Values(SpecialCase{"Fifo", Special::fifo, "a FIFO"},
                      SpecialCase{"LinkToADevice", Special::deviceLink, "a character device"},
                      SpecialCase{"Directory", Special::directory, "a directory"}),
    [](const auto& p) { return std::string(p.param.label); });

// An export to a symlink that points at a regular file writes its new content into the target, and
// the link itself stays a link.
TEST(SessionExport, ReplacesARegularFileThroughALinkAndKeepsTheLink) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.csv"));
    const QString link = dir.filePath(QStringLiteral("link.csv"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_FALSE(writeExport(link, {wired()}, ExportFormat::csv));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The target now holds exactly the CSV, with none of the old three bytes left over.
    EXPECT_EQ(old.readAll(), sessionsCsv({wired()}));
}
