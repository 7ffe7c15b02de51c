/*
 * Derives a battery stretch's figures (percent used, energy drawn, average draw, runtime of a full
 * battery) from its stored totals, keeps the list of stretches ordered newest first and capped,
 * and turns that list into JSON bytes and back. The derived figures all rest on measuredSeconds:
 * with none measured, drawn and average are absent and the runtime falls back to percent over
 * observed time. upsertStretch and removeStretch edit the list by id, and batteryStretchCodec
 * hands the strict encoder and decoder to the list-file helpers.
 */
#include "sessions/battery_stretch.h"

#include "model/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace corvane {

// A stretch that ends higher than it started reports 0: start 40, end 45 gives 0 rather than -5.
std::int64_t BatteryStretch::percentUsed() const {
    return std::max<std::int64_t>(startPercent - endPercent, 0);
}

// drawnWattHours stays 0 when nothing was measured; the guard turns that into absent, so an export
// writes an empty field instead of 0.
std::optional<double> BatteryStretch::drawn() const {
    return measuredSeconds > 0 ? std::optional(drawnWattHours) : std::nullopt;
}

// Only the measured part counts, not observedSeconds: 5 Wh over 1800 s measured gives 5 * 3600 /
// 1800 = 10 W.
std::optional<double> BatteryStretch::averageWatts() const {
    return measuredSeconds > 0 ? std::optional(drawnWattHours * 3600.0 / measuredSeconds)
                               : std::nullopt;
}

std::optional<double> BatteryStretch::fullBatteryRuntimeSeconds() const {
    const auto average = averageWatts();
    // Both must be positive so nothing divides by a zero draw: 60 Wh at 10 W gives 6 h, that is
    // 21600 s.
    if (average && *average > 0 && fullWattHours && *fullWattHours > 0) {
        return *fullWattHours / *average * 3600.0;
    }
    // Without the battery's energy: the percent it used over the time observed, scaled to
    // a whole battery, once it used enough for that to mean something.
    if (percentUsed() >= kMinimumPercentForRuntime && observedSeconds > 0) {
        // 10 percent used over 3600 s observed gives 3600 * 100 / 10 = 36000 s for a whole
        // battery.
        return observedSeconds * 100.0 / static_cast<double>(percentUsed());
    }
    return std::nullopt;
}

bool isWorthKeeping(const BatteryStretch& stretch) {
    return stretch.observedSeconds >= 60.0 || stretch.percentUsed() >= 1;
}

// Replacing by id keeps ids unique in the list, and an update to an existing stretch keeps the
// list's length.
void upsertStretch(std::vector<BatteryStretch>& list, const BatteryStretch& stretch) {
    const auto found = std::find_if(list.begin(), list.end(), [&stretch](const BatteryStretch& s) {
        return s.id == stretch.id;
    });
    if (found != list.end()) {
        *found = stretch;
    } else {
        list.push_back(stretch);
    }
    // Sorting after every change puts the oldest last, so the cap below drops them; a new stretch
    // older than 500 others is itself dropped. Stretches with equal starts keep their order.
    std::stable_sort(list.begin(), list.end(), [](const BatteryStretch& a, const BatteryStretch& b) {
        return a.start > b.start;
    });
    if (list.size() > kMaxBatteryStretches) {
        list.resize(kMaxBatteryStretches);
    }
}

bool removeStretch(std::vector<BatteryStretch>& list, const QUuid& id) {
    // std::erase_if returns how many were removed, so duplicates would all go and still report
    // true.
    return std::erase_if(list, [&id](const BatteryStretch& s) { return s.id == id; }) > 0;
}

