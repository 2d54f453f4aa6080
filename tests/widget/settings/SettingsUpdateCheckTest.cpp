// The sidebar footer: the links and version always, the update check only for website copies.
#include "SettingsFixture.h"
#include "settings/AppLinkButton.h"
#include "settings/AppUpdateChecker.h"
#include "settings/AppUpdateError.h"
#include "settings/SettingsSidebarFooter.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace settingstest;

namespace {

class UpdateCheckTest : public ::testing::Test {
protected:
    // Declared before the footer, which is constructed with the checker, opener and failure
    // presenter held here.
    SettingsServices services;
    SettingsSidebarFooter footer{AppUpdatePolicy::website, services.checker, QStringLiteral("1.4.0"), services.opener,
                                 services.failures};

    QString status() const { return footer.appUpdateStatusLabel()->text(); }
    // Visibility is asked relative to the footer because these tests do not show it on screen,
    // where plain isVisible() would be false even for a button that is not hidden.
    bool downloadShown() const { return footer.downloadNewVersionButton()->isVisibleTo(&footer); }
    // Runs one whole check, from click to answer. The button must be disabled while the request is
    // pending and enabled again afterwards, whatever the outcome. Exactly one request may be
    // waiting, so earlier ones have to be completed first. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    void check(const AppUpdateOutcome &outcome) {
        footer.checkForNewVersionButton()->click();
        EXPECT_FALSE(footer.checkForNewVersionButton()->isEnabled());
        EXPECT_EQ(status(), QStringLiteral("Checking for updates…"));
        ASSERT_EQ(services.checker.pending.size(), 1);
        services.checker.complete(outcome);
        EXPECT_TRUE(footer.checkForNewVersionButton()->isEnabled());
    }
};

TEST_F(UpdateCheckTest, SameVersionIsUpToDateAndDownloadSaysThereIsNothingNewer) {
    EXPECT_FALSE(footer.appUpdateStatusLabel()->isVisibleTo(&footer));
    // "1.4" and the running "1.4.0" count as the same version, so a missing last part must compare
    // as zero.
    check(AppUpdateCheckResult{QStringLiteral("1.4")});
    EXPECT_EQ(status(), QStringLiteral("You’re up to date."));
    EXPECT_TRUE(footer.appUpdateStatusLabel()->isVisibleTo(&footer));
    EXPECT_FALSE(downloadShown());
    // The button is hidden at this point, so the method is called directly. It must explain itself
    // in the status text and open nothing.
    footer.downloadNewVersion();
    EXPECT_EQ(status(), QStringLiteral("No newer version is available to download."));
    EXPECT_TRUE(services.opener.opened.isEmpty());
}

TEST_F(UpdateCheckTest, NewerVersionOffersTheDownloadPage) {
    // Version parts compare as numbers: 10 is greater than 4, so 1.10.0 is newer than 1.4.0.
    // Comparing text would put "1.10.0" before "1.4.0" and miss the update.
    check(AppUpdateCheckResult{QStringLiteral("1.10.0")});
    EXPECT_EQ(status(), QStringLiteral("New version 1.10.0 is available."));
    ASSERT_TRUE(downloadShown());
    EXPECT_TRUE(footer.downloadNewVersionButton()->isEnabled());
    footer.downloadNewVersionButton()->click();
    EXPECT_EQ(services.opener.opened, QList<QUrl>{AppUpdateChecker::downloadUrl()});

    // From here on the opener refuses, which has to show up in the status line.
    services.opener.accepts = false;
    footer.downloadNewVersionButton()->click();
    EXPECT_EQ(status(), QStringLiteral("The download link could not be opened."));

    // A new check starts without the old answer's download.
    footer.checkForNewVersionButton()->click();
    EXPECT_FALSE(downloadShown());
    // This check ends in an error, so it supplies no version. The 1.10.0 found earlier must not be
    // offered again by the call below.
    services.checker.complete(AppUpdateErrors::make(AppUpdateError::invalidVersion));
    footer.downloadNewVersion();
    EXPECT_EQ(status(), QStringLiteral("No newer version is available to download."));
}

TEST_F(UpdateCheckTest, FailureShowsTheErrorsDescription) {
    const Error error = AppUpdateErrors::make(AppUpdateError::serverReturned, 404);
    check(error);
    EXPECT_EQ(status(), QStringLiteral("Could not check for updates: ") + error.localizedDescription);
    EXPECT_FALSE(downloadShown());
}

TEST_F(UpdateCheckTest, AnAnswerAfterTheWindowIsGoneIsDropped) {
    auto gone = std::make_unique<SettingsSidebarFooter>(AppUpdatePolicy::website, services.checker,
                                                        QStringLiteral("1.4.0"), services.opener, services.failures);
    gone->checkForNewVersion();
    // The checker still holds the completion after the footer is destroyed, so the answer on the
    // next line arrives with no footer left to update. Getting past that call without a crash is
    // the result being tested.
    gone.reset();
    services.checker.complete(AppUpdateCheckResult{QStringLiteral("2.0")});
    SUCCEED();
}

TEST(SettingsSidebarFooter, WithoutUpdatesOnlyTheLinksAndTheVersionShow) {
    SettingsServices services;
    SettingsSidebarFooter footer(AppUpdatePolicy::unavailable, services.checker, QStringLiteral("1.4.0"),
                                 services.opener, services.failures);
    // Under this policy the update controls are not created, so their accessors return null and
    // callers have to check for that.
    EXPECT_EQ(footer.checkForNewVersionButton(), nullptr);
    EXPECT_EQ(footer.downloadNewVersionButton(), nullptr);
    EXPECT_EQ(footer.appUpdateStatusLabel(), nullptr);
    EXPECT_TRUE(footer.findChildren<QPushButton *>().isEmpty());
    EXPECT_EQ(footer.versionLabel()->text(), QStringLiteral("Version 1.4.0"));
    ASSERT_EQ(footer.sidebarLinks().size(), 3);
    // Both methods must cope with the absent controls, and the check must not reach the checker at
    // all.
    footer.checkForNewVersion();
    footer.downloadNewVersion();
    EXPECT_TRUE(services.checker.pending.isEmpty());

    // When a link cannot be opened, the footer hands it to the failure presenter. The first link
    // is the website one.
    services.opener.accepts = false;
    footer.sidebarLinks().first()->click();
    EXPECT_EQ(services.failures.failures, QList<AppLink>{AppLink::website});
}

} // namespace
