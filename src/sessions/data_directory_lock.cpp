/*
 * Holds an exclusive, non-waiting flock over a data directory for one process, in two layers:
 * first on the directory's own descriptor, then on the lock file inside it, where the holder also
 * writes its process id. acquire() takes the steps in that order and on any failure closes
 * whatever it opened, leaving state, holderPid and error to say why. The two descriptors alone
 * keep the lock alive, and release(), the destructor and move assignment all drop it through
 * closeDescriptors().
 */
#include "sessions/data_directory_lock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace corvane {

namespace {

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The id the holder wrote into the lock file, when it is there.
std::optional<qint64> readHolderPid(const QString& lockFile) {
    // O_NONBLOCK keeps a FIFO at that name from stalling the open, and O_NOFOLLOW refuses a
    // symbolic link.
    const int fd = ::open(QFile::encodeName(lockFile).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    char text[32] = {};
    // At most 31 bytes are read, so the zero-filled buffer stays terminated; "4242\n" trims to
    // 4242, while empty, non-numeric or non-positive text gives nothing.
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    ::close(fd);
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

// The source is left released with both descriptors at -1, so its destructor closes nothing and
// the flocks carry over unbroken.
DataDirectoryLock::DataDirectoryLock(DataDirectoryLock&& other) noexcept
    : m_directory(std::move(other.m_directory)),
      m_directoryFd(std::exchange(other.m_directoryFd, -1)), m_fd(std::exchange(other.m_fd, -1)),
      m_state(std::exchange(other.m_state, State::released)),
      m_holderPid(std::move(other.m_holderPid)), m_error(std::move(other.m_error)) {}

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
    if (this != &other) {
        release();
        m_directory = std::move(other.m_directory);
        m_directoryFd = std::exchange(other.m_directoryFd, -1);
        m_fd = std::exchange(other.m_fd, -1);
        m_state = std::exchange(other.m_state, State::released);
        m_holderPid = std::move(other.m_holderPid);
        m_error = std::move(other.m_error);
    }
    return *this;
}

QString DataDirectoryLock::lockFilePath() const {
    return QDir(m_directory).filePath(QString::fromLatin1(fileName));
}

bool DataDirectoryLock::acquire() {
    // A second acquire() while held returns at once; otherwise the previous attempt's holder id
    // and error are cleared first.
    if (m_state == State::held) {
        return true;
    }
    m_holderPid.reset();
    m_error.clear();
    const auto unavailable = [this](int error) {
        closeDescriptors();
        m_state = State::unavailable;
        m_error = systemError(error);
        return false;
    };
    const auto heldByAnother = [this] {
        closeDescriptors();
        m_state = State::heldElsewhere;
        m_holderPid = readHolderPid(lockFilePath());
        return false;
    };
    m_directoryFd = ::open(QFile::encodeName(m_directory).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_directoryFd < 0) {
        return unavailable(errno);
    }
    if (::flock(m_directoryFd, LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK means another open description holds the lock; any other error is a failure
        // to lock at all. errno is read as the lambda's argument, before closeDescriptors() can
        // change it.
        return errno == EWOULDBLOCK ? heldByAnother() : unavailable(errno);
    }
    // Not through a symbolic link: the lock file is ours and only ever a plain file.
    m_fd = ::open(QFile::encodeName(lockFilePath()).constData(),
                  O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (m_fd < 0) {
        return unavailable(errno);
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK ? heldByAnother() : unavailable(errno);
    }
    m_state = State::held;
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    // Only informative: a lock whose id could not be written still excludes the others.
    if (::ftruncate(m_fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(m_fd, pid.constData(), pid.size(), 0);
    }
    return true;
}

void DataDirectoryLock::closeDescriptors() {
    // Closing the descriptors drops the locks.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_directoryFd >= 0) {
        ::close(m_directoryFd);
        m_directoryFd = -1;
    }
}

void DataDirectoryLock::release() {
    closeDescriptors();
    m_state = State::released;
}

} // namespace corvane
