#include "sessions/session_store.h"

#include "sessions/session_file.h"
#include "sessions/session_json.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSemaphore>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <limits>
#include <numeric>
#include <memory>

namespace corvane {

namespace {

// How long the destructor lets queued writes finish before the worker is stopped.
constexpr int kShutdownDrainMs = 5000;

// The directory the store keeps its file in, made if missing; or why there is none.
SessionStore::DataDirectoryChoice resolveDirectory(const QString& requested) {
    SessionStore::DataDirectoryChoice choice =
        requested.isEmpty() ? SessionStore::userDataDirectory()
                            : SessionStore::DataDirectoryChoice{requested, {}};
    if (choice.error.isEmpty() && !QDir().mkpath(choice.path)) {
        choice.error = QStringLiteral("cannot create the data directory %1")
                           .arg(QDir::toNativeSeparators(choice.path));
    }
    return choice;
}

// What tells one version of the file from another: a save puts a new file in place, and a
// change in place moves its time of modification.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity identityFrom(const struct stat& info) {
    return FileIdentity{info.st_dev, info.st_ino, info.st_size,
                        static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 +
                            info.st_mtim.tv_nsec};
}

// Nothing when no file is at the path.
std::optional<FileIdentity> identityOf(const QString& path) {
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    return identityFrom(info);
}

// Latest start first, at most `limit` of them. The sort is stable, so equal starts keep
// their order; a start that is not a number sorts last, which keeps the ordering
// consistent. Pointers are sorted rather than the records themselves.
std::vector<const ChargeSession*> newestFirst(
    std::vector<const ChargeSession*> sessions,
    std::size_t limit = std::numeric_limits<std::size_t>::max()) {
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const ChargeSession* a, const ChargeSession* b) {
                         const double x = a->start.seconds;
                         const double y = b->start.seconds;
                         if (std::isnan(y)) {
                             return !std::isnan(x);
                         }
                         return x > y;
                     });
    sessions.resize(std::min(sessions.size(), limit));
    return sessions;
}

std::vector<ChargeSession> newestFirst(std::vector<ChargeSession> sessions) {
    std::vector<const ChargeSession*> order;
    order.reserve(sessions.size());
    for (const auto& session : sessions) {
        order.push_back(&session);
    }
    std::vector<ChargeSession> sorted;
    sorted.reserve(sessions.size());
    for (const ChargeSession* session : newestFirst(std::move(order))) {
        sorted.push_back(std::move(*const_cast<ChargeSession*>(session)));
    }
    return sorted;
}

QString cannotWrite(const QString& path, const QString& why) {
    return QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), why);
}

} // namespace

// Lives on the store's thread; every member function runs there, one task at a time.
class SessionStore::Worker : public QObject {
public:
    Worker(SessionStore& store) : m_store(store), m_path(store.m_filePath) {}

    std::vector<ChargeSession> load() {
        std::optional<std::vector<ChargeSession>> sessions = readFile();
        if (!sessions) {
            return {};
        }
        for (const auto& session : *sessions) {
            m_known.insert(session.id);
        }
        return newestFirst(std::move(*sessions));
    }

    void flush() {
        std::optional<Pending> pending = m_store.takePending();
        if (!pending || !setAsideIfUnreadable() || !adoptForeignSessions(*pending)) {
            return;
        }
        std::vector<const ChargeSession*> list;
        if (pending->finished) {
            list.reserve(pending->finished->size() + 1 + m_adopted.size());
            for (const auto& session : *pending->finished) {
                list.push_back(&session);
            }
        }
        if (pending->open) {
            list.push_back(&*pending->open);
        }
        for (const auto& session : m_adopted) {
            list.push_back(&session);
        }
        std::size_t skipped = 0;
        const QByteArray bytes = encodeWritableSessions(newestFirst(std::move(list), maxSessions),
                                                        &skipped);
        struct stat written = {};
        if (const auto error = writeFileAtomically(m_path, bytes, &written)) {
            setSaveError(cannotWrite(m_path, *error));
            return;
        }
        // What this save put in place, not what is at the path now: a program that changed
        // the file right after the rename must still be seen as a change by the next save.
        m_seen = identityFrom(written);
        m_file = FileState::Replaceable;
        forEachSession(*pending, [this](const ChargeSession& s) { m_known.insert(s.id); });
        ++m_store.m_writeCount;
        setSaveError(skipped == 0 ? QString()
                                  : QStringLiteral("%1 of the charge sessions could not be "
                                                   "written to %2: it holds a number that is "
                                                   "not finite")
                                        .arg(skipped)
                                        .arg(QDir::toNativeSeparators(m_path)));
    }

