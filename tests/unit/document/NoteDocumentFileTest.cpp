// A note's file: strict UTF-8 reading, byte-exact writing, closing and presentation announcements.
#include "document/NoteDocument.h"
#include "document/NoteTextStorage.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UndoManager.h"
#include "platform/documents/DocumentInteraction.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Tests compare the whole error with this value, so the domain, code and message text must all
// match.
const Error kInvalidUtf8{
    FileErrors::domain, FileErrors::readInapplicableStringEncoding, u"This file is not valid UTF-8 plain text."_s, {}};

// Writes straight to the storage and registers no undo step. Tests that need an edited note raise
// the change count by hand or call appendAutoPasteText first.
void setText(NoteDocument &document, const QString &text) {
    document.textStorage()->replaceCharacters(TextRange{0, document.textStorage()->length()}, text);
}

// The marker text keeps a file that cannot be opened from comparing equal to an empty one.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Opening write-only truncates, so no old bytes stay behind the new ones. The file closes when it
// goes out of scope, before a test opens the path again.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(NoteDocumentFileTest, ReadsUtf8AsItIs) {
    // The mark is EF BB BF, which decodes to U+FEFF. One at the very start is dropped, so two
    // marks before x leave one U+FEFF in the text. The NUL case passes a length of 3, because a
    // plain C string would end after the a.
    const struct {
        const char *name;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"empty file", QByteArray(), u""_s},
        {"mark alone", QByteArray("\xEF\xBB\xBF"), u""_s},
        {"mark dropped", QByteArray("\xEF\xBB\xBFnote"), u"note"_s},
        {"only the first mark", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx"), u"\uFEFFx"_s},
        {"mark elsewhere is text", QByteArray("a\xEF\xBB\xBF"), u"a\uFEFF"_s},
        {"line endings untouched", QByteArray("a\r\nb\rc\nd\n\r"), u"a\r\nb\rc\nd\n\r"_s},
        {"outside the BMP", QByteArray("\xF0\x9F\x98\x80 \xC3\xA9"), u"\U0001F600 \u00E9"_s},
        {"NUL is a character", QByteArray("a\0b", 3), QStringView(u"a\0b", 3).toString()},
        {"largest code point", QByteArray("\xF4\x8F\xBF\xBF"), u"\U0010FFFF"_s},
    };
    for (const auto &c : cases) {
        NoteDocument document;
        Error error;
        ASSERT_TRUE(document.readFromData(c.bytes, document.fileType(), &error)) << c.name;
        EXPECT_EQ(document.textStorage()->string(), c.expected) << c.name;
        EXPECT_FALSE(document.isDocumentEdited()) << c.name;
        EXPECT_EQ(document.textStorage()->check(), QString()) << c.name;
    }
}

TEST(NoteDocumentFileTest, RefusesInvalidUtf8AndKeepsTheText) {
    // Some of these carry bits that would decode if the rules were not strict. C0 AF spells 0x2F,
    // a slash, in two bytes where one is enough; ED A0 80 gives 0xD800, a surrogate; F4 90 80 80
    // gives 0x110000, one past the last code point.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"overlong slash", QByteArray("a\xC0\xAF")},
        {"encoded surrogate", QByteArray("\xED\xA0\x80")},
        {"beyond U+10FFFF", QByteArray("\xF4\x90\x80\x80")},
        {"truncated at the end", QByteArray("abc\xE2\x82")},
        {"lone continuation byte", QByteArray("\x80")},
        {"F5 lead byte", QByteArray("\xF5\x80\x80\x80")},
        {"FF byte", QByteArray("ok\xFF")},
        {"Latin-1 text", QByteArray("caf\xE9")},
        {"mark then invalid", QByteArray("\xEF\xBB\xBF\xC3")},
        {"broken mark", QByteArray("\xEF\xBB")},
    };
    for (const auto &c : cases) {
        NoteDocument document;
        setText(document, u"kept \U0001F600"_s);
        // Makes the note edited before the read, so a refused read that reset the edited state
        // would show up below, just as one that replaced the text would.
        document.updateChangeCount(Document::ChangeKind::Done);
        Error error;
        EXPECT_FALSE(document.readFromData(c.bytes, document.fileType(), &error)) << c.name;
        EXPECT_EQ(error, kInvalidUtf8) << c.name;
        EXPECT_EQ(document.textStorage()->string(), u"kept \U0001F600"_s) << c.name;
        EXPECT_TRUE(document.isDocumentEdited()) << c.name;
    }
}

