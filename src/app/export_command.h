#pragma once

#include "app/command_line.h"
#include "app/run.h"

namespace corvane {

// --export: reads the file of the data directory (the user's, without --data-dir) that
// --export-kind names (the charge sessions, the battery health log or the stretches on
// battery) and writes it to the file the command line names, or as CSV to standard output
// for "-". Neither the window nor the monitor is started and the stored file is not changed. Returns 0, or 1 when the session file cannot be read or the export cannot
// be written (a file that was there is then left as it was).
int runExport(const CommandLine& line, const RunStreams& streams);

} // namespace corvane
