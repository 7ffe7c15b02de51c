/*
 * Tests for the session history store, which keeps a list of charge sessions in one JSON file and
 * writes it from a separate queue thread. Tests hand lists to save() or deleteAll() and then block
 * in waitForDrained() until the queue is idle before reading the file back. They check that
 * pending saves collapse into one write and that the list is sorted and trimmed. They also cover
 * unreadable or odd files, full disks, the one-writer directory lock, choice of data directory,
 * and merging sessions another writer added. SessionStoreProbe's Gate holds the queue so several
 * calls can pile up before any write runs.
 */
#include "sessions/session_json.h"
#include "sessions/session_store.h"
#include "param_names.h"
#include "session_store_probe.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSemaphore>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <memory>

using namespace corvane;

namespace {

// Name of the history file inside the data directory; the set-aside and temporary names checked
// near the end all start with it.
const QString kFileName = QStringLiteral("charge-sessions.json");

// Builds a session lasting 600 seconds from `start` (seconds since 2001) with a fresh id. `tag`
// goes into startPercent and the single sample, so tests can tell sessions apart after a round
// trip; tag reads back through startPercent.
ChargeSession session(double start, std::int64_t tag = 0) {
    ChargeSession s;
    s.id = QUuid::createUuid();
    s.start = Timestamp::fromSince2001(start);
    s.end = s.start + 600.0;
    s.startPercent = tag;
    s.endPercent = 80;
    s.samples = {ChargeSample{0, 10, 9, tag, 30.0, std::nullopt, false}};
    s.peakInputWatts = 10;
    return s;
}

// loaded() answers through a callback, so this pumps the event loop in 50 ms slices until the
// callback has run or 10 seconds pass. The callback also checks that it runs on the main thread.
// On timeout it records a failure and returns an empty list.
std::vector<ChargeSession> loadNow(SessionStore& store) {
    std::optional<std::vector<ChargeSession>> result;
    store.loaded([&](std::vector<ChargeSession> sessions) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        result = std::move(sessions);
    });
    const QDeadlineTimer deadline(10000);
    while (!result && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_TRUE(result) << "loaded() never answered";
    return result.value_or(std::vector<ChargeSession>{});
}

// An unopenable or missing file and an empty one both come back as an empty array.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An ASSERT inside a void helper leaves only the helper, so a failed open here lets the calling
// test go on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that does not decode records a failure and reads as an empty list, so the comparison that
// follows also fails.
std::vector<ChargeSession> decodedFile(const QString& path) {
    const auto sessions = decodeSessions(fileBytes(path));
    EXPECT_TRUE(sessions) << path.toStdString();
    return sessions.value_or(std::vector<ChargeSession>{});
}

// Each test gets its own temporary directory. QTemporaryDir removes it again when the fixture is
// destroyed.
class SessionStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString dir() const { return m_dir.path(); }
    QString path() const { return m_dir.filePath(kFileName); }

    QTemporaryDir m_dir;
};

} // namespace

// The store creates both missing levels of the nested path. Its queue runs on a thread other than
// the test's, and that thread is named after queueLabel().
TEST_F(SessionStoreTest, FileLivesInTheGivenDirectoryAndQueueIsLabelled) {
    SessionStore store(kFileName, dir() + QStringLiteral("/nested/deeper"));
    EXPECT_EQ(store.filePath(), dir() + QStringLiteral("/nested/deeper/") + kFileName);
    EXPECT_TRUE(QFileInfo(dir() + QStringLiteral("/nested/deeper")).isDir());
    EXPECT_EQ(store.queueLabel(), QStringLiteral("corvane-tests.sessions"));
    QThread* queue = SessionStoreProbe::queueThread(store);
    EXPECT_NE(queue, QThread::currentThread());
    EXPECT_EQ(queue->objectName(), store.queueLabel());
}

// Loading a history that does not exist gives an empty list and must not create the file.
TEST_F(SessionStoreTest, MissingFileLoadsEmpty) {
    SessionStore store(kFileName, dir());
    EXPECT_TRUE(loadNow(store).empty());
    EXPECT_FALSE(QFileInfo::exists(path()));
}

// Loading sorts by start, newest first, and keeps input order on ties. For starts 100, 300, 200,
// 300 the result is stored[1], stored[3], stored[2], stored[0]: both 300s come first, in the order
// they were given.
TEST_F(SessionStoreTest, LoadGivesNewestFirstAndKeepsTies) {
    const std::vector<ChargeSession> stored = {session(100, 1), session(300, 2), session(200, 3),
                                               session(300, 4)};
    writeFile(path(), *encodeSessions(stored));
    SessionStore store(kFileName, dir());
    const auto loaded = loadNow(store);
    ASSERT_EQ(loaded.size(), 4U);
    EXPECT_EQ(loaded, (std::vector<ChargeSession>{stored[1], stored[3], stored[2], stored[0]}));
}

