/*
 * Runs the privileged charge-limit helper against temporary sysfs and state trees built by
 * HelperTree, and records its messages in a RecordingJournal. Each refusal case starts from a
 * ThinkPad-like BAT0 and adds one twist to the tree. The helper must then return refused, leave
 * every file unchanged, create no kept file and log exactly one line starting with "refused: ".
 * Further tests cover set writing current or older threshold names and the kept file, apply-stored
 * restoring kept limits, and full-once lifting the limit to 100 until the battery is full.
 */
#include "helper_tree.h"

#include "privileged/charge_limit_battery.h"
#include "privileged/charge_limit_store.h"

#include "param_names.h"

#include <functional>

namespace corvane::privileged {
namespace {

using test::HelperTree;
using test::RecordingJournal;

// Builds a set command; leaving start empty asks for the end threshold only.
Command setCommand(std::string battery, int end, std::optional<int> start = std::nullopt) {
    return Command{Command::Mode::set, std::move(battery), end, start};
}

// ----------------------------------------------------------------------------------------
// Refusals: whatever the tree or the request, a refusal writes nothing anywhere.

struct RefusalCase {
    const char* label;
    // Adds the case's hazard after BAT0 exists; it takes the tree as const, which works because
    // HelperTree's builders are const members.
    std::function<void(const HelperTree&)> build;
    Command command;
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, WritesNothingAndSaysWhy) {
    const auto& c = GetParam();
    // Each case starts from a valid BAT0, so a refusal never comes just from an empty class.
    HelperTree tree;
    tree.addThinkPadBattery();
    c.build(tree);
    // Taken after the case's own setup, so any later difference can only come from the helper.
    const auto before = tree.contents();

    RecordingJournal journal;
    EXPECT_EQ(run(c.command, tree.roots(), journal), Outcome::refused) << journal.all();
    EXPECT_EQ(tree.contents(), before);
    // No kept file may appear, or a refused request would be reapplied by later restores.
    EXPECT_FALSE(std::filesystem::exists(tree.keptFile()));
    // Exactly one line: a refusal logs its reason once and no partial done line.
    ASSERT_EQ(journal.lines.size(), 1u);
    // rfind starting at position 0 can only match at the front, so a result of 0 means the line
    // begins with the prefix.
    EXPECT_EQ(journal.lines.front().rfind("refused: ", 0), 0u) << journal.all();
}

// For cases that need nothing beyond the default BAT0.
void nothingMore(const HelperTree&) {}

// A directory outside the sysfs root that looks like a battery, linked into the class.
void linkOutsideBattery(const HelperTree& tree) {
    const std::string outside = tree.base() + "/outside/EVIL";
    std::filesystem::create_directories(outside);
    HelperTree::write(outside + "/type", "Battery\n");
    HelperTree::write(outside + "/charge_control_end_threshold", "100\n");
    // The subsystem link points back at the class, so only the device's real location outside
    // sysfs/devices gives it away.
    std::filesystem::create_directory_symlink(tree.classDir(), outside + "/subsystem");
    std::filesystem::create_directory_symlink(outside, tree.classDir() + "/EVIL");
}

// BAT0 is the fixture's battery, already at end 100, so a full-once on it has no limit to lift;
// BAT9 and BAT7 never exist.
INSTANTIATE_TEST_SUITE_P(
    Helper, Refusal,
    ::testing::Values(
        RefusalCase{"no such battery", nothingMore, setCommand("BAT9", 80, 75)},
        RefusalCase{"name climbing out of the class", nothingMore, setCommand("../BAT0", 80)},
        RefusalCase{"name naming the class itself", nothingMore, setCommand("..", 80)},
        RefusalCase{"a charger, not a battery",
                    [](const HelperTree& fixture) {
                        // A Mains supply that has a threshold file: having the attribute is not
                        // enough when the type is not Battery.
                        fixture.addSupply("AC", {{"type", "Mains"}, {"charge_control_end_threshold", "100"}});
                    },
                    setCommand("AC", 80)},
        RefusalCase{"class entry linking outside the devices", linkOutsideBattery,
                    setCommand("EVIL", 80)},
        RefusalCase{"class entry under another name",
                    [](const HelperTree& fixture) {
                        // ALIAS resolves to BAT0's device, whose directory name differs from the
                        // name requested.
                        std::filesystem::create_directory_symlink(
                            std::filesystem::canonical(fixture.classDir() + "/BAT0"),
                            fixture.classDir() + "/ALIAS");
                    },
                    setCommand("ALIAS", 80)},
        RefusalCase{"device of another class",
                    [](const HelperTree& fixture) {
                        // The device is made under the hwmon class, so its subsystem link points
                        // there even once it is also linked into power_supply.
                        fixture.addSupply("hwmon3", {{"type", "Battery"}, {"charge_control_end_threshold", "100"}},
                                    "hwmon");
                        std::filesystem::create_directory_symlink(
                            std::filesystem::canonical(fixture.sysfs() + "/class/hwmon/hwmon3"),
                            fixture.classDir() + "/hwmon3");
                    },
                    setCommand("hwmon3", 80)},
        RefusalCase{"class entry that is a plain directory",
                    [](const HelperTree& fixture) {
                        // A real directory instead of a link into devices, unlike every entry the
                        // fixture builds for the kernel's layout.
                        std::filesystem::create_directories(fixture.classDir() + "/FLAT");
                        HelperTree::write(fixture.classDir() + "/FLAT/type", "Battery\n");
                        HelperTree::write(fixture.classDir() + "/FLAT/charge_control_end_threshold", "100\n");
                    },
                    setCommand("FLAT", 80)},
        RefusalCase{"threshold that is a link to another file",
                    [](const HelperTree& fixture) {
                        // contents() reads the victim as a regular file but skips the symlink, so
                        // the check shows the victim's text survives.
                        HelperTree::write(fixture.base() + "/victim", "keep me\n");
                        fixture.addSupply("BAT1", {{"type", "Battery"}});
                        std::filesystem::create_symlink(
                            fixture.base() + "/victim", fixture.batteryFile("BAT1", "charge_control_end_threshold"));
                    },
                    setCommand("BAT1", 80)},
        RefusalCase{"battery without a limit",
                    [](const HelperTree& fixture) {
                        // A battery with no threshold attribute at all, only a type and a
                        // capacity.
                        fixture.addSupply("BAT1", {{"type", "Battery"}, {"capacity", "50"}});
                    },
                    setCommand("BAT1", 80)},
        RefusalCase{"start asked of a battery with an end only",
                    [](const HelperTree& fixture) {
                        // Only an end attribute exists, so the requested start of 75 cannot be
                        // written.
                        fixture.addSupply("BAT1", {{"type", "Battery"}, {"charge_control_end_threshold", "100"}});
                    },
                    setCommand("BAT1", 80, 75)},
        RefusalCase{"end below the start the driver holds",
                    [](const HelperTree& fixture) {
                        // BAT0 now holds a start of 85; an end of 80 would sit below it, so the
                        // request is refused.
                        HelperTree::write(fixture.batteryFile("BAT0", "charge_control_start_threshold"), "85\n");
                    },
                    setCommand("BAT0", 80)},
        RefusalCase{"full charge with no limit to lift", nothingMore,
                    Command{Command::Mode::fullOnce, "BAT0", 100, std::nullopt}},
        RefusalCase{"full charge of a missing battery", nothingMore,
                    Command{Command::Mode::fullOnce, "BAT7", 100, std::nullopt}}),
    testing::ByLabel());

// Each string leads to BAT0 when joined as a path, yet each is refused for its form alone, always
// with the same message.
TEST(BatteryDirectory, RefusesANameThatIsNoSupplyNameEvenWhenSuchAPathExists) {
    HelperTree tree;
    tree.addThinkPadBattery();
    for (const char* name : {"../power_supply/BAT0", "./BAT0", "BAT0/", ""}) {
        std::string error;
        EXPECT_FALSE(BatteryDirectory::open(tree.sysfs(), name, error)) << name;
        EXPECT_EQ(error, "not a battery name");
    }
}

// ----------------------------------------------------------------------------------------
// Writes

TEST(SetLimit, WritesBothThresholdsAndKeepsThem) {
    HelperTree tree;
    tree.addThinkPadBattery();
    RecordingJournal journal;

    // BAT0 starts with both threshold pairs at 0 and 100; the set writes 80 and 75.
    ASSERT_EQ(run(setCommand("BAT0", 80, 75), tree.roots(), journal), Outcome::done) << journal.all();

    EXPECT_EQ(HelperTree::read(tree.batteryFile("BAT0", "charge_control_end_threshold")), "80\n");
    EXPECT_EQ(HelperTree::read(tree.batteryFile("BAT0", "charge_control_start_threshold")), "75\n");
    // The older names are the same setting in thinkpad_acpi; only the current ones are written.
    EXPECT_EQ(HelperTree::read(tree.batteryFile("BAT0", "charge_stop_threshold")), "100\n");
    // The kept line stores end, start and until-full=0, the flag that full-once later sets.
    EXPECT_NE(HelperTree::read(tree.keptFile()).find("BAT0 end=80 start=75 until-full=0\n"),
              std::string::npos);
    // A single done line names both thresholds and marks the limit as kept.
    EXPECT_EQ(journal.lines, std::vector<std::string>{
                                 "done: BAT0: charging stops at 80 %, resumes below 75 % (kept)"});
}

// Only charge_start_threshold and charge_stop_threshold exist here, so the helper writes 90 to
// stop and 85 to start on those.
TEST(SetLimit, WritesTheOlderAttributeNamesWhereTheyAreAllTheDriverHas) {
    HelperTree tree;
    tree.addSupply("BAT0", {{"type", "Battery"},
                            {"charge_start_threshold", "40"},
                            {"charge_stop_threshold", "50"}});
    RecordingJournal journal;

    ASSERT_EQ(run(setCommand("BAT0", 90, 85), tree.roots(), journal), Outcome::done) << journal.all();

    EXPECT_EQ(HelperTree::read(tree.batteryFile("BAT0", "charge_stop_threshold")), "90\n");
    EXPECT_EQ(HelperTree::read(tree.batteryFile("BAT0", "charge_start_threshold")), "85\n");
}

// After the runs for BAT0, BAT1 and BAT0 again, BAT0's 60/50 replaces its earlier 80/75 in place,
// and BAT1's end-only 90 is left as it was.
TEST(SetLimit, ReplacesTheKeptLineOfTheSameBatteryAndLeavesOthers) {
    HelperTree tree;
    tree.addThinkPadBattery("BAT0");
    tree.addThinkPadBattery("BAT1");
    RecordingJournal journal;
    ASSERT_EQ(run(setCommand("BAT0", 80, 75), tree.roots(), journal), Outcome::done);
    ASSERT_EQ(run(setCommand("BAT1", 90), tree.roots(), journal), Outcome::done);
    ASSERT_EQ(run(setCommand("BAT0", 60, 50), tree.roots(), journal), Outcome::done);

    std::string error;
    const auto state = StateDirectory::open(tree.state(), error);
    ASSERT_TRUE(state) << error;
    const auto kept = state->read(error);
    ASSERT_TRUE(kept) << error;
    // BAT1 was set without a start, so its start reads back empty; BAT0 keeps its place ahead of
    // BAT1.
    EXPECT_EQ(*kept, (std::vector<StoredLimit>{{"BAT0", 60, 50, false}, {"BAT1", 90, std::nullopt, false}}));
}

TEST(SetLimit, AMalformedKeptFileIsAFailureAndNothingIsWritten) {
    HelperTree tree;
    tree.addThinkPadBattery();
    std::filesystem::create_directories(tree.state());
    // The line lacks the until-full field, so the kept file cannot be parsed.
    HelperTree::write(tree.keptFile(), "BAT0 end=80 start=75\n");
    const auto before = tree.contents();
    RecordingJournal journal;

    // The helper fails instead of overwriting the file it could not read, and the thresholds also
    // stay at 100.
    EXPECT_EQ(run(setCommand("BAT0", 70, 65), tree.roots(), journal), Outcome::failed);
    EXPECT_EQ(tree.contents(), before);
}

// ----------------------------------------------------------------------------------------
// Boot and resume

TEST(ApplyStored, WritesTheKeptLimitAgainAfterTheFirmwareForgotIt) {
    HelperTree tree;
    tree.addThinkPadBattery();
    std::filesystem::create_directories(tree.state());
    // The comment line is skipped and the BAT0 entry is written again to the current attribute
    // names.
    HelperTree::write(tree.keptFile(), "# kept\nBAT0 end=80 start=75 until-full=0\n");
    RecordingJournal journal;

    // A default-built Command runs as apply-stored.
    ASSERT_EQ(run(Command{}, tree.roots(), journal), Outcome::done) << journal.all();

    EXPECT_EQ(HelperTree::read(tree.batteryFile("BAT0", "charge_control_end_threshold")), "80\n");
    EXPECT_EQ(HelperTree::read(tree.batteryFile("BAT0", "charge_control_start_threshold")), "75\n");
    EXPECT_EQ(journal.lines, std::vector<std::string>{
                                 "done: BAT0: charging stops at 80 %, resumes below 75 % (restored)"});
}

TEST(ApplyStored, WithNothingKeptWritesNothing) {
    HelperTree tree;
    tree.addThinkPadBattery();
    const auto before = tree.contents();
    RecordingJournal journal;

    // Without a kept file, apply-stored still ends done, and every file keeps the text it had.
    EXPECT_EQ(run(Command{}, tree.roots(), journal), Outcome::done);
    for (const auto& [path, text] : before) {
        EXPECT_EQ(HelperTree::read(path), text) << path;
    }
}

// BAT1 is listed first but does not exist; BAT0 is still applied, and the run as a whole reports
// failed with BAT1's refusal in the journal.
TEST(ApplyStored, AppliesTheBatteriesThatAreThereAndReportsTheMissingOne) {
    HelperTree tree;
    tree.addThinkPadBattery("BAT0");
    std::filesystem::create_directories(tree.state());
    HelperTree::write(tree.keptFile(), "BAT1 end=60 start=55 until-full=0\nBAT0 end=80 start=75 until-full=0\n");
    RecordingJournal journal;

    EXPECT_EQ(run(Command{}, tree.roots(), journal), Outcome::failed);
    EXPECT_EQ(HelperTree::read(tree.batteryFile("BAT0", "charge_control_end_threshold")), "80\n");
    EXPECT_NE(journal.all().find("refused: no power supply named BAT1"), std::string::npos) << journal.all();
}

TEST(FullOnce, LiftsTheLimitUntilTheBatteryIsFullThenReturnsToIt) {
    HelperTree tree;
    tree.addThinkPadBattery();
    RecordingJournal journal;
    const auto end = tree.batteryFile("BAT0", "charge_control_end_threshold");
    const auto start = tree.batteryFile("BAT0", "charge_control_start_threshold");
    // A kept 80/75 limit comes first, so full-once has a limit to return to.
    ASSERT_EQ(run(setCommand("BAT0", 80, 75), tree.roots(), journal), Outcome::done);

    ASSERT_EQ(run(Command{Command::Mode::fullOnce, "BAT0", 100, std::nullopt}, tree.roots(), journal),
              Outcome::done)
        << journal.all();
    EXPECT_EQ(HelperTree::read(end), "100\n");
    // Start becomes 99, one below the lifted end of 100, so start stays below end.
    EXPECT_EQ(HelperTree::read(start), "99\n");
    // The kept limit stays 80/75; only until-full flips to 1.
    EXPECT_NE(HelperTree::read(tree.keptFile()).find("BAT0 end=80 start=75 until-full=1\n"), std::string::npos);

    // A resume before the battery is full keeps it lifted.
    ASSERT_EQ(run(Command{}, tree.roots(), journal), Outcome::done);
    // Status is still Not charging at capacity 80, so apply-stored keeps the lift.
    EXPECT_EQ(HelperTree::read(end), "100\n");

    // Once full, the kept limit is back and the lift is over.
    HelperTree::write(tree.batteryFile("BAT0", "status"), "Full\n");
    // With status Full and capacity 100, the next apply-stored writes the kept 80/75 back and
    // clears the flag.
    HelperTree::write(tree.batteryFile("BAT0", "capacity"), "100\n");
    ASSERT_EQ(run(Command{}, tree.roots(), journal), Outcome::done);
    EXPECT_EQ(HelperTree::read(end), "80\n");
    EXPECT_EQ(HelperTree::read(start), "75\n");
    EXPECT_NE(HelperTree::read(tree.keptFile()).find("BAT0 end=80 start=75 until-full=0\n"), std::string::npos);
}

TEST(FullOnce, ReturnsToALimitTheFirmwareHeldWhenNoneWasKept) {
    HelperTree tree;
    // No kept file exists here; the device holds only an end threshold of 60.
    tree.addSupply("BAT0", {{"type", "Battery"}, {"status", "Not charging"}, {"capacity", "60"},
                            {"charge_control_end_threshold", "60"}});
    RecordingJournal journal;

    ASSERT_EQ(run(Command{Command::Mode::fullOnce, "BAT0", 100, std::nullopt}, tree.roots(), journal),
              Outcome::done)
        << journal.all();
    EXPECT_EQ(HelperTree::read(tree.batteryFile("BAT0", "charge_control_end_threshold")), "100\n");
    // The firmware's end of 60 is kept as the limit to return to, with start=- because no start
    // was read.
    EXPECT_NE(HelperTree::read(tree.keptFile()).find("BAT0 end=60 start=- until-full=1\n"), std::string::npos);
}

} // namespace
} // namespace corvane::privileged
