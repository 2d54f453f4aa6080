// Preserving unsaved work in the recovery folder and restoring it at the next launch.
#include "ByteDocument.h"
#include "FileFixtures.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/DocumentRecovery.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

using fixtures::readFile;
using fixtures::writeFile;

namespace {

// Simulates successive runs of the application inside one process to check that unsaved work
// survives a crash. launch() builds a controller on the shared recovery folder, a test edits
// documents, waitForWrite() spins until the copies are on disk, and destroying the controller
// stands in for the process ending. A second launch() followed by restoreDocuments() then shows
// what comes back, often after the test has altered the folder or the user's file in between. The
// autosave delay is static and outlives a test, so tests that raise it to keep edits out of the
// file set it back to 5000.
class DocumentRecoveryTest : public ::testing::Test {
protected:
    // One run of the application: a controller preserving into the shared folder.
    std::unique_ptr<ByteDocumentController> launch() {
        // Runs of one test share this interaction, so questions and messages pile up in it across
        // launches.
        auto controller = std::make_unique<ByteDocumentController>(interaction);
        controller->setRecentDocumentsDefaults(defaults);
        // The folder is read here, so a test that wants another one must change the member before
        // calling launch().
        controller->setRecoveryFolder(folder);
        // 50 ms keeps tests quick while still leaving a moment in which an edit is waiting to be
        // written.
        controller->recovery()->setWriteDelay(50);
        return controller;
    }
    // The cast is unchecked: the document must really be a ByteDocument.
    static ByteDocument *bytes(Document *document) { return static_cast<ByteDocument *>(document); }
    // Counts whatever ends in .data, including files that recovery did not write. A folder that
    // does not exist gives an empty list.
    QStringList dataFiles() const { return QDir(folder).entryList({QStringLiteral("*.data")}, QDir::Files); }
    // Relies on the callback running before openDocument() returns, because it writes to a local
    // variable. The result stays null if no document was handed over.
    Document *open(DocumentController &controller, const QString &path) {
        Document *opened = nullptr;
        controller.openDocument(QUrl::fromLocalFile(path), true,
                                [&](Document *document, bool, std::optional<Error>) { opened = document; });
        return opened;
    }
    // Call this straight after the edit: the spy sees only writes reported from now on. One report
    // is not enough, as another write may still be pending. A timeout fails the test but returns
    // only from this helper, so the caller carries on.
    static void waitForWrite(DocumentController &controller) {
        QSignalSpy written(controller.recovery(), &DocumentRecovery::didWrite);
        ASSERT_TRUE(testsupport::runUntil(
            [&] { return !written.isEmpty() && !controller.recovery()->isWritePending(); }, 5000));
    }

    QString dir = testsupport::makeTempDir();
    // Built from dir, so it has to be declared after it. The folder itself is not created here,
    // which leaves that to recovery.
    QString folder = dir + QStringLiteral("/Recovery");
    UserDefaults defaults;
    ScriptedInteraction interaction;
};

} // namespace

