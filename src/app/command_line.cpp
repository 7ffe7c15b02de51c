/*
 * Turns the program's arguments into a CommandLine, or into an exit with its status and text. One
 * option table feeds the QCommandLineParser, and through it the help text. parseCommandLine
 * parses, answers --help and --version, refuses stray, repeated and empty values, fills the
 * fields, then runs a fixed series of checks. The first check that fails becomes the single usage
 * error, with status 2. The check helpers return a message or nullopt and write the fields they
 * validate into the CommandLine. checkArgumentEncoding is meant for the raw argv, before the
 * arguments become QStrings.
 */
#include "app/command_line.h"

#include "app/user_files.h"
#include "app/window_pages.h"
#include "sessions/session_export.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <limits>

namespace corvane {

namespace {

// A non-null valueName makes the option take a value, and also puts it through parseCommandLine's
// checks for repeated and empty values.
struct OptionSpec {
    const char* name;
    const char* valueName; // null for a flag
    const char* help;
};

// Every option of the program; the parser and the help text are built from this table.
const OptionSpec kOptions[] = {
    {"replay", "FILE", "Play a recorded trace instead of reading this device."},
    {"speed", "N",
     "Replay speed in ticks per second of real time (default 1; 0 = as fast as possible)."},
    {"record", "FILE", "Read this device as usual and append every tick to the trace FILE."},
    {"demo", nullptr, "Play the bundled demo trace (a laptop charging, then on battery)."},
    {"data-dir", "DIR",
     "Keep the history, the preferences and the window size in DIR (created if missing)."},
    {"sysfs-root", "DIR", "Read the kernel's power and thermal files under DIR instead of /sys."},
    {"read-only", nullptr,
     "Only read the session history and the preferences, never write them (also what a "
     "window does when another Corvane records into the same data directory)."},
    {"headless", nullptr,
     "Run without a window until the replay ends or SIGINT/SIGTERM, then save and exit."},
    {"recorder", nullptr,
     "Run without a window as the background recorder: wait for the data directory, record "
     "every charge into it, sample once a minute on battery, and answer the windows over "
     "D-Bus (io.github.corvane.Recorder1)."},
    {"metrics-file", "FILE",
     "With --recorder: keep FILE (ending in .prom) up to date with the battery's health and "
     "the recorder's counters in the Prometheus text format, for node_exporter's textfile "
     "collector."},
    {"print", nullptr,
     "Run one tick (or the whole replay, as fast as possible), print the state as JSON and "
     "exit."},
    {"screenshot", "DIR",
     "Render every tab and the settings sheet, light and dark, to PNG files in DIR, then "
     "exit. Needs no display."},
    {"screenshot-ticks", "N",
     "Ticks of the data source to wait for before --screenshot renders (default 3)."},
    {"screenshot-width", "N",
     "Width in pixels of the narrow pictures --screenshot draws (default 390, a phone's; "
     "320 to 1000). The desktop pictures stay 1100 wide."},
    {"watch", nullptr,
     "Print one line each time the live figures change, until the output closes: read from "
     "the recorder or the window on the session bus when one runs, else from this device "
     "(or --demo, --replay). Never writes the history."},
    {"format", "FORMAT",
     "What --watch prints: text (\"+61.2 W 69 %\", the default) or json (one object a line "
     "with the fields of a Waybar custom module)."},
    {"indicator", nullptr,
     "Show the live figures in the panel (a StatusNotifierItem, with a menu to open each page) "
     "until quit from its menu: read from the recorder or the window on the session bus, "
     "never from the device."},
    {"page", "PAGE",
     "Open the window on PAGE: power, thermal, adapter, devices or history (also brings an "
     "open window there)."},
    {"export", "FILE",
     "Write the stored sessions to FILE and exit: .csv (one row per sample) or .json (the "
     "session file's form); - writes CSV to standard output."},
    {"export-kind", "KIND",
     "What --export writes: charges (the default; the charge sessions), health (the battery "
     "health log) or on-battery (the stretches on battery)."},
};

// The ways to run Corvane, one form a line; a line that begins with spaces goes on the form
// above it. The README's synopsis is the same text.
const char kUsageForms[] =
    "corvane [--demo | --replay FILE] [--speed N] [--data-dir DIR] [--read-only]\n"
    "        [--headless | --print | --screenshot DIR [--screenshot-ticks N]\n"
    "        [--screenshot-width N]]\n"
    "corvane [--sysfs-root DIR] [--record FILE] [--data-dir DIR] [--read-only]\n"
    "        [--headless | --print | --screenshot DIR [--screenshot-ticks N]\n"
    "        [--screenshot-width N]]\n"
    "corvane --recorder [--sysfs-root DIR] [--data-dir DIR] [--metrics-file FILE]\n"
    "corvane --indicator [--data-dir DIR]\n"
    "corvane [--page PAGE] [--data-dir DIR]\n"
    "corvane --export FILE [--export-kind charges|health|on-battery] [--data-dir DIR]\n"
    "corvane --watch [--format text|json] [--demo | --replay FILE [--speed N] | --sysfs-root DIR]\n"
    "        [--data-dir DIR]\n"
    "corvane --help | --version\n";

// helpText appends this after the option list and before the data locations.
const char kExamples[] =
    "Examples:\n"
    "  corvane --demo\n"
    "      Play the bundled demo: a laptop charging on a 65 W USB-C adapter.\n"
    "  corvane --replay ~/charge.jsonl --speed 10\n"
    "      Replay a trace recorded with --record ~/charge.jsonl, ten ticks a second.\n"
    "  corvane --export ~/charges.csv\n"
    "      Write the history of charges as CSV, one row per sample, for a spreadsheet.\n";

// Every form after the first is indented by seven spaces, to line up under the text after "Usage:
// ". Continuation lines in kUsageForms already begin with spaces, so they land further right. For
// example, "corvane --help | --version" becomes "       corvane --help | --version".
QString usageText() {
    QString text;
    const QStringList lines = QString::fromLatin1(kUsageForms).split(QLatin1Char('\n'),
                                                                    Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        text += (i == 0 ? QStringLiteral("Usage: ") : QStringLiteral("       ")) + lines[i] +
                QLatin1Char('\n');
    }
    return text;
}

// Where the data are kept, named as this user's paths resolve.
QString filesText() {
    // An empty directory means no history location could be resolved, so a hint is printed in
    // place of a path.
    const QString directory = userHistoryDirectory();
    const QString history =
        directory.isEmpty() ? QStringLiteral("(none: set HOME or XDG_DATA_HOME, or give --data-dir)")
                            : QDir(directory).filePath(QStringLiteral("charge-sessions.json"));
    // The four placeholders are filled in order: history file, preferences file, window state
    // file, temporary directory.
    return QStringLiteral(
               "Where the data are kept:\n"
               "  %1\n"
               "      The history of charges, with the lock (.corvane.lock) of the process\n"
               "      that writes it.\n"
               "  %2\n"
               "      The preferences.\n"
               "  %3\n"
               "      The window's size.\n"
               "  With --data-dir DIR all of them are in DIR. --demo and --replay without\n"
               "  --data-dir keep their sessions apart, in a new directory\n"
               "  corvane-replay-XXXXXX under %4.\n")
        .arg(QDir::toNativeSeparators(history),
             QDir::toNativeSeparators(userPreferencesFile()),
             QDir::toNativeSeparators(userWindowStateFile()),
             QDir::toNativeSeparators(QDir::tempPath()));
}

// The usage forms, what Corvane is, the options as the parser lists them, examples and
// where the data are kept.
QString helpText(const QCommandLineParser& parser) {
    // The description is shown once, from parser.applicationDescription() below.
    QString options = parser.helpText();
    // The parser's own text begins with a one-line usage and the description: both are
    // given here in full.
    const qsizetype optionsStart = options.indexOf(QStringLiteral("Options:"));
    // The cut is made only when "Options:" is found past the start. When it is missing (-1) or
    // already first, the text is kept whole.
    if (optionsStart > 0) options.remove(0, optionsStart);
    // The parts come in this order: usage forms, description, options, examples, data locations.
    return usageText() + QLatin1Char('\n') + parser.applicationDescription() +
           QStringLiteral("\n\n") + options + QLatin1Char('\n') +
           QString::fromLatin1(kExamples) + QLatin1Char('\n') + filesText();
}

// The longest delay between two replay ticks a timer can take, in milliseconds.
constexpr double kLongestTickDelayMs = std::numeric_limits<int>::max();

// This is the common form of every usage error: exit status 2, nothing on standard output, one
// prefixed line on standard error.
CommandLineExit usageError(const QString& message) {
    return {2, {}, QStringLiteral("corvane: %1 (see --help)").arg(message)};
}

} // namespace

// argv[0] is skipped, so the index in the message counts the arguments from 1. The first argument
// that fails to decode is the only one reported.
std::optional<CommandLineExit> checkArgumentEncoding(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        // A fresh stateless decoder for each argument keeps an error in one argument from carrying
        // into the next.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = utf8.decode(QByteArrayView(argv[i]));
        if (!utf8.hasError()) continue;
        // The message quotes the argument as the decoder rendered it.
        return usageError(QStringLiteral("argument %1 is not valid UTF-8 (\"%2\"); Corvane "
                                         "reads and writes file names as UTF-8 only")
                              .arg(i)
                              .arg(text));
    }
    return std::nullopt;
}

