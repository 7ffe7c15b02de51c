#pragma once

// `corvane --watch`: one line per change of the live figures, read from the process that
// publishes them on the session bus when there is one, else from a monitor of this run.

#include "app/command_line.h"
#include "monitor/live_figures.h"

#include <optional>
#include <vector>

namespace corvane {

class PowerMonitor;
class SignalWatcher;
struct RunStreams;

// A process that may publish the live figures: its bus name and its object.
struct LiveFiguresPublisher {
    QString service;
    QString path;
};

// Who publishes the live figures for the data directory of `line`, the recorder first:
// when it runs, it is the one that records, and a window only views.
std::vector<LiveFiguresPublisher> liveFiguresPublishers(const CommandLine& line);

// Writes the figures in the chosen format, a line only when it differs from the last one.
class WatchOutput {
public:
    WatchOutput(const RunStreams& streams, CommandLine::WatchFormat format);

    // Writes the line for `figures` when it is new. False once the output has ended: closed
    // by the reader (status 0) or failing otherwise (status 1, said on standard error).
    bool write(const LiveFigures& figures);
    bool ended() const { return m_status.has_value(); }
    int status() const { return m_status.value_or(0); }

private:
    const RunStreams& m_streams;
    CommandLine::WatchFormat m_format;
    QByteArray m_last;
    std::optional<int> m_status;
};

// Follows the live figures on the session bus, from the recorder or else the window over
// the data directory. Returns the exit status when the watch is over (the output closed, a
// signal); nothing when no process publishes them, or when the one that did went away, so
// that the caller reads the device itself.
std::optional<int> watchFromBus(const CommandLine& line, WatchOutput& output,
                                const SignalWatcher& signals);

// Writes a line for the monitor's figures at each tick and thermal change while the output
// lasts.
void followMonitor(PowerMonitor& monitor, WatchOutput& output);

// A write failure that means the reader went away (a closed pipe), which ends a watch
// without fault.
bool isClosedOutput(const QString& error);

} // namespace corvane