// Five documents are open at the crash, and three come back: two untitled ones with text and the
// edited file. The untitled one edited to nothing and the untouched one leave no copy.
TEST_F(DocumentRecoveryTest, UnsavedWorkComesBackAfterTheProcessEnds) {
    const QString path = dir + QStringLiteral("/note.txt");
    ASSERT_TRUE(writeFile(path, "saved text"));
    {
        auto run = launch();
        auto *first = bytes(run->openUntitledDocument(true));
        auto *second = bytes(run->openUntitledDocument(true));
        auto *empty = bytes(run->openUntitledDocument(true));
        auto *clean = bytes(run->openUntitledDocument(true));
        Q_UNUSED(clean);
        first->edit("first note \xF0\x9F\x93\x9D");
        second->edit("second note");
        // This goes through edit() like the others, but an empty untitled document has nothing
        // worth keeping.
        empty->edit("");
        Document::setAutosaveDelay(60000); // the file keeps its saved text until the crash
        bytes(open(*run, path))->edit("unsaved edit");
        waitForWrite(*run);
        // Only documents with something unsaved are kept, one file each.
        EXPECT_EQ(dataFiles().size(), 3);
        Document::setAutosaveDelay(5000);
    } // the process ends without quitting properly

    auto next = launch();
    next->restoreDocuments();
    // Documents return in the order they were opened, untitled ones under their old names.
    ASSERT_EQ(next->documents().size(), 3);
    EXPECT_EQ(next->documents().at(0)->displayName(), QStringLiteral("Untitled"));
    EXPECT_EQ(bytes(next->documents().at(0))->bytes, "first note \xF0\x9F\x93\x9D");
    EXPECT_EQ(next->documents().at(1)->displayName(), QStringLiteral("Untitled 2"));
    EXPECT_EQ(bytes(next->documents().at(1))->bytes, "second note");
    Document *restored = next->documents().at(2);
    EXPECT_EQ(restored->fileUrl(), QUrl::fromLocalFile(path));
    EXPECT_EQ(bytes(restored)->bytes, "unsaved edit");
    for (Document *document : next->documents()) EXPECT_TRUE(document->isDocumentEdited());
    // Restoring brings the text into the document only; the user's file is not written until the
    // save below.
    EXPECT_EQ(readFile(path), "saved text");
    // The file has not changed since: saving writes without a question.
    Error error;
    ASSERT_TRUE(restored->save(&error));
    EXPECT_TRUE(interaction.asked.isEmpty());
    EXPECT_EQ(readFile(path), "unsaved edit");
    // New untitled documents take the free names.
    EXPECT_EQ(next->nextUntitledName(), QStringLiteral("Untitled 3"));
}

// Three ways for work to stop being unsaved: saved to a file, closed without saving, and undone.
// Each must take its copy away, so the next launch restores nothing.
TEST_F(DocumentRecoveryTest, SavedOrDiscardedWorkLeavesNoCopy) {
    auto run = launch();
    auto *saved = bytes(run->openUntitledDocument(true));
    auto *discarded = bytes(run->openUntitledDocument(true));
    auto *undone = bytes(run->openUntitledDocument(true));
    saved->edit("to be saved");
    discarded->edit("to be discarded");
    undone->edit("typed");
    waitForWrite(*run);
    EXPECT_EQ(dataFiles().size(), 3);

    Error error;
    ASSERT_TRUE(saved->saveAs(QUrl::fromLocalFile(dir + QStringLiteral("/saved.txt")), &error));
    discarded->close();
    // Only the change count is told of the undo. Taking back the single edit is enough for the
    // copy to go.
    undone->updateChangeCount(Document::ChangeKind::Undone);
    // Dropping copies is reported through didWrite just as writing them is, so the same wait works
    // here.
    waitForWrite(*run);
    EXPECT_TRUE(dataFiles().isEmpty());
    // The first run has to be gone before the next one starts on the same folder.
    run.reset();

    auto next = launch();
    next->restoreDocuments();
    EXPECT_TRUE(next->documents().isEmpty());
}

// The copy holds "mine" while the file moved on to other text. The restored document must show the
// copy, know about the conflict, and leave the file alone until the user decides.
TEST_F(DocumentRecoveryTest, RestoredDocumentNoticesAnotherProgramsChangeSinceTheCrash) {
    const QString path = dir + QStringLiteral("/shared.txt");
    ASSERT_TRUE(writeFile(path, "original"));
    Document::setAutosaveDelay(60000);
    {
        auto run = launch();
        bytes(open(*run, path))->edit("mine");
        waitForWrite(*run);
    }
    Document::setAutosaveDelay(5000);
    // Lets the clock move on so that the file's modification time differs from the one seen before
    // the crash.
    QThread::msleep(20);
    ASSERT_TRUE(writeFile(path, "theirs, written while we were down"));

    auto next = launch();
    next->restoreDocuments();
    ASSERT_EQ(next->documents().size(), 1);
    Document *restored = next->documents().first();
    EXPECT_EQ(bytes(restored)->bytes, "mine");
    EXPECT_TRUE(restored->fileChangedOnDisk());
    // Autosave has nobody to ask, so it refuses instead of overwriting.
    EXPECT_FALSE(restored->autosave());
    // The answer must be queued before save(), which asks while it runs.
    interaction.diskAnswers.push_back(DocumentInteraction::DiskChangeAnswer::Cancel);
    Error error;
    EXPECT_FALSE(restored->save(&error));
    // Exactly one question: neither restoring nor the refused autosave asked anything.
    EXPECT_EQ(interaction.asked, QStringList{QStringLiteral("disk:shared.txt")});
    EXPECT_EQ(readFile(path), "theirs, written while we were down");
}