namespace {

// --export reads one stored file and nothing else: only --export-kind and --data-dir go
// with it.
std::optional<QString> checkExport(const QCommandLineParser& parser, CommandLine& line) {
    // Without --export, nothing here runs. A lone --export-kind is caught later, by
    // checkExportKind.
    if (!parser.isSet(QStringLiteral("export"))) return std::nullopt;
    const QString file = parser.value(QStringLiteral("export"));
    if (!exportFormatForPath(file)) {
        return QStringLiteral("--export needs a file ending in .csv or .json, or - for standard "
                              "output, not '%1'")
            .arg(file);
    }
    // Options are checked in table order, so the first conflicting one is named. For example,
    // "--export a.csv --print --demo" reports --demo, because demo comes before print in kOptions.
    for (const OptionSpec& entry : kOptions) {
        const QString name = QString::fromLatin1(entry.name);
        if (name != QLatin1String("export") && name != QLatin1String("data-dir") &&
            name != QLatin1String("export-kind") && parser.isSet(name)) {
            return QStringLiteral("--export cannot be used with --%1").arg(name);
        }
    }
    // The file is stored only after the path and the option set have passed.
    line.exportFile = file;
    // Without --export-kind, exportKind keeps its default, charges.
    if (parser.isSet(QStringLiteral("export-kind"))) {
        const QString kind = parser.value(QStringLiteral("export-kind"));
        if (kind == QLatin1String("charges")) {
            line.exportKind = CommandLine::ExportKind::charges;
        } else if (kind == QLatin1String("health")) {
            line.exportKind = CommandLine::ExportKind::health;
        } else if (kind == QLatin1String("on-battery")) {
            line.exportKind = CommandLine::ExportKind::onBattery;
        } else {
            return QStringLiteral("--export-kind is charges, health or on-battery, not '%1'")
                .arg(kind);
        }
    }
    return std::nullopt;
}

// --watch reads the live figures and never writes: it goes with the data source's options
// alone, and --format goes with it only.
std::optional<QString> checkWatch(const QCommandLineParser& parser, bool watch, CommandLine& line) {
    // --format without --watch is refused even when watch is off, before the early return below.
    const bool format = parser.isSet(QStringLiteral("format"));
    if (format && !watch) return QStringLiteral("--format applies only to --watch");
    if (!watch) return std::nullopt;
    // The data source options (--demo, --replay, --speed, --sysfs-root, --data-dir) are not
    // listed, so they go with --watch.
    for (const char* other : {"headless", "print", "recorder", "record", "screenshot", "export"}) {
        if (parser.isSet(QString::fromLatin1(other))) {
            return QStringLiteral("--watch cannot be used with --%1").arg(QLatin1String(other));
        }
    }
    if (format) {
        const QString value = parser.value(QStringLiteral("format"));
        // Only json changes the field. "text" leaves the default in place.
        if (value == QLatin1String("json")) {
            line.watchFormat = CommandLine::WatchFormat::json;
        } else if (value != QLatin1String("text")) {
            return QStringLiteral("--format needs text or json, not '%1'").arg(value);
        }
    }
    // This overrides whatever --read-only set, in either direction.
    line.readOnly = true; // a watch only looks
    return std::nullopt;
}

} // namespace

