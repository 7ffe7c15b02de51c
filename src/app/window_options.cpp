#include "app/window_options.h"

#ifdef CORVANE_HAVE_UI
#include "app/user_files.h"
#include "app/window_pages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace corvane {

namespace {

// Where the window keeps its size: beside the preferences of a data directory given on
// the command line, else in the user's configuration directory (a replay's own data
// directory is new on every run).
QString windowStateFile(const CommandLine& line) {
    return line.dataDirectory
               ? QDir(QDir(*line.dataDirectory).absolutePath()).filePath(kWindowStateFileName)
               : userWindowStateFile();
}

// What the window title says about where the figures come from.
QString sourceTitle(const CommandLine& line) {
    if (line.demo) return QCoreApplication::translate("corvane", "Demo");
    if (!line.replayFile) return {};
    if (*line.replayFile == QLatin1String("-"))
        return QCoreApplication::translate("corvane", "Replay of standard input");
    return QCoreApplication::translate("corvane", "Replay of %1")
        .arg(QFileInfo(*line.replayFile).fileName());
}

// The badge every page shows when the figures are not this machine's own live readings.
QString sourceBadge(const CommandLine& line) {
    if (line.demo) return QCoreApplication::translate("corvane", "Demo");
    if (line.replayFile) {
        const QString name = *line.replayFile == QLatin1String("-")
                                 ? QCoreApplication::translate("corvane", "standard input")
                                 : QFileInfo(*line.replayFile).fileName();
        return QCoreApplication::translate("corvane", "Recording: %1").arg(name);
    }
    if (line.sysfsRoot) {
        // A tree is named by its folder; a copied "…/name/sys" by the folder it is in.
        QDir tree(*line.sysfsRoot);
        QString name = tree.dirName();
        if (name == QLatin1String("sys") && tree.cdUp()) name = tree.dirName();
        return QCoreApplication::translate("corvane", "sysfs tree: %1").arg(name);
    }
    return {};
}

} // namespace

UiOptions uiOptions(const CommandLine& line) {
    UiOptions options;
    options.screenshotDirectory = line.screenshotDirectory.value_or(QString());
    options.screenshotTicks = line.screenshotTicks;
    options.screenshotWidth = line.screenshotWidth;
    options.desktopWindow = true;
    options.windowStateFile = windowStateFile(line);
    options.saveWindowState = !line.readOnly;
    options.sourceTitle = sourceTitle(line);
    options.sourceBadge = sourceBadge(line);
    options.readsThisMachine = !line.isReplay() && !line.sysfsRoot;
    if (line.page) options.startPage = windowPageIndex(*line.page).value_or(0);
    return options;
}

} // namespace corvane
#endif
