/*
 * Turns the battery health log and the battery stretches into export bytes: CSV built here row by
 * row, or each file's own JSON through its encoder. Each CSV row is joined by row() from fields
 * already made text, with absent or non-finite numbers and absent texts as empty fields.
 * healthExport and stretchesExport choose the form; only the JSON path can yield nothing, when a
 * record holds a number that is not finite.
 */
#include "sessions/beside_export.h"

#include <cmath>

namespace corvane {

namespace {

// ISO 8601 with milliseconds; toLatin1 loses nothing because that form uses only ASCII.
QByteArray dateText(Timestamp date) { return date.toDateTime().toString(Qt::ISODateWithMs).toLatin1(); }

QByteArray optionalNumber(std::optional<double> value) {
    // A NaN or infinity becomes an empty field, so the CSV never holds such a number.
    return value && std::isfinite(*value) ? csvNumber(*value) : QByteArray();
}

QByteArray optionalText(const std::optional<QString>& text) {
    return text ? csvText(*text) : QByteArray();
}

// Joins fields exactly as given, adding only commas and a newline; quoting is left to the csv
// helpers that made each field.
QByteArray row(std::initializer_list<QByteArray> fields) {
    QByteArray out;
    bool first = true;
    for (const QByteArray& field : fields) {
        if (!first) out += ',';
        out += field;
        first = false;
    }
    return out + '\n';
}

} // namespace

QByteArray healthCsv(const std::vector<HealthEntry>& entries) {
    QByteArray out = "date_utc,reason,manufacturer,model,serial,full_wh,design_wh,health_percent,"
                     "cycle_count,measured_full_wh,charge_id\n";
    for (const HealthEntry& e : entries) {
        // Full over design as a percent: 45 Wh of 50 Wh gives 90. Absent when either is missing or
        // design is not positive, so nothing divides by 0.
        const std::optional<double> health =
            e.fullWattHours && e.designWattHours && *e.designWattHours > 0
                ? std::optional(*e.fullWattHours / *e.designWattHours * 100.0)
                : std::nullopt;
        // The reason maps to "daily" or "charge_end"; any other value would also print as
        // "charge_end".
        out += row({dateText(e.date),
                    e.reason == HealthEntry::Reason::daily ? "daily" : "charge_end",
                    optionalText(e.battery.manufacturer), optionalText(e.battery.model),
                    optionalText(e.battery.serial), optionalNumber(e.fullWattHours),
                    optionalNumber(e.designWattHours), optionalNumber(health),
                    e.cycleCount ? QByteArray::number(static_cast<qlonglong>(*e.cycleCount))
                                 : QByteArray(),
                    optionalNumber(e.measuredWattHours),
                    e.chargeId ? e.chargeId->toString(QUuid::WithoutBraces).toUpper().toLatin1()
                               : QByteArray()});
    }
    return out;
}

QByteArray stretchesCsv(const std::vector<BatteryStretch>& stretches) {
    QByteArray out = "stretch_id,start_utc,end_utc,start_percent,end_percent,percent_used,"
                     "observed_s,measured_s,drawn_wh,average_w,peak_w,full_battery_runtime_s\n";
    for (const BatteryStretch& s : stretches) {
        // Derived columns go through the stretch's getters, so an unmeasured draw leaves drawn_wh,
        // average_w and perhaps the runtime empty.
        out += row({s.id.toString(QUuid::WithoutBraces).toUpper().toLatin1(), dateText(s.start),
                    dateText(s.end), QByteArray::number(static_cast<qlonglong>(s.startPercent)),
                    QByteArray::number(static_cast<qlonglong>(s.endPercent)),
                    QByteArray::number(static_cast<qlonglong>(s.percentUsed())),
                    csvNumber(s.observedSeconds), csvNumber(s.measuredSeconds),
                    optionalNumber(s.drawn()), optionalNumber(s.averageWatts()),
                    optionalNumber(s.peakWatts), optionalNumber(s.fullBatteryRuntimeSeconds())});
    }
    return out;
}

std::optional<QByteArray> healthExport(const std::vector<HealthEntry>& entries,
                                       ExportFormat format) {
    // The CSV path cannot fail; only the JSON encoder can return nothing.
    return format == ExportFormat::csv ? std::optional(healthCsv(entries))
                                       : encodeHealthLog(entries);
}

std::optional<QByteArray> stretchesExport(const std::vector<BatteryStretch>& stretches,
                                          ExportFormat format) {
    return format == ExportFormat::csv ? std::optional(stretchesCsv(stretches))
                                       : encodeBatteryStretches(stretches);
}

} // namespace corvane
