#pragma once

#include <QString>

namespace corvane {

// Where Corvane keeps a user's files when no --data-dir is given: the history in the
// user's data directory, the preferences and the window size in the configuration
// directory (~/.local/share/corvane and ~/.config/corvane, or the XDG_* equivalents).
// With --data-dir DIR every one of them is DIR/<file name>.
inline const QString kPreferencesFileName = QStringLiteral("preferences.ini");
inline const QString kWindowStateFileName = QStringLiteral("window.ini");

// Empty when neither $XDG_DATA_HOME nor $HOME names a usable directory.
QString userHistoryDirectory();
QString userPreferencesFile();
QString userWindowStateFile();

// Earlier versions kept the preferences where Qt puts the settings of a program that names
// no organisation ("~/.config/Unknown Organization/corvane.conf"). When `file` does not
// exist yet, a regular file there is copied to it, so the preferences carry over; the old
// file is left as it was. Says why it could not, or nothing.
QString adoptEarlierPreferences(const QString& file);

} // namespace corvane
