#include "app/export_command.h"

#include "sessions/session_export.h"
#include "sessions/session_store.h"

#include <QDir>

namespace corvane {

namespace {

const QString kSessionFileName = QStringLiteral("charge-sessions.json");

// The session file of the data directory the window and the recorder use; or why there is
// none.
SessionStore::DataDirectoryChoice sessionFile(const CommandLine& line) {
    SessionStore::DataDirectoryChoice where =
        line.dataDirectory
            ? SessionStore::DataDirectoryChoice{QDir(*line.dataDirectory).absolutePath(), {}}
            : SessionStore::userDataDirectory();
    if (where.error.isEmpty()) {
        where.path = QDir(where.path).filePath(kSessionFileName);
    }
    return where;
}

QString sessionCount(std::size_t count) {
    return count == 1 ? QStringLiteral("1 session")
                      : QStringLiteral("%1 sessions").arg(static_cast<qulonglong>(count));
}

} // namespace

int runExport(const CommandLine& line, const RunStreams& streams) {
    const auto file = sessionFile(line);
    if (!file.error.isEmpty()) {
        streams.err(QStringLiteral("corvane: ") + file.error);
        return 1;
    }
    const QString source = file.path;
    auto read = readSessionFile(source);
    if (const auto* error = std::get_if<QString>(&read)) {
        streams.err(QStringLiteral("corvane: ") + *error);
        return 1;
    }
    const auto& sessions = std::get<std::vector<ChargeSession>>(read);
    const QString target = *line.exportFile;
    if (target == QLatin1String("-")) {
        return writeOutput(streams, sessionsCsv(sessions)) ? 0 : 1;
    }
    const QString path = QDir::current().absoluteFilePath(target);
    if (const auto error = writeExport(path, sessions, *exportFormatForPath(path))) {
        streams.err(QStringLiteral("corvane: ") + *error);
        return 1;
    }
    streams.err(QStringLiteral("corvane: exported %1 from %2 to %3")
                    .arg(sessionCount(sessions.size()), source, path));
    return 0;
}

} // namespace corvane