// While the gate holds the queue, three saves arrive. Only the last is written, once. It is sorted
// on the way out, so start 31 comes before 30.
TEST_F(SessionStoreTest, ThreeSavesInARowWriteOnlyTheThird) {
    SessionStore store(kFileName, dir());
    const std::vector<ChargeSession> third = {session(30, 3), session(31, 3)};
    {
        // As long as the gate lives the queue runs no flush; the scope's end lets it go.
        SessionStoreProbe::Gate gate(store);
        store.save({session(10, 1)});
        store.save({session(20, 2)});
        store.save(third);
    }
    ASSERT_TRUE(store.waitForDrained(10000));
    EXPECT_EQ(SessionStoreProbe::writes(store), 1U);
    EXPECT_EQ(decodedFile(path()), (std::vector<ChargeSession>{third[1], third[0]}));
}

// 75 sessions start at 1000..1074 with tags 0..74. Only the newest 60 are kept, tags 74 down to
// 15.
TEST_F(SessionStoreTest, KeepsTheSixtyMostRecentNewestFirstWithTiesInOrder) {
    std::vector<ChargeSession> oldestFirst;
    for (int i = 0; i < 75; ++i) {
        oldestFirst.push_back(session(1000.0 + i, i));
    }
    // Two sessions with the same start, handed over in this order.
    oldestFirst[70].start = oldestFirst[71].start;
    // One save with no gate: the list is trimmed, sorted and written in a single flush.
    SessionStore store(kFileName, dir());
    store.save(oldestFirst);
    ASSERT_TRUE(store.waitForDrained(10000));

    const auto written = decodedFile(path());
    // The expected tags run from 74 to 15 inclusive, which is 60 values, the same count as
    // maxSessions.
    ASSERT_EQ(written.size(), SessionStore::maxSessions);
    std::vector<std::int64_t> tags;
    for (const auto& s : written) {
        tags.push_back(s.startPercent);
    }
    std::vector<std::int64_t> expected;
    for (int i = 74; i >= 15; --i) {
        expected.push_back(i);
    }
    // Both indices 70 and 71 now start at 1071. Newest-first gives 74, 73, 72, then the tie. With
    // input order kept, 70 is at position 3 and 71 at position 4, the reverse of the plain
    // countdown.
    std::swap(expected[3], expected[4]); // 70 before 71: equal starts keep their order
    EXPECT_EQ(tags, expected);
}

// A deleteAll issued while a save is still waiting cancels that save. The file is removed and
// nothing is written at all.
TEST_F(SessionStoreTest, DeleteAllAfterSaveLeavesNoFile) {
    writeFile(path(), *encodeSessions({session(1)}));
    SessionStore store(kFileName, dir());
    {
        SessionStoreProbe::Gate gate(store); // the save's flush has not run yet
        store.save({session(5)});
        store.deleteAll();
    }
    ASSERT_TRUE(store.waitForDrained(10000));
    EXPECT_FALSE(QFileInfo::exists(path()));
    EXPECT_EQ(SessionStoreProbe::writes(store), 0U);
    // Removing a file that is not there is no error.
    store.deleteAll();
    EXPECT_TRUE(store.waitForDrained(10000));
}

// The order of calls decides: delete first, then save, leaves exactly the new list on disk.
TEST_F(SessionStoreTest, SaveAfterDeleteAllWritesTheNewList) {
    writeFile(path(), *encodeSessions({session(1)}));
    SessionStore store(kFileName, dir());
    const std::vector<ChargeSession> fresh = {session(9, 9)};
    store.deleteAll();
    store.save(fresh);
    ASSERT_TRUE(store.waitForDrained(10000));
    EXPECT_EQ(decodedFile(path()), fresh);
}

// A NaN in throttledSeconds makes that one session fail to encode. The other two are still written
// in one write, and saveError gives the count of sessions left out.
TEST_F(SessionStoreTest, ASessionThatCannotBeWrittenCostsOnlyItself) {
    SessionStore store(kFileName, dir());
    ChargeSession broken = session(2, 2);
    broken.throttledSeconds = std::numeric_limits<double>::quiet_NaN();
    const ChargeSession first = session(1, 1);
    const ChargeSession third = session(3, 3);
    store.save({third, broken, first});
    ASSERT_TRUE(store.waitForDrained(10000));
    EXPECT_EQ(decodedFile(path()), (std::vector<ChargeSession>{third, first}));
    EXPECT_EQ(SessionStoreProbe::writes(store), 1U);
    EXPECT_TRUE(store.status().saveError.contains(QStringLiteral("1 of the charge sessions")))
        << store.status().saveError.toStdString();

    // The same list without the broken session encodes fully, and the error text is emptied.
    store.save({third, first});
    ASSERT_TRUE(store.waitForDrained(10000));
    EXPECT_TRUE(store.status().saveError.isEmpty()) << "a complete save clears the complaint";
}