TEST(NoteDocumentFileTest, LongFilesDecodeExactlyWhereverASequenceFalls) {
    // Long files are decoded in two halves that meet in the middle; what lies there must decode,
    // or be refused, as it would anywhere else.
    const qsizetype size = qsizetype(9) << 20;
    // With 9 MiB the middle is byte 4718592. An offset of -1 puts a piece's first byte at 4718591,
    // the last of the first half, and the rest in the second half. The offset -middle + 10 gives
    // byte 10, and middle - 3 lets three bytes end exactly at the end of the file.
    const qsizetype middle = size / 2;
    const struct {
        const char *name;
        QByteArray piece;
        qsizetype at; // relative to the middle
        bool valid;
    } cases[] = {
        {"emoji across the middle", "\xF0\x9F\x98\x80", -1, true},
        {"emoji two before", "\xF0\x9F\x98\x80", -2, true},
        {"emoji three before", "\xF0\x9F\x98\x80", -3, true},
        {"two-byte letter across", "\xC3\xA9", -1, true},
        {"line break pair across", "\r\n", -1, true},
        {"mark character at the middle", "\xEF\xBB\xBF", 0, true},
        {"truncated sequence before the middle", "\xE2\x82", -2, false},
        {"continuation bytes across", "\x80\x80\x80\x80\x80\x80", -3, false},
        {"overlong across", "\xC0\xAF", -1, false},
        {"encoded surrogate across", "\xED\xA0\x80", -1, false},
        {"invalid byte early", "\xFF", -middle + 10, false},
        {"invalid byte late", "\xFF", middle - 10, false},
        {"truncated at the very end", "\xF0\x9F\x98", middle - 3, false},
    };
    for (const auto &c : cases) {
        QByteArray bytes(size, 'a');
        for (qsizetype i = 0; i < size; i += 61) bytes[i] = '\n';
        // Overwrites as many bytes as the piece has, so the size and the middle stay put. The
        // truncated E2 82 at -2 fills the last two bytes of the first half, and the plain a at the
        // middle then breaks the sequence.
        bytes.replace(middle + c.at, c.piece.size(), c.piece);
        NoteDocument document;
        Error error;
        EXPECT_EQ(document.readFromData(bytes, document.fileType(), &error), c.valid) << c.name;
        if (c.valid) {
            // The expected text comes from decoding the bytes in one call. Byte 0 is a line feed,
            // so no leading mark is dropped, and the mark character at the middle must stay in the
            // text.
            EXPECT_EQ(document.textStorage()->string(), QString::fromUtf8(bytes)) << c.name;
            EXPECT_EQ(document.textStorage()->check(), QString()) << c.name;
        } else {
            EXPECT_EQ(error, kInvalidUtf8) << c.name;
            // The note began empty, so a length of 0 shows that a good half was not stored when
            // the other half was refused.
            EXPECT_EQ(document.textStorage()->length(), 0) << c.name;
        }
    }
}

TEST(NoteDocumentFileTest, LoadingIsNoUndoStepAndSetsTheUndoDepth) {
    NoteDocument document;
    UndoManager *undo = document.undoManager();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->levelsOfUndo(), 10);
    // One undo step made before loading. It fits even the smaller depth of 2, so lowering the
    // depth has no reason to drop it.
    document.appendAutoPasteText(u"clip"_s, u","_s);
    ASSERT_EQ(undo->undoCount(), 1);

    // The limit itself still counts as normal size: limit + 1 characters give 2 undo levels, and
    // exactly limit characters give 10 again. The text is ASCII, so bytes and characters agree in
    // number.
    ASSERT_TRUE(document.readFromData(QByteArray(NoteDocument::largeTextLimit + 1, 'x'), {}, nullptr));
    EXPECT_EQ(undo->undoCount(), 1) << "loading keeps the history and adds nothing to it";
    EXPECT_TRUE(undo->isUndoRegistrationEnabled());
    EXPECT_EQ(undo->levelsOfUndo(), 2);

    ASSERT_TRUE(document.readFromData(QByteArray(NoteDocument::largeTextLimit, 'x'), {}, nullptr));
    EXPECT_EQ(undo->levelsOfUndo(), 10);
}

