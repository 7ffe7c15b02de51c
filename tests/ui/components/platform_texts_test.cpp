/*
 * Checks the table of platform texts that setLinuxWording switches between. With Linux wording,
 * each id must give non-empty text that differs from its phone wording and contains none of the
 * listed phone-platform terms. With phone wording, those terms are kept.
 * ViewRules::thermalExplanation draws on the same switch. The wording is global state, so each
 * test sets it explicitly and the fixture restores it.
 */
#include "ui/components/platform_texts.h"
#include "ui/components/view_rules_qml.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace corvane {
namespace {

class PlatformTexts : public ::testing::Test {
protected:
    // Restores Linux wording after every test, so that a test which switched to phone wording does
    // not leak into the next one.
    void TearDown() override { platform_text::setLinuxWording(true); }
};

TEST_F(PlatformTexts, LinuxWordingsNameNothingOfThePhonePlatform) {
    platform_text::setLinuxWording(true);
    static const QRegularExpression phoneWords(
        QStringLiteral(R"(\b(iOS|iPhone|IOKit|HID|IOHIDEventSystemClient|BatteryCenter|App Store|)"
                       R"(sideload\w*|sandboxed|simulator|MagSafe|backgrounded)\b)"));
    for (const QString& id : platform_text::ids()) {
        const QString linux = platform_text::text(id);
        EXPECT_FALSE(linux.isEmpty()) << id.toStdString();
        // An id whose Linux text was left equal to its phone text fails here, even if that text
        // happens to contain no phone terms.
        EXPECT_NE(linux, platform_text::phoneWording(id)) << id.toStdString();
        EXPECT_FALSE(phoneWords.match(linux).hasMatch()) << linux.toStdString();
    }
}

TEST_F(PlatformTexts, ThePhoneWordingIsKeptWhereThatPlatformRuns) {
    platform_text::setLinuxWording(false);
    EXPECT_EQ(platform_text::text(QStringLiteral("settings.designCapacity.prefix")),
              QStringLiteral("IOKit reported a design capacity of "));
    EXPECT_EQ(platform_text::text(QStringLiteral("settings.sensors")),
              QStringLiteral("HID sensors"));
}

TEST_F(PlatformTexts, TheThermalExplanationsGoThroughTheTable) {
    ViewRules rules;
    platform_text::setLinuxWording(true);
    EXPECT_EQ(rules.thermalExplanation(2),
              QStringLiteral("Throttling: the system is limiting charge current and clocks."));
    EXPECT_EQ(rules.thermalExplanation(1),
              QStringLiteral("Warming up. Charge current may be trimmed."));
    platform_text::setLinuxWording(false);
    EXPECT_EQ(rules.thermalExplanation(3),
              QStringLiteral("Overheated: charging is suspended until the phone cools."));
}

TEST_F(PlatformTexts, UnknownIdsAndOtherTextsPassThrough) {
    // Unknown ids give an empty string, and adapt returns text it has no entry for unchanged.
    EXPECT_TRUE(platform_text::text(QStringLiteral("no.such.text")).isEmpty());
    EXPECT_EQ(platform_text::adapt(QStringLiteral("Nominal")), QStringLiteral("Nominal"));
}

} // namespace
} // namespace corvane
