#pragma once

// When to tell the user something about a charge, and in which words: the rules behind the
// desktop notifications. They see one tick at a time and decide on the dates of the
// readings (a replay decides as the live device would), never on the wall clock.

#include "model/power_snapshot.h"
#include "model/timestamp.h"
#include "platform/external_battery_device.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace corvane {

// The kinds of notification, each switched on or off by the user on its own.
enum class AlertKind {
    charged,        // charged to full, or to the charge limit that holds the battery
    slowedByHeat,   // throttled while charging for more than a minute
    chargerLimited, // the charger gives far less than it can, or too little for the system
    accessoryLow,   // an accessory's battery at 15 % or less
};

struct AlertSwitches {
    bool charged = true;
    bool slowedByHeat = true;
    bool chargerLimited = true;
    bool accessoryLow = true;

    bool allows(AlertKind kind) const;
    friend bool operator==(const AlertSwitches&, const AlertSwitches&) = default;
};

// One notification: a short title and one line that says what happens and why, with the
// figures. Both translated.
struct Alert {
    AlertKind kind = AlertKind::charged;
    QString title;
    QString body;
    friend bool operator==(const Alert&, const Alert&) = default;
};

// What one tick shows the rules.
struct AlertTick {
    const PowerSnapshot& snapshot;
    bool throttled = false;
    const std::vector<ExternalBatteryDevice>& devices;
    // The energy that went into the battery during this charge, where it was measured.
    std::optional<double> chargedWattHours;
};

// Each kind at most once per charge (from plugging in to unplugging), an accessory's at most
// once until it has been charged again; conditions that come and go with a passing reading
// (the 5 V a USB-C port starts with, a moment of throttling) must last a minute first.
class ChargeAlerts {
public:
    static constexpr double sustainSeconds = 60.0;
    static constexpr std::int64_t accessoryLowPercent = 15;
    // An accessory warned about is warned again only once it charges or climbs past this.
    static constexpr std::int64_t accessoryRearmPercent = 25;
    // A contract at or below this share of the charger's rating is "far less".
    static constexpr double limitedContractShare = 0.5;
    // The battery gives at least this much while plugged in: the charger is not enough.
    static constexpr double drainingWatts = 1.0;

    // The notifications due at this tick. A kind switched off is neither sent nor kept for
    // later; it still counts as told, so that switching it on mid-charge does not bring an
    // old event back.
    std::vector<Alert> update(const AlertTick& tick, const AlertSwitches& switches);

private:
    struct Charge {
        Timestamp pluggedAt;
        bool sawCharging = false;
        bool toldCharged = false;
        bool toldHeat = false;
        bool toldCharger = false;
        std::optional<Timestamp> hotSince;
        std::optional<Timestamp> limitedSince;
        std::optional<Timestamp> drainingSince;
    };

    std::optional<Alert> chargedAlert(const AlertTick& tick);
    std::optional<Alert> heatAlert(const AlertTick& tick);
    std::optional<Alert> chargerAlert(const AlertTick& tick);
    std::vector<Alert> accessoryAlerts(const AlertTick& tick);

    std::optional<Charge> m_charge;           // absent while on battery
    std::map<QString, bool> m_accessoryTold;  // by device id
};

// The texts, on their own for the tests and the translators.
namespace alert_text {
// "Charged to 100 % in 1 h 12 min, 48.2 Wh into the battery: you can unplug the charger."
Alert charged(std::int64_t percent, std::optional<double> minutes, std::optional<double> wattHours);
// "Charging stopped at the 80 % limit after 54 min: the battery is held there to last longer."
Alert heldAtLimit(std::int64_t limit, std::optional<double> minutes);
// "Charging slowed by heat: 12.3 W reaches the battery while the system cools down (47 °C)."
Alert slowedByHeat(std::optional<double> batteryWatts, std::optional<double> hottest);
// "USB-C contract 15 W of a 65 W charger: the cable or port limits it."
Alert contractLimited(const QString& source, double contractWatts, double ratedWatts);
// "The battery gives 8.2 W while plugged in: the system draws more than the 45 W charger gives."
Alert draining(double drawnWatts, std::optional<double> ratedWatts);
// "MX Anywhere 3 is at 12 %: charge it soon."
Alert accessoryLow(const QString& name, std::int64_t percent);
} // namespace alert_text

} // namespace corvane
