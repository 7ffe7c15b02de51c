/*
 * Computes what the screens draw: palette and temperature colours, figure and duration text, bar
 * widths, grid positions, thermal-state labels and battery figures. A palette colour is a
 * light/dark pair chosen by appearance, with the pair's opacity set as its alpha. Number text goes
 * through fixed() and percentText(), which read one shared figure style. setFigureLanguage()
 * resets that style and fills it from a locale; before it is called, or after an empty language,
 * figures use a point and no space before the percent sign. The four thermal functions share
 * states 0–3, and any other value falls to their default case.
 */
#include "ui/components/view_rules.h"

#include <QCoreApplication>
#include <QLocale>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cmath>

namespace corvane::view {

namespace {

// A colour's light and dark value, and one opacity for both; only hairline and grid set it below
// 1.
struct Pair {
    QRgb light;
    QRgb dark;
    double opacity = 1.0;
};

Pair pairOf(PaletteColour colour) {
    switch (colour) {
    case PaletteColour::charger: return {qRgb(0, 134, 179), qRgb(53, 223, 255)};
    case PaletteColour::cell: return {qRgb(14, 155, 87), qRgb(63, 224, 140)};
    case PaletteColour::caution: return {qRgb(184, 106, 0), qRgb(255, 180, 67)};
    case PaletteColour::heat: return {qRgb(197, 52, 43), qRgb(255, 96, 88)};
    case PaletteColour::wireless: return {qRgb(107, 78, 230), qRgb(180, 155, 255)};
    case PaletteColour::muted: return {qRgb(96, 104, 122), qRgb(140, 147, 166)};
    case PaletteColour::surface: return {qRgb(255, 255, 255), qRgb(20, 23, 31)};
    case PaletteColour::hairline: return {qRgb(10, 10, 10), qRgb(255, 255, 255), 0.08};
    case PaletteColour::grid: return {qRgb(43, 58, 85), qRgb(108, 140, 199), 0.10};
    case PaletteColour::backgroundTop: return {qRgb(247, 249, 252), qRgb(12, 16, 24)};
    case PaletteColour::backgroundBottom: return {qRgb(238, 241, 246), qRgb(6, 7, 10)};
    }
    // Reached only for a value matching no named member, such as one cast from an integer: opaque
    // black or white.
    return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
}

// Light and dark colour of each temperature band, coolest first.
constexpr std::array<std::array<QRgb, 2>, 5> bandColours = {{
    {qRgb(44, 123, 229), qRgb(77, 163, 255)},
    {qRgb(14, 155, 87), qRgb(63, 224, 140)},
    {qRgb(176, 137, 0), qRgb(242, 209, 75)},
    {qRgb(184, 106, 0), qRgb(255, 163, 64)},
    {qRgb(197, 52, 43), qRgb(255, 96, 88)},
}};

} // namespace

QColor paletteColour(PaletteColour colour, Appearance appearance) {
    const Pair pair = pairOf(colour);
    // QColor built from a QRgb is opaque, so the pair's opacity becomes the alpha: grid in dark
    // appearance gets alpha 0.10.
    QColor c(appearance == Appearance::dark ? pair.dark : pair.light);
    c.setAlphaF(static_cast<float>(pair.opacity));
    return c;
}

QColor withOpacity(QColor colour, double opacity) {
    // Clamped so the factor can neither raise alpha nor make it negative: alpha 0.5 with opacity 2
    // stays 0.5.
    colour.setAlphaF(static_cast<float>(colour.alphaF() * std::clamp(opacity, 0.0, 1.0)));
    return colour;
}

TemperatureBand temperatureBand(double celsius) {
    // Each upper limit is exclusive: 27.9 is cool, 28.0 normal, 44.0 very hot.
    if (celsius < 28.0) return TemperatureBand::cool;
    if (celsius < 34.0) return TemperatureBand::normal;
    if (celsius < 39.0) return TemperatureBand::warm;
    if (celsius < 44.0) return TemperatureBand::hot;
    return TemperatureBand::veryHot; // also NaN, which is below nothing
}

QColor temperatureColour(double celsius, Appearance appearance) {
    // The band order matches the table's rows, coolest first, so the band's value is the row
    // index; column 1 is the dark colour.
    const auto& pair = bandColours[static_cast<std::size_t>(temperatureBand(celsius))];
    return QColor(pair[appearance == Appearance::dark ? 1 : 0]);
}

QString wattsText(double watts) {
    if (!std::isfinite(watts)) return dash;
    // Decimals are chosen from the unrounded magnitude, so 9.996 keeps two places and prints
    // 10.00, while -12.34 gets one and prints -12.3.
    return fixed(watts, std::fabs(watts) < 10.0 ? 2 : 1);
}

namespace {
// The defaults are the English style, restored each time a language is set.
struct FigureStyle {
    QChar decimalMark = QLatin1Char('.');
    bool spaceBeforePercent = false;
};
// Made on first use, so the defaults hold even before setFigureLanguage() runs.
FigureStyle& figureStyle() {
    static FigureStyle style;
    return style;
}
} // namespace

void setFigureLanguage(const QString& language) {
    FigureStyle& style = figureStyle();
    // Reset first, so switching language leaves no mark or spacing behind from the last one.
    style = FigureStyle{};
    if (language.isEmpty()) return;
    const QLocale locale(language);
    const QString mark = locale.decimalPoint();
    // A mark longer than one character leaves the point in place.
    if (mark.size() == 1) style.decimalMark = mark.front();
    // German sets a space between a number and its percent sign (DIN 5008); English does not.
    style.spaceBeforePercent = locale.language() == QLocale::German;
}

QString fixed(double value, int decimals) {
    // The text carries a point as its mark, swapped for the language's afterwards: 65.0 becomes
    // 65,0 in German.
    QString text = QString::asprintf("%.*f", decimals, value);
    if (figureStyle().decimalMark != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), figureStyle().decimalMark);
    return text;
}