    // A save of ours once left a temporary file beside the history when the process was
    // killed in the middle of it. With the directory locked no save of another process can
    // be under way, so every such file of ours is stale.
    void removeStaleTemporaryFiles() {
        const QFileInfo history(m_path);
        const QRegularExpression temporary(
            QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(history.fileName())));
        const QDir directory = history.absoluteDir();
        for (const QString& name : directory.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (!temporary.match(name).hasMatch()) {
                continue;
            }
            const QByteArray path = QFile::encodeName(directory.filePath(name));
            struct stat info = {};
            if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
                info.st_uid == ::getuid()) {
                ::unlink(path.constData());
            }
        }
    }

    void removeAll() {
        if (setAsideIfUnreadable() && !QFile::remove(m_path) && QFileInfo::exists(m_path)) {
            setSaveError(QStringLiteral("cannot remove %1").arg(QDir::toNativeSeparators(m_path)));
        }
        m_adopted.clear();
        m_seen = identityOf(m_path);
    }

private:
    template <typename Visit> static void forEachSession(const Pending& pending, Visit visit) {
        if (pending.finished) {
            for (const auto& session : *pending.finished) visit(session);
        }
        if (pending.open) visit(*pending.open);
    }

    // The sessions in the file; nothing when it is missing or cannot be read as a history.
    // Notes what was found there.
    std::optional<std::vector<ChargeSession>> readFile() {
        m_seen = identityOf(m_path);
        if (!QFileInfo::exists(m_path)) {
            // Also a link to nowhere: it is the user's, and a save through it says why it
            // fails rather than moving it away.
            m_file = FileState::Replaceable;
            return std::nullopt;
        }
        const WholeFile file = readWholeFile(m_path);
        auto sessions = file.bytes ? decodeSessions(*file.bytes) : std::nullopt;
        // One that cannot be read is shown as an empty history, but kept: see
        // setAsideIfUnreadable().
        m_file = sessions ? FileState::Replaceable : FileState::Unreadable;
        return sessions;
    }

    // One process writes the history (the directory lock sees to that), yet a file may still
    // change under it: another program, or a copy of this one started while the lock could
    // not be taken. A save never drops what it did not load: a session in the file that this
    // store has never seen is kept (and its caller is told, so that the next lists hold it);
    // one it has seen and that the list leaves out was deleted here and stays deleted.
    // Returns whether the save may go on.
    bool adoptForeignSessions(const Pending& pending) {
        if (identityOf(m_path) == m_seen) {
            dropConfirmedAdoptions(pending);
            return true;
        }
        const std::optional<std::vector<ChargeSession>> onDisk = readFile();
        if (m_file == FileState::Unreadable) {
            return setAsideIfUnreadable();
        }
        QSet<QUuid> listed;
        forEachSession(pending, [&listed](const ChargeSession& s) { listed.insert(s.id); });
        std::vector<ChargeSession> found;
        for (const ChargeSession& session : onDisk.value_or(std::vector<ChargeSession>{})) {
            if (!m_known.contains(session.id) && !listed.contains(session.id)) {
                m_known.insert(session.id);
                found.push_back(session);
            }
        }
        dropConfirmedAdoptions(pending);
        if (found.empty()) {
            return true;
        }
        m_adopted.insert(m_adopted.end(), found.begin(), found.end());
        const QString notice =
            QStringLiteral("%1 was changed by another program while this Corvane wrote it; "
                           "the %2 session(s) it added are kept")
                .arg(QDir::toNativeSeparators(m_path))
                .arg(found.size());
        m_store.updateStatus([&notice](StoreStatus& status) { status.foreignWrite = notice; });
        SessionStore* store = &m_store;
        QMetaObject::invokeMethod(
            store, [store, found = std::move(found)] { Q_EMIT store->sessionsAdopted(found); },
            Qt::QueuedConnection);
        return true;
    }

    // Adopted sessions that a list handed to save() now holds need carrying no longer.
    void dropConfirmedAdoptions(const Pending& pending) {
        if (m_adopted.empty()) {
            return;
        }
        QSet<QUuid> listed;
        forEachSession(pending, [&listed](const ChargeSession& s) { listed.insert(s.id); });
        std::erase_if(m_adopted,
                      [&listed](const ChargeSession& s) { return listed.contains(s.id); });
    }

    enum class FileState {
        Unchecked,   // not looked at yet
        Replaceable, // absent, or a history this program can read
        Unreadable,  // there, but not a history we can read: keep it before replacing it
    };

    void setSaveError(const QString& error) {
        m_store.updateStatus([&error](StoreStatus& status) { status.saveError = error; });
    }

    // A file that could not be read loads as an empty history; writing over it would lose
    // whatever it held. Before the first write over (or removal of) such a file it is moved
    // aside as "<name>.unreadable-<UTC date-time>", never over an earlier kept copy.
    // Returns whether the file at m_path may now be replaced.
    bool setAsideIfUnreadable() {
        if (m_file == FileState::Unchecked) {
            load();
        }
        if (m_file != FileState::Unreadable) {
            return true;
        }
        if (!QFileInfo::exists(m_path)) {
            m_file = FileState::Replaceable;
            return true;
        }
        const SetAside moved = setAsideUnreadable(m_path);
        if (!moved.error.isEmpty()) {
            setSaveError(moved.error);
            return false; // could not keep it: leave it in place rather than lose it
        }
        m_file = FileState::Replaceable;
        m_store.updateStatus([&moved](StoreStatus& status) { status.setAsidePath = moved.keptPath; });
        return true;
    }

    SessionStore& m_store;
    QString m_path;
    FileState m_file = FileState::Unchecked;
    // The file as this store last read or wrote it; nothing when there was none.
    std::optional<FileIdentity> m_seen;
    // Every session id this store has read or written.
    QSet<QUuid> m_known;
    // Sessions another program added, carried into each save (see adoptForeignSessions).
    std::vector<ChargeSession> m_adopted;
};

