/*
 * Carries out --export: finds the stored file from the data directory and the export kind, reads
 * it into a list, and writes that list to the named file or to standard output. storedFile
 * resolves the path, readStored reads and counts the records and wraps the list in a closure that
 * renders it in a format chosen later, and runExport picks the format and the destination. Each
 * failure is written to the error stream with a "corvane: " prefix and gives 1.
 */
#include "app/export_command.h"

#include "sessions/beside_export.h"
#include "sessions/session_export.h"
#include "sessions/session_store.h"

#include <QDir>

namespace corvane {

namespace {

const QString kSessionFileName = QStringLiteral("charge-sessions.json");

// The charges case leaves the switch and shares the fallback, so it gets the session file name, as
// does any value outside the listed cases.
QString fileNameOf(CommandLine::ExportKind kind) {
    switch (kind) {
    case CommandLine::ExportKind::health: return kHealthLogFileName;
    case CommandLine::ExportKind::onBattery: return kBatteryStretchFileName;
    case CommandLine::ExportKind::charges: break;
    }
    return kSessionFileName;
}

// The file of the data directory the window and the recorder use; or why there is none.
SessionStore::DataDirectoryChoice storedFile(const CommandLine& line) {
    // An explicit --data-dir is made absolute and carries no error; otherwise the user's directory
    // is asked for, which may come back with an error instead of a path.
    SessionStore::DataDirectoryChoice where =
        line.dataDirectory
            ? SessionStore::DataDirectoryChoice{QDir(*line.dataDirectory).absolutePath(), {}}
            : SessionStore::userDataDirectory();
    // The file name is joined only when a directory was found; on error the caller reads only the
    // error and never the path.
    if (where.error.isEmpty()) {
        where.path = QDir(where.path).filePath(fileNameOf(line.exportKind));
    }
    return where;
}

// Uses the singular word only for exactly one, e.g. 1 gives "1 session", while 0 and 3 give "0
// sessions" and "3 sessions".
QString countText(std::size_t count, const char* one, const char* many) {
    return count == 1 ? QStringLiteral("1 %1").arg(QLatin1String(one))
                      : QStringLiteral("%1 %2").arg(static_cast<qulonglong>(count)).arg(QLatin1String(many));
}

// What was read, ready to be written in either format.
struct Exportable {
    // Renders the records in the given format, nullopt when they cannot be rendered; the records
    // live inside the closure, so they outlive the function that read them.
    std::function<std::optional<QByteArray>(ExportFormat)> document;
    QString count;
};

// Shared reader for the list kinds: an error text from readListFile passes straight through,
// otherwise the list is counted and then moved into the closure together with its render function
// make.
template <typename Record>
std::variant<Exportable, QString> readList(const QString& path, const ListCodec<Record>& codec,
                                           std::optional<QByteArray> (*make)(const std::vector<Record>&, ExportFormat),
                                           const char* one, const char* many) {
    auto read = readListFile(path, codec);
    if (const auto* error = std::get_if<QString>(&read)) {
        return *error;
    }
    auto list = std::get<std::vector<Record>>(std::move(read));
    const QString count = countText(list.size(), one, many);
    return Exportable{[list = std::move(list), make](ExportFormat format) { return make(list, format); },
                      count};
}

// Health and on-battery go through readList; charges leaves the switch and is read by
// readSessionFile and rendered by exportDocument.
std::variant<Exportable, QString> readStored(const CommandLine& line, const QString& path) {
    switch (line.exportKind) {
    case CommandLine::ExportKind::health:
        return readList<HealthEntry>(path, healthLogCodec(), healthExport, "health entry",
                                     "health entries");
    case CommandLine::ExportKind::onBattery:
        return readList<BatteryStretch>(path, batteryStretchCodec(), stretchesExport,
                                        "stretch on battery", "stretches on battery");
    case CommandLine::ExportKind::charges: break;
    }
    auto read = readSessionFile(path);
    if (const auto* error = std::get_if<QString>(&read)) {
        return *error;
    }
    auto sessions = std::get<std::vector<ChargeSession>>(std::move(read));
    const QString count = countText(sessions.size(), "session", "sessions");
    return Exportable{[sessions = std::move(sessions)](ExportFormat format) {
                          return exportDocument(sessions, format);
                      },
                      count};
}

} // namespace

int runExport(const CommandLine& line, const RunStreams& streams) {
    const auto file = storedFile(line);
    if (!file.error.isEmpty()) {
        streams.err(QStringLiteral("corvane: ") + file.error);
        return 1;
    }
    const QString source = file.path;
    auto read = readStored(line, source);
    if (const auto* error = std::get_if<QString>(&read)) {
        streams.err(QStringLiteral("corvane: ") + *error);
        return 1;
    }
    const Exportable& stored = std::get<Exportable>(read);
    // exportFile is dereferenced without a check, so the command line must have named a target
    // before this runs.
    const QString target = *line.exportFile;
    if (target == QLatin1String("-")) {
        // "-" always gets CSV whatever the target's name, the status follows writeOutput's result,
        // and no summary line is written.
        return writeOutput(streams, *stored.document(ExportFormat::csv)) ? 0 : 1;
    }
    // A relative target is resolved against the current directory, and the format comes from the
    // path through exportFormatForPath.
    const QString path = QDir::current().absoluteFilePath(target);
    // writeExportDocument gives an error text on failure and nothing on success.
    if (const auto error = writeExportDocument(path, stored.document(*exportFormatForPath(path)))) {
        streams.err(QStringLiteral("corvane: ") + *error);
        return 1;
    }
    // The summary uses countText's wording and both absolute paths, e.g. "corvane: exported 3
    // sessions from … to …".
    streams.err(QStringLiteral("corvane: exported %1 from %2 to %3").arg(stored.count, source, path));
    return 0;
}

} // namespace corvane