QString percentText(const QString& number) {
    // U+00A0 is a no-break space, so number and sign stay on one line.
    return number + (figureStyle().spaceBeforePercent ? QStringLiteral("\u00a0%")
                                                      : QStringLiteral("%"));
}

double barFillWidth(double fraction, double trackWidth) {
    // NaN counts as 0, and the 3-point floor applies after scaling: 0.5 of 200 gives 100, 0.01 of
    // 200 gives 3.
    const double f = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    return std::max(f * trackWidth, 3.0);
}

MetricSizes metricSizes(const QString& value, double size) {
    // Only the exact dash string counts as missing: at size 20 it is drawn at 14, and the unit at
    // 9.6 either way.
    const bool missing = value == dash;
    return {missing ? size * 0.7 : size, size * 0.48, missing};
}

std::vector<double> gridLines(double spacing, double extent) {
    std::vector<double> lines;
    // Negated comparisons so a NaN spacing or extent fails too and yields no lines; an infinite
    // extent is refused, as the loop would never end.
    if (!(spacing > 0.0) || !(extent >= 0.0) || !std::isfinite(extent)) return lines;
    // Multiples of the spacing rather than a running sum, so that no rounding error
    // accumulates over a tall page.
    for (std::int64_t i = 0;; ++i) {
        const double x = static_cast<double>(i) * spacing;
        // A line exactly at the extent is kept: spacing 10, extent 30 gives 0, 10, 20, 30.
        if (x > extent) break;
        lines.push_back(x);
    }
    return lines;
}

QString thermalName(std::int64_t state) {
    switch (state) {
    // QT_TRANSLATE_NOOP only marks the text for extraction; the English is returned, and the
    // caller translates it in the Thermal context.
    case 0: return QStringLiteral(QT_TRANSLATE_NOOP("Thermal", "Nominal"));
    case 1: return QStringLiteral(QT_TRANSLATE_NOOP("Thermal", "Fair"));
    case 2: return QStringLiteral(QT_TRANSLATE_NOOP("Thermal", "Serious"));
    case 3: return QStringLiteral(QT_TRANSLATE_NOOP("Thermal", "Critical"));
    default: return QStringLiteral(QT_TRANSLATE_NOOP("Thermal", "Unknown"));
    }
}

QString thermalIcon(std::int64_t state) {
    switch (state) {
    case 0: return QStringLiteral("checkmark.circle");
    case 1: return QStringLiteral("thermometer.medium");
    case 2: return QStringLiteral("thermometer.high");
    case 3: return QStringLiteral("exclamationmark.triangle.fill");
    default: return QStringLiteral("questionmark.circle");
    }
}

PaletteColour thermalTint(std::int64_t state) {
    // States 2 and 3 and every unrecognised value share the heat tint.
    switch (state) {
    case 0: return PaletteColour::cell;
    case 1: return PaletteColour::caution;
    default: return PaletteColour::heat;
    }
}

QString thermalExplanation(std::int64_t state) {
    switch (state) {
    case 0:
        return QStringLiteral(
            QT_TRANSLATE_NOOP("Thermal", "No thermal limit on charge current."));
    case 1:
        return QStringLiteral(
            QT_TRANSLATE_NOOP("Thermal", "Warming up. Charge current may be trimmed."));
    case 2:
        return QStringLiteral(QT_TRANSLATE_NOOP(
            "Thermal", "Throttling: iOS is limiting charge current and clocks."));
    case 3:
        return QStringLiteral(QT_TRANSLATE_NOOP(
            "Thermal", "Overheated: charging is suspended until the phone cools."));
    default: return QStringLiteral(QT_TRANSLATE_NOOP("Thermal", "Unrecognised thermal state."));
    }
}

