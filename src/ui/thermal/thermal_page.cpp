/*
 * Turns the power monitor's snapshot and thermal state into the plain values and rows the Thermal
 * page binds to. refresh recomputes every field from scratch (state, explanation, heat map spots,
 * the three figures and the zone panels), emits changed only when the ChangeFilter reports a
 * difference, and then delivers the tick to ElapsedTexts. The constructor registers the snapshot
 * and thermal state signals with the ViewGate, whose callback is refresh. Every text is first
 * offered to platform_text::adapt and goes through Qt's translation only when the platform gives
 * no wording of its own.
 */
#include "ui/thermal/thermal_page.h"

#include "model/battery_presence.h"
#include "model/property_value.h"
#include "model/registry_keys.h"
#include "model/thermal_zone.h"
#include "monitor/power_monitor.h"
#include "platform/thermal_monitor.h"
#include "ui/components/platform_texts.h"
#include "ui/components/view_rules.h"
#include "ui/thermal/thermal_rules.h"

#include <QCoreApplication>
#include <limits>

namespace corvane {

namespace {

// This file's texts, translated in the context "ThermalView".
struct ThermalViewTexts {
    Q_DECLARE_TR_FUNCTIONS(ThermalView)
};

// An absent optional becomes an invalid QVariant, which QML reads as undefined.
QVariant orUndefined(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }
QVariant orUndefined(const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); }

TemperatureFigureRow figureRow(const view::TemperatureFigure& f) {
    return {f.value, orUndefined(f.celsius), orUndefined(f.footnote)};
}

// A state's explanation in the active platform's wording.
QString explanationText(const QString& source) {
    const QString adapted = platform_text::adapt(source);
    // When adapt hands the text back unchanged, the platform has no wording for it, and it is
    // looked up in the "Thermal" translation context instead.
    if (adapted != source) return adapted;
    return QCoreApplication::translate("Thermal", source.toUtf8().constData());
}

// A zone's name in the active platform's wording.
QString zoneName(ThermalZone zone) {
    const QString source = thermal_zone::displayName(zone);
    const QString adapted = platform_text::adapt(source);
    if (adapted != source) return adapted;
    return QCoreApplication::translate("ThermalZone", source.toUtf8().constData());
}

ZoneReading readingRow(const Reading& r) {
    // With a friendly label, the title is its translation and the subtitle is the sensor's own
    // name; without one, the raw name is the title and the subtitle stays undefined.
    const auto label = thermal_zone::friendlyLabel(r.name);
    return {
        label ? QCoreApplication::translate("ThermalZone", label->toUtf8().constData()) : r.name,
        label ? QVariant(r.name) : QVariant(),
        view::celsiusText(r.value),
        view::sensorBarFraction(r.value),
        r.value,
    };
}

} // namespace

ThermalPage::ThermalPage(const PowerMonitor& monitor, DeviceForm form, QObject* parent)
    : QObject(parent), m_monitor(monitor), m_form(form) {
    // Every tick publishes a snapshot, so this also counts the time in the state up.
    m_gate.noteOn(&monitor, &PowerMonitor::snapshotChanged);
    if (auto* thermal = monitor.thermal()) m_gate.noteOn(thermal, &ThermalMonitor::stateChanged);
    // Filled once here so the first bindings read real values rather than the defaults.
    refresh();
}

