#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <variant>

namespace corvane {

// File access shared by everything that reads or writes the history and its exports.

// The text of a system error number ("No space left on device").
QString systemErrorText(int errorNumber);

// Opens `path` for reading only if it is a regular file (after following links). The open
// itself never waits: a FIFO or a device would block a plain open, or feed it without end.
// Returns the open file, or why it cannot be read.
std::variant<std::unique_ptr<QFile>, QString> openRegularFile(const QString& path);

// What reading a whole file gave: its bytes (with room after them for the session decoder),
// `missing` when nothing is at the path, or why it could not be read.
struct WholeFile {
    std::optional<QByteArray> bytes;
    bool missing = false;
    QString error;
};
WholeFile readWholeFile(const QString& path);

// Replaces the file at `path` with `bytes`, or leaves what was there as it was: the bytes go
// to a temporary file beside it, are flushed to the disk and only then renamed over it.
// Every write is checked, so a full disk is named as such. Returns why it failed. `written`,
// when given, receives the status of the file put in place, taken before it was renamed over
// the old one: a stat of the path afterwards could already see another program's change.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                           struct stat* written = nullptr);

// Whether `path` may be replaced by a regular file: nothing is there, or a regular file is
// (after following links). A FIFO, a device, a socket or a directory is not ours to replace;
// the returned text says what is there instead ("a FIFO").
std::optional<QString> notReplaceable(const QString& path);

// Moves a file this program cannot read out of the way before anything replaces it, as
// "<name>.unreadable-<UTC date-time>" beside it (never over an earlier kept copy), so that
// whatever it held is kept. `keptPath` is where it went; `error` why it could not be moved
// (the file is then left as it was, and nothing may be written over it).
struct SetAside {
    QString keptPath;
    QString error;
};
SetAside setAsideUnreadable(const QString& path);

} // namespace corvane
