// The document controller: untitled names, opening each file once, recent documents, review at quit.
#include "ByteDocument.h"
#include "FileFixtures.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/RecentDocuments.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using fixtures::readFile;
using fixtures::writeFile;
using Review = DocumentInteraction::ReviewAnswer;

namespace {

// Drives a ByteDocumentController through naming, opening, the recent list and the review at quit,
// with no windows and no real user. Each test gets its own UserDefaults, tied to the controller in
// the constructor, so the stored recent list can be inspected or filled directly. Questions go to
// the ScriptedInteraction: a test queues the answers, calls the controller, then compares the
// questions asked and the files on disk. open() turns the controller's callback into a plain
// return value.
class DocumentControllerTest : public ::testing::Test {
protected:
    DocumentControllerTest() { controller.setRecentDocumentsDefaults(defaults); }

    QString file(const QString &name, const QByteArray &bytes) {
        const QString path = dir + QLatin1Char('/') + name;
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }

    struct Opened {
        Document *document = nullptr;
        bool alreadyOpen = false;
        std::optional<Error> error;
    };
    // Works only because the callback runs before openDocument() returns: it writes to a local
    // that is handed back straight after. If it were not called, the result would have neither a
    // document nor an error.
    Opened open(const QString &path) {
        Opened result;
        controller.openDocument(QUrl::fromLocalFile(path), true,
                                [&](Document *d, bool already, std::optional<Error> e) {
                                    result = {d, already, e};
                                });
        return result;
    }

    QString dir = testsupport::makeTempDir();
    // The store and the interaction are declared before the controller that uses them, so they are
    // built before it and destroyed after it.
    UserDefaults defaults;
    ScriptedInteraction interaction;
    ByteDocumentController controller{interaction};
};

QStringList names(const QList<Document *> &documents) {
    QStringList result;
    for (Document *document : documents) result.append(document->displayName());
    return result;
}

} // namespace

TEST_F(DocumentControllerTest, UntitledNamesTakeTheLowestFreeNumber) {
    Document *first = controller.openUntitledDocument(true);
    controller.openUntitledDocument(true);
    Document *third = controller.openUntitledDocument(true);
    EXPECT_EQ(names(controller.documents()),
              (QStringList{QStringLiteral("Untitled"), QStringLiteral("Untitled 2"), QStringLiteral("Untitled 3")}));
    first->close();
    third->close();
    // Only "Untitled 2" is still open, so the bare name is free again. Once that is taken, the
    // next document gets 3, the lowest gap, and not 4.
    EXPECT_EQ(controller.nextUntitledName(), QStringLiteral("Untitled"));
    controller.openUntitledDocument(true);
    EXPECT_EQ(controller.openUntitledDocument(true)->displayName(), QStringLiteral("Untitled 3"));
    // A saved document frees its untitled name.
    auto *second = static_cast<ByteDocument *>(controller.documents().at(0));
    Error error;
    ASSERT_TRUE(second->saveAs(QUrl::fromLocalFile(dir + QStringLiteral("/named.txt")), &error));
    // The open documents are now the saved one, "Untitled" and "Untitled 3", which leaves 2 as the
    // lowest free number.
    EXPECT_EQ(controller.nextUntitledName(), QStringLiteral("Untitled 2"));
}

TEST_F(DocumentControllerTest, AFileOpensOnceWhateverPathLeadsToIt) {
    const QString path = file(QStringLiteral("once.txt"), "text");
    QFile::link(path, dir + QStringLiteral("/alias.txt"));
    const Opened first = open(path);
    ASSERT_NE(first.document, nullptr);
    EXPECT_FALSE(first.alreadyOpen);
    EXPECT_EQ(static_cast<ByteDocument *>(first.document)->bytes, "text");
    EXPECT_FALSE(first.document->isDocumentEdited());

    // The same path, one with a redundant dot and a symbolic link: comparing path strings would
    // recognise only the first.
    for (const QString &again : {path, dir + QStringLiteral("/./once.txt"), dir + QStringLiteral("/alias.txt")}) {
        const Opened second = open(again);
        EXPECT_EQ(second.document, first.document);
        EXPECT_TRUE(second.alreadyOpen);
    }
    EXPECT_EQ(controller.documents().size(), 1);
}

TEST_F(DocumentControllerTest, FailedOpensReportTheErrorAndAddNothing) {
    QDir(dir).mkdir(QStringLiteral("folder"));
    // The opens fail at different points: nothing at the path, a folder instead of a file, and
    // contents that ByteDocument itself refuses.
    const struct {
        QString path;
        int code;
    } cases[] = {
        {dir + QStringLiteral("/missing.txt"), FileErrors::noSuchFile},
        {dir + QStringLiteral("/folder"), FileErrors::readUnknown},
        {file(QStringLiteral("binary.txt"), "\xff\xfe"), FileErrors::readInapplicableStringEncoding},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const Opened result = open(c.path);
        EXPECT_EQ(result.document, nullptr);
        ASSERT_TRUE(result.error.has_value());
        EXPECT_EQ(result.error->code, c.code);
        EXPECT_FALSE(result.error->localizedDescription.isEmpty());
    }
    EXPECT_TRUE(controller.documents().isEmpty());
    EXPECT_TRUE(controller.recentDocumentUrls().isEmpty());
}

