// The edited marker against the file on disk while typing, pasting, saving, undoing and redoing in
// the real editor: a note shows as saved exactly when its text is the file's.
#include "EditorFixture.h"

#include "platform/core/UndoManager.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <random>

namespace {

class NoteEditedStateTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        Document::setAutosaveDelay(60 * 60 * 1000); // autosave runs only when a test calls it
        path = testsupport::makeTempDir() + QStringLiteral("/note.txt");
        writeFile(QByteArrayLiteral("start"));
        const QUrl url = QUrl::fromLocalFile(path);
        Error error;
        ASSERT_TRUE(document.readFromUrl(url, &error));
        document.setFileUrl(url);
        load(QString()); // shows the editor; adds no text
        textView().setFocus();
        textView().setSelectedRange({storage().length(), 0});
    }
    void TearDown() override { Document::setAutosaveDelay(5000); }

    void writeFile(const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QString fileText() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<unreadable>");
    }
    // Types one character as a key press carrying it, as an input method or keyboard does.
    void typeCharacter(const QString &character) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
        QCoreApplication::sendEvent(&textView(), &press);
    }
    void typeKeys(const QString &text) { QTest::keyClicks(&textView(), text); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&textView(), key, modifiers);
    }
    void save() {
        Error error;
        ASSERT_TRUE(document.save(&error)) << error.localizedDescription.toStdString();
    }
    void undo() { key(Qt::Key_Z, Qt::ControlModifier); }
    void redo() { key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    bool textDiffersFromFile() { return storage().string() != fileText(); }

    QString path;
};

TEST_F(NoteEditedStateTest, UndoingTypingAfterASaveComesBackToTheSavedNote) {
    typeKeys(QStringLiteral("ab"));
    testsupport::spinEventLoop();
    save();
    EXPECT_EQ(fileText(), QStringLiteral("startab"));
    typeKeys(QStringLiteral("c"));
    EXPECT_TRUE(document.isDocumentEdited());
    undo();
    EXPECT_EQ(storage().string(), QStringLiteral("startab")) << "only the typing after the save is undone";
    EXPECT_FALSE(document.isDocumentEdited());

    undo();
    EXPECT_EQ(storage().string(), QStringLiteral("start"));
    EXPECT_TRUE(document.isDocumentEdited()) << "undone past the save: differs from the file";
    EXPECT_TRUE(document.autosave());
    EXPECT_EQ(fileText(), QStringLiteral("start")) << "autosave writes the undone text";
    EXPECT_FALSE(document.isDocumentEdited());
}

TEST_F(NoteEditedStateTest, OneUndoOfARunOfTypingIsOneChange) {
    typeKeys(QStringLiteral("xyz"));
    EXPECT_TRUE(document.isDocumentEdited());
    undo();
    EXPECT_EQ(storage().string(), QStringLiteral("start"));
    EXPECT_FALSE(document.isDocumentEdited());
    redo();
    EXPECT_EQ(storage().string(), QStringLiteral("startxyz"));
    EXPECT_TRUE(document.isDocumentEdited());
}

TEST_F(NoteEditedStateTest, ANewEditAfterUndoingPastTheSaveStaysEdited) {
    typeKeys(QStringLiteral("a"));
    save();
    undo(); // "start", the saved "starta" is now only reachable by redo
    typeKeys(QStringLiteral("b"));
    EXPECT_EQ(storage().string(), QStringLiteral("startb"));
    EXPECT_TRUE(document.isDocumentEdited()) << "the way back to the saved text is gone";
    undo();
    EXPECT_TRUE(document.isDocumentEdited()) << "\"start\" is not what the file holds either";
}

// Random keystrokes, pastes, caret moves, saves, autosaves, undos and redos. Every typed or
// pasted character is new, so a text reached by an edit never equals an earlier file by chance,
// and "edited" must be exactly "differs from the file" after every step.
TEST_F(NoteEditedStateTest, SeededSoakKeepsEditedEqualToDiffersFromFile) {
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 random(seed);
        char32_t next = 0x4E00;
        const auto fresh = [&next] {
            // Every seventh character lies outside the BMP, so surrogate pairs are edited too.
            const char32_t c = (next - 0x4E00) % 7 == 6 ? 0x20000 + (next - 0x4E00) : next;
            ++next;
            return QString::fromUcs4(&c, 1);
        };
        for (int step = 0; step < 300; ++step) {
            const int op = std::uniform_int_distribution<int>(0, 99)(random);
            QString what;
            if (op < 40) {
                what = QStringLiteral("type");
                typeCharacter(fresh());
            } else if (op < 48) {
                what = QStringLiteral("paste");
                QGuiApplication::clipboard()->setText(fresh() + fresh());
                key(Qt::Key_V, Qt::ControlModifier);
            } else if (op < 55) {
                what = QStringLiteral("move");
                key(op % 2 ? Qt::Key_Left : Qt::Key_Right);
            } else if (op < 62) {
                what = QStringLiteral("save");
                save();
            } else if (op < 66) {
                what = QStringLiteral("autosave");
                EXPECT_TRUE(document.autosave());
            } else if (op < 84) {
                what = QStringLiteral("undo");
                undo();
            } else if (op < 92) {
                what = QStringLiteral("redo");
                redo();
            } else {
                what = QStringLiteral("next event");
                testsupport::spinEventLoop(1);
            }
            ASSERT_EQ(document.isDocumentEdited(), textDiffersFromFile())
                << "seed " << seed << ", step " << step << " (" << what.toStdString() << ")";
        }
        save();
        document.undoManager()->removeAllActions();
    }
}

} // namespace
