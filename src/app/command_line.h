#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace corvane {

// What the command line asks for.
struct CommandLine {
    enum class Mode {
        window,   // the interface (printing the state until the window exists)
        headless, // the engine alone, until the replay ends or a signal arrives
        print,    // one tick (or the whole replay), then the state as JSON
        recorder, // headless as the one writer of the history (the background service)
        watch,    // one line per change of the live figures, until the output closes
        indicator, // the panel indicator over the live figures on the session bus
    };
    enum class WatchFormat { text, json };
    Mode mode = Mode::window;
    // A trace to play instead of the live readers; the bundled demo for --demo.
    std::optional<QString> replayFile;
    bool demo = false;
    // Replay ticks per second of real time; 0 plays as fast as possible.
    double speed = 1.0;
    std::optional<QString> recordFile;
    std::optional<QString> dataDirectory;
    std::optional<QString> sysfsRoot;
    // Only read the history and the preferences (--read-only).
    bool readOnly = false;
    // Window mode: render every screen to PNG files in this folder (offscreen), then exit,
    // after this many ticks of the data source.
    std::optional<QString> screenshotDirectory;
    int screenshotTicks = 3;
    // The narrow pictures' width (--screenshot-width).
    int screenshotWidth = 390;
    // Write the stored sessions to this file (or "-", standard output) and exit, without
    // the window or the monitor.
    std::optional<QString> exportFile;
    // How --watch writes each line.
    WatchFormat watchFormat = WatchFormat::text;
    // Which stored file --export writes (--export-kind).
    enum class ExportKind { charges, health, onBattery };
    ExportKind exportKind = ExportKind::charges;
    // The window opens on this page (--page, one of the names in window_pages.h).
    std::optional<QString> page;
    // The recorder keeps this Prometheus textfile up to date (--metrics-file).
    std::optional<QString> metricsFile;

    bool isReplay() const { return replayFile.has_value() || demo; }
    // The delay between two replay ticks at `speed`; 0 for "as fast as possible".
    int tickDelayMs() const;
};

// How to end at once: --help, --version, or a malformed command line.
struct CommandLineExit {
    int status = 0;        // 0 for --help and --version, 2 for a usage error
    QString standardOutput; // the help or version text
    QString standardError;  // one line naming the faulty option
};

// Parses the arguments, the program's name first. Unknown and malformed options, missing
// values, stray arguments and options that do not go together are usage errors.
std::variant<CommandLine, CommandLineExit> parseCommandLine(const QStringList& arguments);

// The arguments as the system gave them, before they become text: one that is not valid
// UTF-8 is a usage error. Qt would read its bytes as replacement characters, and a path
// made of them names another file than the one meant, so data would go elsewhere.
std::optional<CommandLineExit> checkArgumentEncoding(int argc, const char* const* argv);

// The Qt resource path of the bundled demo trace.
inline const QString demoTracePath = QStringLiteral(":/corvane/data/laptop-charge.jsonl");

} // namespace corvane
