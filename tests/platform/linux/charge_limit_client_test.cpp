/*
 * Tests the charge-limit layer for Linux. They cover three pure functions: one turns a request
 * into helper arguments, one maps an exit status and its output to a reply, and one reads the
 * kept-limits file. They also run the client against a fake pkexec. Table-driven suites feed rows
 * through helperArguments and replyFor. The client tests connect to finished, issue one request
 * and spin until a reply arrives.
 */
#include "platform/linux/charge_limit_client.h"

#include "fake_pkexec.h"
#include "param_names.h"
#include "wait_until.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane {
namespace {

using Kind = ChargeLimitRequest::Kind;

// Each row pairs a request with the exact helper argument list, or with nullopt when
// helperArguments must reject the request; label names the generated test through ByLabel.
struct ArgumentsCase {
    const char* label;
    ChargeLimitRequest request;
    std::optional<QStringList> arguments;
};

class HelperArguments : public ::testing::TestWithParam<ArgumentsCase> {};

// Comparing the two optionals checks accepted and rejected requests in one assertion, so a
// rejected row also fails if any list comes back.
TEST_P(HelperArguments, AreWhatTheHelperAcceptsOrNothing) {
    EXPECT_EQ(helperArguments(GetParam().request), GetParam().arguments);
}

const QString kBat0 = QStringLiteral("BAT0");

// The rejected rows fix these rules: start equal to end (80, 80) is refused, end 101 and start 0
// are out of range, a name containing a path is refused, and full-once needs a battery. applyKept
// needs no battery and yields only "apply-stored".
INSTANTIATE_TEST_SUITE_P(
    ChargeLimit, HelperArguments,
    ::testing::Values(
        ArgumentsCase{"end and start", {Kind::set, kBat0, 80, 75},
                      QStringList{"set", "BAT0", "80", "75"}},
        ArgumentsCase{"end only", {Kind::set, kBat0, 100, std::nullopt}, QStringList{"set", "BAT0", "100"}},
        ArgumentsCase{"full once", {Kind::fullOnce, kBat0, 100, std::nullopt}, QStringList{"full-once", "BAT0"}},
        ArgumentsCase{"kept limits", {Kind::applyKept, {}, 100, std::nullopt}, QStringList{"apply-stored"}},
        ArgumentsCase{"start at end", {Kind::set, kBat0, 80, 80}, std::nullopt},
        ArgumentsCase{"end out of range", {Kind::set, kBat0, 101, std::nullopt}, std::nullopt},
        ArgumentsCase{"start out of range", {Kind::set, kBat0, 80, 0}, std::nullopt},
        ArgumentsCase{"path for a name", {Kind::set, QStringLiteral("../BAT0"), 80, std::nullopt}, std::nullopt},
        ArgumentsCase{"no battery", {Kind::fullOnce, {}, 100, std::nullopt}, std::nullopt}),
    testing::ByLabel());

// One row per exit outcome: the helper's exit code, whether the process crashed, and the outcome
// replyFor must derive from them.
struct ExitCase {
    const char* label;
    int code;
    bool crashed;
    ChargeLimitOutcome outcome;
};

class ExitStatus : public ::testing::TestWithParam<ExitCase> {};

// Every row gets the output "first\nlast line\n" and expects detail "last line", crashed row
// included, so detail is taken from the last non-empty line whatever the outcome.
TEST_P(ExitStatus, TellsARefusalFromAFailureFromADeniedPassword) {
    const auto reply = replyFor(GetParam().code, GetParam().crashed, QStringLiteral("first\nlast line\n"));
    EXPECT_EQ(reply.outcome, GetParam().outcome);
    EXPECT_EQ(reply.detail, QStringLiteral("last line"));
}

// Codes 126 and 127 both mean notAuthorised; 1 is not one of the known codes and becomes failed; a
// crash turns even exit code 0 into failed.
INSTANTIATE_TEST_SUITE_P(
    ChargeLimit, ExitStatus,
    ::testing::Values(ExitCase{"done", 0, false, ChargeLimitOutcome::done},
                      ExitCase{"refused", 2, false, ChargeLimitOutcome::refused},
                      ExitCase{"failed", 3, false, ChargeLimitOutcome::failed},
                      ExitCase{"dialog dismissed", 126, false, ChargeLimitOutcome::notAuthorised},
                      ExitCase{"cannot authenticate", 127, false, ChargeLimitOutcome::notAuthorised},
                      ExitCase{"unknown status", 1, false, ChargeLimitOutcome::failed},
                      ExitCase{"crashed", 0, true, ChargeLimitOutcome::failed}),
    testing::ByLabel());

using testing::FakePkexec;

// The handler is connected before request() so that a reply emitted during the call is still
// caught; if waitUntil gives up, the result stays empty.
std::optional<ChargeLimitReply> runRequest(ChargeLimitClient& client, const ChargeLimitRequest& request) {
    std::optional<ChargeLimitReply> reply;
    QObject::connect(&client, &ChargeLimitClient::finished, [&](const ChargeLimitReply& r) { reply = r; });
    client.request(request);
    testing::waitUntil([&] { return reply.has_value(); });
    return reply;
}

// The recorded arguments show pkexec gets the helper path followed only by the request's own
// arguments, and busy() is false once finished has fired.
TEST(ChargeLimitClient, StartsTheInstalledHelperThroughPkexecWithTheRequestAlone) {
    FakePkexec pkexec(0);
    ChargeLimitClient client(pkexec.program, pkexec.helper, true);
    const auto reply = runRequest(client, {Kind::set, kBat0, 80, 75});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->outcome, ChargeLimitOutcome::done);
    EXPECT_EQ(reply->detail, QStringLiteral("BAT0: charging stops at 80 %"));
    EXPECT_EQ(pkexec.arguments(), (QStringList{pkexec.helper, "set", "BAT0", "80", "75"}));
    EXPECT_FALSE(client.busy());
}

