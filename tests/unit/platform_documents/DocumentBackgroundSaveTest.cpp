// Autosave and recovery copies written on the write thread: order, edits made meanwhile, errors
// and waiting for writes in flight when the process ends.
#include "ByteDocument.h"
#include "FileFixtures.h"
#include "platform/documents/DocumentRecovery.h"
#include "platform/documents/DocumentWriteQueue.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

using fixtures::readFile;
using fixtures::writeFile;

namespace {

class DocumentBackgroundSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::makeTempDir();
        Document::setAutosaveDelay(60 * 60 * 1000); // only where a test asks for it
    }
    void TearDown() override {
        DocumentWriteQueue::setWriteDelayForTesting(0);
        DocumentWriteQueue::waitForWrites();
        Document::setAutosaveDelay(5000);
    }

    QString path(const QString &name) const { return dir + QLatin1Char('/') + name; }

    std::unique_ptr<ByteDocument> opened(const QString &name, const QByteArray &bytes) {
        EXPECT_TRUE(writeFile(path(name), bytes));
        auto document = std::make_unique<ByteDocument>();
        document->setInteraction(&interaction);
        const QUrl url = QUrl::fromLocalFile(path(name));
        Error error;
        EXPECT_TRUE(document->readFromUrl(url, &error));
        document->setFileUrl(url);
        return document;
    }

    static bool landed(const Document &document) {
        return testsupport::runUntil([&] { return !document.isWritingInBackground(); });
    }

    QString dir;
    ScriptedInteraction interaction;
};

} // namespace

