// Errors from opening files wait for the event loop and come in one alert per burst, never one
// alert inside another.
#include "platform/core/Localization.h"
#include "platform/documents/DocumentInteraction.h"
#include "platform/documents/ErrorPresenter.h"
#include "platform/documents/ErrorQueue.h"
#include "platform/documents/FileErrorMessages.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Feeds errors to an ErrorQueue and records what reaches its DocumentInteraction. Tests call
// presentLater(), then run the event loop until the expected number of alerts has arrived. An
// alert is kept as the list of errors it carried, so grouping and order can be compared
// afterwards. The summary test needs no queue and checks the wording alone.
class RecordingInteraction final : public DocumentInteraction {
public:
    ReviewAnswer reviewChanges(Document &, QWidget *) override { return ReviewAnswer::Cancel; }
    DiskChangeAnswer fileChangedOnDisk(Document &, QWidget *) override { return DiskChangeAnswer::Cancel; }
    bool confirmRevert(Document &, QWidget *) override { return false; }
    std::optional<QUrl> chooseSaveLocation(Document &, QWidget *) override { return std::nullopt; }
    // Wrapped as a list of one, so alerts gains one entry per alert whichever method is called.
    void presentError(const Error &error, QWidget *window) override { presentErrors({error}, window); }
    void presentErrors(const QList<Error> &errors, QWidget *) override {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        alerts.append(errors);
        // A modal alert runs the event loop while it is up.
        if (whileShown) std::exchange(whileShown, {})();
        // Runs while depth is still 1, so an alert the queue opened too early would raise maxDepth
        // to 2.
        testsupport::spinEventLoop(5);
        --depth;
    }
    QList<QList<Error>> alerts;
    std::function<void()> whileShown;
    int depth = 0;
    int maxDepth = 0;
};

class ErrorQueueTest : public ::testing::Test {
protected:
    // Must stay above queue, which is built from it and has to be destroyed first.
    RecordingInteraction interaction;
    ErrorQueue queue{interaction};
};

Error missing(int n) { return FileErrorMessages::noSuchFile(QStringLiteral("note %1.txt").arg(n)); }

} // namespace

TEST_F(ErrorQueueTest, ABurstOfFailuresIsOneAlertAndLaterOnesWaitTheirTurn) {
    for (int n = 0; n < 2000; ++n) queue.presentLater(missing(n));
    queue.presentLater(FileErrorMessages::userCancelled()); // never shown
    EXPECT_TRUE(interaction.alerts.isEmpty()) << "nothing is shown from inside the caller";
    // Taken out by std::exchange before it runs, so these three errors arrive during the first
    // alert only.
    interaction.whileShown = [this] {
        for (int n = 0; n < 3; ++n) queue.presentLater(missing(100 + n));
    };
    ASSERT_TRUE(testsupport::runUntil([&] { return interaction.alerts.size() == 2; }));
    // Gives a surplus third alert time to appear before the count is checked again.
    testsupport::spinEventLoop(5);
    ASSERT_EQ(interaction.alerts.size(), 2);
    EXPECT_EQ(interaction.alerts[0].size(), 2000);
    EXPECT_EQ(interaction.alerts[0].last(), missing(1999));
    EXPECT_EQ(interaction.alerts[1].size(), 3);
    EXPECT_EQ(interaction.maxDepth, 1) << "no alert opens inside another";
}

TEST_F(ErrorQueueTest, AnErrorThatIsNotAboutAFileHasItsOwnAlert) {
    queue.presentLater(missing(1));
    // Placed between two file errors: it splits them into three alerts and must keep its position.
    queue.presentLater(Error{QStringLiteral("Quillet.Instance"), 1, QStringLiteral("alone"), {}});
    queue.presentLater(missing(2));
    ASSERT_TRUE(testsupport::runUntil([&] { return interaction.alerts.size() == 3; }));
    EXPECT_EQ(interaction.alerts[1].first().localizedDescription, QStringLiteral("alone"));
}

TEST(ErrorSummary, CountsInEnglishPluralForms) {
    Localization::install(QLocale(QLocale::English));
    EXPECT_EQ(ErrorPresenter::summary(12), QStringLiteral("12 files could not be opened"));
    EXPECT_EQ(ErrorPresenter::summary(1), QStringLiteral("1 file could not be opened"));
}
