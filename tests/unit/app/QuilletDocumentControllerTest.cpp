// The application's document controller: its open panel, its two narrow views, the provisional note window.
#include "app/NoteWindowController.h"
#include "app/QuilletDocumentController.h"
#include "document/NoteDocument.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/DocumentInteraction.h"
#include "platform/documents/MessageBoxDocumentInteraction.h"
#include "platform/documents/OpenPanelGeometry.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Each test drives a real controller along one route: its open panel, the two narrow interfaces it
// implements, or the window of an untitled note. Files and preferences live in temporary folders.
// The constructor registers a window factory that refers to this fixture, and the destructor
// removes it, so no later document can call into a fixture that is gone. Panel and open results
// arrive in completions, which the tests expect to have run by the time the triggering call
// returns.
class QuilletDocumentControllerTest : public ::testing::Test {
protected:
    QuilletDocumentControllerTest() {
        // The note window reads the shared stores; keep them out of the real home folder.
        static const QString config = testsupport::makeTempDir();
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        NoteDocument::setWindowControllerFactory([this](NoteDocument &document) {
            return std::make_unique<NoteWindowController>(document, services, controller);
        });
        controller.setRecentDocumentsDefaults(defaults);
    }
    // A destructor's body runs before the members are destroyed, so the factory is gone before the
    // services and the controller it uses.
    ~QuilletDocumentControllerTest() override { NoteDocument::setWindowControllerFactory({}); }

    // Writes the bytes as given, without text mode, so CR LF stays as it is on each platform.
    // `out` closes on return, so the content is on disk before the caller uses the path.
    QString file(const QString &name, const QByteArray &bytes) {
        const QString path = dir + QLatin1Char('/') + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    // The order counts: `interaction` is built before the controller that receives it and
    // destroyed after it.
    QString dir = testsupport::makeTempDir();
    UserDefaults defaults;
    AppServices services{defaults};
    MessageBoxDocumentInteraction interaction{defaults};
    QuilletDocumentController controller{interaction};
};

} // namespace

TEST_F(QuilletDocumentControllerTest, OpenPanelIsSizedAndCentredOnTheWorkingScreen) {
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The outer optional says whether the completion ran, the inner one what it was given.
    // Cancelling must fill the outer one with an empty inner one, which a single optional could
    // not tell from a completion that never ran.
    std::optional<std::optional<QList<QUrl>>> result;
    TabFileOpening &opening = controller;
    opening.beginOpenPanelWithCompletion([&](std::optional<QList<QUrl>> urls) { result = urls; });
    QFileDialog *panel = controller.openPanel();
    ASSERT_NE(panel, nullptr);
    testsupport::spinEventLoop();
    // The larger of the size hint and the explicit minimum, taken for width and height separately,
    // is what the panel cannot shrink below.
    const QSize minimum = panel->minimumSizeHint().expandedTo(panel->minimumSize());
    EXPECT_EQ(panel->frameGeometry(), OpenPanelGeometry::frame(screen->availableGeometry(), minimum));
    // Only a screen of this size allows fixed numbers: the frame is 776 by 500, or larger on a
    // side where the panel's minimum demands it.
    if (screen->availableGeometry().size() == QSize(800, 600)) {
        EXPECT_EQ(panel->frameGeometry().size(), QSize(776, 500).expandedTo(minimum));
    }

    // Cancelling gives nothing to the completion.
    panel->reject();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value());
}

TEST_F(QuilletDocumentControllerTest, ChosenFilesReachTheCompletion) {
    const QString path = file(QStringLiteral("chosen.txt"), "x");
    std::optional<QList<QUrl>> chosen;
    controller.beginOpenPanelWithCompletion([&](std::optional<QList<QUrl>> urls) { chosen = urls; });
    QFileDialog *panel = controller.openPanel();
    ASSERT_NE(panel, nullptr);
    panel->setDirectory(dir);
    // The accept below is called through QDialog because QFileDialog declares its own as
    // protected. The call is virtual, so the file dialog's version still runs and reports the
    // selection.
    panel->selectFile(path);
    // The dialog's own accept, as its Open button does.
    static_cast<QDialog *>(panel)->accept();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, QList<QUrl>{QUrl::fromLocalFile(path)});
}

// A file opened through one interface and then again through the other must give the same
// document, which shows that both work on one list.
TEST_F(QuilletDocumentControllerTest, NarrowViewsReachTheSameDocuments) {
    const QString path = file(QStringLiteral("note.txt"), "kept exactly \xc3\xa9\r\n");
    MenuBarDocumentControlling &menuBar = controller;
    TabFileOpening &tabs = controller;
    Document *first = nullptr;
    menuBar.openDocumentWithContentsOfUrl(QUrl::fromLocalFile(path), true,
                                          [&](Document *document, bool alreadyOpen, std::optional<Error> error) {
                                              first = document;
                                              EXPECT_FALSE(alreadyOpen);
                                              EXPECT_FALSE(error.has_value());
                                          });
    ASSERT_NE(first, nullptr);
    // Starts false, so a completion that never runs fails the check as well.
    bool again = false;
    tabs.openDocument(QUrl::fromLocalFile(path), true, [&](Document *document, bool alreadyOpen, std::optional<Error>) {
        EXPECT_EQ(document, first);
        again = alreadyOpen;
    });
    EXPECT_TRUE(again);
    EXPECT_EQ(menuBar.documents(), QList<Document *>{first});
    // The file was opened twice but is listed once.
    EXPECT_EQ(menuBar.recentDocumentUrls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    Error error;
    Document *untitled = menuBar.openUntitledDocument(true, &error);
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(untitled->displayName(), QStringLiteral("Untitled"));

    // The note writes back exactly what it read.
    ASSERT_TRUE(first->save(&error));
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("kept exactly \xc3\xa9\r\n"));
}

TEST_F(QuilletDocumentControllerTest, WindowTitleCarriesTheEditedMarker) {
    Document *note = controller.openUntitledDocument(true, nullptr);
    ASSERT_NE(note, nullptr);
    ASSERT_EQ(note->windows().size(), 1);
    QWidget *window = note->windows().first();
    // "[*]" is Qt's placeholder for the modified marker. windowTitle() returns it unreplaced, and
    // whether the marker shows depends on isWindowModified(). One change done sets that flag and
    // undoing it clears it again.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled[*]"));
    EXPECT_FALSE(window->isWindowModified());
    note->updateChangeCount(Document::ChangeKind::Done);
    EXPECT_TRUE(window->isWindowModified());
    note->updateChangeCount(Document::ChangeKind::Undone);
    EXPECT_FALSE(window->isWindowModified());
    // An empty untitled note closes without a question.
    note->updateChangeCount(Document::ChangeKind::Done);
    // The note counts as changed again here, so it is its emptiness that lets it close. Closing
    // its only window also takes the document off the controller's list.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(controller.documents().isEmpty());
}