// The shared_ptr overload of save, given no second argument, lets the test count references held
// by the store.
TEST_F(SessionStoreTest, ListsWaitingForTheDiskAreReleasedNotQueued) {
    SessionStore store(kFileName, dir());
    auto older = std::make_shared<const std::vector<ChargeSession>>(
        std::vector<ChargeSession>{session(1, 1)});
    auto newer = std::make_shared<const std::vector<ChargeSession>>(
        std::vector<ChargeSession>{session(2, 2)});
    {
        SessionStoreProbe::Gate gate(store); // the disk is busy
        store.save(older, std::nullopt);
        store.save(newer, std::nullopt);
        // A use count of 1 means the store dropped the older list as soon as the newer one
        // replaced it in the waiting slot.
        EXPECT_EQ(older.use_count(), 1) << "a replaced list is not kept while the disk is busy";
        // Two owners: the test and the store's single waiting slot. No copy of the vector was
        // made.
        EXPECT_EQ(newer.use_count(), 2) << "the latest list is shared, not copied";
    }
    ASSERT_TRUE(store.waitForDrained(10000));
    EXPECT_EQ(decodedFile(path()), *newer);
    EXPECT_EQ(SessionStoreProbe::writes(store), 1U);
}

// The history path is a symlink to a file in a directory that does not exist. Loading gives an
// empty list. Saving fails with a "cannot write" message instead of replacing the link, and
// nothing is reported as set aside.
TEST_F(SessionStoreTest, ASaveThroughALinkToNowhereIsSaidAndLeavesTheLink) {
    ASSERT_TRUE(QFile::link(dir() + QStringLiteral("/unmounted/charge-sessions.json"), path()));
    SessionStore store(kFileName, dir());
    EXPECT_TRUE(loadNow(store).empty());
    store.save({session(2, 2)});
    ASSERT_TRUE(store.waitForDrained(10000));
    EXPECT_TRUE(store.status().saveError.startsWith(QStringLiteral("cannot write")))
        << store.status().saveError.toStdString();
    EXPECT_TRUE(QFileInfo(path()).isSymLink()) << "the user's link is left alone";
    EXPECT_TRUE(store.status().setAsidePath.isEmpty());
}

// A disk that fills up under a save. Either a tiny tmpfs filled to the brim (where the
// test may mount one) or a file size limit, which fails writes the same way without
// privileges.
enum class FullDisk { smallTmpfs, fileSizeLimit };

// Gives the store its own directory `disk` in which saves can be made to fail for lack of space.
// The tmpfs variant mounts a 256 KiB filesystem there and is skipped where mount() is refused. The
// other variant leaves the directory on the normal disk.
class FullDiskDuringSave : public SessionStoreTest, public ::testing::WithParamInterface<FullDisk> {
protected:
    void SetUp() override {
        SessionStoreTest::SetUp();
        m_data = dir() + QStringLiteral("/disk");
        ASSERT_TRUE(QDir().mkpath(m_data));
        if (GetParam() == FullDisk::smallTmpfs) {
            if (::mount("corvane-test", QFile::encodeName(m_data).constData(), "tmpfs", 0,
                        "size=256k") != 0) {
                GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
            }
            m_mounted = true;
        }
    }
    // Lifts the size limit and removes the filler before detaching the mount, so later tests in
    // the process can write normally.
    void TearDown() override {
        restoreDisk();
        if (m_mounted) {
            ::umount2(QFile::encodeName(m_data).constData(), MNT_DETACH);
        }
    }

    // Called only after the first save has succeeded, so only later writes hit the full disk.
    void fillDisk() {
        if (GetParam() == FullDisk::smallTmpfs) {
            QFile filler(m_data + QStringLiteral("/filler"));
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            // Unbuffered 4 KiB writes go on until one comes up short, leaving no room for even a
            // small history.
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size()) {
            }
        } else {
            ::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead
            // The old limit is kept in m_limit so restoreDisk() can put it back. The limit applies
            // to the whole process, including the store's queue thread.
            ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &m_limit), 0);
            rlimit small = m_limit;
            // 1024 bytes is above the one-session file written earlier and below the
            // several-kilobyte list saved next.
            small.rlim_cur = 1024;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
            m_limited = true;
        }
    }
    // Safe to call twice: TearDown calls it again after the test may already have.
    void restoreDisk() {
        QFile::remove(m_data + QStringLiteral("/filler"));
        if (m_limited) {
            ::setrlimit(RLIMIT_FSIZE, &m_limit);
            m_limited = false;
        }
    }

    QString m_data;
    bool m_mounted = false;
    bool m_limited = false;
    rlimit m_limit{};
};