// Builds a recovery folder by hand in which one index entry of six is usable, and checks that the
// bad ones neither stop the restore nor cost a copy.
TEST_F(DocumentRecoveryTest, BrokenRecoveryFolderNeverStopsALaunchOrLosesACopy) {
    QDir().mkpath(folder);
    const QString good = QStringLiteral("0b5c4a52-8f0e-4a4c-9a53-2f0b7f4f3c11");
    const QString unreadable = QStringLiteral("6a0f5a4e-1f2b-4b9c-8d3e-7c6b5a4f3e21");
    const QString missing = QStringLiteral("9d8c7b6a-5f4e-4d3c-2b1a-0f9e8d7c6b51");
    ASSERT_TRUE(writeFile(folder + QLatin1Char('/') + good + QStringLiteral(".data"), "good copy"));
    // The byte 0xff cannot occur in UTF-8, so this copy exists but cannot be read as a document.
    ASSERT_TRUE(writeFile(folder + QLatin1Char('/') + unreadable + QStringLiteral(".data"), "bad \xff copy"));
    // In order: an id that would lead out of the folder, the good copy, the undecodable copy, an
    // id without a data file, the good id a second time with a web address as its file, and an
    // entry that is no object. %1 is replaced in both places, which is what makes the duplicate.
    const QByteArray index = QStringLiteral(R"({"version":1,"documents":[
        {"id":"../../escape","untitledName":"Evil"},
        {"id":"%1","untitledName":"Untitled 4","edited":true},
        {"id":"%2","untitledName":"Untitled 5","edited":true},
        {"id":"%3","untitledName":"Untitled 6","edited":true},
        {"id":"%1","file":"https://example.com/x.txt"},
        "not an object"]})")
                                 .arg(good, unreadable, missing)
                                 .toUtf8();
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/index.json"), index));

    auto run = launch();
    run->restoreDocuments();
    // One document, not two: the repeated id does not restore the same copy again.
    ASSERT_EQ(run->documents().size(), 1);
    EXPECT_EQ(run->documents().first()->displayName(), QStringLiteral("Untitled 4"));
    EXPECT_EQ(bytes(run->documents().first())->bytes, "good copy");
    // The copy that could not be read back is set aside, not deleted.
    const QStringList aside = QDir(folder + QStringLiteral("/Unrestored")).entryList(QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    // Only the end of the name is compared, so something may be put in front of the id.
    EXPECT_TRUE(aside.first().endsWith(unreadable + QStringLiteral(".data")));

    // Garbage instead of an index: no crash, and the copy still comes back.
    run.reset();
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/index.json"), "{\"version\": "));
    auto again = launch();
    again->restoreDocuments();
    // Still one: the copy moved to Unrestored is not tried again on this launch.
    ASSERT_EQ(again->documents().size(), 1);
    EXPECT_EQ(bytes(again->documents().first())->bytes, "good copy");
}

