/*
 * Serves QML's Rules singleton by passing each call to the view rule functions and converting
 * types where the two meet: a QVariant becomes optional text, a standard container becomes a
 * QList, and an enum result becomes an int. The source badge lives in one function-local static.
 * setSourceBadge writes it and the CONSTANT property reads it, so it must be set before QML first
 * reads it. Thermal texts are translated in the "Thermal" context, and explanations are first
 * offered to the platform wording table.
 */
#include "ui/components/view_rules_qml.h"

#include "ui/components/platform_texts.h"
#include "ui/components/view_rules.h"

#include <QCoreApplication>

namespace corvane {

QString ViewRules::dash() { return view::dash; }

namespace {
// A function-local static is built on first use, so no other static's initialisation order can
// reach it unconstructed; badge reads and writes share this one string.
QString& sourceBadgeText() {
    static QString text;
    return text;
}
} // namespace

QString ViewRules::sourceBadge() { return sourceBadgeText(); }
void ViewRules::setSourceBadge(const QString& badge) { sourceBadgeText() = badge; }

QString ViewRules::wattsText(double watts) const { return view::wattsText(watts); }
QString ViewRules::fixed(double value, int decimals) const {
    return view::fixed(value, decimals);
}
double ViewRules::barFillWidth(double fraction, double trackWidth) const {
    return view::barFillWidth(fraction, trackWidth);
}
// The size of 0 is passed only to get the missing flag; the computed sizes are thrown away.
bool ViewRules::isMissing(const QString& value) const {
    return view::metricSizes(value, 0).missing;
}
double ViewRules::metricValueSize(const QString& value, double size) const {
    return view::metricSizes(value, size).value;
}
double ViewRules::metricUnitSize(const QString& value, double size) const {
    return view::metricSizes(value, size).unit;
}
QList<qreal> ViewRules::gridLines(double spacing, double extent) const {
    // The result is copied into a QList<qreal>, a sequence type QML can use as an array.
    const auto lines = view::gridLines(spacing, extent);
    return QList<qreal>(lines.begin(), lines.end());
}

QString ViewRules::thermalName(qint64 state) const {
    // view::thermalName yields untranslated source text, which is looked up as UTF-8 bytes, so it
    // must match the catalogue's keys exactly.
    return QCoreApplication::translate("Thermal", view::thermalName(state).toUtf8().constData());
}
QString ViewRules::thermalIcon(qint64 state) const { return view::thermalIcon(state); }
QString ViewRules::thermalExplanation(qint64 state) const {
    const QString source = view::thermalExplanation(state);
    const QString adapted = platform_text::adapt(source);
    // The platform wording table decides first: any wording it changes is returned as is, and only
    // an unchanged source falls through to the Thermal translation.
    if (adapted != source) return adapted;
    return QCoreApplication::translate("Thermal", source.toUtf8().constData());
}

int ViewRules::detailLayout(const QVariant& value) const {
    std::optional<QString> text;
    // Undefined or null leaves the optional empty, so "no value" stays distinct from an empty
    // string, which still arrives as present text.
    if (value.isValid() && !value.isNull()) text = value.toString();
    return static_cast<int>(view::detailLayout(text));
}

double ViewRules::stepBatteryWattHours(double current, int direction) const {
    return view::stepBatteryWattHours(current, direction);
}
double ViewRules::batteryWattHoursMinimum() const { return view::batteryWattHoursMinimum; }
double ViewRules::batteryWattHoursMaximum() const { return view::batteryWattHoursMaximum; }

QString ViewRules::text(const QString& id) const { return platform_text::text(id); }

} // namespace corvane