TEST(NoteDocumentFileTest, WritesTheTextAsUtf8WithoutAMark) {
    NoteDocument document;
    setText(document, u"a\r\nb\rc\n\U0001F600\u00E9"_s);
    Error error;
    EXPECT_EQ(document.dataOfType(document.fileType(), &error), QByteArray("a\r\nb\rc\n\xF0\x9F\x98\x80\xC3\xA9"));
    setText(document, QString());
    // An empty note must yield a value holding no bytes. A missing value, which means failure,
    // would not compare equal.
    EXPECT_EQ(document.dataOfType(document.fileType(), &error), QByteArray());
}

TEST(NoteDocumentFileTest, TextUtf8CannotHoldFailsToSaveAndLosesNothing) {
    const QString dir = testsupport::makeTempDir();
    const QString path = dir + u"/note.txt"_s;
    ASSERT_TRUE(writeFile(path, "old contents"));
    NoteDocument document;
    ASSERT_TRUE(document.readFromUrl(QUrl::fromLocalFile(path), nullptr));
    document.setFileUrl(QUrl::fromLocalFile(path));
    // U+D800 is a high surrogate, and the space after it is no low one, so the pair is incomplete
    // and has no UTF-8 form. The storage accepts it all the same; the error comes when the text is
    // encoded.
    document.appendAutoPasteText(u"broken \xD800 half"_s, u"\n"_s);
    ASSERT_TRUE(document.isDocumentEdited());

    Error error;
    EXPECT_FALSE(document.dataOfType(document.fileType(), &error));
    const Error expected{FileErrors::domain,
                         FileErrors::writeInapplicableStringEncoding,
                         u"The note could not be encoded as UTF-8."_s,
                         {}};
    EXPECT_EQ(error, expected);

    // Cleared so that the code checked next can come only from save.
    error = {};
    EXPECT_FALSE(document.save(&error));
    EXPECT_EQ(error.code, FileErrors::writeInapplicableStringEncoding);
    EXPECT_TRUE(document.isDocumentEdited());
    // Encoding has to fail before the file is opened for writing, or the old contents would be
    // lost along with the failed save.
    EXPECT_EQ(readFile(path), QByteArray("old contents"));
    EXPECT_EQ(document.textStorage()->string(), u"old contents\nbroken \xD800 half"_s);
}