SessionStore::SessionStore(const QString& fileName, const QString& directory, QObject* parent)
    : SessionStore(fileName, directory, Access::readWrite, parent) {}

SessionStore::SessionStore(const QString& fileName, const QString& directory, Access access,
                           QObject* parent)
    : QObject(parent), m_lock(QString()) {
    const DataDirectoryChoice where = resolveDirectory(directory);
    if (where.error.isEmpty()) {
        m_filePath = QDir(where.path).filePath(fileName);
        m_lock = DataDirectoryLock(QFileInfo(m_filePath).absolutePath());
        if (access == Access::readWrite) {
            m_lock.acquire();
        }
    }
    start(where.error);
}

SessionStore::SessionStore(const QString& fileName, DataDirectoryLock heldLock, QObject* parent)
    : QObject(parent), m_filePath(QDir(heldLock.directory()).filePath(fileName)),
      m_lock(std::move(heldLock)) {
    m_lock.acquire(); // nothing to do when it is held, as it should be
    start({});
}

void SessionStore::start(const QString& unusableDirectory) {
    m_readOnly = !m_lock.canWrite();
    m_status.readOnly = m_readOnly;
    m_status.lock = unusableDirectory.isEmpty() ? m_lock.state()
                                                : DataDirectoryLock::State::unavailable;
    m_status.lockHolderPid = m_lock.holderPid();
    m_status.lockError = unusableDirectory.isEmpty() ? m_lock.error() : unusableDirectory;

    m_worker = new Worker(*this);
    m_thread.setObjectName(queueLabel());
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start(QThread::LowPriority);
    if (!m_readOnly) {
        QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->removeStaleTemporaryFiles(); },
                                  Qt::QueuedConnection);
    }
}

SessionStore::~SessionStore() {
    waitForDrained(kShutdownDrainMs);
    m_thread.quit();
    // Only the task running now can still hold the thread; anything queued behind it after
    // the bounded drain is dropped with the worker.
    m_thread.wait();
    m_lock.release(); // only now: the worker wrote its last byte
}

SessionStore::DataDirectoryChoice SessionStore::userDataDirectory() {
    // The base directories are checked here rather than left to QStandardPaths, which
    // would put the history below "/" for an unset HOME and take a relative XDG_DATA_HOME
    // relative to wherever the program was started.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    const QString home = qEnvironmentVariable("HOME");
    QString base = dataHome;
    if (!QDir::isAbsolutePath(dataHome)) {
        const QString unset = QStringLiteral("$XDG_DATA_HOME is not set to an absolute path");
        const QString remedy = QStringLiteral("set HOME or XDG_DATA_HOME to a directory of yours, "
                                              "or give --data-dir DIR");
        if (home.isEmpty()) {
            return {{}, QStringLiteral("no data directory for the history: $HOME is not set and "
                                       "%1; %2").arg(unset, remedy)};
        }
        if (!QDir::isAbsolutePath(home) || !QFileInfo(home).isDir()) {
            return {{}, QStringLiteral("no data directory for the history: $HOME (%1) is not a "
                                       "directory and %2; %3")
                            .arg(home, unset, remedy)};
        }
        base = QDir(home).filePath(QStringLiteral(".local/share"));
    }
    // The application's part of the path as QStandardPaths makes it ("/corvane").
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString application = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString suffix = application.startsWith(generic) ? application.mid(generic.size())
                                                           : QString();
    return {QDir::cleanPath(base + QLatin1Char('/') + suffix), {}};
}

QString SessionStore::filePath() const { return m_filePath; }

QString SessionStore::directory() const { return m_lock.directory(); }

QString SessionStore::queueLabel() const {
    QString identifier = QCoreApplication::applicationName();
    if (identifier.isEmpty()) {
        identifier = QStringLiteral("corvane");
    }
    return identifier + QStringLiteral(".sessions");
}