QString thermalExplanationWithoutBattery(std::int64_t state) {
    switch (state) {
    case 0: return QStringLiteral(QT_TRANSLATE_NOOP("Thermal", "No thermal limit is in force."));
    case 1:
        return QStringLiteral(QT_TRANSLATE_NOOP("Thermal", "Warming up. Clocks may be trimmed."));
    case 2:
        return QStringLiteral(
            QT_TRANSLATE_NOOP("Thermal", "Throttling: the system is limiting its clocks."));
    case 3:
        return QStringLiteral(QT_TRANSLATE_NOOP(
            "Thermal", "Overheated: the system is holding its clocks down until it cools."));
    // Unrecognised states reuse the battery table's text.
    default: return thermalExplanation(state);
    }
}

QString noBatteryText() {
    return QCoreApplication::translate(
        "Device", "This computer runs on mains power; it has no battery.");
}

DetailLayout detailLayout(const std::optional<QString>& value) {
    // An empty string hides the row just as a missing value does.
    if (!value || value->isEmpty()) return DetailLayout::hidden;
    // Counted in UTF-16 code units: 34 stays inline, 35 stacks.
    if (value->size() > 34 || value->contains(QLatin1Char('\n'))) return DetailLayout::stacked;
    return DetailLayout::inlined;
}

double stepBatteryWattHours(double current, int direction) {
    // A value that is not finite restarts from the minimum, so stepping up from NaN gives 5.1.
    if (!std::isfinite(current)) current = batteryWattHoursMinimum;
    // Any positive direction is one step up and any negative one step down; 0 leaves the value,
    // still rounded and clamped.
    const double raw = current + (direction > 0 ? 1 : direction < 0 ? -1 : 0) *
                                     batteryWattHoursStep;
    // Rounded to tenths so that sums landing a hair beside the grid, as repeated 0.1 steps do, are
    // put back on it.
    const double onGrid = std::round(raw * 10.0) / 10.0;
    // Clamped after rounding, so 40.0 stepped up stays 40.0 and 5.0 stepped down stays 5.0.
    return std::clamp(onGrid, batteryWattHoursMinimum, batteryWattHoursMaximum);
}

std::optional<QString> batteryHealthText(std::optional<std::int64_t> maxCapacity,
                                         std::optional<std::int64_t> designCapacity) {
    // usesDesignCapacity also rules out a design of 0, so the division is never by zero; 2900 over
    // 3200 gives 90.6, printed as 91%.
    if (!maxCapacity || !usesDesignCapacity(designCapacity)) return std::nullopt;
    const double health =
        static_cast<double>(*maxCapacity) / static_cast<double>(*designCapacity) * 100.0;
    return percentText(fixed(health, 0));
}

std::optional<QString> energyHealthText(std::optional<double> fullWattHours,
                                        std::optional<double> designWattHours) {
    // The negated test also rejects a NaN design energy; a full energy above design gives a figure
    // over 100 %.
    if (!fullWattHours || !designWattHours || !(*designWattHours > 0.0)) return std::nullopt;
    return percentText(fixed(*fullWattHours / *designWattHours * 100.0, 0));
}

std::optional<QString> capacityText(std::optional<double> wattHours,
                                    std::optional<std::int64_t> milliAmpHours) {
    // Watt-hours win when both are given; zero or less counts as absent, so 0 Wh falls back to
    // mAh.
    if (wattHours && *wattHours > 0.0) return fixed(*wattHours, 1) + QStringLiteral(" Wh");
    if (milliAmpHours && *milliAmpHours > 0)
        return QString::asprintf("%lld mAh", static_cast<long long>(*milliAmpHours));
    return std::nullopt;
}

bool usesDesignCapacity(std::optional<std::int64_t> designCapacity) {
    return designCapacity && *designCapacity >= 1;
}

QString durationText(double seconds) {
    if (!std::isfinite(seconds)) {
        return QStringLiteral("—");
    }
    // Halves round away from zero. A negative length reads as its magnitude with a minus
    // sign, so -100 s is "-1m 40s".
    const double rounded = std::round(seconds);
    constexpr double limit = 9.0e18; // keeps the conversion to a 64-bit integer defined
    const double magnitude = std::fabs(rounded);
    // Magnitudes at or beyond the limit are capped, so a huge duration prints as a huge hour count
    // instead of overflowing the conversion.
    const auto s = static_cast<std::int64_t>(magnitude < limit ? magnitude : limit);
    // No sign when the value rounds to zero, so -0.4 s prints 0s, not -0s.
    const QString sign = rounded < 0.0 && s != 0 ? QStringLiteral("-") : QString();
    if (s < 60) {
        return sign + QString::number(s) + QLatin1Char('s');
    }
    if (s < 3600) {
        // Seconds are padded to two digits: 754 s gives 12m 34s, 605 s gives 10m 05s.
        return sign + QString::asprintf("%lldm %02llds", static_cast<long long>(s / 60),
                                        static_cast<long long>(s % 60));
    }
    // From an hour on, leftover seconds are dropped, not rounded: 4999 s gives 1h 23m.
    return sign + QString::asprintf("%lldh %02lldm", static_cast<long long>(s / 3600),
                                    static_cast<long long>((s % 3600) / 60));
}

} // namespace corvane::view
