#pragma once

#include "ui/components/palette.h"
#include "ui/components/change_filter.h"
#include "ui/components/elapsed_texts.h"
#include "ui/components/view_gate.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace corvane {

class PowerMonitor;

// One status pill under the ring.
struct PowerPill {
    Q_GADGET
    QML_VALUE_TYPE(powerPill)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(corvane::Palette::Tint tint MEMBER tint)

public:
    QString text;
    QString icon; // a symbol name the icon set draws
    Palette::Tint tint = Palette::Tint::Text;

    friend bool operator==(const PowerPill&, const PowerPill&) = default;
};

// Every figure, text, colour and visibility of the power page, computed from the monitor on
// each read. Colours are palette tints, which QML resolves so that they follow the
// appearance. A figure that is not reported
// is "—"; an optional line or note is `undefined` when it is not shown. One signal follows
// every change of the monitor that the page shows; the texts that count time ("Serious for
// 2m 05s", the charge's duration) have a signal of their own, sent only while the page is
// shown, so that a second passing re-runs those bindings alone.
class PowerPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The power page model belongs to the monitor model.")

    // A machine without a battery: the page says so once, under the status, and shows only
    // what such a machine has (the ring, the power path and the live chart only with a
    // measured input; no battery panel; no charge).
    Q_PROPERTY(bool hasBattery READ hasBattery NOTIFY changed)
    Q_PROPERTY(QString noBatteryNote READ noBatteryNote CONSTANT)
    Q_PROPERTY(bool showsRing READ showsRing NOTIFY changed)
    Q_PROPERTY(bool showsPowerPath READ showsPowerPath NOTIFY changed)
    Q_PROPERTY(bool showsLivePanel READ showsLivePanel NOTIFY changed)
    Q_PROPERTY(bool showsSessionPanel READ showsSessionPanel NOTIFY changed)

    // The power ring as drawn: its figure ("" without a reading), its caption, the share of
    // its scale that the reading's arc and the arc of the power into the cell fill, and the
    // "… W to cell" line (undefined when not shown).
    Q_PROPERTY(QString ringNumber READ ringNumber NOTIFY changed)
    Q_PROPERTY(QVariant ringCaption READ ringCaption NOTIFY changed)
    Q_PROPERTY(double ringFraction READ ringFraction NOTIFY changed)
    Q_PROPERTY(double ringBatteryFraction READ ringBatteryFraction NOTIFY changed)
    Q_PROPERTY(QVariant ringToCellText READ ringToCellText NOTIFY changed)
    // The status pills in order; the last is the thermal state's, in its own colour.
    Q_PROPERTY(QList<corvane::PowerPill> pills READ pills NOTIFY changed)

    // The throttling banner.
    Q_PROPERTY(bool showsThrottleBanner READ showsThrottleBanner NOTIFY changed)
    Q_PROPERTY(QString throttleExplanation READ throttleExplanation NOTIFY changed)
    // How long the state has held ("Serious for 2m 05s"); empty while the banner is not shown.
    Q_PROPERTY(QString throttleDuration READ throttleDuration NOTIFY elapsedChanged)

    // "Battery".
    Q_PROPERTY(bool showsChargeLevel READ showsChargeLevel NOTIFY changed)
    Q_PROPERTY(QString chargeLevelText READ chargeLevelText NOTIFY changed)
    Q_PROPERTY(double chargeLevelFraction READ chargeLevelFraction NOTIFY changed)
    Q_PROPERTY(corvane::Palette::Tint chargeLevelTint READ chargeLevelTint NOTIFY changed)
    Q_PROPERTY(QVariant chargeLevelSubtitle READ chargeLevelSubtitle NOTIFY changed)
    // The charge limit below 100 % that the battery's driver holds, and whether it holds the
    // charge now; undefined without one.
    Q_PROPERTY(QVariant chargeLimitNote READ chargeLimitNote NOTIFY changed)
    Q_PROPERTY(QString cellVoltageText READ cellVoltageText NOTIFY changed)
    Q_PROPERTY(QString cellCurrentText READ cellCurrentText NOTIFY changed)
    Q_PROPERTY(corvane::Palette::Tint cellCurrentTint READ cellCurrentTint NOTIFY changed)
    Q_PROPERTY(QString cellTemperatureText READ cellTemperatureText NOTIFY changed)
    // The cell's temperature in °C, for its colour; undefined without one.
    Q_PROPERTY(QVariant cellTemperature READ cellTemperature NOTIFY changed)

    // "Power path".
    Q_PROPERTY(QVariant powerPathTrailing READ powerPathTrailing NOTIFY changed)
    Q_PROPERTY(QString fromChargerText READ fromChargerText NOTIFY changed)
    Q_PROPERTY(QString intoCellText READ intoCellText NOTIFY changed)
    Q_PROPERTY(corvane::Palette::Tint intoCellTint READ intoCellTint NOTIFY changed)
    Q_PROPERTY(QString notStoredCaption READ notStoredCaption CONSTANT)
    Q_PROPERTY(QString notStoredText READ notStoredText NOTIFY changed)
    Q_PROPERTY(QString efficiencyCaption READ efficiencyCaption CONSTANT)
    Q_PROPERTY(QString efficiencyText READ efficiencyText NOTIFY changed)
    Q_PROPERTY(corvane::Palette::Tint efficiencyTint READ efficiencyTint NOTIFY changed)
    Q_PROPERTY(bool showsFlowBar READ showsFlowBar NOTIFY changed)
    Q_PROPERTY(double flowInput READ flowInput NOTIFY changed)
    Q_PROPERTY(double flowToBattery READ flowToBattery NOTIFY changed)
    Q_PROPERTY(QVariant wirelessNote READ wirelessNote NOTIFY changed)

    // "Last 3 minutes".
    // "180 samples"; empty while the panel is not shown.
    Q_PROPERTY(QString liveTrailing READ liveTrailing NOTIFY changed)

    // "This charge".
    Q_PROPERTY(bool hasSession READ hasSession NOTIFY changed)
    Q_PROPERTY(QString sessionTrailing READ sessionTrailing NOTIFY elapsedChanged)
    Q_PROPERTY(QString noSessionNote READ noSessionNote NOTIFY changed)
    Q_PROPERTY(QString deliveredText READ deliveredText NOTIFY changed)
    Q_PROPERTY(QString storedText READ storedText NOTIFY changed)
    Q_PROPERTY(QString storedMilliAmpHoursText READ storedMilliAmpHoursText NOTIFY changed)
    Q_PROPERTY(QString roundTripCaption READ roundTripCaption CONSTANT)
    Q_PROPERTY(QString roundTripText READ roundTripText NOTIFY changed)

    // "Sensors".
    Q_PROPERTY(bool showsSensorsPanel READ showsSensorsPanel NOTIFY changed)
    Q_PROPERTY(QString sensorsNote READ sensorsNote CONSTANT)

    // Whether the page is the one shown; its view sets it. A page not shown is not told of
    // the time passing, and catches up when it is shown again.
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)