// Random valid UTF-8 from every encoding length, with CR, LF and CR LF mixed in.
QByteArray randomUtf8(QRandomGenerator &random) {
    // The count runs from 0 to 59, so empty files turn up too. The bytes are put together by hand,
    // which keeps the input independent of the encoder under test.
    QByteArray bytes;
    const int count = random.bounded(60);
    for (int i = 0; i < count; ++i) {
        char32_t c = 0;
        // Cases 0 to 2 append a line break and continue the outer loop, skipping the encoding
        // below. The other cases pick a code point and break to reach it.
        switch (random.bounded(8)) {
        case 0: bytes += "\r\n"; continue;
        case 1: bytes += '\r'; continue;
        case 2: bytes += '\n'; continue;
        case 3: c = random.bounded(0x20, 0x80); break;
        case 4: c = random.bounded(0x80, 0x800); break;
        case 5:
            // Draws from 0x800 to 0xF7FF, a range shortened by the 0x800 surrogates. Values from
            // 0xD800 up then move by that amount: 0xD800 becomes 0xE000 and 0xF7FF becomes 0xFFFF.
            c = random.bounded(0x800, 0x10000 - 0x800);
            if (c >= 0xD800) c += 0x800; // skip the surrogates
            break;
        case 6: c = random.bounded(0x10000, 0x110000); break;
        // As the first character this case gives x instead, since a leading mark would be dropped
        // on reading and the saved bytes would differ from the body.
        case 7: c = i == 0 ? u'x' : 0xFEFF; break; // a mark inside the text is an ordinary character
        }
        // Each branch uses the shortest form for its range, as strict reading demands. For 0x20AC
        // the three-byte branch gives E0 | 2, 80 | 2 and 80 | 0x2C, which is E2 82 AC.
        if (c < 0x80) {
            bytes += char(c);
        } else if (c < 0x800) {
            bytes += char(0xC0 | (c >> 6));
            bytes += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += char(0xE0 | (c >> 12));
            bytes += char(0x80 | ((c >> 6) & 0x3F));
            bytes += char(0x80 | (c & 0x3F));
        } else {
            bytes += char(0xF0 | (c >> 18));
            bytes += char(0x80 | ((c >> 12) & 0x3F));
            bytes += char(0x80 | ((c >> 6) & 0x3F));
            bytes += char(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

TEST(NoteDocumentFileTest, RandomFilesSaveBackByteForByteLessTheMark) {
    // The fixed seed gives the same files on each run, so a reported round number can be
    // reproduced.
    QRandomGenerator random(7301);
    for (int round = 0; round < 2000; ++round) {
        const QByteArray body = randomUtf8(random);
        // About one file in three gets a leading mark. The saved bytes are compared with the body,
        // because the mark is not written back.
        const QByteArray file = random.bounded(3) == 0 ? "\xEF\xBB\xBF" + body : body;
        NoteDocument document;
        Error error;
        ASSERT_TRUE(document.readFromData(file, document.fileType(), &error)) << "round " << round;
        ASSERT_EQ(document.dataOfType(document.fileType(), &error), body) << "round " << round;
    }
}

TEST(NoteDocumentFileTest, OpenAndSaveThroughFilesKeepsTheBytes) {
    const QString dir = testsupport::makeTempDir();
    QRandomGenerator random(99);
    for (int round = 0; round < 20; ++round) {
        const QByteArray body = randomUtf8(random);
        const QString path = dir + u"/note%1.txt"_s.arg(round);
        // Odd rounds start with a mark that must be gone after saving. Those rounds therefore also
        // prove that the file was really rewritten, which an unchanged file in an even round would
        // not.
        ASSERT_TRUE(writeFile(path, round % 2 ? "\xEF\xBB\xBF" + body : body));
        NoteDocument document;
        Error error;
        ASSERT_TRUE(document.readFromUrl(QUrl::fromLocalFile(path), &error)) << qPrintable(error.localizedDescription);
        ASSERT_TRUE(document.writeToUrl(QUrl::fromLocalFile(path), &error)) << qPrintable(error.localizedDescription);
        EXPECT_EQ(readFile(path), body) << "round " << round;
    }
}

TEST(NoteDocumentFileTest, PreferredExtensionFollowsTheFile) {
    NoteDocument document;
    EXPECT_EQ(document.preferredFileExtension(), u"txt"_s);
    document.setFileUrl(QUrl::fromLocalFile(u"/notes/plan.md"_s));
    EXPECT_EQ(document.preferredFileExtension(), u"md"_s);
    document.setFileUrl(QUrl::fromLocalFile(u"/notes/Plan.MarkDown"_s));
    EXPECT_EQ(document.preferredFileExtension(), u"MarkDown"_s);
    // The same note had the extension MarkDown a moment ago. A name without an extension must fall
    // back to txt, not keep the earlier one.
    document.setFileUrl(QUrl::fromLocalFile(u"/notes/README"_s));
    EXPECT_EQ(document.preferredFileExtension(), u"txt"_s);
}

// Answers the review question and counts how often it was asked.
class CountingInteraction final : public DocumentInteraction {
public:
    // Cancel stands for a user who refuses to close, so canClose must return false whenever this
    // is asked. The other questions are answered with a refusal or nothing, too.
    ReviewAnswer reviewChanges(Document &, QWidget *) override {
        ++reviews;
        return ReviewAnswer::Cancel;
    }
    DiskChangeAnswer fileChangedOnDisk(Document &, QWidget *) override { return DiskChangeAnswer::Cancel; }
    bool confirmRevert(Document &, QWidget *) override { return false; }
    std::optional<QUrl> chooseSaveLocation(Document &, QWidget *) override { return std::nullopt; }
    void presentError(const Error &, QWidget *) override {}
    int reviews = 0;
};

TEST(NoteDocumentFileTest, OnlyAnEmptyUntitledNoteClosesWithoutAsking) {
    CountingInteraction interaction;

    NoteDocument emptied;
    emptied.setInteraction(&interaction);
    // Adding text marks the note edited, and emptying it through the storage leaves that mark. The
    // note is then edited yet has nothing to lose, and canClose is expected to clear the edited
    // state without a review.
    emptied.appendAutoPasteText(u"gone"_s, {});
    setText(emptied, QString());
    ASSERT_TRUE(emptied.isDocumentEdited());
    EXPECT_TRUE(emptied.canClose());
    EXPECT_FALSE(emptied.isDocumentEdited());
    EXPECT_EQ(interaction.reviews, 0);

    NoteDocument withText;
    withText.setInteraction(&interaction);
    withText.appendAutoPasteText(u"keep me"_s, {});
    EXPECT_FALSE(withText.canClose());
    // The counter is shared by both notes; it was 0 after the first, so this is the second note's
    // single review.
    EXPECT_EQ(interaction.reviews, 1);
    EXPECT_TRUE(withText.isDocumentEdited());

    // A file's note, even empty, is not discarded silently: prepareToClose leaves it edited.
    NoteDocument fileNote;
    fileNote.setFileUrl(QUrl::fromLocalFile(testsupport::makeTempDir() + u"/empty.txt"_s));
    fileNote.appendAutoPasteText(u"x"_s, {});
    setText(fileNote, QString());
    fileNote.prepareToClose();
    EXPECT_TRUE(fileNote.isDocumentEdited());
}

class FakeWindowController final : public NoteWindowControlling {
public:
    // Lends out the widget; the controller keeps ownership and destroys it.
    QWidget *window() const override { return m_window.get(); }
    void showWindow() override { ++shows; }
    int shows = 0;

private:
    std::unique_ptr<QWidget> m_window = std::make_unique<QWidget>();
};

TEST(NoteDocumentFileTest, AnnouncesFileWindowAndClosing) {
    int madeControllers = 0;
    FakeWindowController *controller = nullptr;
    NoteDocument::setWindowControllerFactory([&](NoteDocument &) {
        ++madeControllers;
        auto made = std::make_unique<FakeWindowController>();
        // The note takes ownership of the controller. This plain pointer is for looking at it and
        // is not used after the note closes.
        controller = made.get();
        return made;
    });
    // The factory is static and captures this test's locals by reference. The guard clears it even
    // when an assertion ends the test early, before those locals go away.
    const auto resetFactory = qScopeGuard([] { NoteDocument::setWindowControllerFactory({}); });

    // Made on the heap because closing schedules the note's deletion. The QPointer turns null once
    // that has happened.
    QPointer<NoteDocument> document = new NoteDocument;
    int posts = 0;
    const ObserverToken token = NotificationCenter::defaultCenter().observe(
        NoteDocument::presentationDidChangeNotification(), document.data(), NotificationDelivery::Immediate,
        [&](const Notification &) { ++posts; });
    EXPECT_EQ(NoteDocument::presentationDidChangeNotification(), u"Quillet.DocumentPresentationDidChange"_s);

    document->setFileUrl(QUrl::fromLocalFile(testsupport::makeTempDir() + u"/a.txt"_s));
    EXPECT_EQ(posts, 1);
    document->setFileUrl(document->fileUrl());
    EXPECT_EQ(posts, 1) << "the same file is no change";

    document->makeWindowControllers();
    EXPECT_EQ(posts, 2);
    document->makeWindowControllers();
    EXPECT_EQ(madeControllers, 1) << "one window controller per note";
    EXPECT_EQ(posts, 2);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(document->windows(), QList<QWidget *>{controller->window()});
    document->showWindows();
    EXPECT_EQ(controller->shows, 1);

    document->close();
    EXPECT_EQ(posts, 3);
    // A second close must be harmless and announce nothing. The note still exists here because its
    // deletion is deferred.
    document->close();
    EXPECT_EQ(posts, 3);
    // No event loop runs in this test, so the pending deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(document.isNull());
}

TEST(NoteDocumentFileTest, WithoutAFactoryANoteHasNoWindow) {
    NoteDocument document;
    int posts = 0;
    const ObserverToken token = NotificationCenter::defaultCenter().observe(
        NoteDocument::presentationDidChangeNotification(), &document, NotificationDelivery::Immediate,
        [&](const Notification &) { ++posts; });
    // Relies on no factory being set, which is why the test above clears its own. With no
    // controller made, nothing about the presentation changes and nothing is posted.
    document.makeWindowControllers();
    document.showWindows();
    EXPECT_TRUE(document.windows().isEmpty());
    EXPECT_EQ(posts, 0);
}

} // namespace