namespace {

const QString kId = QStringLiteral("id");
const QString kStart = QStringLiteral("start");
const QString kEnd = QStringLiteral("end");
const QString kStartPercent = QStringLiteral("startPercent");
const QString kEndPercent = QStringLiteral("endPercent");
const QString kObserved = QStringLiteral("observedSeconds");
const QString kMeasured = QStringLiteral("measuredSeconds");
const QString kDrawn = QStringLiteral("drawnWattHours");
const QString kPeak = QStringLiteral("peakWatts");
const QString kFull = QStringLiteral("fullWattHours");

// A missing key reads as undefined, not a number, so it fails the record like a wrong type does.
bool readRequired(const QJsonObject& o, const QString& key, double& out) {
    const QJsonValue v = o.value(key);
    if (!v.isDouble()) return false;
    out = v.toDouble();
    return true;
}

bool readOptional(const QJsonObject& o, const QString& key, std::optional<double>& out) {
    const QJsonValue v = o.value(key);
    // Missing or null leaves `out` untouched, absent in a fresh stretch; any other non-number
    // fails.
    if (v.isUndefined() || v.isNull()) return true;
    if (!v.isDouble()) return false;
    out = v.toDouble();
    return true;
}

bool readPercent(const QJsonObject& o, const QString& key, std::int64_t& out) {
    double value = 0;
    // Only whole numbers up to 1e6 in size pass, which keeps the cast below in range; 42.5 fails
    // the record.
    if (!readRequired(o, key, value) || value != std::floor(value) || std::abs(value) > 1e6) {
        return false;
    }
    out = static_cast<std::int64_t>(value);
    return true;
}

std::optional<BatteryStretch> readStretch(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    BatteryStretch s;
    const QJsonValue id = o.value(kId);
    if (!id.isString()) return std::nullopt;
    s.id = QUuid(id.toString());
    // Text QUuid cannot parse gives a null id, so a malformed id fails the record here.
    if (s.id.isNull()) return std::nullopt;
    if (!readRequired(o, kStart, s.start.seconds) || !readRequired(o, kEnd, s.end.seconds) ||
        !readPercent(o, kStartPercent, s.startPercent) ||
        !readPercent(o, kEndPercent, s.endPercent) ||
        !readRequired(o, kObserved, s.observedSeconds) ||
        !readRequired(o, kMeasured, s.measuredSeconds) ||
        !readRequired(o, kDrawn, s.drawnWattHours) || !readOptional(o, kPeak, s.peakWatts) ||
        !readOptional(o, kFull, s.fullWattHours)) {
        return std::nullopt;
    }
    return s;
}

} // namespace

std::optional<QByteArray> encodeBatteryStretches(const std::vector<BatteryStretch>& stretches) {
    JsonWriter out(JsonWriter::Floats::bare);
    out.beginArray();
    for (const BatteryStretch& s : stretches) {
        out.beginObject();
        out.key(kId).value(s.id);
        out.key(kStart).value(s.start.seconds);
        out.key(kEnd).value(s.end.seconds);
        out.key(kStartPercent).value(s.startPercent);
        out.key(kEndPercent).value(s.endPercent);
        out.key(kObserved).value(s.observedSeconds);
        out.key(kMeasured).value(s.measuredSeconds);
        out.key(kDrawn).value(s.drawnWattHours);
        // Absent figures are left out as keys, which readOptional reads back as absent.
        if (s.peakWatts) out.key(kPeak).value(*s.peakWatts);
        if (s.fullWattHours) out.key(kFull).value(*s.fullWattHours);
        out.endObject();
    }
    out.endArray();
    // A NaN or infinity anywhere makes the whole encode absent, which beside_file::replace reports
    // as an error instead of writing.
    if (out.wroteNonFinite()) {
        return std::nullopt;
    }
    return out.take();
}

std::optional<std::vector<BatteryStretch>> decodeBatteryStretches(const QByteArray& document) {
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(document, &error);
    if (error.error != QJsonParseError::NoError || !parsed.isArray()) {
        return std::nullopt;
    }
    std::vector<BatteryStretch> stretches;
    for (const QJsonValue& value : parsed.array()) {
        auto stretch = readStretch(value);
        // One bad record fails the whole decode, so editListFile sets the file aside instead of
        // dropping that record silently.
        if (!stretch) return std::nullopt;
        stretches.push_back(std::move(*stretch));
    }
    return stretches;
}

const ListCodec<BatteryStretch>& batteryStretchCodec() {
    // A function-local static, built once on first call; C++ makes that first initialization safe
    // across threads.
    static const ListCodec<BatteryStretch> codec{decodeBatteryStretches, encodeBatteryStretches};
    return codec;
}

} // namespace corvane
