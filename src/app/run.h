#pragma once

#include "app/command_line.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace corvane {

// Where a run writes: the document on standard output, messages on standard error.
struct RunStreams {
    std::function<void(const QByteArray&)> out;
    std::function<void(const QString&)> err; // one message, without the newline
};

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

// Runs a parsed command line. Every run ends in order: the loop stops, the sessions are
// saved and the store has written them before it returns.
int runCommandLine(const CommandLine& line, const RunStreams& streams);

} // namespace corvane
