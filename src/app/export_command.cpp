#include "app/export_command.h"

#include "sessions/session_export.h"

#include <QDir>
#include <QStandardPaths>

namespace corvane {

namespace {

const QString kSessionFileName = QStringLiteral("charge-sessions.json");

QString sessionFilePath(const CommandLine& line) {
    const QString directory =
        line.dataDirectory ? QDir(*line.dataDirectory).absolutePath()
                           : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(directory).filePath(kSessionFileName);
}

QString sessionCount(std::size_t count) {
    return count == 1 ? QStringLiteral("1 session")
                      : QStringLiteral("%1 sessions").arg(static_cast<qulonglong>(count));
}

} // namespace

int runExport(const CommandLine& line, const RunStreams& streams) {
    const QString source = sessionFilePath(line);
    auto read = readSessionFile(source);
    if (const auto* error = std::get_if<QString>(&read)) {
        streams.err(QStringLiteral("corvane: ") + *error);
        return 1;
    }
    const auto& sessions = std::get<std::vector<ChargeSession>>(read);
    const QString target = *line.exportFile;
    if (target == QLatin1String("-")) {
        streams.out(sessionsCsv(sessions));
        return 0;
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