// First a small history is written normally. The next, larger save must fail without harming it.
// The error must carry the system's text for ENOSPC (tmpfs) or EFBIG (size limit), and no
// temporary file may be left.
TEST_P(FullDiskDuringSave, KeepsTheHistoryOnDiskAndSaysSo) {
    SessionStore store(kFileName, m_data);
    const std::vector<ChargeSession> kept = {session(1, 1)};
    store.save(kept);
    ASSERT_TRUE(store.waitForDrained(10000));
    ASSERT_EQ(decodedFile(store.filePath()), kept);

    // Several kilobytes, under the size a buffered write would only hold in memory.
    ChargeSession longer = session(2, 2);
    // 60 samples each, so the encoded list is well over the 1024-byte limit.
    longer.samples.assign(60, ChargeSample{5, 45.25, 40.125, 50, 31.5, 44.0, false});
    fillDisk();
    store.save({longer, kept[0]});
    ASSERT_TRUE(store.waitForDrained(10000));
    // The disk is restored before the checks, so the last save in the test can succeed.
    restoreDisk();
    EXPECT_EQ(decodedFile(store.filePath()), kept) << "the old history is still whole";
    const QString said = store.status().saveError;
    EXPECT_FALSE(said.isEmpty()) << "the failure is said";
    const QString why = QString::fromLocal8Bit(
        std::strerror(GetParam() == FullDisk::smallTmpfs ? ENOSPC : EFBIG));
    EXPECT_TRUE(said.contains(why)) << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("Unknown error"))) << said.toStdString();
    // Hidden files are listed too. The only files allowed are the directory lock and the history;
    // a stray temporary from the failed save would show up here.
    EXPECT_EQ(QDir(m_data).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral(".corvane.lock")} << kFileName)
        << "no temporary file is left behind";

    // The same list, now with room, gets written and clears the error.
    store.save({longer, kept[0]});
    ASSERT_TRUE(store.waitForDrained(10000));
    EXPECT_EQ(decodedFile(store.filePath()).size(), 2U);
    EXPECT_TRUE(store.status().saveError.isEmpty()) << "a save that succeeds ends the notice";
}

// Runs the full-disk test once per way of filling the disk, named after the variant.
INSTANTIATE_TEST_SUITE_P(SessionStore, FullDiskDuringSave,
                         ::testing::Values(FullDisk::smallTmpfs, FullDisk::fileSizeLimit),
                         [](const ::testing::TestParamInfo<FullDisk>& p) {
                             return p.param == FullDisk::smallTmpfs ? "SmallTmpfs"
                                                                       : "FileSizeLimit";
                         });

