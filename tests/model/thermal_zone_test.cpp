/*
 * Tests thermal_zone::classify, which puts a sensor name into a ThermalZone by matching zone
 * prefixes at the start of the name's tokens, and the tables that map zones to raw values, display
 * names and icons. Letters, including accented and astral ones, join a token, while spaces,
 * underscores, hyphens, dots, symbols, emoji and combining marks separate tokens. Zones are tried
 * in a fixed order, so a more specific zone such as camera is checked before surface. Names with
 * no matching token, including empty ones, fall to other. friendlyLabel gives a label only for an
 * exact, case-sensitive whole name.
 */
#include "model/thermal_zone.h"

#include "model_test_support.h"

#include <gtest/gtest.h>

#include <set>

using namespace corvane;
using corvane::test::ByLabel;
using thermal_zone::classify;

namespace {

struct ClassifyCase {
    const char* label;
    QString name;
    ThermalZone zone;
};

// Prints just the sensor name, so a failing parameter shows the name rather than the struct's
// bytes.
void PrintTo(const ClassifyCase& c, std::ostream* os) {
    *os << c.name.toStdString();
}

class Classification : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(Classification, PutsSensorInZone) {
    // On failure, the message shows the raw value of the zone that classify actually returned.
    EXPECT_EQ(classify(GetParam().name), GetParam().zone)
        << "zone " << thermal_zone::rawValue(classify(GetParam().name)).toStdString();
}

// "btemp" reaches radio through its prefix, and "sys_chg_temp" reaches charger because the
// underscore starts a new token. The 200-character name shows that a long name is still classified
// by its later token.
INSTANTIATE_TEST_SUITE_P(
    Names, Classification,
    ::testing::Values(
        ClassifyCase{"gasGauge", QStringLiteral("gas gauge battery"), ThermalZone::battery},
        ClassifyCase{"chargerJunction", QStringLiteral("Charger TQ0j"), ThermalZone::charger},
        ClassifyCase{"pmuDie", QStringLiteral("PMU tdie3"), ThermalZone::soc},
        ClassifyCase{"calibration", QStringLiteral("PMU tcal"), ThermalZone::soc},
        ClassifyCase{"nand", QStringLiteral("NAND CH0 temp"), ThermalZone::storage},
        // camera is tried before surface ("back")
        ClassifyCase{"backCamera", QStringLiteral("Back camera"), ThermalZone::camera},
        // display ("backlight") is tried before surface ("back")
        ClassifyCase{"backlight", QStringLiteral("LCD-backlight"), ThermalZone::display},
        ClassifyCase{"wirelessCharger", QStringLiteral("charger wireless"),
                     ThermalZone::wirelessCoil},
        ClassifyCase{"btPrefix", QStringLiteral("btemp"), ThermalZone::radio},
        ClassifyCase{"rear", QStringLiteral("Rear case"), ThermalZone::surface},
        ClassifyCase{"noPrefix", QStringLiteral("TG0B"), ThermalZone::other},
        ClassifyCase{"empty", QString(), ThermalZone::other},
        ClassifyCase{"onlySeparators", QStringLiteral(" _-. "), ThermalZone::other},
        // a prefix must start a token, not sit inside one
        ClassifyCase{"prefixInsideToken", QStringLiteral("xbattery"), ThermalZone::other},
        ClassifyCase{"underscoreSeparates", QStringLiteral("sys_chg_temp"), ThermalZone::charger},
        ClassifyCase{"packageIsBattery", QStringLiteral("Package id 0"), ThermalZone::battery},
        // Unicode letters belong to tokens, other symbols separate them
        ClassifyCase{"accentedLetterJoins", QStringLiteral(u"ébatt"), ThermalZone::other},
        ClassifyCase{"accentedUpperCase", QStringLiteral(u"Température BATT"),
                     ThermalZone::battery},
        // "İ" lower-cases to "i" and a combining dot, which is not a letter and so separates
        ClassifyCase{"fullCaseMapping", QStringLiteral(u"İNAND"), ThermalZone::storage},
        ClassifyCase{"symbolSeparates", QStringLiteral(u"°nand"), ThermalZone::storage},
        // outside the Basic Multilingual Plane: an emoji separates, a letter joins
        ClassifyCase{"emojiSeparates", QStringLiteral(u"\U0001F50Bbatt"), ThermalZone::battery},
        ClassifyCase{"astralLetterJoins", QStringLiteral(u"\U0001D400nand"), ThermalZone::other},
        ClassifyCase{"longAsciiName",
                     QString(200, QLatin1Char('x')) + QStringLiteral(" NVMe"),
                     ThermalZone::storage}),
    ByLabel());

TEST(ThermalZone, RawValuesRoundTripAndRejectOthers) {
    std::set<QString> raws;
    for (ThermalZone zone : thermal_zone::allCases) {
        const QString raw = thermal_zone::rawValue(zone);
        raws.insert(raw);
        EXPECT_EQ(thermal_zone::fromRawValue(raw), zone) << raw.toStdString();
        EXPECT_FALSE(thermal_zone::displayName(zone).isEmpty());
        EXPECT_FALSE(thermal_zone::iconName(zone).isEmpty());
    }
    // Equal sizes mean that no two zones share a raw value.
    EXPECT_EQ(raws.size(), thermal_zone::allCases.size());
    EXPECT_EQ(thermal_zone::rawValue(ThermalZone::wirelessCoil), QStringLiteral("wirelessCoil"));
    // fromRawValue is case-sensitive and rejects partial names and the empty string.
    EXPECT_EQ(thermal_zone::fromRawValue(QStringLiteral("Battery")), std::nullopt);
    EXPECT_EQ(thermal_zone::fromRawValue(QStringLiteral("wireless")), std::nullopt);
    EXPECT_EQ(thermal_zone::fromRawValue(QString()), std::nullopt);
}

TEST(ThermalZone, DisplayNamesAndIcons) {
    EXPECT_EQ(thermal_zone::displayName(ThermalZone::charger), QStringLiteral("Charge IC"));
    EXPECT_EQ(thermal_zone::iconName(ThermalZone::charger), QStringLiteral("bolt.square"));
    EXPECT_EQ(thermal_zone::displayName(ThermalZone::surface), QStringLiteral("Chassis"));
    EXPECT_EQ(thermal_zone::iconName(ThermalZone::radio),
              QStringLiteral("antenna.radiowaves.left.and.right"));
    EXPECT_EQ(thermal_zone::displayName(ThermalZone::other), QStringLiteral("Other sensors"));
}

TEST(ThermalZone, FriendlyLabelsMatchWholeNameExactly) {
    EXPECT_EQ(thermal_zone::friendlyLabel(QStringLiteral("gas gauge battery")),
              QStringLiteral("Battery cell"));
    EXPECT_EQ(thermal_zone::friendlyLabel(QStringLiteral("Charger VQ0u")),
              QStringLiteral("USB-C input voltage"));
    EXPECT_EQ(thermal_zone::friendlyLabel(QStringLiteral("PMU VP0u")),
              QStringLiteral("Battery pack voltage"));
    // A lower-case copy and a trailing space both miss, so the match is on the whole name exactly.
    EXPECT_EQ(thermal_zone::friendlyLabel(QStringLiteral("charger vq0u")), std::nullopt);
    EXPECT_EQ(thermal_zone::friendlyLabel(QStringLiteral("Charger VQ0u ")), std::nullopt);
    EXPECT_EQ(thermal_zone::friendlyLabel(QString()), std::nullopt);
}

} // namespace
