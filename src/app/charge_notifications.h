#pragma once

// The notifications of the process that records: the background recorder, or the window
// while no recorder runs. Another run (a watch, a print, a window that only views) sends none.

#include "monitor/charge_notifier.h"
#include "platform/linux/desktop_notifications.h"

namespace corvane {

class PowerMonitor;
struct RunStreams;

class ChargeNotifications {
public:
    // Shows what the rules find due on the session bus's notification service, with the
    // switches the preferences hold; a first failure to show one is said on standard error.
    ChargeNotifications(PowerMonitor& monitor, const RunStreams& streams);

    // Gives the notifications still on their way up to `timeoutMs` to reach the bus
    // before the process ends.
    void finish(int timeoutMs = 2000);

private:
    DesktopNotifications m_desktop;
    ChargeNotifier m_notifier;
    int m_shown = 0;
};

} // namespace corvane
