#include "param_names.h"
#include "ui/components/view_rules.h"
#include "ui/shell/ui_language.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMap>
#include <QTranslator>

using corvane::requestedLanguages;
using corvane::testing::ByLabel;

namespace {

struct LanguageCase {
    const char* label;
    QMap<QString, QString> environment;
    QStringList expected;
};

class RequestedLanguages : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(RequestedLanguages, ReadLikeGettext) {
    const LanguageCase& c = GetParam();
    const auto variable = [&](const char* name) {
        return c.environment.value(QString::fromLatin1(name));
    };
    EXPECT_EQ(requestedLanguages(variable), c.expected);
}

const QString lang = QStringLiteral("LANG");
const QString language = QStringLiteral("LANGUAGE");
const QString all = QStringLiteral("LC_ALL");
const QString messages = QStringLiteral("LC_MESSAGES");

INSTANTIATE_TEST_SUITE_P(
    Cases, RequestedLanguages,
    ::testing::Values(
        LanguageCase{"nothingSetIsEnglish", {}, {}},
        LanguageCase{"langWithEncoding", {{lang, "de_DE.UTF-8"}}, {"de_DE"}},
        LanguageCase{"langWithModifier", {{lang, "de_AT.ISO-8859-15@euro"}}, {"de_AT"}},
        LanguageCase{"cLocaleIsEnglishWhateverLanguageSays",
                     {{lang, "C.UTF-8"}, {language, "de"}}, {}},
        LanguageCase{"posixIsEnglish", {{lang, "POSIX"}}, {}},
        LanguageCase{"languageListComesFirst",
                     {{lang, "en_GB.UTF-8"}, {language, "de:fr"}}, {"de", "fr", "en_GB"}},
        LanguageCase{"lcAllOverridesLang", {{lang, "fr_FR.UTF-8"}, {all, "de_DE.UTF-8"}}, {"de_DE"}},
        LanguageCase{"lcMessagesOverridesLang",
                     {{lang, "fr_FR.UTF-8"}, {messages, "de_CH.UTF-8"}}, {"de_CH"}},
        LanguageCase{"lcAllCOverridesEverything",
                     {{all, "C"}, {lang, "de_DE.UTF-8"}, {language, "de"}}, {}},
        LanguageCase{"emptyEntriesAndRepeatsSkipped",
                     {{lang, "de_DE.UTF-8"}, {language, ":de_DE::de_DE:"}}, {"de_DE"}}),
    ByLabel{});

} // namespace

namespace {

// The German translation compiled into the program, looked up as the pages look texts up.
TEST(Translation, GermanReachesTextsInTheContextsThePagesAskIn) {
    ASSERT_EQ(corvane::installTranslation({QStringLiteral("de_AT"), QStringLiteral("fr")}),
              QStringLiteral("de"));
    EXPECT_EQ(QCoreApplication::translate("SettingsView", "Done"), QStringLiteral("Fertig"));
    // A page's rules file asks in the page's context, where the catalogue files the text.
    EXPECT_EQ(QCoreApplication::translate("AdapterView", "Wireless input"),
              QStringLiteral("Kabelloser Eingang"));
    // Texts that are no text of the program stay as they are, and so does a text asked in a
    // context it is not a text of (a device that calls itself "Done").
    EXPECT_EQ(QCoreApplication::translate("AdapterView", "Northwind NW-65C"),
              QStringLiteral("Northwind NW-65C"));
    EXPECT_EQ(QCoreApplication::translate("DevicesView", "Done"), QStringLiteral("Done"));
    // Figures on screen follow the language: the decimal comma, a space before "%".
    EXPECT_EQ(corvane::view::wattsText(65.0), QStringLiteral("65,0"));
    EXPECT_EQ(corvane::view::fixed(11.594, 2), QStringLiteral("11,59"));
    EXPECT_EQ(corvane::view::percentText(QStringLiteral("38")), QStringLiteral("38\u00a0%"));
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>())
        QCoreApplication::removeTranslator(translator);
    corvane::view::setFigureLanguage({});
    EXPECT_EQ(QCoreApplication::translate("SettingsView", "Done"), QStringLiteral("Done"));
    EXPECT_EQ(corvane::view::wattsText(65.0), QStringLiteral("65.0"));
    EXPECT_EQ(corvane::view::percentText(QStringLiteral("38")), QStringLiteral("38%"));
}

TEST(Translation, EnglishFirstLoadsNothing) {
    EXPECT_EQ(corvane::installTranslation({QStringLiteral("en_GB"), QStringLiteral("de")}),
              QString());
    EXPECT_EQ(corvane::installTranslation({QStringLiteral("xx")}), QString());
    EXPECT_EQ(QCoreApplication::translate("SettingsView", "Done"), QStringLiteral("Done"));
}

} // namespace