// --indicator follows the live figures of a data directory's publishers: only --data-dir
// goes with it. --page names the window's page.
std::optional<QString> checkIndicatorAndPage(const QCommandLineParser& parser, CommandLine& line) {
    // Every other option but --data-dir is refused with --indicator, including --page and
    // --read-only.
    if (parser.isSet(QStringLiteral("indicator"))) {
        for (const OptionSpec& entry : kOptions) {
            const QString name = QString::fromLatin1(entry.name);
            if (name != QLatin1String("indicator") && name != QLatin1String("data-dir") &&
                parser.isSet(name)) {
                return QStringLiteral("--indicator cannot be used with --%1").arg(name);
            }
        }
        // This replaces the mode that parseCommandLine chose before it calls this check.
        line.mode = CommandLine::Mode::indicator;
        line.readOnly = true; // the indicator only looks
    }
    if (parser.isSet(QStringLiteral("page"))) {
        const QString page = parser.value(QStringLiteral("page"));
        // The page name is validated before the conflicts are checked. A bad name is therefore
        // reported even when the option combination is also wrong.
        if (!windowPageIndex(page)) {
            return QStringLiteral("--page is power, thermal, adapter, devices or history, not "
                                  "'%1'")
                .arg(page);
        }
        for (const char* other : {"headless", "print", "recorder", "watch", "indicator", "screenshot"}) {
            if (parser.isSet(QString::fromLatin1(other))) {
                return QStringLiteral("--page opens the window on a page; it cannot be used "
                                      "with --%1")
                    .arg(QLatin1String(other));
            }
        }
        line.page = page;
    }
    return std::nullopt;
}