// A FIFO sits where the history should be. Loading must not wait for a writer on the FIFO. Saving
// writes a regular file in its place and moves the FIFO aside unchanged; lstat confirms it is
// still a FIFO.
TEST_F(SessionStoreTest, AFifoInPlaceOfTheHistoryNeitherBlocksNorIsLost) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    SessionStore store(kFileName, dir());
    EXPECT_TRUE(loadNow(store).empty()) << "read without waiting for a writer";
    const std::vector<ChargeSession> list = {session(5, 5)};
    store.save(list);
    ASSERT_TRUE(store.waitForDrained(10000));
    EXPECT_EQ(decodedFile(path()), list);
    const QString kept = store.status().setAsidePath;
    ASSERT_FALSE(kept.isEmpty());
    struct stat info = {};
    ASSERT_EQ(::lstat(QFile::encodeName(kept).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "moved aside as it was";
}

// No set-aside is reported before any save. The first save moves the bad file aside, reports its
// new name in status(), and emits statusChanged.
TEST_F(SessionStoreTest, SetAsideIsReportedWithTheKeptName) {
    writeFile(path(), "not a history");
    SessionStore store(kFileName, dir());
    EXPECT_TRUE(store.status().setAsidePath.isEmpty());
    bool told = false;
    QObject::connect(&store, &SessionStore::statusChanged, [&told] { told = true; });
    store.save({session(1, 1)});
    ASSERT_TRUE(store.waitForDrained(10000));
    // Pending events are processed so a signal delivered through the event loop has reached the
    // lambda before it is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(told);
    // The set-aside copy holds the original bytes.
    EXPECT_EQ(fileBytes(store.status().setAsidePath), QByteArray("not a history"));
}

// --- One writer per data directory --------------------------------------------------------

TEST_F(SessionStoreTest, ASecondStoreOnTheDirectoryOnlyReads) {
    // The first store holds the directory lock, so a second one in the same process only reads. It
    // reports this process's id as the holder, still loads the history, and its save and deleteAll
    // leave the file unchanged.
    const std::vector<ChargeSession> list = {session(1, 1)};
    SessionStore writer(kFileName, dir());
    writer.save(list);
    ASSERT_TRUE(writer.waitForDrained(10000));
    ASSERT_FALSE(writer.isReadOnly());

    {
        SessionStore reader(kFileName, dir());
        EXPECT_TRUE(reader.isReadOnly());
        EXPECT_EQ(reader.status().lock, DataDirectoryLock::State::heldElsewhere);
        EXPECT_EQ(reader.status().lockHolderPid, std::optional<qint64>(::getpid()));
        EXPECT_EQ(loadNow(reader), list) << "the history is still shown";
        reader.save({session(9, 9)});
        reader.deleteAll();
        ASSERT_TRUE(reader.waitForDrained(10000));
    }
    EXPECT_EQ(decodedFile(path()), list) << "the second one changed nothing";
}

// A store opened read-only on request takes no lock, so a writer created after it still gets write
// access.
TEST_F(SessionStoreTest, ReadOnlyWhenAskedTakesNoLock) {
    SessionStore reader(kFileName, dir(), SessionStore::Access::readOnly);
    EXPECT_TRUE(reader.isReadOnly());
    SessionStore writer(kFileName, dir());
    EXPECT_FALSE(writer.isReadOnly());
}

// An outside flock(1) process holds the directory lock, so a store opened meanwhile only reads.
// Once that process is killed, the kernel frees the lock and a new store can write. No stale lock
// file has to be cleared.
TEST_F(SessionStoreTest, ALockHeldByAnotherProcessIsReleasedWhenItDies) {
    const QString lockFile = QDir(dir()).filePath(QString::fromLatin1(DataDirectoryLock::fileName));
    QProcess holder;
    // -o: only flock itself holds the lock, not the command it runs.
    holder.start(QStringLiteral("flock"), {QStringLiteral("-o"), lockFile, QStringLiteral("-c"),
                                           QStringLiteral("echo locked; exec sleep 5")});
    if (!holder.waitForStarted(5000)) {
        GTEST_SKIP() << "flock(1) is not available";
    }
    // flock prints "locked" only after it holds the lock, so this wait ensures the lock is taken
    // before the store is created.
    ASSERT_TRUE(holder.waitForReadyRead(5000));
    {
        SessionStore store(kFileName, dir());
        EXPECT_TRUE(store.isReadOnly());
        EXPECT_EQ(store.status().lock, DataDirectoryLock::State::heldElsewhere);
    }
    holder.kill(); // like a crash: nobody releases anything
    holder.waitForFinished(5000);
    SessionStore store(kFileName, dir());
    EXPECT_FALSE(store.isReadOnly()) << "no stale lock after the holder died";
}

// One case of file content that loads as no history; `label` names the test instance.
struct UnreadableCase {
    const char* label;
    const char* content;
};

class UnreadableFile : public SessionStoreTest,
                       public ::testing::WithParamInterface<UnreadableCase> {};

// Each content loads as an empty list. Loading must leave the file's bytes and modification time
// alone and create no other file. The directory listing excludes hidden files, so the lock file
// does not count.
TEST_P(UnreadableFile, LoadsEmptyAndIsNotTouchedByTheLoad) {
    const QByteArray content(GetParam().content);
    writeFile(path(), content);
    const QDateTime modified = QFileInfo(path()).lastModified();
    SessionStore store(kFileName, dir());
    EXPECT_TRUE(loadNow(store).empty());
    ASSERT_TRUE(store.waitForDrained(10000));
    EXPECT_EQ(fileBytes(path()), content);
    EXPECT_EQ(QFileInfo(path()).lastModified(), modified);
    EXPECT_EQ(QDir(dir()).entryList(QDir::Files), QStringList{kFileName});
}

INSTANTIATE_TEST_SUITE_P(SessionStore, UnreadableFile,
                         ::testing::Values(UnreadableCase{"noSessions", "[]"},
                                           UnreadableCase{"notJson", "this is not JSON"},
                                           UnreadableCase{"incompleteSession", "[{\"id\":1}]"},
                                           UnreadableCase{"emptyFile", ""}),
                         corvane::testing::ByLabel());

// Round one: the store loads a file it cannot read and then saves twice. Only the first save sets
// the foreign file aside. Round two puts different unreadable content in place and saves without
// loading. The directory must then hold both kept copies, the new history, and nothing more under
// the unreadable-* pattern.
TEST_F(SessionStoreTest, UnreadableFileIsKeptBesideTheNewOneBeforeTheFirstWrite) {
    const QByteArray first("{\"sessions\": \"from some other program\"}");
    const QByteArray second("[{\"truncated");
    const std::vector<ChargeSession> list = {session(7, 7)};

    writeFile(path(), first);
    {
        SessionStore store(kFileName, dir());
        EXPECT_TRUE(loadNow(store).empty());
        store.save(list);
        store.save(list); // a later write replaces our own file as usual
        ASSERT_TRUE(store.waitForDrained(10000));
    }
    // The same again, this time saving without loading first, within the same second most
    // likely: the earlier kept copy must survive.
    writeFile(path(), second);
    {
        SessionStore store(kFileName, dir());
        store.save(list);
        ASSERT_TRUE(store.waitForDrained(10000));
    }
    EXPECT_EQ(decodedFile(path()), list);
    const QStringList kept = QDir(dir()).entryList({kFileName + QStringLiteral(".unreadable-*")},
                                                   QDir::Files, QDir::Name);
    // Exactly two kept copies: one per round, with neither overwriting the other.
    ASSERT_EQ(kept.size(), 2) << kept.join(u' ').toStdString();
    QList<QByteArray> keptContents;
    for (const QString& name : kept) {
        keptContents.append(fileBytes(QDir(dir()).filePath(name)));
    }
    EXPECT_TRUE(keptContents.contains(first));
    EXPECT_TRUE(keptContents.contains(second));
    // Checks only the first name in sorted order: the file name, ".unreadable-", a UTC stamp of
    // date, "T", time and "Z", and an optional dash with digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^charge-sessions\\.json\\.unreadable-\\d{8}T\\d{6}Z(-\\d+)?$"))
                    .match(kept.front())
                    .hasMatch())
        << kept.front().toStdString();
}

