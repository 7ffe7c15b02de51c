/*
 * Builds what a panel status indicator shows from the live figures: an icon name, a title, and a
 * tooltip title and text, all in translated words with locale-formatted numbers.
 * panelIndicatorLook is the entry point. It takes the icon from panelIndicatorIcon and the title
 * from panelIndicatorTitle, and falls back to the state words when the title comes out empty. With
 * no figures at all, the look names the program and explains that nothing records. The generic
 * English source words produced by the live figures are translated here by exact match; other
 * sources pass through untouched.
 */
#include "monitor/panel_indicator_look.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// The sources the live figures name in English; the charger kinds ("USB-C PD") stay as
// the device names them.
const char* const kSourceWords[] = {
    QT_TRANSLATE_NOOP("PanelIndicator", "Wireless"),
    QT_TRANSLATE_NOOP("PanelIndicator", "External power"),
    QT_TRANSLATE_NOOP("PanelIndicator", "Battery"),
};

QString sourceText(const QString& source) {
    // Only the three generic words are translated. A charger kind such as "USB-C PD" is returned
    // as it came.
    for (const char* word : kSourceWords) {
        if (source == QLatin1String(word))
            return QCoreApplication::translate("PanelIndicator", word);
    }
    return source;
}

// Whole watts from 10 W up; below, a tenth, which tells 4.5 W from 5 W on a phone charger.
QString wattsNumber(double watts) {
    const double magnitude = std::abs(watts);
    // The 9.95 cut sends values that would round to "10.0" to the whole-number form instead. For
    // example, 4.54 gives "4.5", 9.96 gives "10" and 61.4 gives "61".
    return QLocale().toString(magnitude, 'f', magnitude < 9.95 ? 1 : 0);
}

bool roundsToNothing(double watts) {
    // Under 0.05 W a one-decimal figure would show 0.0, so such a flow is treated as none.
    return std::abs(watts) < 0.05;
}

// "+61 W from charger", "−12 W from battery", "19 W from charger" (held: nothing goes into
// the battery, so the charger's figure tells what flows); empty when nothing is known.
QString wattsPart(const LiveFigures& figures) {
    // A battery flow that rounds to nothing falls through to the charger's figure. For example, a
    // held battery at +0.02 W with 19 W input shows "19 W from charger".
    if (figures.batteryWatts && !roundsToNothing(*figures.batteryWatts)) {
        // A typographic minus for people; the sign stays out of the translated words.
        if (*figures.batteryWatts > 0) {
            return QCoreApplication::translate("PanelIndicator", "%1 W from charger")
                .arg(QLatin1Char('+') + wattsNumber(*figures.batteryWatts));
        }
        return QCoreApplication::translate("PanelIndicator", "%1 W from battery")
            .arg(QChar(0x2212) + wattsNumber(*figures.batteryWatts));
    }
    // On battery, an input figure is never shown as coming from a charger.
    if (figures.inputWatts && figures.state != LiveState::onBattery) {
        return QCoreApplication::translate("PanelIndicator", "%1 W from charger")
            .arg(wattsNumber(*figures.inputWatts));
    }
    // This is reached when the battery flow is known but rounds to nothing and no charger figure
    // can be used.
    if (figures.batteryWatts)
        return QCoreApplication::translate("PanelIndicator", "0 W");
    return {};
}

QString durationText(qint64 seconds) {
    // The duration is clamped to at least one minute, so 0 s reads "1 min". Hours are not
    // zero-padded here: 3661 s reads "1 h 2 min".
    const qint64 minutes = std::max<qint64>(1, (seconds + 59) / 60);
    if (minutes < 60)
        return QCoreApplication::translate("PanelIndicator", "%1 min").arg(minutes);
    return QCoreApplication::translate("PanelIndicator", "%1 h %2 min")
        .arg(minutes / 60)
        .arg(minutes % 60);
}