// --export-kind says what --export writes.
std::optional<QString> checkExportKind(const QCommandLineParser& parser) {
    // checkExport returns early without --export, so a lone --export-kind is caught only here.
    if (parser.isSet(QStringLiteral("export-kind")) && !parser.isSet(QStringLiteral("export"))) {
        return QStringLiteral("--export-kind says what --export writes; use it with --export");
    }
    return std::nullopt;
}

// The checks run in a fixed order, and the first that fails decides the message. For example,
// "--export a.csv --speed 2" without a replay is reported as the --speed error, because export is
// checked last.
std::variant<CommandLine, CommandLineExit> parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Corvane shows how a device charges: power in from the charger, power into the\n"
        "battery, the USB-PD profile, temperatures and charge history."));
    // Under this mode "-demo" is read as "--demo" rather than as the letters d, e, m, o.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    for (const OptionSpec& entry : kOptions) {
        QCommandLineOption option(QString::fromLatin1(entry.name), QString::fromUtf8(entry.help));
        if (entry.valueName) {
            option.setValueName(QString::fromLatin1(entry.valueName));
        }
        parser.addOption(option);
    }

    // The parser keeps only the first problem it reports. An unknown single-letter name is shown
    // with one dash and any longer name with two: "-x" gives '-x', and "-frob" under the
    // long-option mode gives '--frob'.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString& name = unknown.first();
            return usageError(QStringLiteral("unknown option '%1%2'")
                                  .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"),
                                       name));
        }
        // Other parse errors (such as a missing value) reuse the parser's text, with its trailing
        // period removed to fit the usage error's sentence.
        return usageError(parser.errorText().remove(QRegularExpression(QStringLiteral("\\.$"))));
    }
    // The help option also answers to help-all, and both give the same full text here.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        return CommandLineExit{0, helpText(parser), {}};
    }
    if (parser.isSet(version)) {
        return CommandLineExit{0, QStringLiteral("corvane %1\n").arg(QStringLiteral(CORVANE_VERSION)),
                               {}};
    }
    // Only the first stray argument is named.
    if (!parser.positionalArguments().isEmpty()) {
        return usageError(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    }
    // This applies to value-taking options only. "--speed 2 --speed 3" is refused as given more
    // than once, and "--data-dir=" is refused as empty.
    for (const OptionSpec& entry : kOptions) {
        const QString name = QString::fromLatin1(entry.name);
        if (entry.valueName && parser.values(name).size() > 1) {
            return usageError(QStringLiteral("--%1 is given more than once").arg(name));
        }
        if (entry.valueName && parser.isSet(name) && parser.value(name).isEmpty()) {
            return usageError(QStringLiteral("--%1 needs a non-empty %2").arg(
                name, QString::fromLatin1(entry.valueName)));
        }
    }

    CommandLine line;
    // This gives the option's value, or nullopt when the option is absent. An empty value cannot
    // reach here, because it was refused above.
    auto optional = [&](const char* name) -> std::optional<QString> {
        const QString key = QString::fromLatin1(name);
        return parser.isSet(key) ? std::optional<QString>(parser.value(key)) : std::nullopt;
    };
    line.replayFile = optional("replay");
    line.recordFile = optional("record");
    line.dataDirectory = optional("data-dir");
    line.sysfsRoot = optional("sysfs-root");
    line.demo = parser.isSet(QStringLiteral("demo"));
    line.readOnly = parser.isSet(QStringLiteral("read-only"));
    line.screenshotDirectory = optional("screenshot");

    const bool headless = parser.isSet(QStringLiteral("headless"));
    const bool print = parser.isSet(QStringLiteral("print"));
    const bool recorder = parser.isSet(QStringLiteral("recorder"));
    const bool watch = parser.isSet(QStringLiteral("watch"));
    // The --watch conflicts are checked before the mode is chosen, so "--watch --headless" is
    // reported in terms of --watch. The check may also force readOnly on.
    if (auto error = checkWatch(parser, watch, line)) {
        return usageError(*error);
    }
    if (headless && print) {
        return usageError(QStringLiteral("--headless and --print cannot be used together"));
    }
    // Since --headless with --print is already refused, exactly one of the two is named here.
    if (recorder && (headless || print)) {
        return usageError(QStringLiteral("--recorder runs without a window already; it cannot "
                                         "be used with --%1")
                              .arg(headless ? QStringLiteral("headless") : QStringLiteral("print")));
    }
    if (recorder && line.recordFile) {
        return usageError(QStringLiteral("--recorder cannot be used with --record"));
    }
    // A --watch run cannot reach this with readOnly forced, because checkWatch already refused
    // --recorder beside it.
    if (recorder && line.readOnly) {
        return usageError(QStringLiteral("--recorder writes the history; it cannot be used with "
                                         "--read-only"));
    }
    line.metricsFile = optional("metrics-file");
    if (line.metricsFile && !recorder) {
        return usageError(QStringLiteral("--metrics-file is written by the background recorder; "
                                         "use it with --recorder"));
    }
    // The suffix test is case-sensitive: "m.PROM" is refused.
    if (line.metricsFile && !line.metricsFile->endsWith(QLatin1String(".prom"))) {
        return usageError(QStringLiteral("--metrics-file needs a file ending in .prom (the "
                                         "textfile collector reads no other)"));
    }
    // By this point the earlier checks leave at most one of watch, recorder, headless and print
    // set, so the order of the chain only picks that one. With none set, the mode is window.
    // --indicator may still replace it later.
    line.mode = watch      ? CommandLine::Mode::watch
                : recorder ? CommandLine::Mode::recorder
                : headless ? CommandLine::Mode::headless
                : print    ? CommandLine::Mode::print
                           : CommandLine::Mode::window;

    // A --watch run cannot reach this with --screenshot, because checkWatch refused that pair. The
    // message therefore names only recorder, headless or print.
    if (line.screenshotDirectory && line.mode != CommandLine::Mode::window) {
        return usageError(QStringLiteral("--screenshot renders the window; it cannot be used "
                                         "with --%1")
                              .arg(recorder   ? QStringLiteral("recorder")
                                   : headless ? QStringLiteral("headless")
                                              : QStringLiteral("print")));
    }
    if (auto ticks = optional("screenshot-ticks")) {
        if (!line.screenshotDirectory) {
            return usageError(QStringLiteral("--screenshot-ticks applies only to --screenshot"));
        }
        bool ok = false;
        const int value = ticks->toInt(&ok);
        // Zero ticks is accepted. Negative values and non-integers such as "2.5" are refused.
        if (!ok || value < 0) {
            return usageError(QStringLiteral("--screenshot-ticks needs a whole number of ticks, "
                                             "0 or more, not '%1'")
                                  .arg(*ticks));
        }
        line.screenshotTicks = value;
    }
    if (auto width = optional("screenshot-width")) {
        if (!line.screenshotDirectory) {
            return usageError(QStringLiteral("--screenshot-width applies only to --screenshot"));
        }
        bool ok = false;
        const int value = width->toInt(&ok);
        // The limits are inclusive: 320 and 1000 pass, 319 and 1001 do not.
        if (!ok || value < 320 || value > 1000) {
            return usageError(QStringLiteral("--screenshot-width needs a whole number of pixels "
                                             "from 320 to 1000, not '%1'")
                                  .arg(*width));
        }
        line.screenshotWidth = value;
    }
    if (line.replayFile && line.demo) {
        return usageError(QStringLiteral("--replay and --demo cannot be used together"));
    }
    // isReplay() is true for either --replay or --demo, and the message names whichever was given.
    if (line.recordFile && line.isReplay()) {
        return usageError(QStringLiteral("--record records this device's readers; it cannot be "
                                         "used with --%1")
                              .arg(line.demo ? QStringLiteral("demo") : QStringLiteral("replay")));
    }
    if (line.sysfsRoot && line.isReplay()) {
        return usageError(QStringLiteral("--sysfs-root applies to this device's readers; it "
                                         "cannot be used with --%1")
                              .arg(line.demo ? QStringLiteral("demo") : QStringLiteral("replay")));
    }
    if (auto speed = optional("speed")) {
        if (!line.isReplay()) {
            return usageError(QStringLiteral("--speed applies only to --replay and --demo"));
        }
        bool ok = false;
        const double value = speed->toDouble(&ok);
        // isfinite rejects both infinities and NaN, so "inf" and "nan" are refused even when the
        // conversion succeeds.
        if (!ok || !std::isfinite(value) || value < 0.0) {
            return usageError(QStringLiteral("--speed needs a number of ticks per second, 0 or "
                                             "more, not '%1'")
                                  .arg(*speed));
        }
        // The delay must fit the int that tickDelayMs returns. At --speed 0.0000001 one tick takes
        // 1e10 ms, which is above 2147483647, so the option is refused. The message then states
        // floor(2147483647 / 86400000) = 24 days.
        if (value > 0.0 && 1000.0 / value > kLongestTickDelayMs) {
            return usageError(QStringLiteral("--speed %1 is too slow: one tick would take more "
                                             "than %2 days")
                                  .arg(*speed)
                                  .arg(std::floor(kLongestTickDelayMs / 86400000.0)));
        }
        line.speed = value;
    }
    // The directory is checked only after the source conflicts, so "--demo --sysfs-root missing"
    // reports the conflict rather than the missing directory.
    if (line.sysfsRoot && !QFileInfo(*line.sysfsRoot).isDir()) {
        return usageError(QStringLiteral("--sysfs-root %1: no such directory")
                              .arg(QDir::toNativeSeparators(*line.sysfsRoot)));
    }
    // Since --replay with --demo was refused above, replayFile is already empty here. A demo run
    // is recognised through `demo`, and isReplay() still reports true.
    if (line.demo) {
        line.replayFile.reset();
    }
    // The export, export-kind, indicator and page checks run last. Their errors appear only when
    // every earlier check has passed.
    if (auto error = checkExport(parser, line)) {
        return usageError(*error);
    }
    if (auto error = checkExportKind(parser)) {
        return usageError(*error);
    }
    if (auto error = checkIndicatorAndPage(parser, line)) {
        return usageError(*error);
    }
    return line;
}

// Returns 0, meaning as fast as possible, for speed 0. The negated comparison also returns 0 for
// NaN. Otherwise the result is 1000 / speed rounded and capped at the int maximum. For example,
// speed 10 gives 100 ms, speed 3 gives 333 ms, and speed 3000 rounds 0.33 down to 0.
int CommandLine::tickDelayMs() const {
    if (!(speed > 0.0)) {
        return 0;
    }
    return static_cast<int>(std::min(std::round(1000.0 / speed), kLongestTickDelayMs));
}

} // namespace corvane
