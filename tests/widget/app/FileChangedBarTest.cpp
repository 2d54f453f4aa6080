// Another program changes the file of an edited note: a bar says so at once and nothing is
// overwritten until the person chooses.
#include "app/FileChangedBar.h"
#include "app/NoteWindowController.h"
#include "app/QuilletDocumentController.h"
#include "document/NoteDocument.h"
#include "platform/core/UserDefaults.h"
#include "document/NoteTextStorage.h"
#include "platform/documents/DocumentInteraction.h"
#include "platform/text/view/TextView.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Plays two writers of one file against each other: a note edited in its window and direct writes
// to the same path. One test walks a single document through three outside changes in turn,
// answering the bar with Keep, then Reload, then a Reload that fails. Each stage starts from the
// text and file left by the one before, so the order matters.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because a failed ASSERT leaves the function with a plain return, and it ends only
// this helper, not the calling test. The file is closed when it goes out of scope, so the bytes
// are written out by the time the caller goes on.
void writeAll(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Answers each question with a refusal and collects errors in a list, so no dialog can stop the
// test waiting for a person.
class CapturingInteraction final : public DocumentInteraction {
public:
    ReviewAnswer reviewChanges(Document &, QWidget *) override { return ReviewAnswer::Cancel; }
    DiskChangeAnswer fileChangedOnDisk(Document &, QWidget *) override { return DiskChangeAnswer::Cancel; }
    bool confirmRevert(Document &, QWidget *) override { return false; }
    std::optional<QUrl> chooseSaveLocation(Document &, QWidget *) override { return std::nullopt; }
    void presentError(const Error &error, QWidget *) override { errors.append(error); }
    QList<Error> errors;
};

} // namespace

TEST(FileChangedBar, ShowsAtOnceAndOffersToReloadOrKeepTheEdits) {
    static const QString config = testsupport::makeTempDir();
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    UserDefaults defaults;
    AppServices services(defaults);
    CapturingInteraction interaction;
    QuilletDocumentController controller(interaction);
    // The factory is static and captures locals by reference, so it must not outlive this test;
    // the last line clears it.
    NoteDocument::setWindowControllerFactory(
        [&](NoteDocument &document) { return std::make_unique<NoteWindowController>(document, services, controller); });
    // An hour in milliseconds, so the timer does not save during the test and the only autosave is
    // the one called directly below.
    Document::setAutosaveDelay(60 * 60 * 1000);
    const QString path = testsupport::makeTempDir() + QStringLiteral("/note.txt");
    writeAll(path, "ours\n");

    NoteDocument document;
    Error error;
    ASSERT_TRUE(document.readFromUrl(QUrl::fromLocalFile(path), &error));
    document.setFileUrl(QUrl::fromLocalFile(path));
    document.makeWindowControllers();
    document.showWindows();
    // The bar is already in the window before any change, only hidden, so one pointer serves for
    // all three stages.
    auto *bar = document.windows().value(0)->findChild<FileChangedBar *>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());

    // Typed in the note's window, as the person does.
    auto *text = document.windows().value(0)->findChild<TextView *>();
    ASSERT_NE(text, nullptr);
    // An empty range at the start places the insertion point there, giving "edited ours\n".
    text->setSelectedRange({0, 0});
    ASSERT_TRUE(text->insertText(QStringLiteral("edited ")));
    ASSERT_TRUE(document.isDocumentEdited());
    QTest::qWait(1100); // another program's write gets a new modification time
    writeAll(path, "theirs\n");
    ASSERT_TRUE(testsupport::runUntil([&] { return bar->isVisible(); }));
    EXPECT_EQ(bar->label()->text(),
              QStringLiteral("The file \u201cnote.txt\u201d has been changed by another application."));
    EXPECT_EQ(bar->label()->accessibleName(), bar->label()->text());
    EXPECT_EQ(bar->reloadButton()->accessibleName(), QStringLiteral("Reload"));
    EXPECT_EQ(bar->keepButton()->accessibleName(), QStringLiteral("Keep My Changes"));

    // Keep: the edits stay, the other program's file is not touched, even by an autosave.
    QTest::mouseClick(bar->keepButton(), Qt::LeftButton);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(document.isDocumentEdited());
    // Called directly because the timer is an hour away. It must report that it did not save, and
    // the next check shows the other program's bytes still in place.
    EXPECT_FALSE(document.autosave());
    EXPECT_EQ(readAll(path), QByteArray("theirs\n"));

    // A further change shows the bar again; Reload takes the file's version.
    QTest::qWait(1100);
    writeAll(path, "theirs again\n");
    // Keep hid the bar, so seeing it now can only come from the second write.
    ASSERT_TRUE(testsupport::runUntil([&] { return bar->isVisible(); }));
    QTest::mouseClick(bar->reloadButton(), Qt::LeftButton);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(document.isDocumentEdited());
    // The typed "edited " is gone: Reload takes the file's text whole and does not merge.
    EXPECT_EQ(document.textStorage()->string(), QStringLiteral("theirs again\n"));

    // A version that cannot be read: the edits stay and the message names the file.
    document.setInteraction(&interaction);
    text->setSelectedRange({0, 0});
    ASSERT_TRUE(text->insertText(QStringLiteral("mine ")));
    QTest::qWait(1100);
    // The byte 0xE9 opens a three-byte sequence in UTF-8 and a newline cannot continue it, so this
    // is not valid UTF-8.
    writeAll(path, "caf\xe9\n");
    ASSERT_TRUE(testsupport::runUntil([&] { return bar->isVisible(); }));
    QTest::mouseClick(bar->reloadButton(), Qt::LeftButton);
    document.setInteraction(nullptr);
    ASSERT_EQ(interaction.errors.size(), 1);
    EXPECT_TRUE(interaction.errors[0].localizedDescription.contains(QStringLiteral("\u201cnote.txt\u201d")));
    // The text is what the second Reload left with "mine " typed in front, so the failed read
    // replaced nothing.
    EXPECT_EQ(document.textStorage()->string(), QStringLiteral("mine theirs again\n"));
    EXPECT_TRUE(document.isDocumentEdited());

    // The note still counts as edited after the failed reload; clearing that lets it close with no
    // unsaved changes outstanding.
    document.updateChangeCount(Document::ChangeKind::Cleared);
    document.close();
    // Lets pending events run while the services and controller the window uses still exist.
    testsupport::spinEventLoop();
    NoteDocument::setWindowControllerFactory({});
}
