// The adapter page's handshake and menu over saved device trees, read by the Linux reader.
#include "model/registry_keys.h"
#include "platform/linux/linux_readers.h"
#include "platform/linux/usb_ids.h"
#include "ui/adapter/adapter_rules.h"

#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>

namespace corvane::view {
namespace {

// CORVANE_FIXTURES_DIR is a string literal joined at compile time; each saved tree is read with
// <fixtures>/<name>/sys as the reader's root.
QString fixtureRoot(const char* name) {
    return QStringLiteral(CORVANE_FIXTURES_DIR "/") + QLatin1StringView(name) +
           QStringLiteral("/sys");
}

// The snapshot a tick would build from the tree's battery and adapter.
PowerSnapshot snapshotOf(const QString& root) {
    // The first power source stands for the battery, or none when the tree has none; missing
    // registry properties become an empty dictionary, and the time is fixed at zero since nothing
    // here depends on it.
    auto reader = makeLinuxBatteryReader(root);
    const auto sources = reader->powerSourceList();
    return PowerSnapshot(Timestamp::fromSince2001(0),
                         reader->registryProperties(keys::powerSourceClass)
                             .value_or(PropertyDictionary{}),
                         sources.empty() ? std::nullopt : std::optional(sources.front()),
                         reader->externalAdapterDetails(), {}, reader->chargeStatusDictionary());
}

// The first row with that label wins; a missing row gives an empty QString, so a check against
// QString() also passes when the row is absent.
QString valueOf(const std::vector<LabelledValue>& rows, const char* label) {
    for (const auto& row : rows) {
        if (row.label == QLatin1String(label)) return row.value;
    }
    return {};
}

class FixtureHandshake : public ::testing::Test {
protected:
    // A one-vendor database in the usb.ids layout keeps the manufacturer row independent of the
    // machine's database; the search paths outlive the test, so TearDown sets them back.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile ids(dir.filePath(QStringLiteral("usb.ids")));
        ASSERT_TRUE(ids.open(QIODevice::WriteOnly));
        ids.write("17ef  Lenovo\n\ta526  a charger\n");
        ids.close();
        usb_ids::setSearchPaths({ids.fileName()});
    }
    void TearDown() override { usb_ids::setSearchPaths({}); }
    QTemporaryDir dir;
};

TEST_F(FixtureHandshake, ThinkPadReadsAsTheChargerNotTheDriver) {
    const auto rows = handshakeRows(snapshotOf(fixtureRoot("thinkpad-usbc-pd")));
    for (const auto& row : rows) {
        EXPECT_FALSE(isKernelDeviceName(row.value)) << row.value.toStdString();
    }
    EXPECT_EQ(valueOf(rows, "Name"), QString()); // the kernel's supply name is left out
    EXPECT_EQ(valueOf(rows, "Manufacturer"), QStringLiteral("Lenovo"));
    // The model row is built from the product id as hex, not looked up in the database's device
    // line.
    EXPECT_EQ(valueOf(rows, "Model"), QStringLiteral("PID 0xa526"));
    EXPECT_EQ(valueOf(rows, "Negotiated max"), QStringLiteral("20.0 V × 3.25 A"));
    EXPECT_EQ(valueOf(rows, "Transport"), QStringLiteral("USB-C"));
}

TEST_F(FixtureHandshake, WithoutTheDatabaseTheVendorIdStays) {
    // Pointing the search at a file that does not exist leaves no database, so the manufacturer
    // stays the raw vendor id.
    usb_ids::setSearchPaths({dir.filePath(QStringLiteral("none"))});
    const auto rows = handshakeRows(snapshotOf(fixtureRoot("thinkpad-usbc-pd")));
    EXPECT_EQ(valueOf(rows, "Manufacturer"), QStringLiteral("VID 0x17ef"));
}

// The same adapter with a programmable profile added to its menu: shown as its range.
TEST_F(FixtureHandshake, ProgrammableProfileOfASavedTreeIsARange) {
    namespace fs = std::filesystem;
    // The saved tree is copied into the temporary directory so the fixture stays unchanged;
    // copy_symlinks copies links as links instead of following them.
    const fs::path copy = fs::path(dir.filePath(QStringLiteral("sys")).toStdString());
    fs::copy(fixtureRoot("thinkpad-usbc-pd").toStdString(), copy,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const fs::path pps =
        copy / "class/usb_power_delivery/pd1/source-capabilities/5:programmable_supply";
    fs::create_directories(pps);
    for (const auto& [file, value] : {std::pair{"minimum_voltage", "3300mV\n"},
                                      std::pair{"maximum_voltage", "21000mV\n"},
                                      std::pair{"maximum_current", "3000mA\n"}}) {
        QFile f(QString::fromStdString((pps / file).string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(value);
    }
    const auto rows = profileRows(snapshotOf(QString::fromStdString(copy.string())));
    // Five rows: the tree's four fixed profiles plus the added range; its watts come from the top
    // of the range, 21.0 V × 3.00 A = 63 W.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].text, QStringLiteral("5.0 V × 3.00 A"));
    EXPECT_TRUE(rows[3].active);
    EXPECT_EQ(rows[4].text, QStringLiteral("3.3–21.0 V × 3.00 A"));
    EXPECT_EQ(rows[4].mark, QStringLiteral("PPS"));
    EXPECT_EQ(rows[4].watts, QStringLiteral("63 W"));
}

TEST_F(FixtureHandshake, OtherTreesNameNoKernelDevice) {
    // Each of these trees goes through the same reader and snapshot, and no handshake row may show
    // a kernel supply name.
    for (const char* tree : {"framework-cros-ec", "pinephone-axp20x", "desktop-no-battery"}) {
        for (const auto& row : handshakeRows(snapshotOf(fixtureRoot(tree)))) {
            EXPECT_FALSE(isKernelDeviceName(row.value)) << tree << ": " << row.value.toStdString();
        }
    }
}

} // namespace
} // namespace corvane::view
