/*
 * Tests the privileged helper's charge-limit store. parseStoredLimits must accept only the exact
 * line form that formatStoredLimits writes: name, then end, start and until-full in that order. A
 * format-then-parse round trip must return the same limits. StateDirectory must create its
 * directory and kept file with fixed modes and replace the file whole. The UntrustedState cases
 * build a state tree that is linked, open to writing by others, or oversized. Opening or reading
 * it must then fail with an error and leave every file in the tree as it was.
 */
#include "helper_tree.h"

#include "privileged/charge_limit_store.h"

#include "param_names.h"

#include <sys/stat.h>

namespace corvane::privileged {
namespace {

using test::HelperTree;

// One text handed to parseStoredLimits and whether it must parse; label names the generated test
// through ByLabel.
struct KeptTextCase {
    const char* label;
    const char* text;
    bool readable;
};

class KeptText : public ::testing::TestWithParam<KeptTextCase> {};

TEST_P(KeptText, IsReadOnlyInExactlyTheFormItIsWritten) {
    std::string error;
    const auto limits = parseStoredLimits(GetParam().text, error);
    // The parser's error text is streamed so that a refused case which should have parsed shows
    // why.
    EXPECT_EQ(limits.has_value(), GetParam().readable) << error;
}

// The readable texts cover empty input, a comment, a missing final newline and start written as
// '-' for none. Each rejected text differs from a readable line in one way: a name with '..',
// start above end, end of 0, a missing, reordered or extra field, a flag spelled yes, or the same
// battery twice.
INSTANTIATE_TEST_SUITE_P(
    Helper, KeptText,
    ::testing::Values(
        KeptTextCase{"empty", "", true},
        KeptTextCase{"comment only", "# nothing\n", true},
        KeptTextCase{"one battery", "BAT0 end=80 start=75 until-full=0\n", true},
        KeptTextCase{"no start", "BAT0 end=80 start=- until-full=1\n", true},
        KeptTextCase{"no final newline", "BAT0 end=80 start=75 until-full=0", true},
        KeptTextCase{"two batteries", "BAT0 end=80 start=75 until-full=0\nBAT1 end=90 start=- until-full=0\n", true},
        KeptTextCase{"climbing name", "../x end=80 start=75 until-full=0\n", false},
        KeptTextCase{"start above end", "BAT0 end=80 start=85 until-full=0\n", false},
        KeptTextCase{"end out of range", "BAT0 end=0 start=- until-full=0\n", false},
        KeptTextCase{"field missing", "BAT0 end=80 start=75\n", false},
        KeptTextCase{"fields reordered", "BAT0 start=75 end=80 until-full=0\n", false},
        KeptTextCase{"unknown flag value", "BAT0 end=80 start=75 until-full=yes\n", false},
        KeptTextCase{"extra field", "BAT0 end=80 start=75 until-full=0 path=/etc\n", false},
        KeptTextCase{"battery twice", "BAT0 end=80 start=- until-full=0\nBAT0 end=70 start=- until-full=0\n", false}),
    testing::ByLabel());

TEST(KeptLimits, ReadBackWhatWasWritten) {
    // The second limit has no start and a set until-full flag, so the round trip also covers an
    // absent start and a true flag.
    const std::vector<StoredLimit> limits{{"BAT0", 80, 75, false}, {"BAT1", 60, std::nullopt, true}};
    std::string error;
    EXPECT_EQ(parseStoredLimits(formatStoredLimits(limits), error), limits) << error;
}

TEST(StateDirectory, IsCreatedPrivateAndTheFileReplacedWhole) {
    HelperTree tree;
    std::string error;
    {
        // The state object is destroyed at the end of this block, before the files on disk are
        // inspected.
        const auto state = StateDirectory::open(tree.state(), error);
        ASSERT_TRUE(state) << error;
        ASSERT_TRUE(state->write({{"BAT0", 80, 75, false}}, error)) << error;
        // The second write with other values must leave the newer figures in the kept file, which
        // the search for end=70 start=65 checks.
        ASSERT_TRUE(state->write({{"BAT0", 70, 65, false}}, error)) << error;
    }
    struct stat st {};
    ASSERT_EQ(::stat(tree.state().c_str(), &st), 0);
    // Masking with 07777 keeps the setuid, setgid and sticky bits, so any of those set would also
    // fail the comparison.
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    ASSERT_EQ(::stat(tree.keptFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_NE(HelperTree::read(tree.keptFile()).find("BAT0 end=70 start=65"), std::string::npos);
    // The write must leave no charge-limit.new beside the kept file.
    EXPECT_FALSE(std::filesystem::exists(tree.state() + "/charge-limit.new"));
}

struct UntrustedStateCase {
    const char* label;
    // Lays out the hostile tree before the test takes its snapshot of it.
    std::function<void(const HelperTree&)> build;
};

class UntrustedState : public ::testing::TestWithParam<UntrustedStateCase> {};

TEST_P(UntrustedState, IsNeitherReadNorWritten) {
    HelperTree tree;
    GetParam().build(tree);
    const auto before = tree.contents();
    std::string error;
    const auto state = StateDirectory::open(tree.state(), error);
    // Open may refuse at once; when it succeeds, read must fail instead, and either way the error
    // text must be filled.
    if (state) {
        EXPECT_FALSE(state->read(error));
    }
    EXPECT_FALSE(error.empty());
    // Comparing against the snapshot taken before open means neither open nor read may create,
    // change or remove anything.
    EXPECT_EQ(tree.contents(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Helper, UntrustedState,
    ::testing::Values(
        UntrustedStateCase{"directory is a link",
                           [](const HelperTree& fixture) {
                               std::filesystem::create_directories(fixture.base() + "/elsewhere");
                               // The state path itself becomes a symlink to a real directory under
                               // base.
                               std::filesystem::create_directory_symlink(fixture.base() + "/elsewhere", fixture.state());
                           }},
        UntrustedStateCase{"directory writable by others",
                           [](const HelperTree& fixture) {
                               std::filesystem::create_directories(fixture.state());
                               ::chmod(fixture.state().c_str(), 0777);
                           }},
        UntrustedStateCase{"kept file is a link",
                           [](const HelperTree& fixture) {
                               std::filesystem::create_directories(fixture.state());
                               // The planted file lies outside the state directory and is reached
                               // only through the link at the kept file's path.
                               HelperTree::write(fixture.base() + "/planted", "BAT0 end=1 start=- until-full=0\n");
                               std::filesystem::create_symlink(fixture.base() + "/planted", fixture.keptFile());
                           }},
        UntrustedStateCase{"kept file writable by others",
                           [](const HelperTree& fixture) {
                               std::filesystem::create_directories(fixture.state());
                               HelperTree::write(fixture.keptFile(), "BAT0 end=80 start=- until-full=0\n");
                               ::chmod(fixture.keptFile().c_str(), 0666);
                           }},
        UntrustedStateCase{"kept file too large",
                           [](const HelperTree& fixture) {
                               std::filesystem::create_directories(fixture.state());
                               // 5000 '#' characters form a single comment line, which would
                               // otherwise parse as a readable empty list, so only a size limit
                               // can refuse it.
                               HelperTree::write(fixture.keptFile(), std::string(5000, '#'));
                           }}),
    testing::ByLabel());

} // namespace
} // namespace corvane::privileged
