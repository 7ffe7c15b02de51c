/*
 * Checks the rules of the devices page. These cover how a list of ExternalBatteryDevice becomes
 * ordered DeviceGroups without the internal device, a group's lowest percent, bar and gauge tints
 * by level and charging, the charge bar width, the device's own power line, and the accessories
 * note and its icon for each BridgeStatus. device() fills only the fields these rules read. idsOf
 * flattens groups into "group:member,member" strings, so a whole grouping, order included,
 * compares as one list.
 */
#include "ui/components/platform_texts.h"
#include "ui/devices/devices_rules.h"

#include <gtest/gtest.h>

namespace corvane::view {
namespace {

// By default parts is 0 and there is no group name or percent. In the rows below, a device without
// a group name forms a group of its own, keyed by its id.
ExternalBatteryDevice device(const char* id, const char* name, std::int64_t parts = 0,
                             std::optional<const char*> group = std::nullopt,
                             std::optional<std::int64_t> percent = std::nullopt) {
    ExternalBatteryDevice d;
    d.id = QString::fromUtf8(id);
    d.name = QString::fromUtf8(name);
    d.parts = parts;
    if (group) d.groupName = QString::fromUtf8(*group);
    d.percent = percent;
    return d;
}

QStringList idsOf(const std::vector<DeviceGroup>& groups) {
    QStringList ids;
    for (const auto& g : groups) {
        QStringList members;
        for (const auto& e : g.entries) members.append(e.id);
        ids.append(g.id + QLatin1Char(':') + members.join(QLatin1Char(',')));
    }
    return ids;
}

struct GroupCase {
    const char* name;
    std::vector<ExternalBatteryDevice> devices;
    QStringList expected; // "group:member,member"
};
class DeviceGrouping : public ::testing::TestWithParam<GroupCase> {};
TEST_P(DeviceGrouping, GroupsOrdersAndLeavesTheDeviceItselfOut) {
    EXPECT_EQ(idsOf(deviceGroups(GetParam().devices)), GetParam().expected);
}

ExternalBatteryDevice internal() {
    auto d = device("self", "This laptop");
    d.isInternal = true;
    return d;
}

// Devices sharing a group name form one group keyed by that name, with members ordered by parts:
// 1, 2, 4 gives left, right, case. Ungrouped devices are ordered by name, and equal names by id,
// whatever the input order. Members with equal parts keep their list order. The internal device
// never appears.
INSTANTIATE_TEST_SUITE_P(
    Lists, DeviceGrouping,
    ::testing::Values(
        GroupCase{"OnlyTheDeviceItself", {internal()}, {}},
        GroupCase{"EarbudsByParts",
                  {device("case", "Buds", 4, "buds"), device("right", "Buds", 2, "buds"),
                   internal(), device("left", "Buds", 1, "buds")},
                  {"buds:left,right,case"}},
        GroupCase{"GroupsByFirstName",
                  {device("b", "Bravo"), device("a", "Alpha")},
                  {"a:a", "b:b"}},
        // Two mice of one model: ordered by identity, whichever the list gives first.
        GroupCase{"EqualNamesInIdOrder",
                  {device("mouse-2", "MX Master"), device("mouse-1", "MX Master")},
                  {"mouse-1:mouse-1", "mouse-2:mouse-2"}},
        GroupCase{"EqualNamesOtherListOrder",
                  {device("mouse-1", "MX Master"), device("mouse-2", "MX Master")},
                  {"mouse-1:mouse-1", "mouse-2:mouse-2"}},
        GroupCase{"EqualPartsKeepListOrder",
                  {device("x", "Kit", 1, "kit"), device("y", "Kit", 1, "kit")},
                  {"kit:x,y"}}),
    [](const auto& row) { return std::string(row.param.name); });

// Members with no percent are skipped, so the lowest of 80, none and 35 is 35. A group where no
// member has a percent has no lowest value. The single bar shows for the one-member group but not
// for the three-member one.
TEST(DeviceGroup, LowestPercentAmongThoseThatHaveOne) {
    DeviceGroup g{"buds", {device("l", "B", 1, "buds", 80), device("r", "B", 2, "buds"),
                           device("c", "B", 4, "buds", 35)}};
    EXPECT_EQ(lowestPercent(g), 35);
    EXPECT_FALSE(showsSingleBar(g));
    DeviceGroup none{"m", {device("m", "Mouse")}};
    EXPECT_FALSE(lowestPercent(none).has_value());
    EXPECT_TRUE(showsSingleBar(none));
    // With no percent the text is a dash. The second argument decides whether a percent sign
    // follows the number.
    EXPECT_EQ(percentText(std::nullopt, true), QStringLiteral("\u2014"));
    EXPECT_EQ(percentText(64, true), QStringLiteral("64%"));
    EXPECT_EQ(percentText(64, false), QStringLiteral("64"));
}

struct TintCase {
    const char* name;
    std::int64_t percent;
    bool charging;
    PaletteColour accessory;
    PaletteColour own;
    PaletteColour part;
};
class BarTints : public ::testing::TestWithParam<TintCase> {};
TEST_P(BarTints, ByLevelAndCharging) {
    const auto& c = GetParam();
    EXPECT_EQ(accessoryBarTint(c.percent, c.charging), c.accessory);
    EXPECT_EQ(ownBarTint(c.percent), c.own);
    EXPECT_EQ(partGaugeTint(c.percent), c.part);
}
// At 20 and below, all three tints are heat, charging or not. At 60, only the accessory bar
// depends on charging: it is wireless when idle and cell when charging, while the own bar and the
// part gauge stay cell.
INSTANTIATE_TEST_SUITE_P(
    Levels, BarTints,
    ::testing::Values(
        TintCase{"Low", 15, false, PaletteColour::heat, PaletteColour::heat, PaletteColour::heat},
        TintCase{"LowWhileCharging", 15, true, PaletteColour::heat, PaletteColour::heat, PaletteColour::heat},
        TintCase{"AtTwenty", 20, false, PaletteColour::heat, PaletteColour::heat, PaletteColour::heat},
        TintCase{"Middle", 60, false, PaletteColour::wireless, PaletteColour::cell, PaletteColour::cell},
        TintCase{"MiddleCharging", 60, true, PaletteColour::cell, PaletteColour::cell, PaletteColour::cell}),
    [](const auto& row) { return std::string(row.param.name); });

// A part with no reported level is tinted as if low.
TEST(PartGauge, WithoutALevelIsHeat) {
    EXPECT_EQ(partGaugeTint(std::nullopt), PaletteColour::heat);
}

struct FillCase {
    const char* name;
    double percent, width, height, fill;
};
class ChargeBarFill : public ::testing::TestWithParam<FillCase> {};
TEST_P(ChargeBarFill, NeverThinnerThanHigh) {
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(chargeBarFillWidth(c.percent, c.width, c.height), c.fill);
}
// The fill is the percent of the width, kept within the width but never thinner than the bar's
// height. 0 or -5 gives 7, 1% of 300 is 3 and is raised to the height of 4, and 140% gives the
// full 300.
INSTANTIATE_TEST_SUITE_P(Cases, ChargeBarFill,
                         ::testing::Values(FillCase{"Empty", 0, 300, 7, 7},
                                           FillCase{"Negative", -5, 300, 7, 7},
                                           FillCase{"Half", 50, 300, 7, 150},
                                           FillCase{"Over", 140, 300, 7, 300},
                                           FillCase{"Thin", 1, 300, 4, 4}),
                         [](const auto& row) { return std::string(row.param.name); });

// When the supply is offline, the line reads "on battery" even though a wattage is given. When
// online, it shows watts to one decimal with " W in", or a dash when there is no measurement.
TEST(OwnPowerLine, OnBatteryWhateverTheInputSays) {
    EXPECT_EQ(ownPowerLine(true, false, 12.34), QStringLiteral("on battery"));
    EXPECT_EQ(ownPowerLine(true, true, 12.34), QStringLiteral("12.3 W in"));
    EXPECT_EQ(ownPowerLine(true, true, std::nullopt), QStringLiteral("\u2014 W in"));
}

TEST(OwnPowerLine, WithoutABatteryNeverOnBattery) {
    // A desktop with no power supply at all is not "on battery"; nor is one whose mains
    // supply is online and measures nothing.
    EXPECT_EQ(ownPowerLine(false, false, std::nullopt), QString());
    // Online with no measurement and no battery gives an empty line, not a dashed one.
    EXPECT_EQ(ownPowerLine(false, true, std::nullopt), QString());
    EXPECT_EQ(ownPowerLine(false, true, 48.0), QStringLiteral("48.0 W in"));
}

struct NoteCase {
    const char* name;
    BridgeStatus status;
    const char* contains;
    const char* icon;
};
class AccessoriesNote : public ::testing::TestWithParam<NoteCase> {};
// The notes come from the platform text table, so Linux wording is set first, since other tests
// may have switched it. Empty and ready use the info icon. Every failure uses the warning
// triangle. A missing framework quotes the given reason, or falls back to its own sentence when
// the reason is empty.
TEST_P(AccessoriesNote, SaysWhyWhenTheBridgeIsMissing) {
    platform_text::setLinuxWording(true);
    const auto& c = GetParam();
    const QString note = accessoriesNote(c.status);
    EXPECT_TRUE(note.contains(QString::fromUtf8(c.contains))) << note.toStdString();
    EXPECT_EQ(accessoriesNoteIcon(c.status), QString::fromUtf8(c.icon));
}
INSTANTIATE_TEST_SUITE_P(
    Statuses, AccessoriesNote,
    ::testing::Values(
        NoteCase{"Empty", BridgeStatus::of(BridgeStatus::Case::empty),
                 "No connected accessory reports a battery level.", "info.circle"},
        NoteCase{"ReadyButOnlyTheDevice", BridgeStatus::of(BridgeStatus::Case::ready),
                 "No connected accessory", "info.circle"},
        NoteCase{"MissingWithReason",
                 BridgeStatus::frameworkMissing(QStringLiteral("UPower is not running on the system bus")),
                 "can't be shown: UPower is not running on the system bus.",
                 "exclamationmark.triangle.fill"},
        NoteCase{"MissingWithoutReason", BridgeStatus::frameworkMissing({}),
                 "UPower could not be reached", "exclamationmark.triangle.fill"},
        NoteCase{"NotAnswering", BridgeStatus::of(BridgeStatus::Case::controllerUnavailable),
                 "UPower did not answer", "exclamationmark.triangle.fill"},
        NoteCase{"NoList", BridgeStatus::of(BridgeStatus::Case::deviceListMissing),
                 "UPower gave no device list", "exclamationmark.triangle.fill"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace corvane::view