// Without a readable index the copies themselves are the only record of the work. Each kind of
// damage must still give back both texts, keep the damaged index under another name and put a
// fresh one in its place.
TEST_F(DocumentRecoveryTest, UnreadableIndexIsKeptAsideAndEveryCopyComesBack) {
    const QString path = dir + QStringLiteral("/note.txt");
    ASSERT_TRUE(writeFile(path, "saved"));
    const struct {
        const char *name;
        std::function<void(const QString &index)> damage;
    } cases[] = {
        {"truncated", [](const QString &index) { ASSERT_TRUE(QFile::resize(index, QFileInfo(index).size() / 2)); }},
        {"not JSON", [](const QString &index) { ASSERT_TRUE(writeFile(index, "\x00\x01 not json")); }},
        {"newer version",
         [](const QString &index) { ASSERT_TRUE(writeFile(index, R"({"version":2,"notes":[{"key":"x"}]})")); }},
        {"a folder",
         [](const QString &index) {
             // The file has to go first, since a folder cannot be made under a name in use. The
             // folder inside keeps it from being empty, so a plain rmdir could not clear it away.
             ASSERT_TRUE(QFile::remove(index));
             ASSERT_TRUE(QDir().mkpath(index + QStringLiteral("/inside")));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a folder; otherwise an index set aside by the previous case
        // would be counted again below.
        QDir(folder).removeRecursively();
        {
            auto run = launch();
            bytes(run->openUntitledDocument(true))->edit("untitled text");
            Document::setAutosaveDelay(60000);
            bytes(open(*run, path))->edit("unsaved edit of the file");
            waitForWrite(*run);
            Document::setAutosaveDelay(5000);
        }
        const QString index = folder + QStringLiteral("/index.json");
        // Taken before the damage, to tell a newly written index from the old one.
        const QByteArray before = readFile(index);
        c.damage(index);
        // A folder has no bytes to read, so damaged stays empty in that case and the content check
        // below is skipped.
        const QByteArray damaged = QFileInfo(index).isFile() ? readFile(index) : QByteArray();

        auto next = launch();
        next->restoreDocuments();
        QStringList texts;
        for (Document *document : next->documents()) {
            texts.append(QString::fromUtf8(bytes(document)->bytes));
            EXPECT_TRUE(document->isDocumentEdited());
        }
        // The order of the documents is not part of what is checked here, so the texts are sorted
        // before comparing.
        texts.sort();
        EXPECT_EQ(texts, (QStringList{QStringLiteral("unsaved edit of the file"), QStringLiteral("untitled text")}));
        // What could not be read is still there under another name; a new index took its place.
        const QStringList aside = QDir(folder).entryList({QStringLiteral("index.json.unreadable-*")}, QDir::AllEntries);
        ASSERT_EQ(aside.size(), 1);
        if (!damaged.isEmpty()) {
            EXPECT_EQ(readFile(folder + QLatin1Char('/') + aside.first()), damaged);
        }
        EXPECT_TRUE(QFileInfo(index).isFile());
        EXPECT_NE(readFile(index), before);
        // The user is not bothered, because no work was lost.
        EXPECT_TRUE(interaction.presented.isEmpty());
    }
}

// A plain file sits where the recovery folder belongs. It must be moved aside with its content
// intact, and the folder made in its place, without a message.
TEST_F(DocumentRecoveryTest, FileInPlaceOfTheFolderIsKeptAsideAndPreservingGoesOn) {
    ASSERT_TRUE(writeFile(folder, "someone else's file"));
    auto run = launch();
    bytes(run->openUntitledDocument(true))->edit("kept safe");
    waitForWrite(*run);
    ASSERT_EQ(dataFiles().size(), 1);
    EXPECT_EQ(readFile(folder + QLatin1Char('/') + dataFiles().first()), "kept safe");
    // Here it is the folder's own name that gets the suffix, so the search is in the parent
    // folder.
    const QStringList aside = QDir(dir).entryList({QStringLiteral("Recovery.unreadable-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFile(dir + QLatin1Char('/') + aside.first()), "someone else's file");
    // Gives a message that was queued rather than shown directly the chance to arrive before
    // checking that there is none.
    testsupport::spinEventLoop();
    EXPECT_TRUE(interaction.presented.isEmpty());
}

// Both writes fail, yet only the first failure is shown. Otherwise a user typing in a folder that
// stays unwritable would get the message after every write.
TEST_F(DocumentRecoveryTest, RecoveryThatCannotWriteTellsTheUserOnce) {
    // A file where a folder on the way should be: the recovery folder can never be made.
    ASSERT_TRUE(writeFile(dir + QStringLiteral("/blocked"), "a file"));
    // Must come before launch(), which hands the folder to the controller.
    folder = dir + QStringLiteral("/blocked/Recovery");
    auto run = launch();
    auto *note = bytes(run->openUntitledDocument(true));
    note->edit("first");
    // The wait ends although nothing could be written: didWrite marks a finished attempt, not a
    // successful one.
    waitForWrite(*run);
    note->edit("second");
    waitForWrite(*run);
    testsupport::spinEventLoop();
    ASSERT_EQ(interaction.presented.size(), 1);
    EXPECT_EQ(interaction.presented.first().localizedDescription,
              QStringLiteral("Unsaved changes can\u2019t be kept safe from a crash."));
    // The message names the folder, so the user knows which place to look at.
    EXPECT_EQ(interaction.presented.first().recoverySuggestion,
              QStringLiteral("The folder \u201c") + folder +
                  QStringLiteral(
                      "\u201d couldn\u2019t be created. Until this is solved, save your notes to keep your changes."));
}

// With an index present, a copy it does not list was dropped on purpose and is deleted. With no
// index at all, the same kind of copy is restored instead, as deleting it could lose work.
TEST_F(DocumentRecoveryTest, CopiesNoIndexEntryNamesAreRemoved) {
    {
        auto run = launch();
        bytes(run->openUntitledDocument(true))->edit("listed");
        waitForWrite(*run);
    }
    // Left over by runs that dropped the copies but ended before removing them.
    const QStringList orphans{folder + QStringLiteral("/5b0e1c2d-3e4f-4a5b-9c6d-7e8f9a0b1c2d.data"),
                              folder + QStringLiteral("/1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d.data")};
    for (const QString &orphan : orphans) ASSERT_TRUE(writeFile(orphan, QByteArray(256 * 1024, 'o')));
    // This name is not an id like those of the copies, so the file must be left alone even though
    // it ends in .data.
    const QString notOurs = folder + QStringLiteral("/notes.data");
    ASSERT_TRUE(writeFile(notOurs, "a file of the user's"));

    auto next = launch();
    next->restoreDocuments();
    ASSERT_EQ(next->documents().size(), 1);
    EXPECT_EQ(bytes(next->documents().first())->bytes, "listed");
    for (const QString &orphan : orphans) EXPECT_FALSE(QFile::exists(orphan));
    EXPECT_TRUE(QFile::exists(notOurs));
    // The listed copy and the user's notes.data; both orphans are gone.
    EXPECT_EQ(dataFiles().size(), 2);

    // Without any index nothing says a copy was dropped: it comes back rather than going.
    next.reset();
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/index.json")));
    auto last = launch();
    last->restoreDocuments();
    // notes.data is still in the folder but is not taken for a copy, even when the folder is all
    // there is to go by.
    ASSERT_EQ(last->documents().size(), 1);
    EXPECT_EQ(bytes(last->documents().first())->bytes, "listed");
}

// Covers the gap between writing a file and dropping its copy, from both sides: a normal save
// removes the copy before it returns, and a copy left behind with the same content as the file is
// not restored.
TEST_F(DocumentRecoveryTest, SaveRemovesTheCopyAtOnceAndACopyEqualToItsFileIsDropped) {
    const QString path = dir + QStringLiteral("/note.txt");
    ASSERT_TRUE(writeFile(path, "old"));
    Document::setAutosaveDelay(60000);
    {
        auto run = launch();
        Document *note = open(*run, path);
        bytes(note)->edit("new text");
        waitForWrite(*run);
        ASSERT_EQ(dataFiles().size(), 1);
        // Nothing may run between the save and the end of the process.
        Error error;
        ASSERT_TRUE(note->save(&error));
        // There is no waitForWrite() before this check on purpose: a removal left to the write
        // timer would fail it.
        EXPECT_TRUE(dataFiles().isEmpty());
        EXPECT_FALSE(readFile(folder + QStringLiteral("/index.json")).contains("note.txt"));
    }
    Document::setAutosaveDelay(5000);

    // A process killed between writing the file and dropping the copy: the copy holds exactly
    // what the file holds, and is no unsaved work.
    {
        auto run = launch();
        bytes(open(*run, path))->edit("saved at the last moment");
        waitForWrite(*run);
    }
    QThread::msleep(20);
    // The file now has a newer time but the same bytes as the copy. Only comparing content can
    // tell that nothing is unsaved; the time alone would look like another program's change.
    ASSERT_TRUE(writeFile(path, "saved at the last moment"));
    auto next = launch();
    next->restoreDocuments();
    EXPECT_TRUE(next->documents().isEmpty());
    EXPECT_TRUE(dataFiles().isEmpty());
    EXPECT_TRUE(interaction.asked.isEmpty());
    EXPECT_EQ(readFile(path), "saved at the last moment");
}

// The copy was written, then more was typed and saved, and the process ended between the save
// and the copy's removal: the file is newer than the copy. Restoring the copy would put older text
// on screen as unsaved work and report our own save as another program's change.
TEST_F(DocumentRecoveryTest, ACopyOvertakenByASaveIsDroppedAndNotReportedAsAConflict) {
    const QString path = dir + QStringLiteral("/note.txt");
    ASSERT_TRUE(writeFile(path, "old"));
    {
        auto run = launch();
        Document *note = open(*run, path);
        bytes(note)->edit("older copy");
        waitForWrite(*run);
        ASSERT_EQ(dataFiles().size(), 1);
        // No wait follows, so the copy on disk still says "older copy" when the run ends.
        bytes(note)->edit("newest text");
        // What a save in place does before it writes; the process ends right after the write.
        Q_EMIT note->willSaveInPlace(FileSnapshot::hash("newest text"));
    }
    QThread::msleep(20);
    // These bytes match the hash announced by the signal, which identifies the newer file as our
    // own save.
    ASSERT_TRUE(writeFile(path, "newest text"));
    auto next = launch();
    next->restoreDocuments();
    EXPECT_TRUE(next->documents().isEmpty());
    EXPECT_TRUE(dataFiles().isEmpty());
    // Settling the copy must not leave a *.saving file behind either.
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.saving")}, QDir::Files).isEmpty());
    EXPECT_TRUE(interaction.asked.isEmpty());
    EXPECT_EQ(readFile(path), "newest text");
}

// The same note, but the save never reached the file: the copy is the newest text there is.
TEST_F(DocumentRecoveryTest, ACopyWhoseSaveDidNotLandComesBack) {
    const QString path = dir + QStringLiteral("/note.txt");
    ASSERT_TRUE(writeFile(path, "old"));
    {
        auto run = launch();
        Document *note = open(*run, path);
        bytes(note)->edit("unsaved copy");
        waitForWrite(*run);
        // Announces a save, but the file is never written and still says "old". Its content does
        // not match the announced hash, so the copy must not be taken for overtaken.
        Q_EMIT note->willSaveInPlace(FileSnapshot::hash("unsaved copy"));
    }
    auto next = launch();
    next->restoreDocuments();
    ASSERT_EQ(next->documents().size(), 1);
    EXPECT_EQ(bytes(next->documents().first())->bytes, QByteArray("unsaved copy"));
    EXPECT_TRUE(next->documents().first()->isDocumentEdited());
}

// Quitting cannot wait for the write timer: prepareForTermination() has to put the text on disk
// before it returns.
TEST_F(DocumentRecoveryTest, QuitWritesTheLatestTextAtOnce) {
    auto run = launch();
    // Replaces the 50 ms from launch() with a minute, so the timer cannot be what writes the copy.
    run->recovery()->setWriteDelay(60000);
    auto *note = bytes(run->openUntitledDocument(true));
    note->edit("typed just before quitting");
    EXPECT_TRUE(dataFiles().isEmpty());
    run->prepareForTermination();
    ASSERT_EQ(dataFiles().size(), 1);
    EXPECT_EQ(readFile(folder + QLatin1Char('/') + dataFiles().first()), "typed just before quitting");
}

TEST(DocumentRecoveryFolder, LivesInTheUsersDataFolder) {
    // An unset variable and an empty one both read as an empty array, so whether it was set is
    // remembered separately.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/tmp/quillet-data-test");
    EXPECT_EQ(DocumentRecovery::defaultFolder(), QStringLiteral("/tmp/quillet-data-test/Quillet/Recovery"));
    qunsetenv("XDG_DATA_HOME");
    // Without the variable the path falls back to .local/share in the home folder.
    EXPECT_EQ(DocumentRecovery::defaultFolder(), QDir::homePath() + QStringLiteral("/.local/share/Quillet/Recovery"));
    // If it was not set before, the qunsetenv() above has already left it as it was.
    if (wasSet) qputenv("XDG_DATA_HOME", saved);
}
