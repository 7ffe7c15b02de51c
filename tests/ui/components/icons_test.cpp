// Every icon name the program can ask for has a glyph in the table: the names the QML
// files spell out, and every name the engine and the view rules can return.
#include "model/thermal_zone.h"
#include "platform/external_battery_device.h"
#include "ui/components/icons.h"
#include "ui/components/view_rules.h"
#include "ui/thermal/thermal_rules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace corvane {
namespace {

// Walks every .qml file under the source tree's src/ui directory and collects each quoted string
// given to a systemImage, icon or name property. Because plain `name:` strings are matched too,
// any such string in the QML must also have a glyph, or the first test below fails.
QSet<QString> namesInQml() {
    QSet<QString> names;
    // systemImage: "…", icon: "…", name: "…" — the three ways the QML names an icon.
    static const QRegularExpression property(
        QStringLiteral(R"((?:systemImage|icon|name)\s*:\s*"([^"]+)\")"));
    QDirIterator it(QStringLiteral(CORVANE_SOURCE_DIR "/src/ui"), {QStringLiteral("*.qml")},
                    QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext()) files << it.next();
    // An empty list means the scan found no QML at all, which would leave only the engine's names
    // to be checked.
    EXPECT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        for (auto it = property.globalMatch(text); it.hasNext();) names.insert(it.next().captured(1));
    }
    return names;
}

// Asks each function that returns an icon name for every input it can be given. Thermal states run
// from -1 to 4, one past each end of 0..3, so the unknown-state icon is reached. Every battery
// category is crossed with sample names and both internal flags, so an icon chosen by any of those
// fields is reached.
QSet<QString> namesFromTheEngine() {
    QSet<QString> names;
    for (ThermalZone zone : thermal_zone::allCases) names.insert(thermal_zone::iconName(zone));
    for (std::int64_t state = -1; state <= 4; ++state) names.insert(view::thermalIcon(state));
    // The device's own glyph, by its form (the pages ask for it instead of naming one).
    for (DeviceForm form : {DeviceForm::phone, DeviceForm::laptop, DeviceForm::desktop}) {
        for (bool large : {false, true}) names.insert(view::deviceIcon(form, large));
        for (ThermalZone zone : thermal_zone::allCases) names.insert(view::zoneIcon(zone, form));
    }
    using Category = ExternalBatteryDevice::Category;
    for (auto category : {Category::unknown, Category::speaker, Category::headphone,
                          Category::watch, Category::batteryCase, Category::keyboard,
                          Category::trackpad, Category::pencil, Category::mouse}) {
        for (const char* name : {"AirPods Pro", "Galaxy Watch", "MagSafe Battery", "Mouse"}) {
            for (bool internal : {false, true}) {
                ExternalBatteryDevice device;
                device.category = category;
                device.name = QString::fromUtf8(name);
                device.isInternal = internal;
                names.insert(device.iconName());
            }
        }
    }
    return names;
}

TEST(Icons, EveryNameInUseHasAGlyph) {
    // The union of both sources. The floor of 20 catches a scan or enumeration that quietly yields
    // almost nothing.
    const QSet<QString> used = namesInQml() + namesFromTheEngine();
    EXPECT_GT(used.size(), 20);
    for (const QString& name : used)
        EXPECT_TRUE(icons::codepoint(name).has_value()) << "no glyph for " << name.toStdString();
}

// Checks that the QML scan itself reaches the names the tabs and toolbars use, so a pattern that
// stops matching fails here and is not hidden by an empty set.
TEST(Icons, TheTabsAndToolbarsAreAmongTheNamesFound) {
    const QSet<QString> used = namesInQml();
    for (const char* name : {"bolt.fill", "thermometer.medium", "powerplug.fill",
                             "square.stack.3d.up.fill", "chart.xyaxis.line", "gearshape", "trash",
                             "record.circle", "battery.100.bolt", "info.circle"})
        EXPECT_TRUE(used.contains(QString::fromUtf8(name))) << name;
}

// An empty or unknown name has no glyph. One known name is pinned to its code point, so a shifted
// table is caught.
TEST(Icons, UnknownNamesHaveNoGlyph) {
    EXPECT_FALSE(icons::codepoint(QStringLiteral("no.such.symbol")).has_value());
    EXPECT_FALSE(icons::codepoint(QString()).has_value());
    EXPECT_EQ(icons::codepoint(QStringLiteral("bolt.fill")), char32_t{0xea0b});
}

} // namespace
} // namespace corvane
