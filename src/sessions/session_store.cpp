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
#include <cmath>
#include <limits>
#include <numeric>
#include <memory>

namespace corvane {

namespace {

// How long the destructor lets queued writes finish before the worker is stopped.
constexpr int kShutdownDrainMs = 5000;

QString resolveDirectory(const QString& requested) {
    const QString directory = requested.isEmpty()
                                  ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                  : requested;
    if (!directory.isEmpty() && QDir().mkpath(directory)) {
        return directory;
    }
    return QDir::tempPath();
}

// Latest start first, at most `limit` of them. The sort is stable, so equal starts keep
// their order; a start that is not a number sorts last, which keeps the ordering
// consistent. Indexes are sorted rather than the records themselves.
std::vector<ChargeSession> newestFirst(std::vector<ChargeSession> sessions,
                                       std::size_t limit = std::numeric_limits<std::size_t>::max()) {
    std::vector<std::size_t> order(sessions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const double x = sessions[a].start.seconds;
        const double y = sessions[b].start.seconds;
        if (std::isnan(y)) {
            return !std::isnan(x);
        }
        return x > y;
    });
    order.resize(std::min(order.size(), limit));
    std::vector<ChargeSession> sorted;
    sorted.reserve(order.size());
    for (const std::size_t i : order) {
        sorted.push_back(std::move(sessions[i]));
    }
    return sorted;
}

// The whole file, read into an array with room after the text for the decoder.
std::optional<QByteArray> readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.reserve(file.size() + kSessionDecodePadding);
    bytes.resize(file.size());
    const qint64 got = file.read(bytes.data(), bytes.size());
    if (got < 0) {
        return std::nullopt;
    }
    bytes.resize(got);
    if (!file.atEnd()) { // it grew while we read it
        bytes += file.readAll();
    }
    if (bytes.capacity() - bytes.size() < kSessionDecodePadding) {
        bytes.reserve(bytes.size() + kSessionDecodePadding);
    }
    return bytes;
}

bool writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

// Lives on the store's thread; every member function runs there, one task at a time.
class SessionStore::Worker : public QObject {
public:
    Worker(QString path, std::atomic<quint64>& writeCount)
        : m_path(std::move(path)), m_writeCount(writeCount) {}

    std::vector<ChargeSession> load() {
        if (!QFileInfo::exists(m_path)) {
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

    // The save task. Returns whether a flush must be queued: not when one already is.
    bool put(std::vector<ChargeSession>&& sessions) {
        const bool flushQueued = m_pending.has_value();
        m_pending = std::move(sessions);
        return !flushQueued;
    }

    void flush() {
        if (!m_pending) {
            return;
        }
        const std::vector<ChargeSession> sessions = newestFirst(std::move(*m_pending), maxSessions);
        m_pending.reset();
        const auto bytes = encodeSessions(sessions);
        if (!bytes || !setAsideIfUnreadable()) {
            return;
        }
        if (writeAtomically(m_path, *bytes)) {
            m_file = FileState::Replaceable;
            ++m_writeCount;
        }
    }

    void removeAll() {
        m_pending.reset();
        if (setAsideIfUnreadable()) {
            QFile::remove(m_path);
        }
    }

    bool hasPending() const { return m_pending.has_value(); }

private:
    enum class FileState {
        Unchecked,   // not looked at yet
        Replaceable, // absent, or a history this program can read
        Unreadable,  // there, but not a history we can read: keep it before replacing it
    };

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
            if (QFileInfo::exists(kept)) {
                continue;
            }
            if (QFile::rename(m_path, kept)) {
                m_file = FileState::Replaceable;
                return true;
            }
            break;
        }
        return false; // could not keep it: leave it in place rather than lose it
    }

    QString m_path;
    std::atomic<quint64>& m_writeCount;
    std::optional<std::vector<ChargeSession>> m_pending;
    FileState m_file = FileState::Unchecked;
};

SessionStore::SessionStore(const QString& fileName, const QString& directory, QObject* parent)
    : QObject(parent),
      m_filePath(QDir(resolveDirectory(directory)).filePath(fileName)),
      m_worker(new Worker(m_filePath, m_writeCount)) {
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
}

QString SessionStore::filePath() const { return m_filePath; }

QString SessionStore::queueLabel() const {
    QString identifier = QCoreApplication::applicationName();
    if (identifier.isEmpty()) {
        identifier = QStringLiteral("corvane");
    }
    return identifier + QStringLiteral(".sessions");
}

QObject* SessionStore::queueContext() const { return m_worker; }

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
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, sessions = std::move(sessions)]() mutable {
            if (worker->put(std::move(sessions))) {
                QMetaObject::invokeMethod(worker, [worker] { worker->flush(); }, Qt::QueuedConnection);
            }
        },
        Qt::QueuedConnection);
}

void SessionStore::deleteAll() {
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
    Worker* worker = m_worker;
    signalWhenDrained(worker, [worker] { return worker->hasPending(); }, done);
    return done->tryAcquire(1, timeoutMs);
}

} // namespace corvane
