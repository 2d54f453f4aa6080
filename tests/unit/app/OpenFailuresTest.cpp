// Handing the application thousands of files that cannot be opened gives one alert that lists them.
#include "app/AppDelegate.h"
#include "app/NoteWindowController.h"
#include "app/QuilletDocumentController.h"
#include "document/NoteDocument.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/DocumentInteraction.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Answers each question with a refusal and records each alert as one list of errors, so the test
// can tell one alert about 500 files from 500 alerts. The test writes 500 unreadable files and one
// good one, hands them all to the delegate in a single call and lets the event loop turn before it
// counts. The open note is discarded and the factory cleared at the end, while the services and
// the controller they use still exist.
class CountingInteraction final : public DocumentInteraction {
public:
    ReviewAnswer reviewChanges(Document &, QWidget *) override { return ReviewAnswer::Cancel; }
    DiskChangeAnswer fileChangedOnDisk(Document &, QWidget *) override { return DiskChangeAnswer::Cancel; }
    bool confirmRevert(Document &, QWidget *) override { return false; }
    std::optional<QUrl> chooseSaveLocation(Document &, QWidget *) override { return std::nullopt; }
    // A single error is stored as a list of one, so the number of alerts counts both ways of
    // presenting.
    void presentError(const Error &error, QWidget *) override { alerts.append(QList<Error>{error}); }
    void presentErrors(const QList<Error> &errors, QWidget *) override { alerts.append(errors); }
    QList<QList<Error>> alerts;
};

} // namespace

TEST(OpenFailures, ManyFilesThatFailAreOneAlertAndTheGoodOneStillOpens) {
    static const QString config = testsupport::makeTempDir();
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    UserDefaults defaults;
    AppServices services(defaults);
    CountingInteraction interaction;
    QuilletDocumentController controller(interaction);
    NoteDocument::setWindowControllerFactory(
        [&](NoteDocument &document) { return std::make_unique<NoteWindowController>(document, services, controller); });
    AppDelegate delegate(services, controller);

    const QString dir = testsupport::makeTempDir();
    QStringList urls;
    for (int n = 0; n < 500; ++n) {
        const QString path = dir + QStringLiteral("/bad%1.txt").arg(n);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The line break cannot continue the sequence that e9 opens in UTF-8. The file is closed,
        // and so written out, when `file` leaves the scope of this round.
        file.write("caf\xe9\n"); // Latin-1, not UTF-8
        urls.append(QUrl::fromLocalFile(path).toString());
    }
    const QString good = dir + QStringLiteral("/good.txt");
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("fine\n");
    // This file object lives until the test ends, so without the close its text could still be in
    // the buffer when the delegate reads the file.
    file.close();
    // The good file sits in the middle, with 250 failures before it and 250 after, so neither side
    // may stop the rest from being handled.
    urls.insert(250, QUrl::fromLocalFile(good).toString());

    delegate.openUrls(urls);
    testsupport::spinEventLoop(10);
    ASSERT_EQ(interaction.alerts.size(), 1);
    EXPECT_EQ(interaction.alerts[0].size(), 500);
    // Errors come in the order of the files: index 7 is bad7.txt, as the good file was inserted
    // only at position 250.
    EXPECT_TRUE(interaction.alerts[0][7].localizedDescription.contains(QStringLiteral("bad7.txt")))
        << "each reason names its file: " << interaction.alerts[0][7].localizedDescription.toStdString();
    EXPECT_EQ(controller.documents().size(), 1);

    controller.discardAllDocuments();
    NoteDocument::setWindowControllerFactory({});
}
