// Saving, reverting, autosave in place and changes made on disk by other programs.
#include "ByteDocument.h"
#include "FileFixtures.h"
#include "platform/documents/FileErrorMessages.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

using fixtures::readFile;
using fixtures::writeFile;
using Answer = DocumentInteraction::DiskChangeAnswer;

namespace {

// Drives single documents, without a controller, through saving, autosaving, reverting and closing
// while their files change or fail underneath them. opened() writes a file and loads it, the test
// edits the document or alters the file with changeOnDisk(), and the checks compare the text in
// the document, the text on disk and the edited state. Answers to questions are queued in the
// scripted interaction before the call that asks, and its asked list shows which questions came
// up.
class DocumentSaveTest : public ::testing::Test {
protected:
    void SetUp() override { dir = testsupport::makeTempDir(); }
    // The delay is static, so a short one set by a test would reach the next test. TearDown also
    // runs when a test stopped at a failed ASSERT.
    void TearDown() override { Document::setAutosaveDelay(5000); }

    QString path(const QString &name) const { return dir + QLatin1Char('/') + name; }
    QUrl url(const QString &name) const { return QUrl::fromLocalFile(path(name)); }

    // A document opened from a file holding bytes.
    std::unique_ptr<ByteDocument> opened(const QString &name, const QByteArray &bytes) {
        // EXPECT rather than ASSERT, because ASSERT can only return from a void function.
        EXPECT_TRUE(writeFile(path(name), bytes));
        auto document = std::make_unique<ByteDocument>();
        document->setInteraction(&interaction);
        Error error;
        EXPECT_TRUE(document->readFromUrl(url(name), &error)) << error.localizedDescription.toStdString();
        // Reading alone does not tie the document to the file; with the URL set, save() writes in
        // place instead of asking for a location.
        document->setFileUrl(url(name));
        return document;
    }

    // Another program replaces the file the way editors do; the clock moves on first so the
    // change is visible in the modification time.
    static void changeOnDisk(const QString &file, const QByteArray &bytes) {
        QThread::msleep(20);
        const QString temporary = file + QStringLiteral(".other");
        // The new content is written beside the file and then renamed over it. Staying in one
        // folder keeps the rename on one file system, where it replaces the file in a single step.
        ASSERT_TRUE(writeFile(temporary, bytes));
        ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file).constData());
    }

    QString dir;
    ScriptedInteraction interaction;
};

} // namespace

TEST_F(DocumentSaveTest, SaveWritesInPlaceAndClearsTheEditedState) {
    auto document = opened(QStringLiteral("note.txt"), "old");
    // The spy comes before the edit so that it catches both changes: true for the edit and false
    // for the save.
    QSignalSpy edited(document.get(), &Document::editedChanged);
    document->edit("new text");
    EXPECT_TRUE(document->isDocumentEdited());
    Error error;
    ASSERT_TRUE(document->save(&error));
    EXPECT_EQ(readFile(path(QStringLiteral("note.txt"))), "new text");
    EXPECT_FALSE(document->isDocumentEdited());
    ASSERT_EQ(edited.size(), 2);
    EXPECT_TRUE(edited.at(0).at(0).toBool());
    EXPECT_FALSE(edited.at(1).at(0).toBool());
    EXPECT_TRUE(interaction.asked.isEmpty());
}

// The first save finds no location queued, which counts as a cancelled panel. The second finds
// one, and the document takes over its URL, name and extension.
TEST_F(DocumentSaveTest, UntitledSaveAsksForALocationAndTakesIt) {
    ByteDocument document;
    document.setInteraction(&interaction);
    document.setUntitledName(QStringLiteral("Untitled 2"));
    document.edit("hello");
    Error error;
    // Cancelled panel: nothing written, still edited, the error is a cancellation.
    EXPECT_FALSE(document.save(&error));
    EXPECT_EQ(error.code, FileErrors::userCancelled);
    EXPECT_TRUE(document.isDocumentEdited());

    // Locations are used up by the save that asks, so this one serves the next save only.
    interaction.saveLocations.push_back(url(QStringLiteral("chosen.md")));
    QSignalSpy renamed(&document, &Document::displayNameChanged);
    ASSERT_TRUE(document.save(&error));
    // One question from each save, both proposing the untitled name: the cancelled attempt changed
    // nothing.
    EXPECT_EQ(interaction.asked, (QStringList{QStringLiteral("save:Untitled 2"), QStringLiteral("save:Untitled 2")}));
    EXPECT_EQ(document.fileUrl(), url(QStringLiteral("chosen.md")));
    EXPECT_EQ(document.displayName(), QStringLiteral("chosen.md"));
    EXPECT_EQ(document.preferredFileExtension(), QStringLiteral("md"));
    EXPECT_FALSE(renamed.isEmpty());
    EXPECT_EQ(readFile(path(QStringLiteral("chosen.md"))), "hello");
}

