/*
 * Keeps the battery health log. It estimates capacity from a finished charge, groups entries by
 * battery, admits new entries with a daily limit, and converts the log to and from a JSON array.
 * Batteries are told apart by their names when either side is named, otherwise by design capacity.
 * healthLogCodec pairs decodeHealthLog with encodeHealthLog. Decoding is all or nothing.
 */
#include "sessions/battery_health.h"

#include "model/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace corvane {

// Scales the energy that went into the cell up to a full 100%: 30 Wh over a gain from 40 to 90 (50
// points) gives 60 Wh. It needs an ended session with a positive span, at least the minimum gain,
// a finite positive energy, and integration covering kMeasuringMinimumCoverage of the span.
std::optional<double> measuredCapacityWattHours(const ChargeSession& session) {
    if (!session.end) {
        return std::nullopt;
    }
    const double span = *session.end - session.start;
    const std::int64_t gained = session.endPercent - session.startPercent;
    const double intoCell = session.totals.batteryWattHours;
    if (!(span > 0) || gained < kMeasuringMinimumGainPercent || !std::isfinite(intoCell) ||
        !(intoCell > 0) || session.totals.integratedSeconds < kMeasuringMinimumCoverage * span) {
        return std::nullopt;
    }
    return intoCell * 100.0 / static_cast<double>(gained);
}

namespace {

// A battery that names itself is told by its names; one that does not, by its design
// capacity (to a tenth of a watt-hour, as drivers round differently from one read to the next
// by no more).
bool sameIdentity(const BatteryIdentity& a, std::optional<double> designA,
                  const BatteryIdentity& b, std::optional<double> designB) {
    // When either side is named, the identities alone decide and design capacity is ignored.
    if (a.isNamed() || b.isNamed()) {
        return a == b;
    }
    // Two unknown designs count as the same battery; one known and one unknown count as different.
    if (!designA || !designB) {
        return designA.has_value() == designB.has_value();
    }
    // 57.02 and 57.08 Wh match; 57.0 and 57.2 do not.
    return std::abs(*designA - *designB) < 0.1;
}

} // namespace

bool sameBattery(const HealthEntry& a, const HealthEntry& b) {
    return sameIdentity(a.battery, a.designWattHours, b.battery, b.designWattHours);
}

// Series appear in the order of their first entry, and each series is matched through its first
// entry's design capacity. Entries are then stable-sorted by date, so equal dates keep log order.
// The series design comes from the latest-dated entry that has one.
std::vector<HealthSeries> healthSeries(const std::vector<HealthEntry>& entries) {
    std::vector<HealthSeries> series;
    for (const HealthEntry& entry : entries) {
        auto found = std::find_if(series.begin(), series.end(), [&entry](const HealthSeries& s) {
            return sameIdentity(s.battery, s.entries.front().designWattHours, entry.battery,
                                entry.designWattHours);
        });
        if (found == series.end()) {
            series.push_back(HealthSeries{entry.battery, std::nullopt, {}});
            // Taken from the new end, since push_back may have moved the elements.
            found = std::prev(series.end());
        }
        found->entries.push_back(entry);
    }
    for (HealthSeries& s : series) {
        std::stable_sort(s.entries.begin(), s.entries.end(),
                         [](const HealthEntry& a, const HealthEntry& b) { return a.date < b.date; });
        for (const HealthEntry& entry : s.entries) {
            if (entry.designWattHours) {
                s.designWattHours = entry.designWattHours;
            }
        }
    }
    return series;
}

// chargeEnd entries are always appended. A daily entry is dropped when the same battery has an
// entry of any reason within the interval in either direction. Returns whether the entry was
// added.
bool addHealthEntry(std::vector<HealthEntry>& log, const HealthEntry& entry) {
    if (entry.reason == HealthEntry::Reason::daily) {
        const bool recent = std::any_of(log.begin(), log.end(), [&entry](const HealthEntry& e) {
            // Also an entry dated after this one (the clock was set back): the day is covered.
            return sameBattery(e, entry) &&
                   std::abs(entry.date - e.date) < kHealthEntryIntervalSeconds;
        });
        if (recent) {
            return false;
        }
    }
    log.push_back(entry);
    return true;
}

// ---------------------------------------------------------------------------------------
// The file.

namespace {

// These keys are the file format. Renaming a required one (date, reason) makes older files fail to
// decode; renaming an optional one silently drops its stored values.
const QString kDate = QStringLiteral("date");
const QString kReason = QStringLiteral("reason");
const QString kBattery = QStringLiteral("battery");
const QString kManufacturer = QStringLiteral("manufacturer");
const QString kModel = QStringLiteral("model");
const QString kSerial = QStringLiteral("serial");
const QString kFull = QStringLiteral("fullWattHours");
const QString kDesign = QStringLiteral("designWattHours");
const QString kCycles = QStringLiteral("cycleCount");
const QString kMeasured = QStringLiteral("measuredWattHours");
const QString kCharge = QStringLiteral("chargeId");
const QString kDaily = QStringLiteral("daily");
const QString kChargeEnd = QStringLiteral("chargeEnd");

// An absent value leaves the key out rather than writing null; the readers treat both the same.
void putNumber(JsonWriter& out, const QString& key, std::optional<double> value) {
    if (value) {
        out.key(key).value(*value); // one that is not finite fails the document
    }
}

void putText(JsonWriter& out, const QString& key, const std::optional<QString>& value) {
    if (value) {
        out.key(key).value(*value);
    }
}

// Strict readers: a key that is there must have the right type; null reads as absent.
bool readNumber(const QJsonObject& object, const QString& key, std::optional<double>& out) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) {
        return true;
    }
    if (!value.isDouble()) {
        return false;
    }
    out = value.toDouble();
    return true;
}

