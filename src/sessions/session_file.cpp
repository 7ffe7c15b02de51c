/*
 * Holds the file helpers that session loading and export share. openRegularFile opens a file
 * without blocking and checks its type before handing back a QFile, and readWholeFile reads such a
 * file whole, keeping spare capacity past the data. writeFileAtomically replaces a file only once
 * its content is written and synced, notReplaceable names what stands in the way of that, and
 * setAsideUnreadable renames a file out of the way. Errors come back as text, from errno or from
 * Qt's error strings.
 */
#include "sessions/session_file.h"

#include "sessions/session_json.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

// What a file that is not a regular one is, for a message.
QString kindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("a directory");
    if (S_ISFIFO(mode)) return QStringLiteral("a FIFO");
    if (S_ISCHR(mode)) return QStringLiteral("a character device");
    if (S_ISBLK(mode)) return QStringLiteral("a block device");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

} // namespace

QString systemErrorText(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

std::variant<std::unique_ptr<QFile>, QString> openRegularFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK lets opening a FIFO return at once instead of waiting for a writer; the type is
    // then checked on the descriptor itself, not on the name.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return systemErrorText(errno);
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return systemErrorText(error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return QStringLiteral("it is %1, not a regular file").arg(kindOfFile(info.st_mode));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>(path);
    // AutoCloseHandle hands the descriptor to the QFile, which closes it when destroyed; only a
    // failed open closes it here.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file->errorString();
    }
    return file;
}

WholeFile readWholeFile(const QString& path) {
    WholeFile result;
    auto opened = openRegularFile(path);
    if (auto* why = std::get_if<QString>(&opened)) {
        struct stat info = {};
        // Missing only when the name itself does not exist (ENOENT); a FIFO, a denied permission
        // or any other failure is reported through error instead.
        result.missing = ::stat(QFile::encodeName(path).constData(), &info) != 0 &&
                         errno == ENOENT;
        result.error = *why;
        return result;
    }
    QFile& file = *std::get<std::unique_ptr<QFile>>(opened);
    QByteArray bytes;
    bytes.reserve(file.size() + kSessionDecodePadding);
    bytes.resize(file.size());
    const qint64 got = file.read(bytes.data(), bytes.size());
    if (got < 0) {
        result.error = file.errorString();
        return result;
    }
    // A file that shrank since size() keeps only what was read.
    bytes.resize(got);
    if (!file.atEnd()) { // it grew while we read it
        bytes += file.readAll();
    }
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    // readAll() may have reallocated without the spare bytes, so they are reserved again.
    if (bytes.capacity() - bytes.size() < kSessionDecodePadding) {
        bytes.reserve(bytes.size() + kSessionDecodePadding);
    }
    result.bytes = std::move(bytes);
    return result;
}

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                           struct stat* written) {
    // QSaveFile writes into a separate file and renames it over path only on commit(), so the old
    // content stays until then.
    QSaveFile file(path);
    // Unbuffered: each write reaches the file system at once and says whether it fit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return file.errorString();
    }
    const auto fail = [&file](const QString& why) {
        file.cancelWriting();
        return std::optional<QString>(why);
    };
    // A write cut short (the disk filled up in the middle of it) reports no error of its
    // own; the next one, of what is left, fails and says why.
    for (qint64 done = 0; done < bytes.size();) {
        // This local count hides the stat out-parameter of the same name only inside the loop.
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            return fail(file.errorString());
        }
        done += written;
    }
    if (!file.flush()) {
        return fail(file.errorString());
    }
    // Delayed allocation can still fail here (and on network file systems it often does).
    if (::fsync(file.handle()) != 0) {
        return fail(systemErrorText(errno));
    }
    // When asked, the stat of the new content's descriptor is filled in before commit().
    if (written != nullptr && ::fstat(file.handle(), written) != 0) {
        return fail(systemErrorText(errno));
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

std::optional<QString> notReplaceable(const QString& path) {
    struct stat info = {};
    // stat follows links, so a link to a regular file counts as one; a dangling link or nothing at
    // all is left for the write to report.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return std::nullopt; // nothing there (or a link to nowhere): the write says more
    }
    if (S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return kindOfFile(info.st_mode);
}

SetAside setAsideUnreadable(const QString& path) {
    const QString stem = path + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    // Names go stem, then stem-2 up to stem-1000; taken names and symbolic links, including
    // dangling ones that exists() misses, are skipped.
    for (int n = 1; n <= 1000; ++n) {
        const QString kept = n == 1 ? stem : stem + QLatin1Char('-') + QString::number(n);
        if (QFileInfo::exists(kept) || QFileInfo(kept).isSymLink()) {
            continue;
        }
        if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) == 0) {
            return {kept, {}};
        }
        // A failed rename ends the search at once; only taken names move on to the next.
        return {{}, QStringLiteral("cannot move the unreadable %1 aside (%2); it is left as it "
                                   "was and nothing was saved")
                        .arg(QDir::toNativeSeparators(path), systemErrorText(errno))};
    }
    return {{}, QStringLiteral("cannot move the unreadable %1 aside; it is left as it was and "
                               "nothing was saved")
                    .arg(QDir::toNativeSeparators(path))};
}

} // namespace corvane
