/*
 * Turns the power monitor's snapshot, session totals and optional thermal monitor into the texts,
 * figures, palette tints and visibility flags the power page binds to. Nothing is cached: each
 * getter reads the monitor again, so a binding re-run always sees the current state. The
 * constructor hands the monitor's and thermal monitor's signals to the view gate; when the gate
 * fires, the change filter decides whether `changed` is emitted, and the elapsed texts deliver
 * their own signal. A missing figure reads as the view's dash, and an optional line as an empty
 * QVariant.
 */
#include "ui/power/power_page.h"

#include "model/battery_presence.h"
#include "model/charge_limit.h"
#include "model/registry_keys.h"
#include "monitor/power_monitor.h"
#include "platform/thermal_monitor.h"
#include "ui/components/platform_texts.h"
#include "ui/power/power_rules.h"
#include "ui/settings/charge_limit_rules.h"
#include "ui/thermal/thermal_rules.h"

#include <QCoreApplication>

namespace corvane {

namespace {

// The text must also be marked with QT_TRANSLATE_NOOP in the "Dashboard" context, so that
// translation tools collect it under the context looked up here.
QString powerText(const char* text) {
    return QCoreApplication::translate("Dashboard", text);
}

// A text in the active platform's wording: the platform table's entry when the text has
// one, else its own translation in `context`.
QString worded(const char* phoneText, const char* context = "Dashboard") {
    // The platform table is consulted first; an entry equal to the source text counts as no entry,
    // and the text is translated in `context` instead.
    const QString source = QString::fromUtf8(phoneText);
    const QString adapted = platform_text::adapt(source);
    return adapted != source ? adapted : QCoreApplication::translate(context, phoneText);
}

// An empty optional becomes an invalid QVariant, which QML reads as undefined, so a binding can
// hide its line.
template <typename T> QVariant optionalValue(const std::optional<T>& v) {
    return v ? QVariant::fromValue(*v) : QVariant();
}

// Rounds to `decimals` places via view::fixed, or gives the dash when nothing was reported.
QString figure(std::optional<double> value, int decimals) {
    return value ? view::fixed(*value, decimals) : view::dash;
}

QString wattsFigure(std::optional<double> watts) {
    return watts ? view::wattsText(*watts) : view::dash;
}

// Resolves the palette colour to its tint here, so every pill carries a tint QML can follow with
// the appearance.
PowerPill pill(const QString& text, const QString& icon, view::PaletteColour tint) {
    return {text, icon, Palette::tintOf(tint)};
}

} // namespace

// The thermal monitor is optional: without one, only the power monitor's signals open the gate,
// and the thermal getters fall back to state 0.
PowerPage::PowerPage(PowerMonitor& monitor, QObject* parent)
    : QObject(parent), m_monitor(monitor) {
    m_gate.noteOn(&monitor, &PowerMonitor::snapshotChanged, &PowerMonitor::liveChanged,
                  &PowerMonitor::currentSessionChanged, &PowerMonitor::sessionTotalsChanged,
                  &PowerMonitor::rateEstimateWattsChanged, &PowerMonitor::tickChanged);
    if (auto* thermal = monitor.thermal()) {
        m_gate.noteOn(thermal, &ThermalMonitor::stateChanged, &ThermalMonitor::lowPowerModeChanged,
                      &ThermalMonitor::stateSinceChanged);
    }
}

// The gate's open state is passed along, so time texts are not delivered to a page that is shown
// in a hidden window.
void PowerPage::setShown(bool shown) {
    // While the window is hidden its gate holds the texts back, as everything else.
    if (m_elapsed.setShown(shown, m_gate.isOpen())) Q_EMIT shownChanged();
}

// State 0 stands in when no thermal monitor exists, and the pills, banner and explanation all read
// it.
std::int64_t PowerPage::thermalState() const {
    return m_monitor.thermal() ? m_monitor.thermal()->state() : 0;
}

// ---- A machine without a battery ------------------------------------------------------------

bool PowerPage::hasBattery() const {
    return corvane::hasBattery(m_monitor.snapshot());
}

QString PowerPage::noBatteryNote() const {
    return view::noBatteryText();
}

// Without a battery only a measured input has anything to show in the ring, the power path
// and the live chart; a chart of nothing would only scroll.
bool PowerPage::showsRing() const {
    // A machine without a battery still shows the ring when the input is measured, for example a
    // desktop reporting its adapter's watts.
    return hasBattery() || m_monitor.snapshot().inputWatts().has_value();
}

bool PowerPage::showsPowerPath() const {
    return showsRing();
}

bool PowerPage::showsLivePanel() const {
    return showsRing();
}

// Unlike the ring, this panel also stays while a session exists, even after the battery is no
// longer found.
bool PowerPage::showsSessionPanel() const {
    return hasBattery() || hasSession();
}

// ---- The power ring ------------------------------------------------------------------------

namespace {
// Bundles the snapshot's connection and wattage fields with the monitor's own rate estimate, for
// the view rules that pick the headline reading.
view::PowerState powerState(const PowerMonitor& monitor) {
    const auto& s = monitor.snapshot();
    return {s.externalConnected(), s.isWirelessInput(), s.inputWatts(), s.batteryWatts(),
            monitor.rateEstimateWatts()};
}
} // namespace

// The headline's source is chosen by view::headlineReading; ringNumber and ringCaption each ask it
// again rather than share a result.
std::optional<double> PowerPage::ringWatts() const {
    const auto reading = view::headlineReading(powerState(m_monitor));
    return reading ? std::optional(reading->watts) : std::nullopt;
}

QString PowerPage::ringNumber() const {
    const auto watts = ringWatts();
    return watts ? view::wattsText(*watts) : QString();
}

QVariant PowerPage::ringCaption() const {
    const auto reading = view::headlineReading(powerState(m_monitor));
    return reading ? QVariant(worded(view::headlineCaption(reading->source))) : QVariant();
}

// Only with an external supply whose input is measured: on battery, or on wireless input with no
// measured watts, the inner arc and the "to cell" line vanish.
std::optional<double> PowerPage::ringBatteryWatts() const {
    const auto& s = m_monitor.snapshot();
    if (!s.externalConnected() || !s.inputWatts())
        return std::nullopt;
    return s.batteryWatts();
}

// Both arcs are divided by this same scale, so the inner arc never reads larger relative to the
// outer one than its watts are.
double PowerPage::ringFullScale() const {
    const auto& s = m_monitor.snapshot();
    return view::ringFullScale(s.externalConnected(), s.inputWatts().has_value(),
                               s.adapterRatedWatts());
}

double PowerPage::ringFraction() const {
    return view::ringFraction(ringWatts(), ringFullScale());
}

double PowerPage::ringBatteryFraction() const {
    return view::ringFraction(ringBatteryWatts(), ringFullScale());
}

QVariant PowerPage::ringToCellText() const {
    return optionalValue(view::toCellText(ringBatteryWatts()));
}

// Pills come in a fixed order: status, then MagSafe, "inferred" and Low Power when they apply, and
// the thermal state always last.
QList<PowerPill> PowerPage::pills() const {
    const auto& s = m_monitor.snapshot();
    const bool external = s.externalConnected();
    QList<PowerPill> list;
    // A hold the charge limit explains says so instead of the bare "Charging on hold".
    const auto limit = chargeLimit(s);
    const QString status =
        isHeldAtLimit(s)
            ? view::heldAtLimitPill(*limit)
            : QCoreApplication::translate("PowerSnapshot", s.statusText().toUtf8().constData());
    list.append(
        pill(status,
             external ? QStringLiteral("bolt.fill") : QStringLiteral("battery.50"),
             external ? view::PaletteColour::charger : view::PaletteColour::muted));
    if (s.isWirelessInput()) {
        list.append(
            pill(worded("MagSafe"), QStringLiteral("wave.3.right"), view::PaletteColour::wireless));
    }
    // A hold with no raw charge status from the driver was deduced rather than reported, and the
    // pill says so in the caution colour.
    if (!s.rawChargeStatus() && s.isChargingOnHold()) {
        list.append(pill(powerText(QT_TRANSLATE_NOOP("Dashboard", "inferred")),
                         QStringLiteral("questionmark.circle"), view::PaletteColour::caution));
    }
    // Low Power counts if either the thermal monitor or the snapshot reports it.
    const bool lowPower =
        (m_monitor.thermal() && m_monitor.thermal()->lowPowerMode()) || s.lowPowerModeActive();
    if (lowPower) {
        list.append(pill(powerText(QT_TRANSLATE_NOOP("Dashboard", "Low Power")),
                         QStringLiteral("battery.25"), view::PaletteColour::caution));
    }
    const auto state = thermalState();
    // The thermal name is translated by its source text, so the same name must be marked in the
    // "Thermal" context.
    list.append(
        pill(QCoreApplication::translate("Thermal", view::thermalName(state).toUtf8().constData()),
             view::thermalIcon(state), view::thermalTint(state)));
    return list;
}

// ---- The throttling banner ---------------------------------------------------------------

bool PowerPage::showsThrottleBanner() const {
    return isThrottled(thermalState());
}

// The wording differs by whether a battery exists; both go through the platform table in the
// "Thermal" context.
QString PowerPage::throttleExplanation() const {
    const QString explanation = hasBattery()
                                    ? view::thermalExplanation(thermalState())
                                    : view::thermalExplanationWithoutBattery(thermalState());
    return worded(explanation.toUtf8().constData(), "Thermal");
}

QString PowerPage::throttleDuration() const {
    // It changes every second: nobody is told while the banner is away.
    if (!showsThrottleBanner()) return {};
    const auto* thermal = m_monitor.thermal();
    // Without a thermal monitor the duration reads as zero seconds.
    const double seconds = thermal ? thermal->secondsInState() : 0.0;
    return powerText(QT_TRANSLATE_NOOP("Dashboard", "%1 for %2"))
        .arg(QCoreApplication::translate("Thermal",
                                         view::thermalName(thermalState()).toUtf8().constData()),
             view::durationText(seconds));
}

// ---- "Battery" -------------------------------------------------------------------------------

bool PowerPage::showsChargeLevel() const {
    return m_monitor.snapshot().percent().has_value();
}

QString PowerPage::chargeLevelText() const {
    const auto& s = m_monitor.snapshot();
    const auto percent = s.percent();
    return percent ? view::chargeLevelText(*percent, s.percentIsApproximate()) : view::dash;
}

// A percent of 80 gives 0.8; no percent gives 0, an empty bar.
double PowerPage::chargeLevelFraction() const {
    const auto percent = m_monitor.snapshot().percent();
    return percent ? static_cast<double>(*percent) / 100.0 : 0.0;
}

Palette::Tint PowerPage::chargeLevelTint() const {
    const auto percent = m_monitor.snapshot().percent();
    // A missing percent is judged as 0 for the tint.
    return Palette::tintOf(view::chargeLevelTint(percent.value_or(0)));
}

QVariant PowerPage::chargeLevelSubtitle() const {
    const auto& s = m_monitor.snapshot();
    // Charging stops at a limit below 100 %: the time counts to it, and says so.
    if (chargesToLimit(s)) {
        // When minutes to the limit are unknown, this falls through to the ordinary time-remaining
        // text.
        if (const auto minutes = minutesToLimitOrFull(s))
            return view::timeToLimitText(chargeLimit(s)->end, *minutes);
    }
    return optionalValue(view::timeRemainingText(s.timeRemainingMinutes(), s.isCharging(),
                                                 s.timeRemainingIsEstimate()));
}

QVariant PowerPage::chargeLimitNote() const {
    const auto& s = m_monitor.snapshot();
    const auto limit = chargeLimit(s);
    // A limit that does not limit below 100 % shows no note.
    if (!limit || !limit->limits())
        return {};
    return isHeldAtLimit(s) ? view::heldAtLimitText(*limit) : view::chargeLimitText(*limit);
}

std::optional<double> PowerPage::cellVoltage() const {
    const auto& s = m_monitor.snapshot();
    // The registry's millivolts win when present, e.g. 12450 gives 12.45 V; otherwise the rail's
    // own voltage is used, which may also be missing.
    if (auto mv = integerValue(s.registry(), keys::registry::voltage))
        return *mv / 1000.0;
    return s.batteryRailVoltage();
}

std::optional<double> PowerPage::cellCurrent() const {
    const auto& s = m_monitor.snapshot();
    // Likewise milliamps over the rail current: 1500 mA gives 1.5 A, positive meaning current into
    // the cell.
    if (auto ma = integerValue(s.registry(), keys::registry::instantAmperage))
        return *ma / 1000.0;
    return s.batteryRailCurrent();
}

std::optional<double> PowerPage::cellTemperatureValue() const {
    const auto cell = view::cellTemperature(m_monitor.snapshot());
    return cell ? std::optional(cell->celsius) : std::nullopt;
}

QString PowerPage::cellVoltageText() const {
    return figure(cellVoltage(), 2);
}
QString PowerPage::cellCurrentText() const {
    return figure(cellCurrent(), 2);
}
Palette::Tint PowerPage::cellCurrentTint() const {
    const auto amps = cellCurrent();
    // Zero, negative or missing current stays in the text colour; only charging current takes the
    // cell's colour.
    return amps && *amps > 0.0 ? Palette::Tint::Cell : Palette::Tint::Text;
}
QString PowerPage::cellTemperatureText() const {
    return figure(cellTemperatureValue(), 1);
}
QVariant PowerPage::cellTemperature() const {
    return optionalValue(cellTemperatureValue());
}

// ---- "Power path" ----------------------------------------------------------------------------

QVariant PowerPage::powerPathTrailing() const {
    const auto utilisation = m_monitor.snapshot().adapterUtilisation();
    return utilisation ? QVariant(view::adapterUtilisationText(*utilisation)) : QVariant();
}

QString PowerPage::fromChargerText() const {
    return wattsFigure(m_monitor.snapshot().inputWatts());
}

// Signed: a battery that is drawn from shows the draw as a negative figure in the caution
// colour, not 0 W in the cell's green.
QString PowerPage::intoCellText() const {
    const auto watts = m_monitor.snapshot().batteryWatts();
    return watts ? view::wattsText(*watts) : view::dash;
}

Palette::Tint PowerPage::intoCellTint() const {
    const auto watts = m_monitor.snapshot().batteryWatts();
    // Missing watts stay in the cell colour, while the text beside it shows the dash.
    return watts && *watts < 0.0 ? Palette::Tint::Caution : Palette::Tint::Cell;
}

QString PowerPage::notStoredCaption() const {
    return worded("Lost as heat");
}

QString PowerPage::notStoredText() const {
    const auto& s = m_monitor.snapshot();
    // Input minus what reaches the cell is worked out by the view rules; either side missing
    // leaves the dash.
    return wattsFigure(view::notStoredWatts(s.inputWatts(), s.batteryWatts()));
}

QString PowerPage::efficiencyCaption() const {
    return worded("Efficiency");
}

QString PowerPage::efficiencyText() const {
    const auto& s = m_monitor.snapshot();
    return figure(view::efficiencyPercent(s.inputWatts(), s.batteryWatts()), 0);
}

Palette::Tint PowerPage::efficiencyTint() const {
    const auto& s = m_monitor.snapshot();
    const auto percent = view::efficiencyPercent(s.inputWatts(), s.batteryWatts());
    // On a computer the measured input also runs the system, so what does not reach the
    // cell is mostly the system's load, not a loss.
    return percent ? Palette::tintOf(view::efficiencyTint(*percent, platform_text::linuxWording()))
                   : Palette::Tint::Text;
}

bool PowerPage::showsFlowBar() const {
    const auto& s = m_monitor.snapshot();
    return view::showsFlowBar(s.inputWatts(), s.batteryWatts());
}
// Missing watts become 0, and showsFlowBar decides whether the bar is seen at all.
double PowerPage::flowInput() const {
    return m_monitor.snapshot().inputWatts().value_or(0.0);
}
double PowerPage::flowToBattery() const {
    return m_monitor.snapshot().batteryWatts().value_or(0.0);
}

QVariant PowerPage::wirelessNote() const {
    const auto& s = m_monitor.snapshot();
    // Only a connected wireless charger with no measured input gets the note; any measured input
    // hides it.
    if (!s.externalConnected() || s.inputWatts() || !s.isWirelessInput())
        return {};
    return worded(
        "Charging wirelessly. The charge IC exposes the coil's voltage but no current to pair "
        "with it, so the power coming in cannot be measured — only what reaches the cell. The "
        "figure the charger reports about itself is a ceiling, not a reading, and does not move.");
}

// ---- "Last 3 minutes" ------------------------------------------------------------------------

QString PowerPage::liveTrailing() const {
    // It counts up every second for the first three minutes: nobody is told while the
    // panel is away.
    if (!showsLivePanel()) return {};
    // The sample count is cast to long long to match the %lld format on every platform.
    return powerText(QT_TRANSLATE_NOOP("Dashboard", "%1 samples"))
        .arg(QString::asprintf("%lld", static_cast<long long>(m_monitor.live().size())));
}

// ---- "This charge" ---------------------------------------------------------------------------

bool PowerPage::hasSession() const {
    return m_monitor.currentSession().has_value();
}

QString PowerPage::sessionTrailing() const {
    const auto& session = m_monitor.currentSession();
    if (!session)
        return powerText(QT_TRANSLATE_NOOP("Dashboard", "idle"));
    // An open session has no end yet, so its duration runs to the clock's now and grows with each
    // elapsedChanged.
    const Timestamp end = session->end.value_or(m_monitor.clock().now());
    return view::durationText(end - session->start);
}

QString PowerPage::noSessionNote() const {
    // Without a battery, the plug-in advice would not apply, so a plain statement replaces it.
    if (!hasBattery()) {
        return powerText(QT_TRANSLATE_NOOP(
            "Dashboard", "No battery was found, so there is no charge to measure."));
    }
    return worded("Plug in to start measuring. Energy is integrated from the live sensors while "
                  "the app is open, and saved to History when you unplug.");
}

QString PowerPage::deliveredText() const {
    return view::deliveredText(m_monitor.sessionTotals().inputWattHours);
}
QString PowerPage::storedText() const {
    // Stored energy in watt-hours to two places; the mAh figure beside it is rounded to whole
    // units.
    return view::fixed(m_monitor.sessionTotals().batteryWattHours, 2);
}
QString PowerPage::storedMilliAmpHoursText() const {
    return view::fixed(m_monitor.sessionTotals().batteryMilliAmpHours, 0);
}
QString PowerPage::roundTripCaption() const {
    return worded("Round trip");
}
QString PowerPage::roundTripText() const {
    const auto& totals = m_monitor.sessionTotals();
    // Needs both delivered and stored watt-hours; the rules may give nothing, and the figure then
    // reads as the dash.
    return figure(view::roundTripPercent(totals.inputWattHours, totals.batteryWattHours), 0);
}

// ---- "Sensors" -------------------------------------------------------------------------------

bool PowerPage::showsSensorsPanel() const {
    // Shown when the monitor has no sensors at all or found none of their services, so a partial
    // sensor set still hides it.
    return !m_monitor.hasSensors() || m_monitor.sensorServiceCount() == 0;
}

QString PowerPage::sensorsNote() const {
    return worded("No HID power sensors were found. On the simulator this is expected — IOKit "
                  "reads the Mac's battery and the phone's PMU sensors do not exist. Run on the "
                  "device for real numbers.");
}

} // namespace corvane