// Neither a failed save nor a failed autosave may lose text: the document stays edited, the file
// keeps its old content, and the error says why.
TEST_F(DocumentSaveTest, FailedSaveKeepsTheDocumentEditedAndTheFileIntact) {
    const QString folder = path(QStringLiteral("readonly"));
    QDir().mkpath(folder);
    auto document = opened(QStringLiteral("readonly/note.txt"), "old");
    document->edit("unsaved");
    // Only the folder loses its write permission, not the file. The folder stays readable and
    // searchable, so the file can still be looked at.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    Error error;
    // Both start as true so that the checks below fail unless the calls really returned false.
    bool saved = true;
    bool autosaved = true;
    {
        // Permission bits do not hold back root, so the test insists that they take effect. The
        // inner scope limits this to the two saves.
        fixtures::ObeyPermissions obey;
        ASSERT_TRUE(obey.effective());
        saved = document->save(&error);
        autosaved = document->autosave();
    }
    // Write access comes back before the checks, so one that ends the test early does not leave a
    // locked folder.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(autosaved);
    EXPECT_EQ(error.code, FileErrors::writeNoPermission);
    ASSERT_TRUE(document->lastAutosaveError().has_value());
    EXPECT_EQ(document->lastAutosaveError()->code, FileErrors::writeNoPermission);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(document->bytes, "unsaved");
    EXPECT_EQ(readFile(path(QStringLiteral("readonly/note.txt"))), "old");

    // Save As somewhere writable rescues the text.
    ASSERT_TRUE(document->saveAs(url(QStringLiteral("rescued.txt")), &error));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(readFile(path(QStringLiteral("rescued.txt"))), "unsaved");
}