TEST_F(DocumentControllerTest, RecentDocumentsMostRecentFirstAtMostTenAndClearable) {
    QList<QUrl> opened;
    // Prepending builds the expected order, newest first. Of r0 to r11 the list must hold r11 down
    // to r2, so the two oldest drop out.
    for (int i = 0; i < 12; ++i) {
        const QString path = file(QStringLiteral("r%1.txt").arg(i), "x");
        open(path);
        opened.prepend(QUrl::fromLocalFile(path));
    }
    EXPECT_EQ(controller.recentDocumentUrls(), opened.mid(0, 10));

    // Opening an older one again moves it to the front; a save as adds the new name.
    controller.noteNewRecentDocument(opened.at(5));
    // Index 5 is r6, which is already in the list, so it moves to the front and the size stays at
    // ten.
    EXPECT_EQ(controller.recentDocumentUrls().first(), opened.at(5));
    EXPECT_EQ(controller.recentDocumentUrls().size(), 10);
    Document *untitled = controller.openUntitledDocument(false);
    static_cast<ByteDocument *>(untitled)->edit("new");
    Error error;
    ASSERT_TRUE(untitled->saveAs(QUrl::fromLocalFile(dir + QStringLiteral("/saved.txt")), &error));
    EXPECT_EQ(controller.recentDocumentUrls().first(), QUrl::fromLocalFile(dir + QStringLiteral("/saved.txt")));

    // Persisted in the defaults: another list over the same store sees them.
    EXPECT_EQ(RecentDocuments(defaults).urls(), controller.recentDocumentUrls());
    controller.clearRecentDocuments();
    EXPECT_TRUE(controller.recentDocumentUrls().isEmpty());
    // Clearing removes the key itself and does not leave an empty list in the store.
    EXPECT_FALSE(defaults.contains(RecentDocuments::defaultsKey()));
}

TEST_F(DocumentControllerTest, RecentListIgnoresGarbageInTheDefaults) {
    // The web address and the number are dropped and the repeated file counts once, so one of four
    // entries is left. The controller got this store before the entries were written, so the list
    // must take up what is stored later.
    defaults.setObject(RecentDocuments::defaultsKey(),
                       QVariantList{QStringLiteral("https://example.com/x"), 42, QStringLiteral("file:///tmp/a.txt"),
                                    QStringLiteral("file:///tmp/a.txt")});
    EXPECT_EQ(controller.recentDocumentUrls(), QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
}

TEST_F(DocumentControllerTest, ReviewAtQuitAsksForEachEditedDocumentInOrder) {
    // The creation order fixes the names used below: clean is "Untitled", keep is "Untitled 2",
    // drop is "Untitled 3" and empty is "Untitled 4".
    auto *clean = static_cast<ByteDocument *>(controller.openUntitledDocument(false));
    auto *keep = static_cast<ByteDocument *>(controller.openUntitledDocument(false));
    auto *drop = static_cast<ByteDocument *>(controller.openUntitledDocument(false));
    auto *empty = static_cast<ByteDocument *>(controller.openUntitledDocument(false));
    Q_UNUSED(clean);
    keep->edit("keep");
    drop->edit("drop");
    empty->edit(""); // typed and deleted: closes without a question
    // This one already has a file, so the review is expected to save it in place without asking.
    const QString path = file(QStringLiteral("withfile.txt"), "on disk");
    auto *withFile = static_cast<ByteDocument *>(open(path).document);
    withFile->edit("autosaved at quit");

    // Cancel on the second question: the first answer stands, the rest stays untouched.
    interaction.reviewAnswers = {Review::DontSave, Review::Cancel};
    EXPECT_FALSE(controller.reviewUnsavedDocuments());
    EXPECT_EQ(interaction.asked,
              (QStringList{QStringLiteral("review:Untitled 2"), QStringLiteral("review:Untitled 3")}));
    // Only the pointer is compared. The document has been closed by now, so keep must not be
    // dereferenced.
    EXPECT_FALSE(controller.documents().contains(keep)); // Don't Save closed it
    EXPECT_TRUE(drop->isDocumentEdited());
    EXPECT_TRUE(withFile->isDocumentEdited());

    // Next time: saved with a location, the file saved in place, the empty one silent.
    interaction.asked.clear();
    // One answer is enough, as only drop still needs a question. Any further one would get the
    // fallback Cancel and make the review return false.
    interaction.reviewAnswers = {Review::Save};
    interaction.saveLocations.push_back(QUrl::fromLocalFile(dir + QStringLiteral("/drop.txt")));
    EXPECT_TRUE(controller.reviewUnsavedDocuments());
    // Saving an untitled document leads to a second question, for its location, before anything is
    // written.
    EXPECT_EQ(interaction.asked, (QStringList{QStringLiteral("review:Untitled 3"), QStringLiteral("save:Untitled 3")}));
    EXPECT_EQ(readFile(dir + QStringLiteral("/drop.txt")), "drop");
    EXPECT_EQ(readFile(path), "autosaved at quit");
    EXPECT_FALSE(controller.hasEditedDocuments());
}

TEST_F(DocumentControllerTest, FailedSaveDuringReviewStopsTheQuit) {
    auto *note = static_cast<ByteDocument *>(controller.openUntitledDocument(false));
    note->edit("text");
    // A folder already holds the chosen name, so the save fails only after the user has answered
    // both questions.
    QDir(dir).mkdir(QStringLiteral("in-the-way.txt"));
    interaction.reviewAnswers = {Review::Save};
    interaction.saveLocations.push_back(QUrl::fromLocalFile(dir + QStringLiteral("/in-the-way.txt")));
    // A failed save has to count like a cancel: the error is shown once and the note stays edited,
    // so quitting cannot lose its text.
    EXPECT_FALSE(controller.reviewUnsavedDocuments());
    ASSERT_EQ(interaction.presented.size(), 1);
    EXPECT_TRUE(note->isDocumentEdited());
}
