#pragma once

#include "app/command_line.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class PowerMonitor;

// Where a run writes: the document on standard output, messages on standard error.
struct RunStreams {
    // Writes the bytes whole; returns why they could not be (a full disk, a closed pipe).
    std::function<std::optional<QString>(const QByteArray&)> out;
    std::function<void(const QString&)> err; // one message, without the newline
};

// Writes `bytes` to the run's standard output. A failure is said on standard error in one
// line; returns whether every byte was written.
bool writeOutput(const RunStreams& streams, const QByteArray& bytes);

// The process's own standard output and error.
RunStreams standardStreams();

// The application's name and version, which the data directory and --version use.
void setApplicationIdentity();

// The application object the command line needs: a graphical one for the window when
// there is a display to show it on (or --screenshot, which renders offscreen), a plain one
// otherwise.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv);

// Parses the command line and runs it; returns the exit status: 0 done, 1 a failure while
// running (an unreadable or malformed trace, a directory or file that cannot be written),
// 2 a malformed command line. Needs a QCoreApplication.
int runCorvane(const QStringList& arguments, const RunStreams& streams);

// How long the way out waits for the last save of the sessions: a slow disk (a network
// one, one busy with something else) gets far more than the usual moment, within the 90 s
// a service manager allows a stopping service by default.
inline constexpr int kFinalSaveTimeoutMs = 60000;
// After this long the wait is said, so that a slow exit is not taken for a hang.
inline constexpr int kFinalSaveNoticeMs = 3000;

// Ends the monitor in order (see PowerMonitor::shutdown) and waits for its last save. Says
// on standard error when the wait is long, and when the save did not finish in
// `timeoutMs`; returns whether it finished.
bool finishSaving(PowerMonitor& monitor, const RunStreams& streams,
                  int timeoutMs = kFinalSaveTimeoutMs, int noticeAfterMs = kFinalSaveNoticeMs);

// Runs a parsed command line. Every run ends in order: the loop stops, the sessions are
// saved and the store has written them before it returns.
int runCommandLine(const CommandLine& line, const RunStreams& streams);

} // namespace corvane