// The note is saved while there is still room, then the disk is filled. Running out of space must
// leave the old file whole, not cut short or empty.
TEST_F(DocumentSaveTest, FullDiskKeepsTheNoteEditedWithTheSpaceError) {
    fixtures::SmallDisk disk(path(QStringLiteral("disk")), "256k");
    // Mounting needs privileges that an ordinary run lacks, so the test is skipped rather than
    // failed.
    if (!disk.isMounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    auto document = opened(QStringLiteral("disk/note.txt"), "saved before the disk filled up");
    ASSERT_TRUE(disk.fill(0));
    document->edit(QByteArray(2 * 1024, 'e'));
    Error error;
    EXPECT_FALSE(document->save(&error));
    EXPECT_EQ(error.code, FileErrors::writeOutOfSpace);
    EXPECT_EQ(
        error.localizedDescription,
        QStringLiteral("The file \u201cnote.txt\u201d couldn\u2019t be saved because there isn\u2019t enough space."));
    EXPECT_FALSE(document->autosave());
    ASSERT_TRUE(document->lastAutosaveError().has_value());
    EXPECT_EQ(document->lastAutosaveError()->code, FileErrors::writeOutOfSpace);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(readFile(path(QStringLiteral("disk/note.txt"))), "saved before the disk filled up");

    disk.empty();
    // The same edit is saved once there is room again; the failures before did not spoil the
    // document.
    EXPECT_TRUE(document->save(&error));
    EXPECT_EQ(readFile(path(QStringLiteral("disk/note.txt"))), QByteArray(2 * 1024, 'e'));
}

// Runs the same conflict three times, once for each answer: the document says "mine" while the
// file already says "theirs".
TEST_F(DocumentSaveTest, FileChangedOnDiskAsksBeforeOverwriting) {
    struct Case {
        Answer answer;
        bool result;
        QByteArray onDisk;
        QByteArray inDocument;
        bool edited;
    };
    // Revert makes save() return true although it writes nothing: the document takes "theirs" and
    // has no unsaved changes left. Cancel is the one answer that returns false and leaves both
    // sides as they were.
    const Case cases[] = {
        {Answer::Overwrite, true, "mine", "mine", false},
        {Answer::Revert, true, "theirs", "theirs", false},
        {Answer::Cancel, false, "theirs", "mine", true},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        // Each case gets its own file, shared-0.txt to shared-2.txt, so no case starts with what
        // the one before left on disk.
        const QString name = QStringLiteral("shared-%1.txt").arg(n++);
        auto document = opened(name, "original");
        document->edit("mine");
        changeOnDisk(path(name), "theirs");
        // Found by looking at the file when asked; the event loop has not run since the change.
        EXPECT_TRUE(document->fileChangedOnDisk());
        // Autosave never overwrites another program's change.
        EXPECT_FALSE(document->autosave());
        EXPECT_EQ(readFile(path(name)), "theirs");

        // Leaves only this case's question in the list, which is compared as a whole below.
        interaction.asked.clear();
        interaction.diskAnswers.push_back(c.answer);
        Error error;
        EXPECT_EQ(document->save(&error), c.result);
        EXPECT_EQ(interaction.asked, QStringList{QStringLiteral("disk:") + name});
        EXPECT_EQ(readFile(path(name)), c.onDisk);
        EXPECT_EQ(document->bytes, c.inDocument);
        EXPECT_EQ(document->isDocumentEdited(), c.edited);
    }
}

TEST_F(DocumentSaveTest, TouchedButUnchangedFileIsNoChange) {
    auto document = opened(QStringLiteral("touched.txt"), "same");
    QThread::msleep(20);
    // The file is replaced and gets a later time, but the bytes are the same. Content decides, so
    // later saves do not ask about it.
    changeOnDisk(path(QStringLiteral("touched.txt")), "same");
    EXPECT_FALSE(document->fileChangedOnDisk());
    document->edit("edited");
    Error error;
    EXPECT_TRUE(document->save(&error));
    EXPECT_TRUE(interaction.asked.isEmpty());
}

// With nothing unsaved there is nothing to lose, so the document follows the file without a
// question. The watch has to survive files replaced by rename, our own saves and writes in place.
TEST_F(DocumentSaveTest, UneditedDocumentReloadsWhenAnotherProgramChangesTheFile) {
    auto document = opened(QStringLiteral("watched.txt"), "first");
    QSignalSpy reverted(document.get(), &Document::didRevert);
    changeOnDisk(path(QStringLiteral("watched.txt")), "second");
    ASSERT_TRUE(testsupport::runUntil([&] { return document->bytes == "second"; }, 5000));
    EXPECT_FALSE(document->isDocumentEdited());

    // Our own save replaces the file too; the watch follows, and a later change is still seen.
    document->edit("ours");
    Error error;
    ASSERT_TRUE(document->save(&error));
    testsupport::spinEventLoop();
    // The sleep blocks the event loop, so a late notification about our own save waits until the
    // second spin delivers it. The text must still be "ours" after that.
    QThread::msleep(300);
    testsupport::spinEventLoop();
    EXPECT_EQ(document->bytes, "ours");
    changeOnDisk(path(QStringLiteral("watched.txt")), "third");
    ASSERT_TRUE(testsupport::runUntil([&] { return document->bytes == "third"; }, 5000));

    // In-place writes (no rename) are seen as well.
    QThread::msleep(20);
    ASSERT_TRUE(writeFile(path(QStringLiteral("watched.txt")), "fourth"));
    ASSERT_TRUE(testsupport::runUntil([&] { return document->bytes == "fourth"; }, 5000));
    // One reload each for "second", "third" and "fourth". More are accepted, since a single write
    // may be noticed in several steps.
    EXPECT_GE(reverted.size(), 3);
}

// Unlike an unedited document, this one only reports the change and keeps its text, even after the
// file is gone.
TEST_F(DocumentSaveTest, EditedDocumentKeepsItsTextWhenTheFileChangesOrVanishes) {
    auto document = opened(QStringLiteral("busy.txt"), "first");
    QSignalSpy noticed(document.get(), &Document::fileChangedByAnotherProgram);
    document->edit("mine");
    changeOnDisk(path(QStringLiteral("busy.txt")), "theirs");
    ASSERT_TRUE(testsupport::runUntil([&] { return !noticed.isEmpty(); }, 5000));
    EXPECT_EQ(document->bytes, "mine");

    QFile::remove(path(QStringLiteral("busy.txt")));
    // The condition is never true, so this simply runs the event loop for 400 ms and gives a wrong
    // reload time to happen.
    testsupport::runUntil([] { return false; }, 400);
    EXPECT_EQ(document->bytes, "mine");
    EXPECT_TRUE(document->isDocumentEdited());
    // Saving asks first, then recreates the file.
    interaction.diskAnswers.push_back(Answer::Overwrite);
    Error error;
    ASSERT_TRUE(document->save(&error));
    EXPECT_EQ(readFile(path(QStringLiteral("busy.txt"))), "mine");
}

// Two edits within the delay lead to one write holding the later text.
TEST_F(DocumentSaveTest, AutosaveWritesInPlaceAFewMomentsAfterAnEdit) {
    Document::setAutosaveDelay(100);
    auto document = opened(QStringLiteral("auto.txt"), "start");
    QSignalSpy saved(document.get(), &Document::didSave);
    document->edit("typed");
    document->edit("typed more");
    // The event loop has not run yet, so no timer can have fired.
    EXPECT_EQ(readFile(path(QStringLiteral("auto.txt"))), "start");
    ASSERT_TRUE(testsupport::runUntil([&] { return !saved.isEmpty(); }, 5000));
    EXPECT_EQ(readFile(path(QStringLiteral("auto.txt"))), "typed more");
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_TRUE(saved.first().at(1).toBool()); // by autosave
    // Waits for three times the delay, in which a second autosave would show up.
    testsupport::runUntil([] { return false; }, 300);
    EXPECT_EQ(saved.size(), 1); // coalesced into one write

    // Untitled documents are not autosaved anywhere on disk by this.
    ByteDocument untitled;
    untitled.setInteraction(&interaction);
    untitled.edit("text");
    // Without a file there is nowhere to write. That counts as success, not as an error, but the
    // document stays edited.
    EXPECT_TRUE(untitled.autosave());
    EXPECT_TRUE(untitled.isDocumentEdited());
}

// revertDocumentToSaved() asks first and does nothing if refused; revertToSaved() goes ahead at
// once and returns the error. Both must leave the text alone when the revert does not happen.
TEST_F(DocumentSaveTest, RevertReadsTheFileAgainAndDropsTheChanges) {
    auto document = opened(QStringLiteral("revert.txt"), "saved");
    document->edit("changed");
    interaction.revertConfirmed = false;
    document->revertDocumentToSaved();
    EXPECT_EQ(document->bytes, "changed");
    interaction.revertConfirmed = true;
    document->revertDocumentToSaved();
    EXPECT_EQ(document->bytes, "saved");
    EXPECT_FALSE(document->isDocumentEdited());

    // The file became unreadable as a document: revert fails, nothing lost.
    document->edit("keep me");
    // 0xff is not valid in UTF-8, so the file can be read from disk but not turned into text. The
    // document may only be replaced after decoding has worked.
    ASSERT_TRUE(writeFile(path(QStringLiteral("revert.txt")), "bad \xff bytes"));
    Error error;
    EXPECT_FALSE(document->revertToSaved(&error));
    EXPECT_EQ(error.code, FileErrors::readInapplicableStringEncoding);
    EXPECT_EQ(document->bytes, "keep me");
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(DocumentSaveTest, RevertToATextThatNoLongerDecodesNamesTheFileAsOpeningDoes) {
    auto document = opened(QStringLiteral("notes.txt"), "saved");
    document->edit("keep me");
    ASSERT_TRUE(writeFile(path(QStringLiteral("notes.txt")), "bad \xff bytes"));
    // This call returns no error to check; the failure reaches the user through the interaction
    // instead.
    document->revertDocumentToSaved();
    ASSERT_EQ(interaction.presented.size(), 1);
    // Compared with the shared message builder, so reverting and opening keep the same wording,
    // with the file's name in it.
    EXPECT_EQ(interaction.presented.first().localizedDescription,
              FileErrorMessages::notUtf8(QStringLiteral("notes.txt")).localizedDescription);
    EXPECT_EQ(document->bytes, "keep me");
}

// canClose() may save as part of its answer: it is true when the document was saved, has nothing
// worth saving, or the user gave it up.
TEST_F(DocumentSaveTest, CanCloseFollowsTheReviewAnswer) {
    using Review = DocumentInteraction::ReviewAnswer;
    // An empty untitled document closes without a question.
    ByteDocument empty;
    empty.setInteraction(&interaction);
    empty.edit("");
    EXPECT_TRUE(empty.canClose());

    ByteDocument untitled;
    untitled.setInteraction(&interaction);
    untitled.setUntitledName(QStringLiteral("Untitled"));
    untitled.edit("text");
    // Answers are used in order: the first call gets Cancel, the second DontSave.
    interaction.reviewAnswers = {Review::Cancel, Review::DontSave};
    EXPECT_FALSE(untitled.canClose());
    EXPECT_TRUE(untitled.canClose());
    // DontSave allows closing but does not pretend the text was saved.
    EXPECT_TRUE(untitled.isDocumentEdited());

    // Save with a cancelled panel does not close.
    interaction.reviewAnswers = {Review::Save};
    // Save was chosen, but no location is queued, so the panel counts as cancelled. Closing now
    // would lose the text.
    EXPECT_FALSE(untitled.canClose());
    interaction.reviewAnswers = {Review::Save};
    interaction.saveLocations.push_back(url(QStringLiteral("kept.txt")));
    EXPECT_TRUE(untitled.canClose());
    EXPECT_EQ(readFile(path(QStringLiteral("kept.txt"))), "text");

    // A document with a file saves in place without asking.
    auto withFile = opened(QStringLiteral("quiet.txt"), "a");
    withFile->edit("b");
    // Clears the questions from the untitled document, so that an empty list proves none came from
    // this one.
    interaction.asked.clear();
    EXPECT_TRUE(withFile->canClose());
    EXPECT_TRUE(interaction.asked.isEmpty());
    EXPECT_EQ(readFile(path(QStringLiteral("quiet.txt"))), "b");
}
