// The update check against a local HTTPS server: every answer the manifest's server may give,
// a redirect to plain HTTP, an oversized body, a server that never answers, and the policy that
// makes no request at all. Also the version rules.
#include "settings/AppUpdateChecker.h"
#include "settings/AppUpdateError.h"
#include "settings/AppVersion.h"
#include "unit/settings/LocalHttpsServer.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// What one run of the checker delivered. The outcome stays empty until the callback runs, so tests
// look at completions before they dereference it.
struct Check {
    std::optional<AppUpdateOutcome> outcome;
    int completions = 0;
    // Set when the callback ran before checkForUpdate() had returned. Callers can rely on that not
    // happening, even when the answer is known at once.
    bool synchronous = false;
};

// Starts a check and runs the event loop until the callback arrives or waitMs has passed. On a
// timeout it returns with completions at 0 and does not fail by itself.
Check runCheck(AppUpdateChecker &checker, int waitMs = 20000) {
    Check check;
    bool returned = false;
    checker.checkForUpdate([&](const AppUpdateOutcome &outcome) {
        // The flag is still false while checkForUpdate() is on the stack, so a callback that finds
        // it false was called from inside that function.
        check.synchronous = !returned;
        check.outcome = outcome;
        ++check.completions;
    });
    returned = true;
    (void)QTest::qWaitFor([&] { return check.completions > 0; }, waitMs);
    QTest::qWait(20); // a second completion would arrive here
    return check;
}

// Turns either kind of outcome into one line, "latest 1.4.2" or "domain: description", so that a
// table can hold successes and errors side by side.
QString describe(const AppUpdateOutcome &outcome) {
    if (const auto *result = std::get_if<AppUpdateCheckResult>(&outcome))
        return QStringLiteral("latest ") + result->latestVersion;
    const Error &error = std::get<Error>(outcome);
    return error.domain + QStringLiteral(": ") + error.localizedDescription;
}

// The server is shared by the whole suite, and its routes and connection count carry over from
// test to test. Each test therefore sets the routes it needs and compares the count with a value
// taken just before. The network session is created anew for each test.
class AppUpdateCheckerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new LocalHttpsServer; }
    static void TearDownTestSuite() { delete server; }

    // Adds the test server's own certificate authority. Without it the TLS handshake fails, which
    // CertificatesAreVerified depends on.
    std::unique_ptr<AppUpdateChecker> checkerFor(const QUrl &url) {
        auto checker = std::make_unique<AppUpdateChecker>(AppUpdatePolicy::website, url, session);
        checker->setAdditionalCertificateAuthorities(server->authority());
        return checker;
    }

    static LocalHttpsServer *server;
    QNetworkAccessManager session;
};

LocalHttpsServer *AppUpdateCheckerTest::server = nullptr;

// Each kind of reply has its own message. Status 204 counts as a success without data, unlike 404,
// and a version that is a number is told apart from one that is absent. White space around the
// version is trimmed, so " 1.4.2\n" is reported as "1.4.2". The huge reply is 5 MiB of spaces
// before a valid object: leading spaces are legal JSON, so it is the size that gets it refused.
TEST_F(AppUpdateCheckerTest, EveryAnswerOfTheServerEndsInOneCompletion) {
    ASSERT_TRUE(server->isReady());
    const auto ok = [](const QByteArray &body) { return LocalHttpsServer::response(200, body); };
    const struct {
        const char *path;
        QByteArray response;
        const char *expected; // the description, or its start for the network's own texts
    } cases[] = {
        {"/good", ok(R"({"version": " 1.4.2\n", "notes": "ignored"})"), "latest 1.4.2"},
        {"/beta", ok(R"({"version": "1.4-beta"})"),
         "Quillet.AppUpdate: The update service returned an invalid version."},
        {"/number", ok(R"({"version": 2})"), "Quillet.JSON: The update service's \"version\" is not text."},
        {"/name", ok(R"({"name": "x"})"), "Quillet.JSON: The update service's reply has no \"version\"."},
        {"/garbage", ok("<html>down for maintenance</html>"),
         "Quillet.JSON: The update service's reply is not valid JSON"},
        {"/missing", LocalHttpsServer::response(404, "not here"),
         "Quillet.AppUpdate: The update service returned HTTP status 404."},
        {"/empty", LocalHttpsServer::response(204, ""), "Quillet.AppUpdate: The update service returned no data."},
        {"/huge", ok(QByteArray(5 * 1024 * 1024, ' ') + R"({"version": "9"})"),
         "Quillet.AppUpdate: The update service returned an invalid response."},
    };
    for (const auto &c : cases) {
        server->route(QString::fromLatin1(c.path), c.response);
        const auto checker = checkerFor(server->url(QString::fromLatin1(c.path)));
        const Check check = runCheck(*checker);
        // Names the path in failures, since the rows share the same checks.
        SCOPED_TRACE(c.path);
        // The outcome is dereferenced below, so a check that never completed has to stop the test
        // here.
        ASSERT_EQ(check.completions, 1);
        EXPECT_FALSE(check.synchronous);
        EXPECT_TRUE(describe(*check.outcome).startsWith(QString::fromUtf8(c.expected)))
            << describe(*check.outcome).toStdString();
    }
}

