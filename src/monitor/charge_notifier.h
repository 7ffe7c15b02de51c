#pragma once

#include "monitor/charge_alerts.h"

#include <QObject>
#include <functional>

namespace corvane {

class PowerMonitor;

// Tells the user about a charge from the one process that records it: at each tick of the
// monitor it asks the rules (ChargeAlerts) what is due and shows it. A monitor that only
// views another process's history tells nothing; that process does.
class ChargeNotifier : public QObject {
    Q_OBJECT
public:
    // The switches are asked whenever a notification is due (not at every tick: they come
    // from the settings file), so that a change in the settings, made here or in another
    // process, counts from the next reading on.
    using Switches = std::function<AlertSwitches()>;
    using Show = std::function<void(const Alert&)>;

    ChargeNotifier(PowerMonitor& monitor, Switches switches, Show show, QObject* parent = nullptr);

private:
    void onTick();

    PowerMonitor& m_monitor;
    Switches m_switches;
    Show m_show;
    ChargeAlerts m_alerts;
};

// The tag a notification of this kind is shown under (the portal keeps one per tag).
QString alertTag(AlertKind kind);

} // namespace corvane
