#pragma once

#ifdef CORVANE_HAVE_UI
#include "app/command_line.h"
#include "ui/shell/corvane_app.h"

namespace corvane {

// How the window runs for a command line: its size file, what its title and badge say
// about the figures' source, the screenshots asked for, the page it opens on.
UiOptions uiOptions(const CommandLine& line);

} // namespace corvane
#endif