// deleteAll on an unreadable history clears the path but keeps the content as one unreadable-*
// copy instead of deleting it outright.
TEST_F(SessionStoreTest, DeleteAllKeepsAnUnreadableFileAside) {
    writeFile(path(), "not a history");
    SessionStore store(kFileName, dir());
    store.deleteAll();
    ASSERT_TRUE(store.waitForDrained(10000));
    EXPECT_FALSE(QFileInfo::exists(path()));
    EXPECT_EQ(QDir(dir()).entryList({kFileName + QStringLiteral(".unreadable-*")}, QDir::Files).size(), 1);
}

// Two saves wait behind the gate. After it opens, waitForDrained returns only once the later list
// is on disk.
TEST_F(SessionStoreTest, SaveIssuedJustBeforeWaitingIsOnDiskAfterIt) {
    SessionStore store(kFileName, dir());
    const std::vector<ChargeSession> list = {session(42, 42)};
    {
        SessionStoreProbe::Gate gate(store);
        store.save({session(41, 41)});
        store.save(list);
    }
    ASSERT_TRUE(store.waitForDrained(10000));
    EXPECT_EQ(decodedFile(path()), list);
}

// Leaving the scope destroys the store with two saves pending. The destructor must finish the
// writing, leaving list[1] (start 60) before list[0] (start 50).
TEST_F(SessionStoreTest, DestructorDrainsTheQueue) {
    const std::vector<ChargeSession> list = {session(50, 5), session(60, 6)};
    {
        SessionStore store(kFileName, dir());
        store.save({session(1)});
        store.save(list);
    }
    EXPECT_EQ(decodedFile(path()), (std::vector<ChargeSession>{list[1], list[0]}));
}

// With the gate still closed, a 50 ms wait reports failure instead of blocking. Once the gate
// opens, the save goes through.
TEST_F(SessionStoreTest, WaitingGivesUpAfterTheTimeout) {
    SessionStore store(kFileName, dir());
    SessionStoreProbe::Gate gate(store);
    store.save({session(1)});
    EXPECT_FALSE(store.waitForDrained(50));
    gate.open();
    EXPECT_TRUE(store.waitForDrained(10000));
    EXPECT_TRUE(QFileInfo::exists(path()));
}

// The per-user data directory comes from the environment; these point it elsewhere so that
// the user's real one is never touched.
class DataDirectory : public SessionStoreTest {
protected:
    // Records XDG_DATA_HOME and whether it was set at all, so TearDown can tell an unset variable
    // from an empty one.
    void SetUp() override {
        SessionStoreTest::SetUp();
        m_saved = qgetenv("XDG_DATA_HOME");
        m_hadValue = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    }
    void TearDown() override {
        if (m_hadValue) {
            qputenv("XDG_DATA_HOME", m_saved);
        } else {
            qunsetenv("XDG_DATA_HOME");
        }
    }

private:
    QByteArray m_saved;
    bool m_hadValue = false;
};

// With no directory given, the store uses the application's directory under XDG_DATA_HOME and
// creates it.
TEST_F(DataDirectory, DefaultsToThePerUserDataDirectoryCreatingIt) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir() + QStringLiteral("/data")));
    SessionStore store(kFileName);
    const QString expected = dir() + QStringLiteral("/data/corvane-tests/corvane-tests");
    EXPECT_EQ(store.filePath(), expected + QLatin1Char('/') + kFileName);
    EXPECT_TRUE(QFileInfo(expected).isDir());
}

// Without a usable home the history has no place of its own. It never goes to a shared
// directory (where others could read it or plant the file first): the store keeps nothing
// and says what to set.
struct NoHomeCase {
    const char* label;
    const char* home;     // nullptr: unset; "@plain": a plain file in the test directory
    const char* dataHome; // nullptr: unset; "@below-plain": a path below that plain file
    const char* said;     // what the reason names
};

// Adds HOME to the saved variables and creates `plain`, a regular file used where a directory is
// expected.
class NoUsableHome : public DataDirectory, public ::testing::WithParamInterface<NoHomeCase> {
protected:
    void SetUp() override {
        DataDirectory::SetUp();
        m_savedHome = qgetenv("HOME");
        m_hadHome = qEnvironmentVariableIsSet("HOME");
        writeFile(plain(), "x");
    }
    void TearDown() override {
        if (m_hadHome) qputenv("HOME", m_savedHome); else qunsetenv("HOME");
        DataDirectory::TearDown();
    }
    QString plain() const { return dir() + QStringLiteral("/plain"); }
    // Maps a case's markers to values: nullptr unsets the variable, "@plain" points it at the
    // plain file, "@below-plain" at a path under it. Anything else is used as given.
    void setVariable(const char* name, const char* value) {
        if (!value) {
            qunsetenv(name);
        } else if (QByteArray(value) == "@plain") {
            qputenv(name, QFile::encodeName(plain()));
        } else if (QByteArray(value) == "@below-plain") {
            qputenv(name, QFile::encodeName(plain() + QStringLiteral("/data")));
        } else {
            qputenv(name, value);
        }
    }

private:
    QByteArray m_savedHome;
    bool m_hadHome = false;
};

