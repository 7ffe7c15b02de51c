/*
 * Reads the interface languages from the environment the way gettext does, then installs the first
 * program translation that loads, along with Qt's own translation for that language.
 * requestedLanguages keeps LANGUAGE's entries in order, drops duplicates and "C"/"POSIX", and puts
 * the locale last. installTranslation walks that list and stops at the first English entry or the
 * first translation that loads.
 */
#include "ui/shell/ui_language.h"

#include "ui/components/view_rules.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace corvane {

namespace {

// "de_DE.UTF-8@euro" -> "de_DE".
QString localeName(QString value) {
    value = value.section(QLatin1Char('@'), 0, 0).section(QLatin1Char('.'), 0, 0);
    return value.trimmed();
}

bool isProgramDefault(const QString& locale) {
    return locale.isEmpty() || locale == QLatin1String("C") || locale == QLatin1String("POSIX");
}

} // namespace

QStringList requestedLanguages(const std::function<QString(const char*)>& variable) {
    QString locale;
    // The first non-empty variable wins, so LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = variable(name);
        if (!locale.isEmpty()) break;
    }
    locale = localeName(locale);
    if (isProgramDefault(locale)) return {};
    QStringList languages;
    for (const QString& entry : variable("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString language = localeName(entry);
        if (!isProgramDefault(language) && !languages.contains(language)) languages.append(language);
    }
    // The locale comes last unless LANGUAGE already named it: LANGUAGE "fr:de" with LANG
    // "de_DE.UTF-8" gives fr, de, de_DE.
    if (!languages.contains(locale)) languages.append(locale);
    return languages;
}

QStringList requestedLanguages() {
    return requestedLanguages([](const char* name) { return qEnvironmentVariable(name); });
}

QString installTranslation(const QStringList& languages) {
    for (const QString& language : languages) {
        // English is the program's own: nothing to load, and no later language either.
        if (language == QLatin1String("en") || language.startsWith(QLatin1String("en_")))
            return {};
        auto program = std::make_unique<QTranslator>(QCoreApplication::instance());
        // "corvane_de_AT" falls back to "corvane_de" by itself.
        if (!program->load(QStringLiteral("corvane_") + language, QStringLiteral(":/i18n")))
            continue;
        // The translator is handed to Qt only after a successful load. When loading fails, the
        // unique_ptr deletes it as the loop continues.
        QCoreApplication::installTranslator(program.release());
        auto qt = std::make_unique<QTranslator>(QCoreApplication::instance());
        if (qt->load(QStringLiteral("qt_") + language,
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qt.release());
        // QLocale normalises the name, and only its language part is kept, so "de_AT" reports
        // "de".
        const QString installed = QLocale(language).name().section(QLatin1Char('_'), 0, 0);
        view::setFigureLanguage(installed);
        return installed;
    }
    return {};
}

} // namespace corvane
