/*
 * Produces, writes and removes the XDG autostart entry that starts the panel indicator at login,
 * and checks whether the session has a panel that can show it. The Exec line is built in two
 * layers: desktopExecArgument quotes each argument by the desktop-entry Exec rules, then
 * entryString escapes the joined line as a string value. The file is written through QSaveFile,
 * and every failure comes back as a translated message.
 */
#include "platform/linux/panel_indicator_setting.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace corvane {

namespace {

const QString kEntryName = QStringLiteral("io.github.corvane.Corvane-indicator.desktop");

// The desktop entry's escapes for a string value: a backslash twice, and line breaks and
// tabs as \n, \r and \t, so that no path can end the line and begin another key.
QString entryString(const QString& value) {
    QString escaped;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\')) {
            escaped += QStringLiteral("\\\\");
        } else if (c == QLatin1Char('\n')) {
            escaped += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\r')) {
            escaped += QStringLiteral("\\r");
        } else if (c == QLatin1Char('\t')) {
            escaped += QStringLiteral("\\t");
        } else {
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

QString indicatorAutostartFile() {
    // XDG_CONFIG_HOME counts only when absolute; otherwise HOME/.config is used. An empty or
    // relative HOME yields an empty path, which writeIndicatorAutostart reports and
    // removeIndicatorAutostart treats as nothing to do.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config)) {
        const QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty() || !QDir::isAbsolutePath(home))
            return {};
        config = QDir(home).filePath(QStringLiteral(".config"));
    }
    return QDir(config).filePath(QStringLiteral("autostart/") + kEntryName);
}

QString desktopExecArgument(const QString& argument) {
    // Field codes begin with %, which is written twice in any case.
    QString escaped = argument;
    // % is doubled before the plain check, so even a plain argument like "50%" comes back as
    // "50%%".
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    static const QString reserved = QStringLiteral(" \t\n\r\"'\\><~|&;$*?#()`=");
    // An empty argument is never plain, so it becomes "" and still counts as one argument.
    const bool plain =
        !argument.isEmpty() && std::none_of(argument.cbegin(), argument.cend(),
                                            [](QChar c) { return reserved.contains(c); });
    if (plain)
        return escaped;
    QString quoted;
    for (const QChar c : escaped) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\')) {
            quoted += QLatin1Char('\\');
        }
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray indicatorAutostartEntry(const QString& program, const QStringList& arguments) {
    QStringList exec{desktopExecArgument(program)};
    for (const QString& argument : arguments)
        exec << desktopExecArgument(argument);
    // Arguments are joined with single spaces, then escaped again as a string value: an argument
    // a"b is quoted as "a\"b", which is stored in the file as "a\\"b".
    const QString line = entryString(exec.join(QLatin1Char(' ')));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Corvane panel indicator\n"
                          "Comment=Live charging watts in the panel\n"
                          "Exec=%1\n"
                          "Icon=io.github.corvane.Corvane\n"
                          "NoDisplay=true\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(line)
        .toUtf8();
}

std::optional<QString> writeIndicatorAutostart(const QString& file, const QByteArray& entry) {
    if (file.isEmpty()) {
        return QCoreApplication::translate(
            "PanelIndicatorSetting",
            "no configuration folder is known (set HOME or XDG_CONFIG_HOME)");
    }
    const QString folder = QFileInfo(file).absolutePath();
    // mkpath also succeeds when the folder already exists, so only a real failure to create it is
    // reported.
    if (!QDir().mkpath(folder)) {
        return QCoreApplication::translate("PanelIndicatorSetting", "cannot create %1")
            .arg(QDir::toNativeSeparators(folder));
    }
    QSaveFile save(file);
    // QSaveFile replaces the target only on commit, so a failure at any of the three steps leaves
    // an existing entry as it was.
    if (!save.open(QIODevice::WriteOnly) || save.write(entry) != entry.size() || !save.commit()) {
        return QCoreApplication::translate("PanelIndicatorSetting", "cannot write %1: %2")
            .arg(QDir::toNativeSeparators(file), save.errorString());
    }
    return std::nullopt;
}

std::optional<QString> removeIndicatorAutostart(const QString& file) {
    // An empty path and a file that is already gone both count as removed.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return std::nullopt;
    QFile entry(file);
    if (!entry.remove()) {
        return QCoreApplication::translate("PanelIndicatorSetting", "cannot remove %1: %2")
            .arg(QDir::toNativeSeparators(file), entry.errorString());
    }
    return std::nullopt;
}

bool panelShowsIndicators(QDBusConnection bus) {
    // interface() is checked for null before it is used to ask the bus daemon.
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

QString noIndicatorPanelNote(const QString& currentDesktop) {
    // XDG_CURRENT_DESKTOP may hold several colon-separated names; "ubuntu:GNOME" matches GNOME,
    // compared without regard to case.
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (desktops.contains(QLatin1String("GNOME"), Qt::CaseInsensitive)) {
        return QCoreApplication::translate(
            "PanelIndicatorSetting",
            "No panel shows indicators here: GNOME needs the AppIndicator extension.");
    }
    return QCoreApplication::translate(
        "PanelIndicatorSetting",
        "No panel shows indicators here: none runs a StatusNotifierWatcher on the "
        "session bus.");
}

} // namespace corvane
