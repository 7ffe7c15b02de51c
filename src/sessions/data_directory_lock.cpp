#include "sessions/data_directory_lock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace corvane {

namespace {

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The id the holder wrote, read through our own descriptor.
std::optional<qint64> readPid(int fd) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 pid = QByteArray(text, static_cast<int>(got)).trimmed().toLongLong(&ok);
    return ok && pid > 0 ? std::optional<qint64>(pid) : std::nullopt;
}

} // namespace

DataDirectoryLock::DataDirectoryLock(QString directory) : m_directory(std::move(directory)) {}

DataDirectoryLock::~DataDirectoryLock() { release(); }

QString DataDirectoryLock::lockFilePath() const {
    return QDir(m_directory).filePath(QString::fromLatin1(fileName));
}

bool DataDirectoryLock::acquire() {
    if (m_state == State::held) {
        return true;
    }
    m_holderPid.reset();
    m_error.clear();
    const QByteArray path = QFile::encodeName(lockFilePath());
    // Not through a symbolic link: the lock file is ours and only ever a plain file.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                          0644);
    if (fd < 0) {
        m_state = State::unavailable;
        m_error = systemError(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            m_state = State::heldElsewhere;
            m_holderPid = readPid(fd);
        } else {
            m_state = State::unavailable;
            m_error = systemError(error);
        }
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_state = State::held;
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    // Only informative: a lock whose id could not be written still excludes the others.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.constData(), pid.size(), 0);
    }
    return true;
}

void DataDirectoryLock::release() {
    if (m_fd >= 0) {
        ::close(m_fd); // closing the descriptor drops the lock
        m_fd = -1;
    }
    m_state = State::released;
}

} // namespace corvane