QString stateWords(LiveState state) {
    switch (state) {
    case LiveState::charging:
        return QCoreApplication::translate("PanelIndicator", "Charging");
    case LiveState::onBattery:
        return QCoreApplication::translate("PanelIndicator", "On battery");
    case LiveState::onHold:
        return QCoreApplication::translate("PanelIndicator", "Charging on hold");
    case LiveState::full:
        return QCoreApplication::translate("PanelIndicator", "Fully charged");
    case LiveState::notCharging:
        return QCoreApplication::translate("PanelIndicator", "Plugged in, not charging");
    case LiveState::noBattery:
        return QCoreApplication::translate("PanelIndicator", "No battery");
    case LiveState::unknown:
        break;
    }
    // Both unknown and any code outside the enum end up here.
    return QCoreApplication::translate("PanelIndicator", "Not known yet");
}

QString batteryLevelIcon(const std::optional<double>& percent) {
    // With no percent, the neutral middle icon is used.
    if (!percent)
        return QStringLiteral("battery-good");
    // The thresholds are: below 10 is caution, below 30 is low, below 90 is good, and 90 and up is
    // full. For example, 29.9 gives low.
    if (*percent < 10)
        return QStringLiteral("battery-caution");
    if (*percent < 30)
        return QStringLiteral("battery-low");
    if (*percent < 90)
        return QStringLiteral("battery-good");
    return QStringLiteral("battery-full");
}

const QString kProgramIcon = QStringLiteral("io.github.corvane.Corvane-symbolic");

} // namespace

QString panelIndicatorTitle(const LiveFigures& figures) {
    QStringList parts;
    if (QString watts = wattsPart(figures); !watts.isEmpty())
        parts << watts;
    if (figures.percent)
        parts << QCoreApplication::translate("PanelIndicator", "%1 %")
                     .arg(std::lround(*figures.percent));
    if (figures.secondsToFull)
        parts << QCoreApplication::translate("PanelIndicator", "full in %1")
                     .arg(durationText(*figures.secondsToFull));
    if (figures.secondsToEmpty) {
        parts << QCoreApplication::translate("PanelIndicator", "empty in %1")
                     .arg(durationText(*figures.secondsToEmpty));
    }
    return parts.join(QStringLiteral(" · "));
}

QString panelIndicatorIcon(const LiveFigures& figures) {
    // Throttling overrides every state icon.
    if (figures.throttled)
        return QStringLiteral("dialog-warning");
    switch (figures.state) {
    case LiveState::charging:
        // The level icon gets a charging suffix, for example "battery-low-charging".
        return batteryLevelIcon(figures.percent) + QStringLiteral("-charging");
    case LiveState::onBattery:
        return batteryLevelIcon(figures.percent);
    case LiveState::full:
        return QStringLiteral("battery-full-charged");
    case LiveState::onHold:
    case LiveState::notCharging:
        return QStringLiteral("ac-adapter");
    case LiveState::noBattery:
        return QStringLiteral("battery-missing");
    case LiveState::unknown:
        break;
    }
    return kProgramIcon;
}

PanelIndicatorLook panelIndicatorLook(const std::optional<LiveFigures>& figures) {
    if (!figures) {
        // Nothing publishes: this process does not read the device a second time.
        return {kProgramIcon, QStringLiteral("Corvane"), QStringLiteral("Corvane"),
                QCoreApplication::translate(
                    "PanelIndicator",
                    "No live figures: nothing records now. Open Corvane, or turn on recording "
                    "in the background in its settings.")};
    }
    PanelIndicatorLook look;
    look.iconName = panelIndicatorIcon(*figures);
    look.title = panelIndicatorTitle(*figures);
    const QString state = stateWords(figures->state);
    // An empty title would leave the panel blank, so the state words take its place.
    if (look.title.isEmpty())
        look.title = state;
    look.toolTipTitle = look.title;
    // The details always start with the state words. The source follows only off battery, and
    // throttling comes last.
    QStringList details{state};
    if (figures->source && figures->state != LiveState::onBattery) {
        details << QCoreApplication::translate("PanelIndicator", "from %1")
                       .arg(sourceText(*figures->source));
    }
    if (figures->throttled)
        details << QCoreApplication::translate("PanelIndicator", "throttled by heat");
    look.toolTipText = details.join(QStringLiteral(" · "));
    return look;
}

} // namespace corvane
