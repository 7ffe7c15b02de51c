#include "sessions/session_store.h"

#include "sessions/session_json.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

QString resolveDirectory(const QString& requested) {
    const QString directory = requested.isEmpty() ? SessionStore::defaultDirectory() : requested;
    if (!directory.isEmpty() && QDir().mkpath(directory)) {
        return directory;
    }
    return QDir::tempPath();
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

// Opens `path` for reading only if it is a regular file. The open itself does not wait
// (a FIFO or a device would block a plain open until somebody writes to it).
std::unique_ptr<QFile> openRegularFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

// The whole file, read into an array with room after the text for the decoder.
std::optional<QByteArray> readWholeFile(const QString& path) {
    const std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file) {
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.reserve(file->size() + kSessionDecodePadding);
    bytes.resize(file->size());
    const qint64 got = file->read(bytes.data(), bytes.size());
    if (got < 0) {
        return std::nullopt;
    }
    bytes.resize(got);
    if (!file->atEnd()) { // it grew while we read it
        bytes += file->readAll();
    }
    if (bytes.capacity() - bytes.size() < kSessionDecodePadding) {
        bytes.reserve(bytes.size() + kSessionDecodePadding);
    }
    return bytes;
}

// Replaces the file at `path` with `bytes`, or leaves it as it was. Every step is checked
// before the new file takes the old one's place: a write or a flush that fails (a full
// disk, a quota) must never put a short file there. Returns why it failed.
std::optional<QString> writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered: each write reaches the file system at once and says whether it fit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return file.errorString();
    }
    const auto fail = [&file](const QString& why) {
        file.cancelWriting();
        return std::optional<QString>(why);
    };
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        return fail(file.errorString());
    }
    // Delayed allocation can still fail here (and on network file systems it often does).
    if (::fsync(file.handle()) != 0) {
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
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
        if (!QFileInfo::exists(m_path)) {
            // Also a link to nowhere: it is the user's, and a save through it says why it
            // fails rather than moving it away.
            m_file = FileState::Replaceable;
            return {};
        }
        const auto bytes = readWholeFile(m_path);
        auto sessions = bytes ? decodeSessions(*bytes) : std::nullopt;
        if (!sessions) {
            // Shown as an empty history, but kept: see setAsideIfUnreadable().
            m_file = FileState::Unreadable;
            return {};
        }
        m_file = FileState::Replaceable;
        return newestFirst(std::move(*sessions));
    }

    void flush() {
        std::optional<Pending> pending = m_store.takePending();
        if (!pending) {
            return;
        }
        std::vector<const ChargeSession*> list;
        if (pending->finished) {
            list.reserve(pending->finished->size() + 1);
            for (const auto& session : *pending->finished) {
                list.push_back(&session);
            }
        }
        if (pending->open) {
            list.push_back(&*pending->open);
        }
        std::size_t skipped = 0;
        const QByteArray bytes = encodeWritableSessions(newestFirst(std::move(list), maxSessions),
                                                        &skipped);
        if (!setAsideIfUnreadable()) {
            return;
        }
        if (const auto error = writeAtomically(m_path, bytes)) {
            setSaveError(cannotWrite(m_path, *error));
            return;
        }
        m_file = FileState::Replaceable;
        ++m_store.m_writeCount;
        setSaveError(skipped == 0 ? QString()
                                  : QStringLiteral("%1 of the charge sessions could not be "
                                                   "written to %2: it holds a number that is "
                                                   "not finite")
                                        .arg(skipped)
                                        .arg(QDir::toNativeSeparators(m_path)));
    }

    void removeAll() {
        if (setAsideIfUnreadable() && !QFile::remove(m_path) && QFileInfo::exists(m_path)) {
            setSaveError(QStringLiteral("cannot remove %1").arg(QDir::toNativeSeparators(m_path)));
        }
    }

private:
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
        const QString stem = m_path + QStringLiteral(".unreadable-") +
                             QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        for (int n = 1; n <= 1000; ++n) {
            const QString kept = n == 1 ? stem : stem + QLatin1Char('-') + QString::number(n);
            if (QFileInfo::exists(kept) || QFileInfo(kept).isSymLink()) {
                continue;
            }
            if (::rename(QFile::encodeName(m_path).constData(),
                         QFile::encodeName(kept).constData()) == 0) {
                m_file = FileState::Replaceable;
                m_store.updateStatus([&kept](StoreStatus& status) { status.setAsidePath = kept; });
                return true;
            }
            setSaveError(QStringLiteral("cannot move the unreadable %1 aside (%2); it is left "
                                        "as it was and nothing was saved")
                             .arg(QDir::toNativeSeparators(m_path),
                                  QString::fromLocal8Bit(std::strerror(errno))));
            return false; // could not keep it: leave it in place rather than lose it
        }
        setSaveError(QStringLiteral("cannot move the unreadable %1 aside; it is left as it "
                                    "was and nothing was saved")
                         .arg(QDir::toNativeSeparators(m_path)));
        return false;
    }

    SessionStore& m_store;
    QString m_path;
    FileState m_file = FileState::Unchecked;
};

SessionStore::SessionStore(const QString& fileName, const QString& directory, QObject* parent)
    : SessionStore(fileName, directory, Access::readWrite, parent) {}

SessionStore::SessionStore(const QString& fileName, const QString& directory, Access access,
                           QObject* parent)
    : QObject(parent), m_filePath(QDir(resolveDirectory(directory)).filePath(fileName)),
      m_lock(QFileInfo(m_filePath).absolutePath()) {
    if (access == Access::readWrite) {
        m_lock.acquire();
    }
    m_readOnly = !m_lock.canWrite();
    m_status.readOnly = m_readOnly;
    m_status.lock = m_lock.state();
    m_status.lockHolderPid = m_lock.holderPid();
    m_status.lockError = m_lock.error();

    m_worker = new Worker(*this);
    m_thread.setObjectName(queueLabel());
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start(QThread::LowPriority);
}

SessionStore::~SessionStore() {
    waitForDrained(kShutdownDrainMs);
    m_thread.quit();
    // Only the task running now can still hold the thread; anything queued behind it after
    // the bounded drain is dropped with the worker.
    m_thread.wait();
    m_lock.release(); // only now: the worker wrote its last byte
}

QString SessionStore::defaultDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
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