void ThermalPage::refresh() {
    const PowerSnapshot& snapshot = m_monitor.snapshot();
    const ThermalMonitor* thermal = m_monitor.thermal();
    // Without a thermal monitor the state reads as 0.
    m_state = thermal ? thermal->state() : 0;
    const bool battery = hasBattery(snapshot);
    m_explanation = battery ? explanationText(view::thermalExplanation(m_state))
                            : explanationText(view::thermalExplanationWithoutBattery(m_state));
    m_showsNote = view::showsThrottlingNote(snapshot.externalConnected(), m_state,
                                            snapshot.adapterUtilisation());
    m_sensorCount = static_cast<qsizetype>(snapshot.temperatures().size());

    // Both lists are rebuilt whole; the ChangeFilter decides afterwards whether the result differs
    // from before.
    m_spots.clear();
    for (const view::HeatSpot& spot : view::heatSpots(snapshot.temperaturesByZone(), m_form)) {
        m_spots.append({thermal_zone::rawValue(spot.zone), view::zoneIcon(spot.zone, m_form),
                        spot.at.x, spot.at.y, spot.celsius,
                        view::fixed(spot.celsius, 0) + QStringLiteral("\u00b0")});
    }

    m_hasHottest = snapshot.hottestSensor().has_value();
    m_hottest = figureRow(view::hottestFigure(snapshot));
    m_battery = figureRow(view::batteryFigure(snapshot, batteryRecordName()));
    m_chargeIc = figureRow(view::chargeIcFigure(snapshot));
    const auto measured = [](const TemperatureFigureRow& figure) {
        return figure.celsius.isValid();
    };
    // A machine with a battery always shows both figures; without one, a figure shows only when
    // its celsius is valid, that is, when a sensor read it.
    m_showsBatteryFigure = battery || measured(m_battery);
    m_showsChargeIcFigure = battery || measured(m_chargeIc);

    m_zones.clear();
    for (const ZoneTemperatures& zone : snapshot.temperaturesByZone()) {
        ZonePanelRow row{thermal_zone::rawValue(zone.zone), zoneName(zone.zone),
                         view::zoneIcon(zone.zone, m_form),
                         zone.hottest ? QVariant(view::celsiusText(*zone.hottest)) : QVariant(),
                         {}};
        for (const Reading& r : zone.readings) row.readings.append(readingRow(r));
        m_zones.append(row);
    }
    if (m_changes.changed()) Q_EMIT changed();
    // Runs on every refresh, even when changed was not emitted.
    m_elapsed.deliver();
}

QString ThermalPage::sinceText() const {
    const ThermalMonitor* thermal = m_monitor.thermal();
    // Without a thermal monitor the duration is zero seconds.
    return view::durationText(thermal ? thermal->secondsInState() : 0.0);
}

void ThermalPage::setShown(bool shown) {
    // While the window is hidden its gate holds the texts back, as everything else.
    if (m_elapsed.setShown(shown, m_gate.isOpen())) Q_EMIT shownChanged();
}

int ThermalPage::state() const {
    // m_state is 64-bit, so a value such as 2^31 does not fit and reads as -1.
    const bool fits = m_state >= std::numeric_limits<int>::min() && m_state <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(m_state) : -1;
}

qreal ThermalPage::severity() const { return view::severityFraction(m_state); }
int ThermalPage::highlighted() const { return view::highlightedSeverity(m_state); }

QStringList ThermalPage::severityNames() const {
    QStringList names;
    // The names for states 0 to 3 in order, so a name's index equals its state.
    for (std::int64_t state = 0; state <= 3; ++state)
        names.append(QCoreApplication::translate("Thermal",
                                                 view::thermalName(state).toUtf8().constData()));
    return names;
}

QString ThermalPage::sensorCountText() const {
    return ThermalViewTexts::tr("%1 sensors").arg(m_sensorCount);
}

QString ThermalPage::mapIcon() const { return view::deviceIcon(m_form, true); }

qreal ThermalPage::mapWidth() const { return view::heatMapWidth(m_form, mapHeight()); }

QRectF ThermalPage::island() const {
    const auto island = view::heatMapIsland(m_form, mapHeight());
    if (!island) return {};
    // Converts the centre-based island to a top-left rectangle: a centre of (100, 20) and a size
    // of 40 × 30 give x 80, y 5.
    return {island->centreX - island->width / 2, island->centreY - island->height / 2,
            island->width, island->height};
}

QString ThermalPage::caveat() const {
    // The key ends in the form's name, such as "thermal.caveat.laptop", so each form gets its own
    // wording.
    return platform_text::text(QStringLiteral("thermal.caveat.") + deviceFormName(m_form));
}

QList<ScaleStop> ThermalPage::scale() const {
    QList<ScaleStop> stops;
    for (int stop : view::scaleStops) stops.append({view::scaleStopLabel(stop), stop});
    return stops;
}

QString ThermalPage::batteryRecordName() const {
    // Outside Linux wording, the record's name is one fixed text with no argument.
    if (!platform_text::linuxWording()) return platform_text::text(QStringLiteral("thermal.batteryRecord"));
    // On Linux the battery's record is its power supply (BAT0, battery, axp20x-battery…).
    const auto& source = m_monitor.snapshot().powerSource();
    const auto name = source ? textValue(*source, keys::source::name) : std::nullopt;
    // A power source with no name or an empty one gets the unnamed wording instead of an empty %1.
    if (!name || name->isEmpty())
        return platform_text::text(QStringLiteral("thermal.batteryRecord.unnamed"));
    return platform_text::text(QStringLiteral("thermal.batteryRecord")).arg(*name);
}

} // namespace corvane
