/*
 * Turns a PowerSnapshot into LiveFigures and renders those figures in three forms: a QVariantMap
 * of bus properties, a short text line and one line of JSON. liveFigures is the only function here
 * that reads the snapshot. The other public functions work on LiveFigures alone, so text and JSON
 * can be made from figures read back off the bus as well as from a local reading.
 * liveFiguresProperties and liveFiguresFromProperties are a pair: an absent figure has no map
 * entry, and an entry of the wrong type reads back as absent. The text and the tooltip share the
 * signed-watts and rounded-minutes helpers.
 */
#include "monitor/live_figures.h"

#include "model/battery_presence.h"
#include "model/power_snapshot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <cmath>

namespace corvane {

namespace {

// The order decides overlapping cases. A held battery that also reports full counts as onHold.
// Full needs external power, so a full battery without it falls through to charging or onBattery.
LiveState stateOf(const PowerSnapshot& snapshot) {
    // The same order as the status text, so that the code and the words agree.
    if (!hasBattery(snapshot)) return LiveState::noBattery;
    if (snapshot.isChargingOnHold()) return LiveState::onHold;
    const bool external = snapshot.externalConnected();
    if (snapshot.isFullyCharged() && external) return LiveState::full;
    if (snapshot.isCharging()) return LiveState::charging;
    if (external) return LiveState::notCharging;
    return LiveState::onBattery;
}

// The adapter's own name wins. Next comes a generic external word, then "Battery", but only when a
// battery is present; no battery and no external power gives no source. The panel indicator
// translates these exact English words by matching them, so renaming one here needs the same
// change there.
std::optional<QString> sourceOf(const PowerSnapshot& snapshot) {
    if (auto adapter = snapshot.adapterSource()) return adapter;
    if (snapshot.externalConnected()) {
        return snapshot.isWirelessInput() ? QStringLiteral("Wireless")
                                          : QStringLiteral("External power");
    }
    if (hasBattery(snapshot)) return QStringLiteral("Battery");
    return std::nullopt;
}

// These are the names in the JSON "class" array. Both unknown and any code outside the enum reach
// the final "unknown".
QString stateClass(LiveState state) {
    switch (state) {
    case LiveState::charging: return QStringLiteral("charging");
    case LiveState::onBattery: return QStringLiteral("discharging");
    case LiveState::onHold: return QStringLiteral("held");
    case LiveState::full: return QStringLiteral("full");
    case LiveState::notCharging: return QStringLiteral("not-charging");
    case LiveState::noBattery: return QStringLiteral("no-battery");
    case LiveState::unknown: break;
    }
    return QStringLiteral("unknown");
}

// The sign is decided after rounding the magnitude. For example, -0.04 gives "0.0" and so "0.0 W"
// rather than "-0.0 W", while -12.34 gives "-12.3 W" and 61.24 gives "+61.2 W".
QString signedWatts(double watts) {
    // "+0.0" and "-0.0" both read as nothing flowing: no sign for them.
    const QString digits = QString::number(std::abs(watts), 'f', 1);
    if (digits == QLatin1String("0.0")) return digits + QStringLiteral(" W");
    // An ASCII minus, which a script's number parsing takes.
    return (watts > 0 ? QStringLiteral("+") : QStringLiteral("-")) + digits + QStringLiteral(" W");
}

QString minutesText(qint64 seconds) {
    // Rounds up to whole minutes. For example, 61 s gives 2 min, 3600 s gives "1 h 00 min", 3661 s
    // gives "1 h 02 min", and 0 s gives "0 min".
    const qint64 minutes = (seconds + 59) / 60;
    if (minutes < 60) return QStringLiteral("%1 min").arg(minutes);
    return QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Absent figures are skipped, and the rest keep this fixed order. The percent is rounded before
// arg, so 68.6 prints as "69 %".
QString tooltip(const LiveFigures& figures) {
    QStringList parts;
    if (!figures.stateText.isEmpty()) parts << figures.stateText;
    if (figures.inputWatts) {
        parts << QStringLiteral("%1 W in").arg(QString::number(*figures.inputWatts, 'f', 1));
    }
    if (figures.batteryWatts) {
        parts << QStringLiteral("battery %1").arg(signedWatts(*figures.batteryWatts));
    }
    if (figures.percent) parts << QStringLiteral("%1 %").arg(std::round(*figures.percent));
    if (figures.secondsToFull) parts << QStringLiteral("full in ") + minutesText(*figures.secondsToFull);
    if (figures.secondsToEmpty) {
        parts << QStringLiteral("empty in ") + minutesText(*figures.secondsToEmpty);
    }
    if (figures.throttled) parts << QStringLiteral("throttled by heat");
    if (figures.source) parts << QStringLiteral("from ") + *figures.source;
    return parts.join(QStringLiteral(" · "));
}

// An absent figure becomes JSON null rather than a missing key, so every JSON line carries the
// same figure keys.
template <typename T> QJsonValue orNull(const std::optional<T>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Only a variant that holds exactly a double counts. An integer, a string, NaN or an infinity
// reads as absent.
std::optional<double> finiteDouble(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<double>()) return std::nullopt;
    const double number = value.toDouble();
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// Only an exact qint64 counts; a 32-bit integer or a double reads as absent.
std::optional<qint64> wholeNumber(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<qint64>()) return std::nullopt;
    return value.toLongLong();
}

} // namespace

LiveFigures liveFigures(const PowerSnapshot& snapshot, bool throttled) {
    LiveFigures figures;
    figures.inputWatts = snapshot.inputWatts();
    figures.batteryWatts = snapshot.batteryWatts();
    if (auto level = snapshot.percent()) figures.percent = static_cast<double>(*level);
    figures.stateText = snapshot.statusText();
    figures.state = stateOf(snapshot);
    // The state is settled before this point because it chooses which time is filled. For example,
    // 45 minutes while charging gives secondsToFull 2700 and no secondsToEmpty; in full, held or
    // not-charging states the gauge's time is dropped.
    if (auto minutes = snapshot.timeRemainingMinutes()) {
        // The gauge's figure is the time to full while charging and to empty on battery.
        if (figures.state == LiveState::charging) figures.secondsToFull = *minutes * 60;
        if (figures.state == LiveState::onBattery) figures.secondsToEmpty = *minutes * 60;
    }
    figures.throttled = throttled;
    figures.source = sourceOf(snapshot);
    return figures;
}

QVariantMap liveFiguresProperties(const LiveFigures& figures) {
    QVariantMap map;
    // Absent figures get no entry. The state text, the state code and throttled are always
    // inserted, and the text is inserted even when empty.
    auto put = [&map](const QString& name, const auto& value) {
        if (value) map.insert(name, QVariant::fromValue(*value));
    };
    put(live_property::inputWatts, figures.inputWatts);
    put(live_property::batteryWatts, figures.batteryWatts);
    put(live_property::percent, figures.percent);
    map.insert(live_property::stateText, figures.stateText);
    // The code is sent as an unsigned 32-bit value so that it crosses the bus as a uint32.
    map.insert(live_property::state, QVariant::fromValue(static_cast<uint>(figures.state)));
    put(live_property::secondsToFull, figures.secondsToFull);
    put(live_property::secondsToEmpty, figures.secondsToEmpty);
    map.insert(live_property::throttled, figures.throttled);
    put(live_property::source, figures.source);
    return map;
}

LiveFigures liveFiguresFromProperties(const QVariantMap& properties) {
    LiveFigures figures;
    figures.inputWatts = finiteDouble(properties.value(live_property::inputWatts));
    figures.batteryWatts = finiteDouble(properties.value(live_property::batteryWatts));
    figures.percent = finiteDouble(properties.value(live_property::percent));
    figures.stateText = properties.value(live_property::stateText).toString();
    // A missing entry reads as 0, which is unknown. Any code above noBattery (6) is also mapped to
    // unknown instead of being cast into the enum.
    const uint code = properties.value(live_property::state).toUInt();
    figures.state = code <= static_cast<uint>(LiveState::noBattery) ? static_cast<LiveState>(code)
                                                                      : LiveState::unknown;
    figures.secondsToFull = wholeNumber(properties.value(live_property::secondsToFull));
    figures.secondsToEmpty = wholeNumber(properties.value(live_property::secondsToEmpty));
    // A missing or non-boolean entry reads as false.
    figures.throttled = properties.value(live_property::throttled).toBool();
    const QVariant source = properties.value(live_property::source);
    if (source.metaType() == QMetaType::fromType<QString>()) figures.source = source.toString();
    return figures;
}

QString liveFiguresText(const LiveFigures& figures) {
    QStringList parts;
    // The battery's signed watts are preferred; input watts are shown unsigned only when no
    // battery figure exists. For example, battery 61.2 and percent 68.6 give "+61.2 W 69 %".
    if (figures.batteryWatts) {
        parts << signedWatts(*figures.batteryWatts);
    } else if (figures.inputWatts) {
        parts << QString::number(*figures.inputWatts, 'f', 1) + QStringLiteral(" W");
    }
    if (figures.percent) parts << QStringLiteral("%1 %").arg(std::round(*figures.percent));
    // When neither watts nor percent is known, the state text stands in, or an en dash when that
    // is empty too.
    if (parts.isEmpty()) parts << (figures.stateText.isEmpty() ? QStringLiteral("–") : figures.stateText);
    return parts.join(QLatin1Char(' '));
}

QByteArray liveFiguresJson(const LiveFigures& figures) {
    QJsonObject object;
    object.insert(QStringLiteral("text"), liveFiguresText(figures));
    object.insert(QStringLiteral("tooltip"), tooltip(figures));
    QJsonArray classes{stateClass(figures.state)};
    if (figures.throttled) classes.append(QStringLiteral("throttled"));
    object.insert(QStringLiteral("class"), classes);
    // Unlike the other figures, percentage is left out rather than set to null when absent.
    if (figures.percent) object.insert(QStringLiteral("percentage"), std::round(*figures.percent));
    object.insert(QStringLiteral("input_watts"), orNull(figures.inputWatts));
    object.insert(QStringLiteral("battery_watts"), orNull(figures.batteryWatts));
    object.insert(QStringLiteral("state"), figures.stateText);
    object.insert(QStringLiteral("time_to_full_s"), orNull(figures.secondsToFull));
    object.insert(QStringLiteral("time_to_empty_s"), orNull(figures.secondsToEmpty));
    object.insert(QStringLiteral("throttled"), figures.throttled);
    object.insert(QStringLiteral("source"), orNull(figures.source));
    // The trailing newline makes each reading exactly one line on the output stream.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace corvane
