#pragma once

// What the settings sheet needs to switch the panel indicator (`corvane --indicator`): its
// name on the session bus, its start at login through an XDG autostart entry, and whether
// any panel here shows indicators at all.

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <optional>

namespace corvane {

// The indicator of the user's own Corvane owns this name while it runs, and answers Quit on
// its object.
inline const QString kIndicatorBusName = QStringLiteral("io.github.corvane.Corvane.Indicator");
inline const QString kIndicatorControlPath = QStringLiteral("/io/github/corvane/Indicator");
inline const QString kIndicatorControlInterface = QStringLiteral("io.github.corvane.Indicator1");

// The autostart entry: $XDG_CONFIG_HOME/autostart/io.github.corvane.Corvane-indicator.desktop
// (~/.config when XDG_CONFIG_HOME is unset or not absolute); empty when no home is known.
QString indicatorAutostartFile();

// The entry's text for the program at `program`, run with `arguments`.
QByteArray indicatorAutostartEntry(const QString& program, const QStringList& arguments);

// One argument of a desktop entry's Exec line: quoted when it holds anything but plain
// characters, so that a path with spaces, quotes, $ or % stays one argument as it is.
QString desktopExecArgument(const QString& argument);

// Writes the entry whole or not at all (a temporary file renamed over it), creating the
// folder; why it failed, or nothing.
std::optional<QString> writeIndicatorAutostart(const QString& file, const QByteArray& entry);
// Removes the entry; a missing one is fine. Why it failed, or nothing.
std::optional<QString> removeIndicatorAutostart(const QString& file);

// Whether a panel here shows StatusNotifierItems: a StatusNotifierWatcher owns its name
// on the session bus.
bool panelShowsIndicators(QDBusConnection bus);

// The settings line for a session whose panel shows no indicators, with the reason for the
// desktop named in `currentDesktop` (XDG_CURRENT_DESKTOP); translated.
QString noIndicatorPanelNote(const QString& currentDesktop);

} // namespace corvane
