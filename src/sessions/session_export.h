#pragma once

#include "sessions/charge_session.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace corvane {

// Taking the history out of the program: every stored sample as a CSV row, or the sessions
// in the session file's own JSON form.
enum class ExportFormat { csv, json };

// The format a file name asks for by its extension (".csv", ".json", any case); "-"
// (standard output) is CSV. Nothing for any other name.
std::optional<ExportFormat> exportFormatForPath(const QString& path);

// The file an export chosen in a save dialog goes to: `path` as given when its extension
// names a format, else with the extension of `fallback` ("csv" or "json") added.
struct ExportTarget {
    QString path;
    ExportFormat format = ExportFormat::csv;
};
ExportTarget exportTarget(const QString& path, const QString& fallback);

// One header line, then one line per sample of every session, in the order given:
//   session_id, adapter, sample_date_utc (ISO 8601), offset_s, percent, input_w, battery_w,
//   cell_temperature_c, throttled
// A value the session does not have is an empty field, never 0: the adapter without a
// name, the cell temperature of a sample without one, and the charger's input for every
// sample of a session that never measured it.
QByteArray sessionsCsv(const std::vector<ChargeSession>& sessions);

// The document in `format`; nothing when the JSON cannot carry a number (not finite).
std::optional<QByteArray> exportDocument(const std::vector<ChargeSession>& sessions,
                                         ExportFormat format);

// Writes the sessions to `path` in `format`, where nothing or a regular file is: a FIFO, a
// device or a directory there is refused and left as it is. The file is replaced only once
// the new content is complete, so a failure leaves whatever was there. Returns what went
// wrong.
std::optional<QString> writeExport(const QString& path,
                                   const std::vector<ChargeSession>& sessions,
                                   ExportFormat format);

// The same for any document made for export (nothing: it could not be made).
std::optional<QString> writeExportDocument(const QString& path,
                                           const std::optional<QByteArray>& document);

// CSV fields (RFC 4180) as every export writes them: a number in its shortest exact form; a
// text quoted when it holds a separator, a quote or a line break, and kept as text by a
// leading apostrophe when a spreadsheet could run it as a formula (names come from the
// devices, not from us).
QByteArray csvNumber(double value);
QByteArray csvText(const QString& text);

// Reads a session file for export, without changing it: its sessions in the file's order; none
// when the file does not exist; an error text when it cannot be read or decoded, or is not a
// regular file (a FIFO there is never waited on, a device never read without end).
std::variant<std::vector<ChargeSession>, QString> readSessionFile(const QString& path);

} // namespace corvane