TEST_F(DocumentBackgroundSaveTest, WritesLandAndReportInTheOrderTheyWereQueued) {
    const QString file = path(QStringLiteral("order.txt"));
    QStringList order;
    QObject owner;
    // The first write is the slow one; the second must still not land before it.
    DocumentWriteQueue::setWriteDelayForTesting(150);
    for (const QByteArray &bytes : {QByteArray("first"), QByteArray("second")}) {
        DocumentWriteQueue::write(
            &owner,
            [file, bytes] {
                DocumentWriteQueue::setWriteDelayForTesting(0);
                writeFile(file, bytes);
            },
            [&order, bytes] { order.append(QString::fromLatin1(bytes)); });
    }
    EXPECT_TRUE(order.isEmpty()); // nothing waited for
    ASSERT_TRUE(testsupport::runUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(readFile(file), "second");
}

TEST_F(DocumentBackgroundSaveTest, AnExplicitSaveLandsAfterTheAutosaveInFlight) {
    auto document = opened(QStringLiteral("note.txt"), "old");
    QSignalSpy saved(document.get(), &Document::didSave);
    DocumentWriteQueue::setWriteDelayForTesting(200);
    document->edit("autosaved");
    ASSERT_TRUE(document->autosaveInBackground());
    EXPECT_TRUE(document->isWritingInBackground());
    document->edit("saved");
    Error error;
    ASSERT_TRUE(document->save(&error)) << error.localizedDescription.toStdString();
    EXPECT_EQ(readFile(path(QStringLiteral("note.txt"))), "saved");
    EXPECT_FALSE(document->isDocumentEdited());
    // Our own autosave was no change by another program.
    EXPECT_TRUE(interaction.asked.isEmpty());
    ASSERT_EQ(saved.size(), 2);
    EXPECT_TRUE(saved.at(0).at(1).toBool());
    EXPECT_FALSE(saved.at(1).at(1).toBool());
}

// The edited state follows the version written, not the text when the write lands.
TEST_F(DocumentBackgroundSaveTest, ChangesMadeDuringTheWriteStayUnsavedUntilTheNextAutosave) {
    struct Case {
        const char *name;
        std::function<void(ByteDocument &)> meanwhile; // leaves what the next autosave writes
    };
    const QList<Case> cases{
        {"typing", [](ByteDocument &d) { d.edit("one two"); }},
        // Undone back to the old file's contents while the new ones are written: the file ends
        // up differing from the text, so the note must not look saved.
        {"undo",
         [](ByteDocument &d) {
             d.bytes = "old";
             d.updateChangeCount(Document::ChangeKind::Undone);
         }},
        // Undone, then a new step: the version written can no longer be reached by undo or redo.
        {"undo and a new step",
         [](ByteDocument &d) {
             d.bytes = "old";
             d.updateChangeCount(Document::ChangeKind::Undone);
             d.edit("other");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto document = opened(QStringLiteral("note.txt"), "old");
        // The autosave timer comes due during the write; the next one follows its landing.
        Document::setAutosaveDelay(60);
        DocumentWriteQueue::setWriteDelayForTesting(150);
        document->edit("one");
        ASSERT_TRUE(document->autosaveInBackground());
        c.meanwhile(*document);
        const QByteArray unsaved = document->bytes;
        ASSERT_TRUE(landed(*document));
        EXPECT_EQ(readFile(path(QStringLiteral("note.txt"))), "one");
        EXPECT_TRUE(document->isDocumentEdited());
        DocumentWriteQueue::setWriteDelayForTesting(0);

        ASSERT_TRUE(testsupport::runUntil([&] { return !document->isDocumentEdited(); }));
        EXPECT_EQ(readFile(path(QStringLiteral("note.txt"))), unsaved);
    }
}

TEST_F(DocumentBackgroundSaveTest, AFailedBackgroundWriteIsReportedAndKeepsTheChanges) {
    QDir().mkpath(path(QStringLiteral("gone")));
    auto document = opened(QStringLiteral("gone/note.txt"), "old");
    QSignalSpy saved(document.get(), &Document::didSave);
    document->edit("unsaved");
    DocumentWriteQueue::setWriteDelayForTesting(150);
    ASSERT_TRUE(document->autosaveInBackground());
    // The folder goes while the write is on its way.
    ASSERT_TRUE(QDir(path(QStringLiteral("gone"))).removeRecursively());
    EXPECT_FALSE(document->lastAutosaveError()); // not known before it has been tried
    ASSERT_TRUE(landed(*document));
    ASSERT_TRUE(document->lastAutosaveError().has_value());
    EXPECT_EQ(document->lastAutosaveError()->code, FileErrors::writeUnknown);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(DocumentBackgroundSaveTest, TheProcessEndingWaitsForASlowWrite) {
    // Quitting: the last work before the process ends finds the autosave in flight.
    {
        ByteDocumentController controller(interaction);
        ASSERT_TRUE(writeFile(path(QStringLiteral("quit.txt")), "old"));
        ByteDocument *document = nullptr;
        controller.openDocument(
            QUrl::fromLocalFile(path(QStringLiteral("quit.txt"))), false,
            [&](Document *opened, bool, std::optional<Error>) { document = static_cast<ByteDocument *>(opened); });
        ASSERT_TRUE(document);
        DocumentWriteQueue::setWriteDelayForTesting(300);
        document->edit("written at quit");
        ASSERT_TRUE(document->autosaveInBackground());
        controller.prepareForTermination();
        EXPECT_EQ(readFile(path(QStringLiteral("quit.txt"))), "written at quit");
        EXPECT_FALSE(document->isDocumentEdited());
        EXPECT_TRUE(interaction.asked.isEmpty());
    }
    // Ended without quitting properly: the document goes, but not before its write has landed.
    auto document = opened(QStringLiteral("ended.txt"), "old");
    document->edit("written at the end");
    ASSERT_TRUE(document->autosaveInBackground());
    document.reset();
    DocumentWriteQueue::setWriteDelayForTesting(0);
    EXPECT_EQ(readFile(path(QStringLiteral("ended.txt"))), "written at the end");
}

TEST_F(DocumentBackgroundSaveTest, ARecoveryCopyTakesInTypingDoneWhileItWasWritten) {
    const QString folder = path(QStringLiteral("Recovery"));
    ByteDocumentController controller(interaction);
    controller.setRecoveryFolder(folder);
    DocumentRecovery *recovery = controller.recovery();
    recovery->setWriteDelay(0);
    auto *document = static_cast<ByteDocument *>(controller.openUntitledDocument(false));
    ASSERT_TRUE(document);
    QSignalSpy written(recovery, &DocumentRecovery::didWrite);
    DocumentWriteQueue::setWriteDelayForTesting(200);
    document->edit("first words");
    // The copy's write has started (its timer was due at once) when more is typed.
    testsupport::spinEventLoop();
    ASSERT_TRUE(written.isEmpty());
    ASSERT_TRUE(recovery->isWritePending());
    document->edit("first words and more");
    DocumentWriteQueue::setWriteDelayForTesting(0);
    ASSERT_TRUE(testsupport::runUntil([&] { return !written.isEmpty() && !recovery->isWritePending(); }));
    const QStringList copies = QDir(folder).entryList({QStringLiteral("*.data")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFile(folder + QLatin1Char('/') + copies.first()), "first words and more");
}
