#pragma once

// The live state in the few figures a panel, a status bar or a script shows: what the
// publishing process puts on the session bus and what `corvane --watch` prints.

#include <QString>
#include <QVariantMap>
#include <optional>

namespace corvane {

class PowerSnapshot;

// The charge state as a number for scripts; the text beside it is for people.
enum class LiveState : unsigned {
    unknown = 0,    // nothing read yet
    charging = 1,
    onBattery = 2,
    onHold = 3,     // on external power, the battery held where it is (a limit, a pause)
    full = 4,
    notCharging = 5, // on external power, neither charging nor held nor full
    noBattery = 6,
};

// One reading of the live figures. A figure the device does not report is absent, never 0.
struct LiveFigures {
    std::optional<double> inputWatts;
    std::optional<double> batteryWatts; // + into the cell, − drawn from it
    std::optional<double> percent;
    QString stateText; // untranslated, as PowerSnapshot::statusText gives it
    LiveState state = LiveState::unknown;
    std::optional<qint64> secondsToFull;
    std::optional<qint64> secondsToEmpty;
    bool throttled = false;
    std::optional<QString> source; // where the power comes from: the charger's kind, "Battery"

    friend bool operator==(const LiveFigures&, const LiveFigures&) = default;
};

LiveFigures liveFigures(const PowerSnapshot& snapshot, bool throttled);

// The names of the figures on the bus, in the order of LiveFigures.
namespace live_property {
inline const QString inputWatts = QStringLiteral("InputWatts");
inline const QString batteryWatts = QStringLiteral("BatteryWatts");
inline const QString percent = QStringLiteral("Percent");
inline const QString stateText = QStringLiteral("State");
inline const QString state = QStringLiteral("StateCode");
inline const QString secondsToFull = QStringLiteral("TimeToFull");
inline const QString secondsToEmpty = QStringLiteral("TimeToEmpty");
inline const QString throttled = QStringLiteral("Throttled");
inline const QString source = QStringLiteral("Source");
} // namespace live_property

// The figures as bus properties: watts and percent as doubles, times as int64 seconds,
// StateCode as uint32, State and Source as strings, Throttled as a boolean. An absent
// figure has no entry at all.
QVariantMap liveFiguresProperties(const LiveFigures& figures);
// Back from the properties (as GetAll gives them); unknown or mistyped entries are absent.
LiveFigures liveFiguresFromProperties(const QVariantMap& properties);

// What --watch prints.
// "+61.2 W 69 %": the battery's watts when known, else the input's; the percent when known.
QString liveFiguresText(const LiveFigures& figures);
// One line of JSON for a Waybar custom module: text, tooltip, class (an array: the state, and
// "throttled" while so), percentage (absent when the percent is), and the figures (null
// when absent).
QByteArray liveFiguresJson(const LiveFigures& figures);

} // namespace corvane