// For each case the store must only read and report the lock as unavailable, naming the case's
// reason. Its path must not fall back to the temp directory, and saving must write nothing.
TEST_P(NoUsableHome, KeepsNothingAndNeverUsesASharedDirectory) {
    setVariable("HOME", GetParam().home);
    setVariable("XDG_DATA_HOME", GetParam().dataHome);
    // Taken after the variables are set, before the store, so the check at the end sees the same
    // conditions.
    const auto where = SessionStore::userDataDirectory();
    SessionStore store(kFileName);
    EXPECT_TRUE(store.isReadOnly());
    EXPECT_EQ(store.status().lock, DataDirectoryLock::State::unavailable);
    const QString why = store.status().lockError;
    EXPECT_TRUE(why.contains(QLatin1String(GetParam().said))) << why.toStdString();
    EXPECT_FALSE(store.filePath().startsWith(QDir::tempPath())) << store.filePath().toStdString();
    EXPECT_TRUE(loadNow(store).empty());
    store.save({session(1, 1)});
    ASSERT_TRUE(store.waitForDrained(10000));
    EXPECT_EQ(SessionStoreProbe::writes(store), 0U) << "a save was written somewhere";
    // The error is checked for the data-directory option except in the below-plain case, where
    // that text is not required.
    if (GetParam().dataHome == nullptr || QByteArray(GetParam().dataHome) != "@below-plain") {
        EXPECT_FALSE(where.error.isEmpty());
        EXPECT_TRUE(where.error.contains(QLatin1String("--data-dir"))) << where.error.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    SessionStore, NoUsableHome,
    ::testing::Values(NoHomeCase{"HomeUnset", nullptr, nullptr, "$HOME is not set"},
                      NoHomeCase{"HomeAPlainFile", "@plain", nullptr, "is not a directory"},
                      NoHomeCase{"HomeRelative", "relative/home", nullptr, "is not a directory"},
                      NoHomeCase{"DataHomeRelativeAndHomeUnset", nullptr, "relative/data",
                                 "XDG_DATA_HOME"},
                      NoHomeCase{"DataHomeCannotBeMade", nullptr, "@below-plain",
                                 "cannot create the data directory"}),
    [](const auto& p) { return std::string(p.param.label); });

// With HOME set and XDG_DATA_HOME unset, the directory is .local/share below HOME. HOME is set
// back right after the one call that needs it.
TEST_F(DataDirectory, WithoutDataHomeIsBelowTheHomeDirectory) {
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(dir()));
    qunsetenv("XDG_DATA_HOME");
    const auto where = SessionStore::userDataDirectory();
    qputenv("HOME", savedHome);
    EXPECT_TRUE(where.error.isEmpty()) << where.error.toStdString();
    EXPECT_EQ(where.path, dir() + QStringLiteral("/.local/share/corvane-tests/corvane-tests"));
}

// --- The directory lock holds whatever happens to the files in it ---------------------------

enum class LockFileFate { removed, replacedByAnEmptyFile, replacedByALink };

class LockFileTampered : public SessionStoreTest,
                         public ::testing::WithParamInterface<LockFileFate> {};

// The writer keeps its lock after the lock file is removed, or replaced by an empty file or a
// dangling link. A second store still only reads and reports the lock held elsewhere, and its save
// does not touch the history the writer wrote.
TEST_P(LockFileTampered, ASecondStoreStillOnlyReads) {
    SessionStore writer(kFileName, dir());
    ASSERT_FALSE(writer.isReadOnly());
    const QString lockFile = QDir(dir()).filePath(QString::fromLatin1(DataDirectoryLock::fileName));
    ASSERT_TRUE(QFile::remove(lockFile));
    if (GetParam() == LockFileFate::replacedByAnEmptyFile) {
        writeFile(lockFile, {});
    } else if (GetParam() == LockFileFate::replacedByALink) {
        ASSERT_TRUE(QFile::link(dir() + QStringLiteral("/elsewhere"), lockFile));
    }
    const std::vector<ChargeSession> list = {session(1, 1)};
    writer.save(list);
    ASSERT_TRUE(writer.waitForDrained(10000));

    SessionStore second(kFileName, dir());
    EXPECT_TRUE(second.isReadOnly()) << "two writers on one directory";
    EXPECT_EQ(second.status().lock, DataDirectoryLock::State::heldElsewhere);
    second.save({session(9, 9)});
    ASSERT_TRUE(second.waitForDrained(10000));
    EXPECT_EQ(decodedFile(path()), list);
}

