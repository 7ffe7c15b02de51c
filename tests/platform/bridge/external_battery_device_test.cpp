/*
 * Checks ExternalBatteryDevice's derived values on default-constructed devices whose fields are
 * set by hand. It covers three things: the label for which parts of a set report a charge, the
 * icon name chosen from category, name and the internal flag, and that both equality and std::hash
 * react to a change in any single field. No bus or platform service is involved.
 */
#include "platform/external_battery_device.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace corvane;
using Category = ExternalBatteryDevice::Category;

TEST(ExternalBatteryDevice, PartLabels) {
    // The table expects 0 to give no label at all, 1 to 4 to name single or paired parts, and 5, 7
    // and -1 all to fall to the combined earbuds-and-case label.
    const std::vector<std::pair<std::int64_t, std::optional<QString>>> rows = {
        {0, std::nullopt}, {1, "Left"},           {2, "Right"},          {3, "Left + Right"},
        {4, "Case"},       {5, "Earbuds + Case"}, {7, "Earbuds + Case"}, {-1, "Earbuds + Case"},
    };
    for (const auto& [parts, label] : rows) {
        ExternalBatteryDevice device;
        device.parts = parts;
        EXPECT_EQ(device.partLabel(), label) << "parts " << parts;
    }
}

TEST(ExternalBatteryDevice, IconNames) {
    struct Row {
        Category category;
        const char* name;
        bool internal;
        const char* icon;
    };
    // An internal device gets the phone icon whatever its category or name. Otherwise the category
    // decides, except that headphones and unknown devices fall back to case-insensitive matching
    // on the name. An unknown device whose name matches no word gets plain battery.100.
    const std::vector<Row> rows = {
        {Category::keyboard, "Watch", true, "iphone"},
        {Category::speaker, "x", false, "hifispeaker"},
        {Category::headphone, "My AirPods Pro", false, "airpods"},
        {Category::headphone, "WH-1000XM4", false, "headphones"},
        {Category::watch, "x", false, "applewatch"},
        {Category::batteryCase, "x", false, "battery.100.bolt"},
        {Category::keyboard, "x", false, "keyboard"},
        {Category::trackpad, "x", false, "magictrackpad"},
        {Category::mouse, "MX Master 3", false, "computermouse"},
        {Category::pencil, "x", false, "applepencil"},
        {Category::unknown, "Spare BaTTeRy", false, "battery.100.bolt"},
        {Category::unknown, "MagSafe Pack", false, "battery.100.bolt"},
        {Category::unknown, "Galaxy WATCH 5", false, "applewatch"},
        {Category::unknown, "airPods case", false, "airpods"},
        {Category::unknown, "Watch battery", false, "applewatch"}, // watch is checked first
        {Category::unknown, "MX Master 3", false, "battery.100"},
    };
    for (const Row& row : rows) {
        ExternalBatteryDevice device;
        device.category = row.category;
        device.name = QString::fromUtf8(row.name);
        device.isInternal = row.internal;
        EXPECT_EQ(device.iconName(), QString::fromLatin1(row.icon)) << row.name;
    }
}

TEST(ExternalBatteryDevice, EqualityAndHashTakeEveryField) {
    ExternalBatteryDevice a;
    a.id = QStringLiteral("X#2");
    a.name = QStringLiteral("Buds");
    a.percent = 80;
    a.transport = ExternalBatteryDevice::Transport::wireless;
    a.raw = {{QStringLiteral("percent"), QStringLiteral("80")}};
    ExternalBatteryDevice b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<ExternalBatteryDevice>{}(a), std::hash<ExternalBatteryDevice>{}(b));

    // Each of the six copies differs from a in exactly one field, so each must compare unequal.
    // The set must end with seven distinct hashes, which also needs the variants not to collide
    // with each other.
    std::vector<ExternalBatteryDevice> variants(6, a);
    variants[0].percent.reset();
    variants[1].transport.reset();
    variants[2].raw.clear();
    variants[3].isApproximate = true;
    variants[4].groupName = QStringLiteral("Buds");
    variants[5].parts = 1;
    std::unordered_set<std::size_t> hashes{std::hash<ExternalBatteryDevice>{}(a)};
    for (const auto& v : variants) {
        EXPECT_NE(v, a);
        hashes.insert(std::hash<ExternalBatteryDevice>{}(v));
    }
    EXPECT_EQ(hashes.size(), variants.size() + 1);
}