TEST(ChargeLimitClient, ReportsADismissedPasswordDialog) {
    FakePkexec pkexec(126);
    ChargeLimitClient client(pkexec.program, pkexec.helper, true);
    const auto reply = runRequest(client, {Kind::fullOnce, kBat0, 100, std::nullopt});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->outcome, ChargeLimitOutcome::notAuthorised);
}

// Each client here must answer without launching anything: copied=false gives notThisMachine,
// start 90 above end 80 is refused, and a missing helper or an empty pkexec path gives
// notInstalled. The empty argument record at the end proves the fake never ran.
TEST(ChargeLimitClient, NeverStartsTheHelperForACopiedTreeOrAMalformedRequest) {
    FakePkexec pkexec(0);
    ChargeLimitClient copied(pkexec.program, pkexec.helper, false);
    EXPECT_EQ(copied.unavailable(), ChargeLimitOutcome::notThisMachine);
    EXPECT_EQ(runRequest(copied, {Kind::set, kBat0, 80, 75})->outcome, ChargeLimitOutcome::notThisMachine);

    ChargeLimitClient live(pkexec.program, pkexec.helper, true);
    EXPECT_EQ(runRequest(live, {Kind::set, kBat0, 80, 90})->outcome, ChargeLimitOutcome::refused);

    ChargeLimitClient noHelper(pkexec.program, pkexec.helper + QStringLiteral(".absent"), true);
    EXPECT_EQ(noHelper.unavailable(), ChargeLimitOutcome::notInstalled);
    ChargeLimitClient noPkexec(QString(), pkexec.helper, true);
    EXPECT_EQ(runRequest(noPkexec, {Kind::set, kBat0, 80, 75})->outcome, ChargeLimitOutcome::notInstalled);

    EXPECT_TRUE(pkexec.arguments().isEmpty());
}

// The format: lines starting with '#' are skipped, and each battery has one line with end=, start=
// ('-' for none) and until-full= 0 or 1. An unlisted battery or a missing file reads as nullopt.
TEST(KeptChargeLimit, IsReadForTheBatteryAskedAndNothingFromAMalformedFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("charge-limit"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# kept\nBAT0 end=80 start=75 until-full=1\nBAT1 end=60 start=- until-full=0\n");
    f.close();
    EXPECT_EQ(readKeptChargeLimit(path, kBat0), (KeptChargeLimit{80, 75, true}));
    EXPECT_EQ(readKeptChargeLimit(path, QStringLiteral("BAT1")), (KeptChargeLimit{60, std::nullopt, false}));
    EXPECT_EQ(readKeptChargeLimit(path, QStringLiteral("BAT2")), std::nullopt);
    EXPECT_EQ(readKeptChargeLimit(dir.filePath(QStringLiteral("absent")), kBat0), std::nullopt);

    // Rewrites the file with a line lacking start and until-full, which must make the whole read
    // return nothing rather than a partial limit.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("BAT0 end=80\n");
    f.close();
    EXPECT_EQ(readKeptChargeLimit(path, kBat0), std::nullopt);
}

} // namespace
} // namespace corvane