QObject* SessionStore::queueContext() const { return m_worker; }

StoreStatus SessionStore::status() const {
    const QMutexLocker locker(&m_mutex);
    return m_status;
}

void SessionStore::updateStatus(const std::function<void(StoreStatus&)>& change) {
    bool changed = false;
    {
        const QMutexLocker locker(&m_mutex);
        StoreStatus next = m_status;
        change(next);
        changed = !(next == m_status);
        m_status = std::move(next);
    }
    if (changed) {
        QMetaObject::invokeMethod(this, [this] { Q_EMIT statusChanged(); }, Qt::QueuedConnection);
    }
}

std::optional<SessionStore::Pending> SessionStore::takePending() {
    const QMutexLocker locker(&m_mutex);
    std::optional<Pending> pending = std::move(m_pending);
    m_pending.reset();
    return pending;
}

bool SessionStore::hasPending() const {
    const QMutexLocker locker(&m_mutex);
    return m_pending.has_value();
}

void SessionStore::loaded(std::function<void(std::vector<ChargeSession>)> done) {
    QMetaObject::invokeMethod(
        m_worker,
        [this, done = std::move(done)]() mutable {
            std::vector<ChargeSession> sessions = m_worker->load();
            // Back to the thread the store lives on; dropped if the store is gone by then.
            QMetaObject::invokeMethod(
                this,
                [done = std::move(done), sessions = std::move(sessions)]() mutable {
                    done(std::move(sessions));
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void SessionStore::save(std::vector<ChargeSession> sessions) {
    save(std::make_shared<const std::vector<ChargeSession>>(std::move(sessions)), std::nullopt);
}

void SessionStore::save(std::shared_ptr<const std::vector<ChargeSession>> finished,
                        std::optional<ChargeSession> open) {
    if (m_readOnly) {
        return;
    }
    Pending replaced; // released outside the lock
    bool flushQueued = false;
    {
        const QMutexLocker locker(&m_mutex);
        flushQueued = m_pending.has_value();
        if (flushQueued) {
            replaced = std::move(*m_pending);
        }
        m_pending = Pending{std::move(finished), std::move(open)};
    }
    if (!flushQueued) {
        QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->flush(); },
                                  Qt::QueuedConnection);
    }
}

bool SessionStore::changeBesideFile(std::function<void()> change) {
    if (m_readOnly) {
        return false;
    }
    QMetaObject::invokeMethod(m_worker, std::move(change), Qt::QueuedConnection);
    return true;
}

void SessionStore::readBesideFile(std::function<void()> read) {
    QMetaObject::invokeMethod(m_worker, std::move(read), Qt::QueuedConnection);
}

void SessionStore::noteBesideFile(const QString& fileName, const QString& setAsidePath,
                                  const QString& saveError) {
    updateStatus([&](StoreStatus& status) {
        StoreStatus::BesideFile& file = status.besideFiles[fileName];
        if (!setAsidePath.isEmpty()) {
            file.setAsidePath = setAsidePath;
        }
        file.saveError = saveError;
    });
}

bool SessionStore::takeOver() {
    if (!m_readOnly) {
        return true;
    }
    if (status().lock != DataDirectoryLock::State::heldElsewhere || !m_lock.acquire()) {
        const auto holder = m_lock.holderPid();
        updateStatus([holder](StoreStatus& s) {
            if (holder) s.lockHolderPid = holder;
        });
        return false;
    }
    m_readOnly = false;
    updateStatus([](StoreStatus& s) {
        s.readOnly = false;
        s.lock = DataDirectoryLock::State::held;
        s.lockHolderPid.reset();
    });
    return true;
}

void SessionStore::deleteAll() {
    if (m_readOnly) {
        return;
    }
    {
        // A list still waiting is older than the removal: it must not come back after it.
        const QMutexLocker locker(&m_mutex);
        m_pending.reset();
    }
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->removeAll(); },
                              Qt::QueuedConnection);
}

namespace {

// Runs on the queue; while a list is still waiting for its flush it goes to the back of
// the queue again, behind that flush.
void signalWhenDrained(QObject* context, const std::function<bool()>& pending,
                       std::shared_ptr<QSemaphore> done) {
    QMetaObject::invokeMethod(
        context,
        [context, pending, done]() {
            if (pending()) {
                signalWhenDrained(context, pending, done);
            } else {
                done->release();
            }
        },
        Qt::QueuedConnection);
}

} // namespace

bool SessionStore::waitForDrained(int timeoutMs) {
    if (!m_thread.isRunning()) {
        return true;
    }
    if (QThread::currentThread() == &m_thread) {
        return false; // waiting on itself would never end
    }
    auto done = std::make_shared<QSemaphore>(0);
    signalWhenDrained(m_worker, [this] { return hasPending(); }, done);
    return done->tryAcquire(1, timeoutMs);
}

} // namespace corvane
