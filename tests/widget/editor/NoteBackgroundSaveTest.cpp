// Typing in the real editor while an autosave is written in the background: the note shows as
// saved exactly when its text is the file's.
#include "EditorFixture.h"

#include "platform/documents/DocumentWriteQueue.h"

#include <QFile>

namespace {

class NoteBackgroundSaveTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        Document::setAutosaveDelay(60 * 60 * 1000); // autosave runs only when a test starts it
        path = testsupport::makeTempDir() + QStringLiteral("/note.txt");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("start");
        file.close();
        const QUrl url = QUrl::fromLocalFile(path);
        Error error;
        ASSERT_TRUE(document.readFromUrl(url, &error));
        document.setFileUrl(url);
        load(QString());
        textView().setFocus();
        textView().setSelectedRange({storage().length(), 0});
    }
    void TearDown() override {
        DocumentWriteQueue::setWriteDelayForTesting(0);
        DocumentWriteQueue::waitForWrites();
        Document::setAutosaveDelay(5000);
    }
    QString fileText() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<unreadable>");
    }
    void typeKeys(const QString &text) { QTest::keyClicks(&textView(), text); }
    void undo() { QTest::keyClick(&textView(), Qt::Key_Z, Qt::ControlModifier); }

    QString path;
};

} // namespace

TEST_F(NoteBackgroundSaveTest, TypingDuringTheWriteStaysUnsavedAndOneUndoComesBackToTheFile) {
    typeKeys(QStringLiteral("ab"));
    DocumentWriteQueue::setWriteDelayForTesting(200);
    ASSERT_TRUE(document.autosaveInBackground());
    // The same run of typing goes on while the write is under way.
    typeKeys(QStringLiteral("cd"));
    ASSERT_TRUE(testsupport::runUntil([&] { return !document.isWritingInBackground(); }));
    EXPECT_EQ(fileText(), QStringLiteral("startab"));
    EXPECT_EQ(storage().string(), QStringLiteral("startabcd"));
    EXPECT_TRUE(document.isDocumentEdited());

    undo();
    EXPECT_EQ(storage().string(), QStringLiteral("startab")) << "only the typing during the write is undone";
    EXPECT_FALSE(document.isDocumentEdited());
}
