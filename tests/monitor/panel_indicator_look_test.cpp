// What the panel indicator shows: the title line with the watts, the tooltip and the icon,
// with absent figures left out rather than shown as 0.
#include "live_figures_samples.h"
#include "monitor/panel_indicator_look.h"
#include "param_names.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace corvane::testing {
namespace {

// The sample with source "USB-C PD", which the tooltip test expects after "from".
LiveFigures charging() { return chargingFigures(QStringLiteral("USB-C PD")); }

// A discharging sample with no state text set. The tooltip's "On battery" must therefore come from
// the state itself, and 130 minutes to empty must read "2 h 10 min".
LiveFigures onBattery() {
    LiveFigures f;
    f.batteryWatts = -12.4;
    f.percent = 40;
    f.state = LiveState::onBattery;
    f.secondsToEmpty = 130 * 60;
    f.source = QStringLiteral("Battery");
    return f;
}

// One row of the title and icon table, named through ByLabel.
struct LookCase {
    const char* label;
    LiveFigures figures;
    const char* title;
    const char* icon;
};

class PanelIndicatorLookTable : public ::testing::TestWithParam<LookCase> {
protected:
    // QLocale::setDefault is process-wide, so each case sets English again before formatting
    // numbers and words.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English)); }
};

TEST_P(PanelIndicatorLookTable, TitleAndIcon) {
    const PanelIndicatorLook look = panelIndicatorLook(GetParam().figures);
    EXPECT_EQ(look.title.toStdString(), GetParam().title);
    // In every row, the tooltip's title must equal the panel title.
    EXPECT_EQ(look.toolTipTitle, look.title) << "the tooltip carries the watts too";
    EXPECT_EQ(look.iconName.toStdString(), GetParam().icon);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelIndicatorLookTable,
    ::testing::Values(
        LookCase{"charging", charging(), "+61 W from charger · 69 % · full in 31 min",
                 "battery-good-charging"},
        LookCase{"on battery", onBattery(), "\u221212 W from battery · 40 % · empty in 2 h 10 min",
                 "battery-good"},
        LookCase{"a phone charger's tenths",
                 with(charging(),
                      [](LiveFigures& f) {
                          f.batteryWatts = 4.46;
                          f.percent = 8;
                      }),
                 "+4.5 W from charger · 8 % · full in 31 min", "battery-caution-charging"},
        LookCase{"held at the limit: the charger's watts",
                 with(charging(),
                      [](LiveFigures& f) {
                          // Held at the limit, the battery's 0.01 W gives way to the charger's
                          // 19.2 W, shown unsigned and whole, with the ac-adapter icon.
                          f.state = LiveState::onHold;
                          f.batteryWatts = 0.01;
                          f.inputWatts = 19.2;
                          f.percent = 80;
                          f.secondsToFull.reset();
                      }),
                 "19 W from charger · 80 %", "ac-adapter"},
        LookCase{"battery watts unknown: the input instead",
                 with(charging(), [](LiveFigures& f) { f.batteryWatts.reset(); }),
                 "65 W from charger · 69 % · full in 31 min", "battery-good-charging"},
        LookCase{"no watts and no percent are left out, never 0",
                 with(charging(),
                      [](LiveFigures& f) {
                          // With all three figures absent, only the time part is left in the
                          // title.
                          f.batteryWatts.reset();
                          f.inputWatts.reset();
                          f.percent.reset();
                      }),
                 "full in 31 min", "battery-good-charging"},
        LookCase{"nothing known: the state in words",
                 [] {
                     // Only the state is set, so both the title words and the battery-missing icon
                     // come from it alone.
                     LiveFigures f;
                     f.state = LiveState::noBattery;
                     return f;
                 }(),
                 "No battery", "battery-missing"},
        LookCase{"full",
                 with(charging(),
                      [](LiveFigures& f) {
                          // Full, with 0 W into the battery: the charger's 3.0 W is shown, with a
                          // tenth, and the icon becomes battery-full-charged.
                          f.state = LiveState::full;
                          f.batteryWatts = 0.0;
                          f.inputWatts = 3.0;
                          f.percent = 100;
                          f.secondsToFull.reset();
                      }),
                 "3.0 W from charger · 100 %", "battery-full-charged"},
        LookCase{"throttled by heat warns whatever the state",
                 with(charging(), [](LiveFigures& f) { f.throttled = true; }),
                 "+61 W from charger · 69 % · full in 31 min", "dialog-warning"}),
    ByLabel());

// The tooltip text is the state, then the source, then heat, joined by " · ". On battery, the
// source is dropped.
TEST(PanelIndicatorLook, TooltipSaysTheStateTheSourceAndHeat) {
    QLocale::setDefault(QLocale(QLocale::English));
    EXPECT_EQ(panelIndicatorLook(with(charging(), [](LiveFigures& f) { f.throttled = true; }))
                  .toolTipText,
              QStringLiteral("Charging · from USB-C PD · throttled by heat"));
    EXPECT_EQ(panelIndicatorLook(onBattery()).toolTipText, QStringLiteral("On battery"))
        << "on battery, 'from Battery' says nothing more";
}

TEST(PanelIndicatorLook, NoPublisherIsSaidNotShownAsZero) {
    // std::nullopt means no live figures at all, as opposed to figures that are all absent. The
    // title falls back to the app name.
    const PanelIndicatorLook look = panelIndicatorLook(std::nullopt);
    EXPECT_EQ(look.title, QStringLiteral("Corvane"));
    EXPECT_TRUE(look.toolTipText.contains(QStringLiteral("nothing records now")))
        << look.toolTipText.toStdString();
    // No '0' may appear anywhere in the tooltip, so nothing is shown as a zero reading.
    EXPECT_FALSE(look.toolTipText.contains(QLatin1Char('0')));
    EXPECT_EQ(look.iconName, QStringLiteral("io.github.corvane.Corvane-symbolic"));
}

} // namespace
} // namespace corvane::testing