public:
    explicit PowerPage(PowerMonitor& monitor, QObject* parent = nullptr);

    bool hasBattery() const;
    QString noBatteryNote() const;
    bool showsRing() const;
    bool showsPowerPath() const;
    bool showsLivePanel() const;
    bool showsSessionPanel() const;

    QString ringNumber() const;
    QVariant ringCaption() const;
    double ringFraction() const;
    double ringBatteryFraction() const;
    QVariant ringToCellText() const;
    QList<PowerPill> pills() const;

    bool showsThrottleBanner() const;
    QString throttleExplanation() const;
    QString throttleDuration() const;

    bool showsChargeLevel() const;
    QString chargeLevelText() const;
    double chargeLevelFraction() const;
    Palette::Tint chargeLevelTint() const;
    QVariant chargeLevelSubtitle() const;
    QVariant chargeLimitNote() const;
    QString cellVoltageText() const;
    QString cellCurrentText() const;
    Palette::Tint cellCurrentTint() const;
    QString cellTemperatureText() const;
    QVariant cellTemperature() const;

    QVariant powerPathTrailing() const;
    QString fromChargerText() const;
    QString intoCellText() const;
    Palette::Tint intoCellTint() const;
    QString notStoredCaption() const;
    QString notStoredText() const;
    QString efficiencyCaption() const;
    QString efficiencyText() const;
    Palette::Tint efficiencyTint() const;
    bool showsFlowBar() const;
    double flowInput() const;
    double flowToBattery() const;
    QVariant wirelessNote() const;

    QString liveTrailing() const;

    bool hasSession() const;
    QString sessionTrailing() const;
    QString noSessionNote() const;
    QString deliveredText() const;
    QString storedText() const;
    QString storedMilliAmpHoursText() const;
    QString roundTripCaption() const;
    QString roundTripText() const;

    bool showsSensorsPanel() const;
    QString sensorsNote() const;

    // Whether the window is on screen: while it is not, a change is delivered once it is
    // (see ViewGate). The monitor model sets it.
    void setOnScreen(bool onScreen) { m_gate.setOpen(onScreen); }
    bool isShown() const { return m_elapsed.isShown(); }
    void setShown(bool shown);

Q_SIGNALS:
    void changed();
    void elapsedChanged();
    void shownChanged();

private:
    std::optional<double> ringWatts() const;
    std::optional<double> ringBatteryWatts() const;
    double ringFullScale() const;
    std::optional<double> cellVoltage() const;
    std::optional<double> cellCurrent() const;
    std::optional<double> cellTemperatureValue() const;
    std::int64_t thermalState() const;

    PowerMonitor& m_monitor;
    // Said only when something the page shows changed (a reading can change nothing).
    ChangeFilter m_changes{this, QMetaMethod::fromSignal(&PowerPage::changed)};
    ElapsedTexts m_elapsed{this, QMetaMethod::fromSignal(&PowerPage::elapsedChanged)};
    ViewGate m_gate{this, [this] {
        if (m_changes.changed()) Q_EMIT changed();
        m_elapsed.deliver();
    }};
};

} // namespace corvane
