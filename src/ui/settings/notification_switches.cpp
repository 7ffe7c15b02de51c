/*
 * Passes each notification switch straight through to the preferences: every getter reads the
 * preferences' current switches, every setter writes one switch back, and the preferences' own
 * change signal is relayed as `changed`. Nothing is cached here, so the preferences stay the one
 * store of these values.
 */
#include "ui/settings/notification_switches.h"

#include "monitor/charge_alerts.h"
#include "monitor/preferences.h"

#include <QCoreApplication>

namespace corvane {

NotificationSwitches::NotificationSwitches(Preferences& preferences, QObject* parent)
    : QObject(parent), m_preferences(preferences) {
    // The relay is tied to the preferences rather than to the setters, so a switch written through
    // the preferences by any other path also refreshes the sheet.
    connect(&preferences, &Preferences::notificationSwitchesChanged, this,
            &NotificationSwitches::changed);
}

bool NotificationSwitches::isOn(AlertKind kind) const {
    return m_preferences.notificationSwitches().allows(kind);
}

// No signal is emitted here; the preferences' notificationSwitchesChanged, relayed in the
// constructor, tells QML of the new value.
void NotificationSwitches::set(AlertKind kind, bool on) {
    m_preferences.setNotificationSwitch(kind, on);
}

bool NotificationSwitches::charged() const { return isOn(AlertKind::charged); }
bool NotificationSwitches::slowedByHeat() const { return isOn(AlertKind::slowedByHeat); }
bool NotificationSwitches::chargerLimited() const { return isOn(AlertKind::chargerLimited); }
bool NotificationSwitches::accessoryLow() const { return isOn(AlertKind::accessoryLow); }
void NotificationSwitches::setCharged(bool on) { set(AlertKind::charged, on); }
void NotificationSwitches::setSlowedByHeat(bool on) { set(AlertKind::slowedByHeat, on); }
void NotificationSwitches::setChargerLimited(bool on) { set(AlertKind::chargerLimited, on); }
void NotificationSwitches::setAccessoryLow(bool on) { set(AlertKind::accessoryLow, on); }

QString NotificationSwitches::note() const {
    return QCoreApplication::translate(
        "NotificationSwitches",
        "Sent by the background recorder, or by this window while none runs; each at most "
        "once per charge.");
}

} // namespace corvane
