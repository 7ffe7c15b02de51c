/*
 * Table-driven tests of the adapter page's formatting and decision functions, each case a struct
 * holding the input and the expected output. Parameterised suites take their case names from the
 * struct's name field, so the names stay the same from one build to the next. The vendor-name
 * fixture writes a small usb.ids into a temporary directory, points the process-wide search paths
 * at it, and empties them again in TearDown. Thresholds and rounding are pinned by neighbouring
 * cases, such as 0.75 against 0.7499, or 80 against 81 percent.
 */
#include "model/registry_keys.h"
#include "pd_menu_entry.h"
#include "platform/linux/usb_ids.h"
#include "ui/adapter/adapter_rules.h"
#include "ui/components/platform_texts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace corvane::view {
namespace {

using corvane::testing::menuEntry;

// Used where a value is not finite; the cases expect it treated as zero or as unknown, depending
// on the function.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The case names read the AdviceFacts fields, in order, as utilisation, throttling, hold, charge
// percent and wireless rail.
struct AdviceCase {
    const char* name;
    AdviceFacts facts;
    Advice advice;
};
class AdapterAdvice : public ::testing::TestWithParam<AdviceCase> {};
TEST_P(AdapterAdvice, FirstMatchingCauseWins) {
    EXPECT_EQ(adapterAdvice(GetParam().facts), GetParam().advice);
}
// The rows pin the order: throttling beats hold, and hold beats both taper and wireless; unknown
// utilisation means no advice whatever else is set, 0.75 or more means none, and a negative
// reading still counts as under the rating.
INSTANTIATE_TEST_SUITE_P(
    Rows, AdapterAdvice,
    ::testing::Values(
        AdviceCase{"NoUtilisation", {std::nullopt, true, true, 90, true}, Advice::none},
        AdviceCase{"AtThreeQuartersNoAdvice", {0.75, false, false, 50, false}, Advice::none},
        AdviceCase{"JustUnderThreeQuarters", {0.7499, false, false, 50, false}, Advice::underRating},
        AdviceCase{"ThrottlingBeatsHold", {0.2, true, true, 90, true}, Advice::throttled},
        AdviceCase{"HoldBeatsTaper", {0.2, false, true, 90, true}, Advice::onHold},
        AdviceCase{"At80NoTaper", {0.42, false, false, 80, false}, Advice::underRating},
        AdviceCase{"At81Tapers", {0.42, false, false, 81, false}, Advice::tapering},
        AdviceCase{"WirelessRail", {0.42, false, false, 50, true}, Advice::wireless},
        AdviceCase{"UnknownPercent", {0.42, false, false, std::nullopt, false}, Advice::underRating},
        AdviceCase{"NegativeNoise", {-0.03, false, false, 50, false}, Advice::underRating}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(AdapterAdviceText, SpeaksOfTheDeviceNotThePhone) {
    // Linux wording is switched on before any text is read, since the texts checked below depend
    // on it.
    platform_text::setLinuxWording(true);
    EXPECT_TRUE(adviceText(Advice::none).isEmpty());
    for (Advice a : {Advice::throttled, Advice::onHold, Advice::tapering, Advice::wireless,
                     Advice::underRating}) {
        const QString text = adviceText(a);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(QStringLiteral("phone"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Optimized Battery Charging")));
    }
}

struct UtilisationCase {
    const char* name;
    double utilisation;
    const char* text;
    double fraction;
    PaletteColour tint;
};
class Utilisation : public ::testing::TestWithParam<UtilisationCase> {};
TEST_P(Utilisation, TextBarAndTint) {
    const auto& c = GetParam();
    EXPECT_EQ(utilisationText(c.utilisation), QString::fromUtf8(c.text));
    EXPECT_DOUBLE_EQ(utilisationFraction(c.utilisation), c.fraction);
    EXPECT_EQ(utilisationTint(c.utilisation), c.tint);
}
// The tint switches between 0.75 (caution) and 0.76 (cell), while 0.75 already gives no advice
// above; text truncates (0.4299 gives 42%, not 43%), the bar keeps the raw value, and negative or
// NaN input clamps to zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utilisation,
    ::testing::Values(
        UtilisationCase{"ThreeQuartersIsCaution", 0.75, "75%", 0.75, PaletteColour::caution},
        UtilisationCase{"Above", 0.76, "76%", 0.76, PaletteColour::cell},
        UtilisationCase{"TruncatedNotRounded", 0.4299, "42%", 0.4299, PaletteColour::caution},
        UtilisationCase{"Full", 1.0, "100%", 1.0, PaletteColour::cell},
        UtilisationCase{"NegativeNoiseClampsAtZero", -0.03, "0%", 0.0, PaletteColour::caution},
        UtilisationCase{"NotANumber", nan, "0%", 0.0, PaletteColour::caution}),
    [](const auto& row) { return std::string(row.param.name); });

struct RailCase {
    const char* name;
    std::optional<double> volts, amps;
    const char* voltage;
    const char* current;
    const char* power;
};
class RailFigures : public ::testing::TestWithParam<RailCase> {};
TEST_P(RailFigures, PowerOnlyWhenBothAreKnown) {
    const auto& c = GetParam();
    EXPECT_EQ(railFigure(c.volts, QStringLiteral("V")), QString::fromUtf8(c.voltage));
    EXPECT_EQ(railFigure(c.amps, QStringLiteral("A")), QString::fromUtf8(c.current));
    EXPECT_EQ(railPowerText(c.volts, c.amps), QString::fromUtf8(c.power));
}
// Volts and amps take two decimals, power one, and a dash stands for anything unknown or not
// finite; 11.3 × −1.5 = −16.95 shows as −17.0 W, and NaN volts hide the power even though the amps
// are known.
INSTANTIATE_TEST_SUITE_P(
    Cases, RailFigures,
    ::testing::Values(RailCase{"Both", 20.01, 3.2, "20.01 V", "3.20 A", "64.0 W"},
                      RailCase{"VoltageOnly", 5.0, std::nullopt, "5.00 V", "\u2014", "\u2014"},
                      RailCase{"Neither", std::nullopt, std::nullopt, "\u2014", "\u2014", "\u2014"},
                      RailCase{"Discharging", 11.3, -1.5, "11.30 V", "-1.50 A", "-17.0 W"},
                      RailCase{"NotFinite", nan, 1.0, "\u2014", "1.00 A", "\u2014"}),
    [](const auto& row) { return std::string(row.param.name); });

struct ProfileCase {
    const char* name;
    std::int64_t index;
    const char* text;
    const char* watts;
    const char* mark;
};
class ProfileFormatting : public ::testing::TestWithParam<ProfileCase> {};
TEST_P(ProfileFormatting, FixedAsAPointRangesAsARange) {
    // Going by the expected texts, menuEntry takes index, kind, top millivolts, milliamps and,
    // where given, bottom millivolts.
    PropertyDictionary adapter;
    adapter[keys::adapter::pdMenu] = PropertyList{
        menuEntry(1, "fixed", 9000, 2220),
        menuEntry(2, "programmable", 21000, 5000, 3300),
        menuEntry(3, "adjustable", 28000, 5000, 15000),
        menuEntry(4, "variable", 12000, 1500, 5000),
        menuEntry(5, "programmable", 11000, 3000),       // no bottom: shown as fixed
        menuEntry(6, "programmable", 5900, 3000, 5900),  // a range of one point
    };
    const auto& c = GetParam();
    std::int64_t mv = 0, ma = 0;
    for (const auto& e : *adapter[keys::adapter::pdMenu].list()) {
        // Finds the case's entry by index and takes its top voltage and current; for index 9 none
        // matches, so both stay 0 and the texts become 0.0 V × 0.00 A and 0 W.
        if (integerValue(e.dictionary(), keys::adapter::profileIndex) == c.index) {
            mv = *integerValue(e.dictionary(), keys::adapter::profileMaxVoltage);
            ma = *integerValue(e.dictionary(), keys::adapter::profileMaxCurrent);
        }
    }
    const PDProfile profile{c.index, mv, ma};
    // The shape, a point or a range and its kind, comes from the menu dictionary, not from the
    // PDProfile.
    const ProfileShape shape = profileShape(&adapter, c.index);
    EXPECT_EQ(profileText(profile, shape), QString::fromUtf8(c.text));
    EXPECT_EQ(profileWattsText(profile), QString::fromUtf8(c.watts));
    EXPECT_EQ(profileMark(shape.kind), QString::fromUtf8(c.mark));
}
// Watts round the top figures: 9.0 × 2.22 = 19.98 gives 20 W and 5.9 × 3.00 = 17.7 gives 18 W;
// programmable ranges are marked PPS and adjustable ones AVS, while a one-point PPS range shows as
// a point but keeps its mark.
INSTANTIATE_TEST_SUITE_P(
    Menu, ProfileFormatting,
    ::testing::Values(ProfileCase{"Fixed", 1, "9.0 V × 2.22 A", "20 W", ""},
                      ProfileCase{"ProgrammablePowerFromTheTop", 2, "3.3–21.0 V × 5.00 A", "105 W", "PPS"},
                      ProfileCase{"Adjustable", 3, "15.0–28.0 V × 5.00 A", "140 W", "AVS"},
                      ProfileCase{"VariableIsARangeWithoutMark", 4, "5.0–12.0 V × 1.50 A", "18 W", ""},
                      ProfileCase{"ProgrammableWithoutBottom", 5, "11.0 V × 3.00 A", "33 W", ""},
                      ProfileCase{"RangeOfOnePoint", 6, "5.9 V × 3.00 A", "18 W", "PPS"},
                      ProfileCase{"NotInTheMenu", 9, "0.0 V × 0.00 A", "0 W", ""}),
    [](const auto& row) { return std::string(row.param.name); });

struct NameCase {
    const char* name;
    bool kernel;
};
class KernelDeviceNames : public ::testing::TestWithParam<NameCase> {};
// The two functions must agree: handshakeName yields a name exactly when the case does not count
// as a kernel device name.
TEST_P(KernelDeviceNames, AreNotTheChargersName) {
    const QString name = QString::fromUtf8(GetParam().name);
    EXPECT_EQ(isKernelDeviceName(name), GetParam().kernel);
    EXPECT_EQ(handshakeName(name).has_value(), !GetParam().kernel);
}
INSTANTIATE_TEST_SUITE_P(
    Names, KernelDeviceNames,
    ::testing::Values(NameCase{"ucsi-source-psy-USBC000:001", true}, NameCase{"BAT0", true},
                      NameCase{"AC", true}, NameCase{"ADP1", true}, NameCase{"ACAD", true},
                      NameCase{"port0", true}, NameCase{"axp20x-usb", true},
                      NameCase{"cros-ec-charger", true}, NameCase{"hidpp_battery_0", true},
                      NameCase{"tcpm-source-psy-i2c-fusb302", true},
                      NameCase{"65W USB-C PD Charger", false}, NameCase{"NW-65C", false},
                      NameCase{"ADLX65YLC3A", false}, NameCase{"Anker", false}),
    [](const auto& row) {
        // Test names allow only letters, digits and underscores, so "ucsi-source-psy-USBC000:001"
        // becomes "ucsi_source_psy_USBC000_001".
        std::string n = row.param.name;
        for (char& c : n) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

struct TransportCase {
    const char* name;
    bool wireless;
    std::optional<const char*> source;
    const char* text;
};
class Transport : public ::testing::TestWithParam<TransportCase> {};
TEST_P(Transport, FollowsTheSupply) {
    const auto& c = GetParam();
    const auto source = c.source ? std::optional<QString>(QString::fromUtf8(*c.source)) : std::nullopt;
    EXPECT_EQ(transportText(c.wireless, source), QString::fromUtf8(c.text));
}
// Both USB-C spellings read as USB-C and "USB DCP" as USB; no source or an unrecognised one gives
// Wired, and the wireless flag overrides any source.
INSTANTIATE_TEST_SUITE_P(
    Sources, Transport,
    ::testing::Values(TransportCase{"PowerDelivery", false, "USB-C PD", "USB-C"},
                      TransportCase{"TypeC", false, "USB-C", "USB-C"},
                      TransportCase{"UsbA", false, "USB DCP", "USB"},
                      TransportCase{"Barrel", false, "Mains", "Mains"},
                      TransportCase{"Unknown", false, std::nullopt, "Wired"},
                      TransportCase{"OtherWording", false, "AC Power", "Wired"},
                      TransportCase{"WirelessWins", true, "USB-C PD", "Wireless"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Negotiated, VoltsTimesAmps) {
    // 20000 mV and 3250 mA become 20.0 V and 3.25 A; no profile gives no text at all.
    EXPECT_EQ(negotiatedText(PDProfile{3, 20000, 3250}), QStringLiteral("20.0 V × 3.25 A"));
    EXPECT_FALSE(negotiatedText(std::nullopt).has_value());
}

// A small database in the file's own layout: vendors at the line start, their devices
// indented, comments, and the class section that follows the vendor list.
class UsbVendorNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("usb.ids")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The "ffff" line comes after the class section, so it must not resolve as a vendor; the
        // tab-indented device and interface lines must not be taken for vendors either.
        file.write("# comment\n#\n"
                   "17ef  Lenovo\n"
                   "\t7210  a device\n"
                   "\t\t0001  an interface\n"
                   "2d01  Northwind Power\n"
                   "\n"
                   "C 00  (Defined at Interface level)\n"
                   "ffff  not a vendor\n");
        file.close();
        // The missing file comes first in the list, so a path that does not exist has to be
        // skipped for the real database to be found.
        usb_ids::setSearchPaths({dir.filePath(QStringLiteral("missing.ids")),
                                 dir.filePath(QStringLiteral("usb.ids"))});
    }
    void TearDown() override { usb_ids::setSearchPaths({}); }
    QTemporaryDir dir;
};

TEST_F(UsbVendorNames, ResolveTheVendorIdTheReaderLeft) {
    EXPECT_EQ(handshakeManufacturer(QStringLiteral("VID 0x17ef")), QStringLiteral("Lenovo"));
    // Upper-case hex in the id resolves too, so the vendor id is matched without regard to case.
    EXPECT_EQ(handshakeManufacturer(QStringLiteral("VID 0x2D01")), QStringLiteral("Northwind Power"));
    // Unknown to the database, past its vendor list, or not a vendor id: kept as it is.
    EXPECT_EQ(handshakeManufacturer(QStringLiteral("VID 0x1234")), QStringLiteral("VID 0x1234"));
    EXPECT_EQ(handshakeManufacturer(QStringLiteral("VID 0xffff")), QStringLiteral("VID 0xffff"));
    // Text that is not in the "VID 0x" form passes through unchanged, and no manufacturer stays
    // none.
    EXPECT_EQ(handshakeManufacturer(QStringLiteral("Lenovo")), QStringLiteral("Lenovo"));
    EXPECT_FALSE(handshakeManufacturer(std::nullopt).has_value());
}

TEST_F(UsbVendorNames, WithoutADatabaseTheIdStays) {
    // With only a missing path, no database exists and the id is shown as the reader left it.
    usb_ids::setSearchPaths({dir.filePath(QStringLiteral("missing.ids"))});
    EXPECT_EQ(handshakeManufacturer(QStringLiteral("VID 0x17ef")), QStringLiteral("VID 0x17ef"));
}

} // namespace
} // namespace corvane::view