// Accepts only whole numbers within ±9e15, below 2^53, where doubles are exact: 412.0 gives 412,
// and 412.5 is refused.
bool readInteger(const QJsonObject& object, const QString& key, std::optional<std::int64_t>& out) {
    std::optional<double> number;
    if (!readNumber(object, key, number)) {
        return false;
    }
    if (number) {
        if (*number != std::floor(*number) || std::abs(*number) > 9.0e15) {
            return false;
        }
        out = static_cast<std::int64_t>(*number);
    }
    return true;
}

bool readText(const QJsonObject& object, const QString& key, std::optional<QString>& out) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) {
        return true;
    }
    if (!value.isString()) {
        return false;
    }
    out = value.toString();
    return true;
}

// Needs a numeric date and a reason of "daily" or "chargeEnd". The battery object and every other
// field are optional, but a field that is present with the wrong type refuses the entry, and
// decodeHealthLog then refuses the whole log.
std::optional<HealthEntry> readEntry(const QJsonValue& value) {
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    HealthEntry entry;
    const QJsonValue date = object.value(kDate);
    const QJsonValue reason = object.value(kReason);
    if (!date.isDouble() || !reason.isString()) {
        return std::nullopt;
    }
    entry.date = Timestamp::fromSince2001(date.toDouble());
    if (reason.toString() == kDaily) {
        entry.reason = HealthEntry::Reason::daily;
    } else if (reason.toString() == kChargeEnd) {
        entry.reason = HealthEntry::Reason::chargeEnd;
    } else {
        return std::nullopt;
    }
    const QJsonValue battery = object.value(kBattery);
    if (!battery.isUndefined() && !battery.isNull()) {
        if (!battery.isObject()) {
            return std::nullopt;
        }
        const QJsonObject names = battery.toObject();
        if (!readText(names, kManufacturer, entry.battery.manufacturer) ||
            !readText(names, kModel, entry.battery.model) ||
            !readText(names, kSerial, entry.battery.serial)) {
            return std::nullopt;
        }
    }
    std::optional<QString> charge;
    if (!readNumber(object, kFull, entry.fullWattHours) ||
        !readNumber(object, kDesign, entry.designWattHours) ||
        !readInteger(object, kCycles, entry.cycleCount) ||
        !readNumber(object, kMeasured, entry.measuredWattHours) ||
        !readText(object, kCharge, charge)) {
        return std::nullopt;
    }
    if (charge) {
        // Text that does not parse as a UUID gives a null QUuid, and the entry is refused.
        const QUuid id(*charge);
        if (id.isNull()) {
            return std::nullopt;
        }
        entry.chargeId = id;
    }
    return entry;
}

} // namespace

// Keys are written in a fixed order. The battery object appears only for a named battery, and
// cycle count and charge id only when set. One non-finite number makes the whole result empty
// instead of writing a document.
std::optional<QByteArray> encodeHealthLog(const std::vector<HealthEntry>& entries) {
    JsonWriter out(JsonWriter::Floats::bare);
    out.beginArray();
    for (const HealthEntry& entry : entries) {
        out.beginObject();
        out.key(kDate).value(entry.date.seconds);
        out.key(kReason).value(entry.reason == HealthEntry::Reason::daily ? kDaily : kChargeEnd);
        if (entry.battery.isNamed()) {
            out.key(kBattery).beginObject();
            putText(out, kManufacturer, entry.battery.manufacturer);
            putText(out, kModel, entry.battery.model);
            putText(out, kSerial, entry.battery.serial);
            out.endObject();
        }
        putNumber(out, kFull, entry.fullWattHours);
        putNumber(out, kDesign, entry.designWattHours);
        putNumber(out, kMeasured, entry.measuredWattHours);
        if (entry.cycleCount) {
            out.key(kCycles).value(*entry.cycleCount);
        }
        if (entry.chargeId) {
            out.key(kCharge).value(*entry.chargeId);
        }
        out.endObject();
    }
    out.endArray();
    if (out.wroteNonFinite()) {
        return std::nullopt;
    }
    return out.take();
}

// A JSON syntax error, a non-array top level or a single bad entry gives nothing, so a caller
// never receives part of a log; an empty array gives an empty list.
std::optional<std::vector<HealthEntry>> decodeHealthLog(const QByteArray& document) {
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(document, &error);
    if (error.error != QJsonParseError::NoError || !parsed.isArray()) {
        return std::nullopt;
    }
    std::vector<HealthEntry> entries;
    for (const QJsonValue& value : parsed.array()) {
        auto entry = readEntry(value);
        if (!entry) {
            return std::nullopt;
        }
        entries.push_back(std::move(*entry));
    }
    return entries;
}

const ListCodec<HealthEntry>& healthLogCodec() {
    // A function-local static, built once on the first call and shared afterwards.
    static const ListCodec<HealthEntry> codec{decodeHealthLog, encodeHealthLog};
    return codec;
}

} // namespace corvane