INSTANTIATE_TEST_SUITE_P(SessionStore, LockFileTampered,
                         ::testing::Values(LockFileFate::removed,
                                           LockFileFate::replacedByAnEmptyFile,
                                           LockFileFate::replacedByALink),
                         [](const ::testing::TestParamInfo<LockFileFate>& p) {
                             switch (p.param) {
                             case LockFileFate::removed: return "Removed";
                             case LockFileFate::replacedByAnEmptyFile: return "ReplacedByAnEmptyFile";
                             case LockFileFate::replacedByALink: return "ReplacedByALink";
                             }
                             // Reached only for a value outside the three cases.
                             return "";
                         });

// A lock acquired first and then moved into the store stays held the whole time. The store reports
// it as held, and a fresh lock on the same directory is refused.
TEST_F(SessionStoreTest, AHeldLockIsHandedToTheStoreWithoutAGap) {
    DataDirectoryLock lock(dir());
    ASSERT_TRUE(lock.acquire());
    SessionStore store(kFileName, std::move(lock));
    EXPECT_FALSE(store.isReadOnly());
    EXPECT_EQ(store.status().lock, DataDirectoryLock::State::held);
    DataDirectoryLock other(dir());
    EXPECT_FALSE(other.acquire()) << "the lock was let go on the way";
    EXPECT_EQ(other.state(), DataDirectoryLock::State::heldElsewhere);
}

// --- A save never drops sessions it did not load ------------------------------------------

TEST_F(SessionStoreTest, SessionsAnotherProgramAddedSurviveTheNextSaves) {
    // The file starts with deletedHere (200) and loaded (100); the store loads both.
    const ChargeSession loaded = session(100, 1);
    const ChargeSession deletedHere = session(200, 2);
    writeFile(path(), *encodeSessions({deletedHere, loaded}));
    SessionStore store(kFileName, dir());
    ASSERT_EQ(loadNow(store).size(), 2U);
    std::vector<ChargeSession> adopted;
    QObject::connect(&store, &SessionStore::sessionsAdopted,
                     [&adopted](std::vector<ChargeSession> s) { adopted = std::move(s); });

    // Another writer (one that got around the lock) puts its charge into the file.
    const ChargeSession foreign = session(300, 3);
    // A foreign session (300) appears in the file after the load. The store never saw it, so its
    // next save must keep it.
    writeFile(path(), *encodeSessions({foreign, deletedHere, loaded}));

    const ChargeSession mine = session(400, 4);
    // The list given has mine (400) and loaded. deletedHere was loaded and then left out, so it is
    // dropped; foreign is added back. The written file is mine, foreign, loaded. foreignWrite is
    // reported, and sessionsAdopted hands over just the foreign session.
    store.save({mine, loaded}); // this store deleted `deletedHere`
    ASSERT_TRUE(store.waitForDrained(10000));
    EXPECT_EQ(decodedFile(path()), (std::vector<ChargeSession>{mine, foreign, loaded}));
    EXPECT_FALSE(store.status().foreignWrite.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(adopted, std::vector<ChargeSession>{foreign}) << "the caller is told";

    // Until a list holds it, every save carries it.
    store.save({mine, loaded});
    ASSERT_TRUE(store.waitForDrained(10000));
    EXPECT_EQ(decodedFile(path()), (std::vector<ChargeSession>{mine, foreign, loaded}));
    // Once a list held it, a list without it deletes it like any other.
    store.save({mine, foreign, loaded});
    store.waitForDrained(10000);
    store.save({mine, loaded});
    ASSERT_TRUE(store.waitForDrained(10000));
    EXPECT_EQ(decodedFile(path()), (std::vector<ChargeSession>{mine, loaded}));
}

// A writing store at start removes files named after the history plus a dot and exactly six
// characters. Set-aside copies, another file's temporaries and a seven-character suffix are kept.
// A read-only store first checks that it removes none of them.
TEST_F(SessionStoreTest, StaleTemporaryFilesOfOursAreRemovedAtStart) {
    const QStringList stale = {kFileName + QStringLiteral(".Ab12Cd"),
                               kFileName + QStringLiteral(".zzzzzz")};
    const QStringList kept = {kFileName + QStringLiteral(".unreadable-20260101T000000Z"),
                              QStringLiteral("other.json.Ab12Cd"),
                              kFileName + QStringLiteral(".Ab12Cd7")};
    for (const QString& name : stale + kept) {
        writeFile(QDir(dir()).filePath(name), "partial");
    }
    {
        SessionStore reader(kFileName, dir(), SessionStore::Access::readOnly);
        // Waiting for the queue first means any cleanup the reader might do would already have
        // run.
        ASSERT_TRUE(reader.waitForDrained(10000));
        EXPECT_TRUE(QFileInfo::exists(QDir(dir()).filePath(stale[0])))
            << "a store that only reads removes nothing";
    }
    SessionStore store(kFileName, dir());
    // The cleanup is checked only after the queue has gone idle.
    ASSERT_TRUE(store.waitForDrained(10000));
    for (const QString& name : stale) {
        EXPECT_FALSE(QFileInfo::exists(QDir(dir()).filePath(name))) << name.toStdString();
    }
    for (const QString& name : kept) {
        EXPECT_TRUE(QFileInfo::exists(QDir(dir()).filePath(name))) << name.toStdString();
    }
}
