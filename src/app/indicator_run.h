#pragma once

// `corvane --indicator`: the panel indicator as a light process of its own. It shows the
// live figures the process that records publishes on the session bus (it never reads the
// device), registers its StatusNotifierItem with the panel's StatusNotifierWatcher
// (again whenever a panel starts), and opens the window on the page chosen in its menu.

#include "app/command_line.h"

#include <QString>

namespace corvane {

struct RunStreams;

// The indicator's bus name for the window over `dataDirectory` (empty: the user's own).
QString indicatorBusName(const QString& dataDirectory);

// Runs until the menu's "Quit the indicator", a Quit call from the settings, SIGINT or
// SIGTERM; 0 then, and also when another indicator already runs for the same data
// directory. 1 without a session bus.
int runIndicator(const CommandLine& line, const RunStreams& streams);

} // namespace corvane