// The manifest is reached over HTTPS, but its server answers with a 301 to an http address. The
// code must be Qt's InsecureRedirectError, which tells a refused redirect apart from a request
// that failed for some other reason.
TEST_F(AppUpdateCheckerTest, NeverFollowsARedirectToPlainHttp) {
    ASSERT_TRUE(server->isReady());
    server->route(QStringLiteral("/good"), LocalHttpsServer::response(200, R"({"version": "1.0"})"));
    server->route(
        QStringLiteral("/moved"),
        LocalHttpsServer::response(
            301, "", "Location: " + server->url(QStringLiteral("/good"), QStringLiteral("http")).toEncoded() + "\r\n"));
    const auto checker = checkerFor(server->url(QStringLiteral("/moved")));
    const Check check = runCheck(*checker);
    ASSERT_EQ(check.completions, 1);
    const Error *error = std::get_if<Error>(&*check.outcome);
    ASSERT_NE(error, nullptr) << describe(*check.outcome).toStdString();
    EXPECT_EQ(error->code, QNetworkReply::InsecureRedirectError);

    // And a plain-HTTP manifest address is refused before any request.
    const int before = server->connections();
    const auto plain = checkerFor(server->url(QStringLiteral("/good"), QStringLiteral("http")));
    EXPECT_TRUE(std::holds_alternative<Error>(*runCheck(*plain).outcome));
    // An error alone could also come from a failed connection. The unchanged count shows that none
    // was opened.
    EXPECT_EQ(server->connections(), before);
}

// The checker is built directly and not through checkerFor(), so it does not know the server's
// authority. The route would give a valid version, which leaves the certificate as the reason for
// the error.
TEST_F(AppUpdateCheckerTest, CertificatesAreVerified) {
    ASSERT_TRUE(server->isReady());
    server->route(QStringLiteral("/good"), LocalHttpsServer::response(200, R"({"version": "1.0"})"));
    AppUpdateChecker checker(AppUpdatePolicy::website, server->url(QStringLiteral("/good")), session);
    const Check check = runCheck(checker);
    const Error *error = std::get_if<Error>(&*check.outcome);
    ASSERT_NE(error, nullptr) << describe(*check.outcome).toStdString();
    EXPECT_EQ(error->code, QNetworkReply::SslHandshakeFailedError);
}

TEST_F(AppUpdateCheckerTest, GivesUpOnAServerThatNeverAnswers) {
    ASSERT_TRUE(server->isReady());
    const auto checker = checkerFor(server->url(QStringLiteral("/silent")));
    // The limit of 300 ms must stay well below the 10 seconds that runCheck() waits, or the wait
    // would end first and completions would be 0.
    checker->setTimeout(300);
    const Check check = runCheck(*checker, 10000);
    ASSERT_EQ(check.completions, 1);
    EXPECT_TRUE(std::holds_alternative<Error>(*check.outcome)) << describe(*check.outcome).toStdString();
}

// With this policy the address is valid and yet must not be contacted. The refusal still arrives
// through the event loop, so a caller sees the same order of events as with a real reply.
TEST_F(AppUpdateCheckerTest, UnavailableCopiesNeverContactTheWebsite) {
    ASSERT_TRUE(server->isReady());
    const int before = server->connections();
    AppUpdateChecker checker(AppUpdatePolicy::unavailable, server->url(QStringLiteral("/good")), session);
    const Check check = runCheck(checker);
    ASSERT_EQ(check.completions, 1);
    EXPECT_FALSE(check.synchronous);
    EXPECT_EQ(describe(*check.outcome),
              QStringLiteral("Quillet.AppUpdate: Website updates are unavailable for this distribution."));
    EXPECT_EQ(server->connections(), before);
}

// The counter lives outside the inner block because the callback holds a reference to it and must
// not outlive it. The checker is destroyed at the end of the block, while its request is still
// waiting for an answer.
TEST_F(AppUpdateCheckerTest, ACheckerThatGoesAwayDropsItsCheck) {
    ASSERT_TRUE(server->isReady());
    int completions = 0;
    {
        const auto checker = checkerFor(server->url(QStringLiteral("/silent")));
        checker->checkForUpdate([&](const AppUpdateOutcome &) { ++completions; });
        // Gives the request time to get under way, so that the checker goes away in the middle of
        // it.
        QTest::qWait(50);
    }
    // A callback that survived the checker would have to arrive in this time.
    QTest::qWait(100);
    EXPECT_EQ(completions, 0);
}

// A version is a row of plain decimal numbers between dots, with white space around the whole
// ignored. Letters, signs and empty pieces make it invalid, and so does a number too large for
// qulonglong, which must not wrap round.
TEST(AppVersion, ComponentsAndTheNewerRule) {
    EXPECT_EQ(AppVersion::versionComponents(QStringLiteral("1.2.10")), (QList<qulonglong>{1, 2, 10}));
    EXPECT_EQ(AppVersion::versionComponents(QStringLiteral(" 2.0 \n")), (QList<qulonglong>{2, 0}));
    for (const char *bad : {"1.2b", "1..2", "1.2.", "", " ", "-1", "1.+2", "99999999999999999999999"})
        EXPECT_FALSE(AppVersion::versionComponents(QString::fromLatin1(bad))) << bad;

    // Pieces are compared as numbers, so 1.10 is newer than 1.9 because 10 is greater than 9. A
    // missing piece counts as zero: 2.0 equals 2, while 1.2.1 beats 1.2. If either side cannot be
    // read, as with "Unknown", the answer is false and no update is offered.
    const struct {
        const char *latest;
        const char *current;
        bool newer;
    } cases[] = {
        {"1.10", "1.9", true},   {"2.0", "2", false},     {"1.2", "1.3", false},     {"1.2.1", "1.2", true},
        {"1.2", "1.2.0", false}, {"3", "Unknown", false}, {"garbage", "1.0", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AppVersion::isNewerVersion(QString::fromLatin1(c.latest), QString::fromLatin1(c.current)), c.newer)
            << c.latest << " vs " << c.current;
}

} // namespace
