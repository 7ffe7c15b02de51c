/*
 * Works out each value the adapter page shows by reading the monitor's current snapshot on every
 * call, and its thermal state for the advice; nothing is cached here. The constructor hooks the
 * snapshot signal, and the thermal signal when a thermal monitor exists, into the gate, which
 * emits changed only when the filter finds that something shown differs. The wording, formatting
 * and choice of advice come from the view helpers in adapter_rules, so these getters mostly pick
 * snapshot fields and hand them over.
 */
#include "ui/adapter/adapter_page.h"

#include "model/battery_presence.h"
#include "monitor/power_monitor.h"
#include "platform/thermal_monitor.h"
#include "ui/adapter/adapter_rules.h"
#include "ui/components/platform_texts.h"

#include <QCoreApplication>

namespace corvane {

namespace {

// This file's texts, translated in the context "AdapterView".
struct AdapterViewTexts {
    Q_DECLARE_TR_FUNCTIONS(AdapterView)
};

// A missing or empty text becomes a null QVariant, so QML sees undefined rather than an empty
// string.
QVariant optionalText(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? QVariant(*text) : QVariant();
}

} // namespace

AdapterPage::AdapterPage(PowerMonitor& monitor, QObject* parent)
    : QObject(parent), m_monitor(monitor) {
    m_gate.noteOn(&monitor, &PowerMonitor::snapshotChanged);
    // Without a thermal monitor only snapshot changes reach the gate, and advice() never counts
    // the system as throttled.
    if (auto* thermal = monitor.thermal()) m_gate.noteOn(thermal, &ThermalMonitor::stateChanged);
}

bool AdapterPage::connected() const { return m_monitor.snapshot().externalConnected(); }

bool AdapterPage::wirelessTransport() const {
    return view::wirelessTransport(m_monitor.snapshot());
}

Palette::Tint AdapterPage::glow() const {
    return m_monitor.snapshot().isWirelessInput() ? Palette::Tint::Wireless
                                                  : Palette::Tint::Charger;
}

QVariant AdapterPage::source() const { return optionalText(m_monitor.snapshot().adapterSource()); }

QString AdapterPage::drawText() const {
    const auto watts = m_monitor.snapshot().inputWatts();
    // drawMissing() makes the same test, so the page can tell that this dash means no reading.
    return watts ? view::wattsText(*watts) : view::dash;
}

bool AdapterPage::drawMissing() const { return !m_monitor.snapshot().inputWatts(); }

QString AdapterPage::ratedText() const {
    const auto rated = m_monitor.snapshot().adapterRatedWatts();
    return rated ? view::fixed(*rated, 0) : view::dash;
}

bool AdapterPage::hasUtilisation() const {
    return m_monitor.snapshot().adapterUtilisation().has_value();
}

QString AdapterPage::utilisationText() const {
    // A missing utilisation is formatted as 0, giving "0" percent and an empty bar;
    // hasUtilisation() tells the page whether these figures mean anything.
    return view::utilisationText(m_monitor.snapshot().adapterUtilisation().value_or(0.0));
}

double AdapterPage::utilisationFraction() const {
    return view::utilisationFraction(m_monitor.snapshot().adapterUtilisation().value_or(0.0));
}

Palette::Tint AdapterPage::utilisationTint() const {
    return Palette::tintOf(
        view::utilisationTint(m_monitor.snapshot().adapterUtilisation().value_or(0.0)));
}

QString AdapterPage::wirelessNote() const {
    // The note is shown only when there is no input-watts reading and the transport is wireless; a
    // wireless input that does measure watts gets no note.
    if (m_monitor.snapshot().inputWatts() || !wirelessTransport()) return {};
    return AdapterViewTexts::tr("Wireless charging has no input-current sensor, so there is nothing to compare "
              "against the rating. The voltage and current below are the profile the pad "
              "negotiated — a ceiling that stays put while the actual draw moves.");
}

QString AdapterPage::advice() const {
    // While the wireless note is shown the advice is empty, so the page never shows both.
    if (!wirelessNote().isEmpty()) return {};
    const auto& s = m_monitor.snapshot();
    const auto* thermal = m_monitor.thermal();
    view::AdviceFacts facts;
    facts.utilisation = s.adapterUtilisation();
    facts.throttled = thermal && isThrottled(thermal->state());
    facts.chargingOnHold = s.isChargingOnHold();
    facts.percent = s.percent();
    facts.wirelessInput = s.isWirelessInput();
    return view::adviceText(view::adapterAdvice(facts));
}

QList<view::LabelledValue> AdapterPage::handshake() const {
    const auto rows = view::handshakeRows(m_monitor.snapshot());
    // Copies the helper's std::vector into the QList type the QML property uses.
    return {rows.begin(), rows.end()};
}

QList<view::ProfileRowText> AdapterPage::profiles() const {
    const auto rows = view::profileRows(m_monitor.snapshot());
    return {rows.begin(), rows.end()};
}

QVariant AdapterPage::profileCount() const {
    const auto count = m_monitor.snapshot().pdProfiles().size();
    // Zero profiles give a null QVariant, so the panel's trailing text is undefined; otherwise the
    // count as text, for example "5".
    return count > 0 ? QVariant(QString::number(count)) : QVariant();
}

QList<AdapterRail> AdapterPage::rails() const {
    const auto& s = m_monitor.snapshot();
    struct Rail {
        const char* id;
        QString name;
        std::optional<double> volts, amps;
        view::PaletteColour tint;
    };
    // The array order fixes the order of the rows: usb, wireless, battery. The USB and battery
    // names use the platform's wording, and the wireless name is translated here.
    const Rail rails[] = {
        {"usb", platform_text::text(QStringLiteral("adapter.rail.usb")), s.usbInputVoltage(),
         s.usbInputCurrent(), view::PaletteColour::charger},
        {"wireless", AdapterViewTexts::tr("Wireless input"), s.wirelessInputVoltage(), s.wirelessInputCurrent(),
         view::PaletteColour::wireless},
        {"battery", platform_text::text(QStringLiteral("adapter.rail.battery")), s.batteryRailVoltage(), s.batteryRailCurrent(),
         view::PaletteColour::cell},
    };
    QList<AdapterRail> list;
    for (const Rail& rail : rails) {
        // The missing flags test only whether a value exists, while railFigure also shows a dash
        // for a value that is not finite; in that case the flag stays false.
        list.append({QString::fromLatin1(rail.id), rail.name,
                     view::railFigure(rail.volts, QStringLiteral("V")),
                     view::railFigure(rail.amps, QStringLiteral("A")),
                     view::railPowerText(rail.volts, rail.amps), !rail.volts.has_value(),
                     !rail.amps.has_value(), Palette::tintOf(rail.tint)});
    }
    return list;
}

QString AdapterPage::notConnectedTitle() const {
    // A machine without a battery is titled as on mains power, not as waiting for a charger.
    if (!hasBattery(m_monitor.snapshot())) return AdapterViewTexts::tr("Mains power");
    return AdapterViewTexts::tr("Not connected");
}

QString AdapterPage::notConnectedNote() const {
    if (!hasBattery(m_monitor.snapshot())) {
        // The no-battery text and this sentence are joined with one space.
        return view::noBatteryText() + QLatin1Char(' ') +
               AdapterViewTexts::tr("Its power supply tells the system nothing, so there is no charger "
                           "to read here.");
    }
    return platform_text::text(QStringLiteral("adapter.notConnected"));
}

bool AdapterPage::showsRails() const {
    const auto& s = m_monitor.snapshot();
    // Without a battery, any single voltage or current reading on any rail is enough to show the
    // rails.
    return hasBattery(s) || s.usbInputVoltage() || s.usbInputCurrent() ||
           s.wirelessInputVoltage() || s.wirelessInputCurrent() || s.batteryRailVoltage() ||
           s.batteryRailCurrent();
}

QString AdapterPage::noProfilesNote() const {
    return platform_text::text(QStringLiteral("adapter.noProfiles"));
}

} // namespace corvane
