#pragma once

// The language of the interface: the one the user asked for through the environment, as
// gettext programs read it, so that it works the same whether or not the C library has
// that locale installed.

#include <QString>
#include <QStringList>
#include <functional>

namespace corvane {

// The languages asked for, most wanted first, as locale names without encoding or
// modifier ("de_DE", "de"): a locale of "C" or "POSIX" (or none) asks for the program's
// own English, and then LANGUAGE is not read, as in gettext; otherwise LANGUAGE's
// colon-separated list, then the locale of LC_ALL, else LC_MESSAGES, else LANG.
// `variable` returns an environment variable's value.
QStringList requestedLanguages(const std::function<QString(const char*)>& variable);

// The same from this process's environment.
QStringList requestedLanguages();

// Installs the program's translation for the first of `languages` it has one for (a
// language's own file serves its regional variants: "de" for "de_AT"), and Qt's own for
// the same language where the system has it; the figures on screen then take that
// language's decimal mark and percent spacing. Returns the translation's language, or an
// empty string when the texts stay in English.
QString installTranslation(const QStringList& languages);

} // namespace corvane
