/*
 * Turns stored charge sessions into export documents and writes them. sessionsCsv flattens every
 * sample into a row through appendSampleRow, with fields escaped by csvNumber and csvText, and
 * exportDocument picks that CSV or the session JSON encoding. writeExportDocument refuses a target
 * that is not a regular file before writing atomically. exportFormatForPath and exportTarget map a
 * file name to a format, and readSessionFile loads a session file for export.
 */
#include "sessions/session_export.h"

#include "sessions/session_file.h"
#include "sessions/session_json.h"

#include <QFileInfo>
#include <charconv>

namespace corvane {

namespace {

// Whether a spreadsheet could take a text beginning with `first` for a formula: = + - @,
// or a space or control character that it may skip before looking for one.
bool mayStartAFormula(char first) {
    // A byte at or below the space covers tabs, line breaks and NUL; UTF-8 bytes above 0x7f are
    // never flagged.
    const auto byte = static_cast<unsigned char>(first);
    return byte <= ' ' || byte == 0x7f || first == '=' || first == '+' || first == '-' ||
           first == '@';
}

} // namespace

QByteArray csvNumber(double value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // On a conversion error the field is left empty rather than holding part of a number.
    return error == std::errc() ? QByteArray(buffer, end - buffer) : QByteArray();
}

QByteArray csvText(const QString& text) {
    QByteArray bytes = text.toUtf8();
    // The apostrophe goes in before quoting, so it ends up inside any quotes: =SUM(A1) becomes
    // '=SUM(A1), and =1,2 becomes "'=1,2".
    if (!bytes.isEmpty() && mayStartAFormula(bytes.front())) {
        bytes.prepend('\'');
    }
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') ||
        bytes.contains('\r')) {
        // Inner quotes are doubled before the whole is wrapped: a"b becomes "a""b".
        bytes.replace("\"", "\"\"");
        bytes = '"' + bytes + '"';
    }
    return bytes;
}

namespace {

QByteArray number(double value) { return csvNumber(value); }

void appendSampleRow(QByteArray& out, const ChargeSession& session, const QByteArray& id,
                     const QByteArray& adapter, const ChargeSample& sample) {
    // The offset is seconds from the session start; the date goes out as ISO 8601 with
    // milliseconds.
    const QDateTime date = (session.start + sample.offset).toDateTime();
    out += id;
    out += ',';
    out += adapter;
    out += ',';
    out += date.toString(Qt::ISODateWithMs).toLatin1();
    out += ',';
    out += number(sample.offset);
    out += ',';
    out += QByteArray::number(static_cast<qlonglong>(sample.percent));
    out += ',';
    // A session that never measured input leaves input_w empty on every row instead of writing 0.
    if (session.measuredInput()) out += number(sample.inputWatts);
    out += ',';
    out += number(sample.batteryWatts);
    out += ',';
    if (sample.batteryTemperature) out += number(*sample.batteryTemperature);
    out += ',';
    out += sample.throttled ? "true" : "false";
    out += '\n';
}

} // namespace

std::optional<ExportFormat> exportFormatForPath(const QString& path) {
    if (path == QLatin1String("-")) return ExportFormat::csv;
    // The suffix is compared lowercased, so report.CSV is CSV; a name with no suffix gives
    // nothing.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv")) return ExportFormat::csv;
    if (suffix == QLatin1String("json")) return ExportFormat::json;
    return std::nullopt;
}

ExportTarget exportTarget(const QString& path, const QString& fallback) {
    if (const auto format = exportFormatForPath(path)) {
        return {path, *format};
    }
    // Any fallback other than "json" gives CSV: history with json becomes history.json, and
    // history.txt with csv becomes history.txt.csv.
    const bool json = fallback == QLatin1String("json");
    return {path + (json ? QStringLiteral(".json") : QStringLiteral(".csv")),
            json ? ExportFormat::json : ExportFormat::csv};
}

QByteArray sessionsCsv(const std::vector<ChargeSession>& sessions) {
    QByteArray out = "session_id,adapter,sample_date_utc,offset_s,percent,input_w,battery_w,"
                     "cell_temperature_c,throttled\n";
    for (const ChargeSession& session : sessions) {
        // The id and adapter are formatted once per session and reused on each of its rows; the
        // uppercase id without braces needs no quoting.
        const QByteArray id = session.id.toString(QUuid::WithoutBraces).toUpper().toLatin1();
        const QByteArray adapter = session.adapterName ? csvText(*session.adapterName)
                                                       : QByteArray();
        for (const ChargeSample& sample : session.samples) {
            appendSampleRow(out, session, id, adapter, sample);
        }
    }
    return out;
}

std::optional<QByteArray> exportDocument(const std::vector<ChargeSession>& sessions,
                                         ExportFormat format) {
    if (format == ExportFormat::csv) return sessionsCsv(sessions);
    return encodeSessions(sessions);
}

std::optional<QString> writeExport(const QString& path,
                                   const std::vector<ChargeSession>& sessions,
                                   ExportFormat format) {
    return writeExportDocument(path, exportDocument(sessions, format));
}

std::optional<QString> writeExportDocument(const QString& path,
                                           const std::optional<QByteArray>& document) {
    // The target is checked first, so a FIFO or directory there is reported even when the document
    // could not be made.
    if (auto what = notReplaceable(path)) {
        return QStringLiteral("cannot export to %1: it is %2, and only a regular file is "
                              "replaced (to write into it, export to standard output and "
                              "redirect that)")
            .arg(path, *what);
    }
    if (!document) {
        return QStringLiteral("a record holds a number JSON cannot carry; nothing was written");
    }
    if (auto why = writeFileAtomically(path, *document)) {
        return QStringLiteral("cannot write %1: %2").arg(path, *why);
    }
    return std::nullopt;
}

std::variant<std::vector<ChargeSession>, QString> readSessionFile(const QString& path) {
    const WholeFile file = readWholeFile(path);
    // A missing file is no error: it exports as no sessions.
    if (file.missing) return std::vector<ChargeSession>{};
    if (!file.bytes) {
        return QStringLiteral("cannot read %1: %2").arg(path, file.error);
    }
    auto sessions = decodeSessions(*file.bytes);
    if (!sessions) {
        return QStringLiteral("%1 is not a session file that can be read").arg(path);
    }
    return std::move(*sessions);
}

} // namespace corvane
