/*
 * Decides which charging notifications are due on each tick and builds their translated texts.
 * ChargeAlerts::update keeps one Charge record while external power is connected and drops it on
 * unplugging. The charged, heat and charger checks each speak at most once per charge, while
 * accessory warnings are tracked per device id across charges. Conditions that must hold for a
 * while go through lasted(), which keeps a start time per condition. Switched-off kinds are
 * filtered out only at the end, so their once-per-charge flags are still set.
 */
#include "monitor/charge_alerts.h"

#include "model/charge_limit.h"
#include "model/property_value.h"
#include "model/registry_keys.h"

#include <QCoreApplication>
#include <cmath>

namespace corvane {

namespace {

// Translated in the context "ChargeAlerts" (lupdate reads alertText as tr).
// This file's texts, translated in the context "ChargeAlerts".
struct ChargeAlertsTexts {
    Q_DECLARE_TR_FUNCTIONS(ChargeAlerts)
};

// Measured power gets one decimal place (12.34 becomes "12.3 W"), while wholeWatts rounds ratings
// and contracts to whole watts.
QString watts(double value) { return QString::asprintf("%.1f W", value); }
QString wholeWatts(double value) { return QString::asprintf("%.0f W", value); }

// "54 min", "1 h 12 min": how long a charge took, to the minute.
QString minutesText(double minutes) {
    // The value is clamped to at least one minute and rounded: 0.2 gives "1 min", and 72.4 gives
    // 72, which prints as "1 h 12 min".
    const auto whole = static_cast<std::int64_t>(std::llround(std::max(minutes, 1.0)));
    if (whole < 60) return ChargeAlertsTexts::tr("%1 min").arg(whole);
    return ChargeAlertsTexts::tr("%1 h %2 min").arg(whole / 60).arg(whole % 60);
}

// Whether `since` (set now when unset) has lasted the time a condition must hold.
bool lasted(std::optional<Timestamp>& since, bool holds, Timestamp now) {
    if (!holds) {
        since.reset();
        return false;
    }
    if (!since || now < *since) since = now; // a clock set back starts the wait again
    // The start time survives between ticks while the condition holds; one tick without it clears
    // the time, so the whole wait starts over.
    return now - *since >= ChargeAlerts::sustainSeconds;
}

// The negotiated USB Power Delivery contract in watts, where the port reports one: the
// charger's "Voltage" and "Current" are the contract, never a measurement.
std::optional<double> contractWatts(const PowerSnapshot& snapshot) {
    const PropertyDictionary* adapter = snapshot.adapterDictionary();
    const auto millivolts = integerValue(adapter, keys::adapter::voltage);
    const auto milliamps = integerValue(adapter, keys::adapter::current);
    if (!millivolts || !milliamps || *millivolts <= 0 || *milliamps <= 0) return std::nullopt;
    // Both values are scaled from milli-units: 20000 mV and 3250 mA give 20 × 3.25 = 65 W.
    return static_cast<double>(*millivolts) / 1000.0 * static_cast<double>(*milliamps) / 1000.0;
}

// The charger's own rating: the largest profile it advertised.
std::optional<double> ratedWatts(const PowerSnapshot& snapshot) {
    const auto watts = integerValue(snapshot.adapterDictionary(), keys::adapter::watts);
    if (!watts || *watts <= 0) return std::nullopt;
    return static_cast<double>(*watts);
}

std::optional<double> hottestTemperature(const PowerSnapshot& snapshot) {
    // A non-finite reading is treated as no temperature.
    if (const auto& hottest = snapshot.hottestSensor(); hottest && std::isfinite(hottest->value)) {
        return hottest->value;
    }
    return std::nullopt;
}

} // namespace

bool AlertSwitches::allows(AlertKind kind) const {
    switch (kind) {
    case AlertKind::charged: return charged;
    case AlertKind::slowedByHeat: return slowedByHeat;
    case AlertKind::chargerLimited: return chargerLimited;
    case AlertKind::accessoryLow: return accessoryLow;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

std::vector<Alert> ChargeAlerts::update(const AlertTick& tick, const AlertSwitches& switches) {
    std::vector<Alert> due;
    if (!tick.snapshot.externalConnected()) {
        m_charge.reset(); // unplugged: the next plug-in is a new charge
    } else {
        // pluggedAt is the date of the first connected tick, and sawCharging sticks once any tick
        // of the charge reports charging.
        if (!m_charge) m_charge = Charge{tick.snapshot.date()};
        m_charge->sawCharging = m_charge->sawCharging || tick.snapshot.isCharging();
        for (auto alert : {chargedAlert(tick), heatAlert(tick), chargerAlert(tick)}) {
            if (alert) due.push_back(*alert);
        }
    }
    for (Alert& alert : accessoryAlerts(tick)) due.push_back(std::move(alert));
    // Filtering after the checks means a switched-off kind still marks itself told and stays
    // silent for the rest of the charge.
    std::erase_if(due, [&](const Alert& alert) { return !switches.allows(alert.kind); });
    return due;
}

std::optional<Alert> ChargeAlerts::chargedAlert(const AlertTick& tick) {
    // Only a charge seen under way ends in "charged": plugging in a full battery is no news.
    if (m_charge->toldCharged || !m_charge->sawCharging) return std::nullopt;
    const PowerSnapshot& snapshot = tick.snapshot;
    // A zero or negative span, as after a clock set back, leaves the duration out of the text.
    const double minutes = (snapshot.date() - m_charge->pluggedAt) / 60.0;
    const std::optional<double> took = minutes > 0 ? std::optional(minutes) : std::nullopt;
    // A charge held at a limit that actually limits is reported as the limit. Otherwise the check
    // falls through to the full-charge test.
    if (isHeldAtLimit(snapshot)) {
        if (const auto limit = chargeLimit(snapshot); limit && limit->limits()) {
            m_charge->toldCharged = true;
            return alert_text::heldAtLimit(limit->end, took);
        }
    }
    if (snapshot.isFullyCharged()) {
        m_charge->toldCharged = true;
        // A battery that reports no percent is described as charged to 100 %.
        return alert_text::charged(snapshot.percent().value_or(100), took, tick.chargedWattHours);
    }
    return std::nullopt;
}

std::optional<Alert> ChargeAlerts::heatAlert(const AlertTick& tick) {
    const bool hot = tick.throttled && tick.snapshot.isCharging();
    // lasted() runs before the told test, so the hot timer keeps tracking, and resetting, after
    // the notice.
    if (!lasted(m_charge->hotSince, hot, tick.snapshot.date()) || m_charge->toldHeat) {
        return std::nullopt;
    }
    m_charge->toldHeat = true;
    return alert_text::slowedByHeat(tick.snapshot.batteryWatts(), hottestTemperature(tick.snapshot));
}

std::optional<Alert> ChargeAlerts::chargerAlert(const AlertTick& tick) {
    const PowerSnapshot& snapshot = tick.snapshot;
    const auto contract = contractWatts(snapshot);
    const auto rated = ratedWatts(snapshot);
    // The contract counts as limited when it is at most limitedContractShare of the rating; a 30 W
    // contract on a 100 W charger is limited for any share of 0.3 or more.
    const bool limited = contract && rated && *contract <= limitedContractShare * *rated;
    const auto battery = snapshot.batteryWatts();
    // Battery power at or below −drainingWatts means the battery feeds the system although it is
    // plugged in.
    const bool draining = battery && *battery <= -drainingWatts;
    const Timestamp now = snapshot.date();
    // Both timers advance before the told test, so each keeps its own start time even after one
    // notice was given.
    const bool limitedLasted = lasted(m_charge->limitedSince, limited, now);
    const bool drainingLasted = lasted(m_charge->drainingSince, draining, now);
    if (m_charge->toldCharger) return std::nullopt;
    // One notice about the charger per charge: the contract explains a drain, so it comes first.
    if (limitedLasted) {
        m_charge->toldCharger = true;
        return alert_text::contractLimited(snapshot.adapterSource().value_or(QString()), *contract,
                                           *rated);
    }
    if (drainingLasted) {
        m_charge->toldCharger = true;
        // Battery watts are negative here, so the draw is passed as a positive number.
        return alert_text::draining(-*battery, rated);
    }
    return std::nullopt;
}

std::vector<Alert> ChargeAlerts::accessoryAlerts(const AlertTick& tick) {
    std::vector<Alert> due;
    for (const ExternalBatteryDevice& device : tick.devices) {
        if (device.isInternal || !device.percent) continue;
        // The first time a device id is seen, indexing creates an unset flag, and the reference
        // updates it in place.
        bool& told = m_accessoryTold[device.id];
        // Charging, or climbing back to the rearm percent, re-enables the warning. A device that
        // hovers between the low and rearm percents gets one notice, not one per crossing.
        if (device.isCharging || *device.percent >= accessoryRearmPercent) {
            told = false;
            continue;
        }
        if (told || *device.percent > accessoryLowPercent) continue;
        told = true;
        due.push_back(alert_text::accessoryLow(device.name, *device.percent));
    }
    return due;
}

namespace alert_text {

Alert charged(std::int64_t percent, std::optional<double> minutes, std::optional<double> wattHours) {
    QString line;
    // The sentence depends on which numbers are known. Watt-hours without a duration fall to the
    // shortest form.
    if (minutes && wattHours) {
        line = ChargeAlertsTexts::tr("Charged to %1 % in %2, %3 Wh into the battery: you can unplug the charger.")
                   .arg(percent)
                   .arg(minutesText(*minutes), QString::asprintf("%.1f", *wattHours));
    } else if (minutes) {
        line = ChargeAlertsTexts::tr("Charged to %1 % in %2: you can unplug the charger.")
                   .arg(percent)
                   .arg(minutesText(*minutes));
    } else {
        line = ChargeAlertsTexts::tr("Charged to %1 %: you can unplug the charger.").arg(percent);
    }
    return {AlertKind::charged, ChargeAlertsTexts::tr("Battery charged"), line};
}

Alert heldAtLimit(std::int64_t limit, std::optional<double> minutes) {
    const QString line =
        minutes ? ChargeAlertsTexts::tr("Charging stopped at the %1 % limit after %2: the battery is held there "
                     "to last longer.")
                      .arg(limit)
                      .arg(minutesText(*minutes))
                : ChargeAlertsTexts::tr("Charging stopped at the %1 % limit: the battery is held there to last "
                     "longer.")
                      .arg(limit);
    // This has the same kind as a full charge, so the charged switch governs both.
    return {AlertKind::charged, ChargeAlertsTexts::tr("Charged to the limit"), line};
}

Alert slowedByHeat(std::optional<double> batteryWatts, std::optional<double> hottest) {
    QString line;
    // The temperature is printed only alongside battery watts; a temperature alone falls to the
    // generic line.
    if (batteryWatts && hottest) {
        line = ChargeAlertsTexts::tr("Charging slowed by heat: %1 reaches the battery while the system cools "
                  "down (%2 °C).")
                   .arg(watts(*batteryWatts), QString::asprintf("%.0f", *hottest));
    } else if (batteryWatts) {
        line = ChargeAlertsTexts::tr("Charging slowed by heat: %1 reaches the battery while the system cools down.")
                   .arg(watts(*batteryWatts));
    } else {
        line = ChargeAlertsTexts::tr("Charging slowed by heat: the system has been throttling for a minute to cool "
                  "down.");
    }
    return {AlertKind::slowedByHeat, ChargeAlertsTexts::tr("Charging slowed by heat"), line};
}

Alert contractLimited(const QString& source, double contractWatts, double ratedWatts) {
    // "USB-C PD" names the protocol; people know the port as USB-C.
    QString port = source;
    // Every " PD" is removed, so "USB-C PD" becomes "USB-C", and an empty source uses the sentence
    // without a port.
    port.remove(QStringLiteral(" PD"));
    const QString line =
        port.isEmpty()
            ? ChargeAlertsTexts::tr("Contract %1 of a %2 charger: the cable or port limits it.")
                  .arg(wholeWatts(contractWatts), wholeWatts(ratedWatts))
            : ChargeAlertsTexts::tr("%1 contract %2 of a %3 charger: the cable or port limits it.")
                  .arg(port, wholeWatts(contractWatts), wholeWatts(ratedWatts));
    return {AlertKind::chargerLimited, ChargeAlertsTexts::tr("Charger held back"), line};
}

Alert draining(double drawnWatts, std::optional<double> ratedWatts) {
    // Without a rating, the charger is named with no wattage.
    const QString line =
        ratedWatts ? ChargeAlertsTexts::tr("The battery gives %1 while plugged in: the system draws more than the "
                        "%2 charger gives.")
                         .arg(watts(drawnWatts), wholeWatts(*ratedWatts))
                   : ChargeAlertsTexts::tr("The battery gives %1 while plugged in: the system draws more than the "
                        "charger gives.")
                         .arg(watts(drawnWatts));
    return {AlertKind::chargerLimited, ChargeAlertsTexts::tr("Battery draining on the charger"), line};
}

Alert accessoryLow(const QString& name, std::int64_t percent) {
    // The device name appears in both the title and the line.
    return {AlertKind::accessoryLow, ChargeAlertsTexts::tr("%1 battery low").arg(name),
            ChargeAlertsTexts::tr("%1 is at %2 %: charge it soon.").arg(name).arg(percent)};
}

} // namespace alert_text

} // namespace corvane
