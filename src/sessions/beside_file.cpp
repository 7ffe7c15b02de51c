/*
 * Carries out the file steps behind readListFile and editListFile: reading a whole file, moving an
 * unreadable one aside, and replacing one. Every failure comes back as text naming the path with
 * native separators.
 */
#include "sessions/beside_file.h"

#include "sessions/session_file.h"

#include <QDir>

namespace corvane::beside_file {

std::variant<std::optional<QByteArray>, QString> read(const QString& path) {
    WholeFile file = readWholeFile(path);
    if (file.bytes) {
        return std::optional<QByteArray>(std::move(*file.bytes));
    }
    // A missing file is an empty optional, not an error, so callers start from an empty list.
    if (file.missing) {
        return std::optional<QByteArray>();
    }
    return QStringLiteral("cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.error);
}

BesideFileOutcome setAside(const QString& path) {
    const SetAside moved = setAsideUnreadable(path);
    // written stays false: setting a file aside never writes the new list; editListFile takes that
    // from replace afterwards.
    return {false, moved.keptPath, moved.error};
}

BesideFileOutcome replace(const QString& path, const std::optional<QByteArray>& bytes) {
    // Absent bytes mean the encoder met a non-finite number; the file on disk is left as it is.
    if (!bytes) {
        return {false, {},
                QStringLiteral("cannot write %1: it would hold a number that is not finite")
                    .arg(QDir::toNativeSeparators(path))};
    }
    if (const auto what = notReplaceable(path)) {
        return {false, {},
                QStringLiteral("cannot write %1: %2 is there").arg(QDir::toNativeSeparators(path), *what)};
    }
    if (const auto error = writeFileAtomically(path, *bytes)) {
        return {false, {}, QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), *error)};
    }
    return {true, {}, {}};
}

} // namespace corvane::beside_file
