// The editing controller without any widget: edits, deletions, undo steps, clipboard, find, and a
// seeded soak of keystrokes that must all undo back to the original text.
#include "platform/core/UndoManager.h"
#include "platform/text/view/TextEditingController.h"
#include "platform/text/core/TextFinder.h"
#include "platform/text/core/TextStorage.h"

#include "support/TestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

// Runs a TextEditingController on a bare TextStorage and UndoManager and checks text, selection,
// undo steps, clipboard and find results. The fixture wires the three together and answers the
// controller's shouldChangeText question with allow, noting the ranges it was asked about. Undo
// groups close at the end of an event, so tests call nextEvent where a real keystroke would end,
// and undoAll does so before it undoes. The clipboard and the find string outlive a fixture, so
// tests that depend on their content set them first.
struct EditorFixture {
    TextStorage storage;
    TextEditingController editor;
    UndoManager undo;
    bool allow = true;
    QList<QList<TextRange>> askedRanges;

    explicit EditorFixture(const QString &text = QString()) {
        // The text goes in before the editor is attached, so loading it is neither asked about nor
        // undoable.
        storage.replaceCharacters({0, 0}, text);
        editor.setTextStorage(&storage);
        editor.setUndoManager(&undo);
        // The lambda keeps this, so a fixture must stay where it was made. The question is noted
        // before it is answered, so refused edits count too.
        editor.shouldChangeText = [this](const QList<TextRange> &ranges, const QStringList &) {
            askedRanges.append(ranges);
            return allow;
        };
    }
    QString text() const { return storage.string(); }
    // Each keystroke arrives in an event of its own; undo groups close at the end of one.
    static void nextEvent() { testsupport::spinEventLoop(1); }
    void type(const QString &text) {
        // Going one QChar at a time would send the halves of a surrogate pair as two insertions,
        // so the text typed here has to stay within the BMP.
        for (QChar c : text) {
            editor.insertText(QString(c));
            nextEvent();
        }
    }
    void undoAll() {
        nextEvent();
        while (undo.canUndo()) editor.undo();
    }
};

bool hasLoneSurrogate(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high half followed by a low one is a pair, and both are passed over. Any other
        // surrogate is alone: a high at the end of the text, say, or a low with no high before it.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

TEST(TextEditingController, TypingReplacesTheSelectionAndLeavesTheCaretAfterIt) {
    EditorFixture f(QStringLiteral("hello world"));
    QSignalSpy changed(&f.editor, &TextEditingController::textChanged);
    f.editor.setSelectedRange({6, 5});
    EXPECT_TRUE(f.editor.insertText(QStringLiteral("there")));
    EXPECT_EQ(f.text(), QStringLiteral("hello there"));
    EXPECT_EQ(f.editor.selectedRange(), (TextRange{11, 0}));
    // Replacing a selection counts as one change: one signal and one question, which names the
    // five characters to be replaced and not the caret.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(f.askedRanges, (QList<QList<TextRange>>{{TextRange{6, 5}}}));

    f.editor.setEditable(false);
    EXPECT_FALSE(f.editor.insertText(QStringLiteral("!")));
    EXPECT_EQ(f.text(), QStringLiteral("hello there"));
    EXPECT_EQ(changed.size(), 1);
}

TEST(TextEditingController, DeletionsStepOverPairsAndNameTheirUndoSteps) {
    const struct {
        const char *name;
        QString text;
        TextRange selection;
        std::function<void(TextEditingController &)> act;
        QString after;
        QString actionName;
    } cases[] = {
        {"backward over CR LF",
         QStringLiteral("a\r\nb"),
         {3, 0},
         &TextEditingController::deleteBackward,
         QStringLiteral("ab"),
         QStringLiteral("Typing")},
        {"forward over CR LF",
         QStringLiteral("a\r\nb"),
         {1, 0},
         &TextEditingController::deleteForward,
         QStringLiteral("ab"),
         QStringLiteral("Typing")},
        {"backward over a surrogate pair",
         QStringLiteral("x\U0001F600y"),
         {3, 0},
         &TextEditingController::deleteBackward,
         QStringLiteral("xy"),
         QStringLiteral("Typing")},
        {"forward over a surrogate pair",
         QStringLiteral("x\U0001F600y"),
         {1, 0},
         &TextEditingController::deleteForward,
         QStringLiteral("xy"),
         QStringLiteral("Typing")},
        {"backward with a selection",
         QStringLiteral("abcdef"),
         {1, 3},
         &TextEditingController::deleteBackward,
         QStringLiteral("aef"),
         QStringLiteral("Typing")},
        {"word backward",
         QStringLiteral("one two three"),
         {7, 0},
         &TextEditingController::deleteWordBackward,
         QStringLiteral("one  three"),
         QStringLiteral("Delete")},
        {"word forward",
         QStringLiteral("one two three"),
         {3, 0},
         &TextEditingController::deleteWordForward,
         QStringLiteral("one three"),
         QStringLiteral("Delete")},
        {"word backward with a selection",
         QStringLiteral("one two"),
         {1, 2},
         &TextEditingController::deleteWordBackward,
         QStringLiteral("o two"),
         QStringLiteral("Typing")},
    };
    for (const auto &c : cases) {
        EditorFixture f(c.text);
        f.editor.setSelectedRange(c.selection);
        c.act(f.editor);
        // From caret 7, word backward removes [4, 7) and leaves both spaces; from caret 3, word
        // forward removes the space along with the word, [3, 7).
        EXPECT_EQ(f.text(), c.after) << c.name;
        // Deleting a word is a step called Delete. With a selection the word command removes just
        // that, and the step is called Typing, as for a plain backspace.
        EXPECT_EQ(f.undo.undoActionName(), c.actionName) << c.name;
        f.undoAll();
        EXPECT_EQ(f.text(), c.text) << c.name;
    }
    // Nothing to delete: no question asked, no step.
    EditorFixture f(QStringLiteral("ab"));
    f.editor.deleteBackward();
    f.editor.setSelectedRange({2, 0});
    f.editor.deleteForward();
    EXPECT_TRUE(f.askedRanges.isEmpty());
    EXPECT_FALSE(f.undo.canUndo());
}

// Each row types "ab", does one thing, types "cd" and undoes once. An unbroken run goes back to
// the empty text, a broken one to what stood before the "c".
TEST(TextEditingController, TypingIsOneUndoStepUntilSomethingBreaksTheRun) {
    const struct {
        const char *name;
        std::function<void(EditorFixture &)> breakRun;
        QString typed; // the text at the end
        QString afterOneUndo;
    } cases[] = {
        {"nothing", [](EditorFixture &) {}, QStringLiteral("abcd"), QString()},
        {"an explicit break", [](EditorFixture &f) { f.editor.breakUndoCoalescing(); }, QStringLiteral("abcd"),
         QStringLiteral("ab")},
        {"a save", [](EditorFixture &f) { f.undo.breakCoalescing(); }, QStringLiteral("abcd"), QStringLiteral("ab")},
        {"a caret move by the user", [](EditorFixture &f) { f.editor.move(TextMovement::Left, false); },
         QStringLiteral("acdb"), QStringLiteral("ab")},
        {"an edit from elsewhere",
         [](EditorFixture &f) {
             // Writing to the storage passes by the editor. The caret and the recorded typing must
             // both move by one, so that "cd" lands after "Zab" and undo takes it out again while
             // leaving the Z.
             f.storage.replaceCharacters({0, 0}, QStringLiteral("Z"));
         },
         QStringLiteral("Zabcd"), QStringLiteral("Zab")},
        {"select all, typed over", [](EditorFixture &f) { f.editor.selectAll(); }, QStringLiteral("cd"),
         QStringLiteral("ab")},
    };
    for (const auto &c : cases) {
        EditorFixture f;
        f.type(QStringLiteral("ab"));
        // Events have ended between the keystrokes, yet the run must still be open; otherwise the
        // rows would split into steps without the break under test.
        EXPECT_TRUE(f.editor.isCoalescingUndo()) << c.name;
        c.breakRun(f);
        f.type(QStringLiteral("cd"));
        EXPECT_EQ(f.text(), c.typed) << c.name;
        f.editor.undo();
        EXPECT_EQ(f.text(), c.afterOneUndo) << c.name;
        f.editor.redo();
        EXPECT_EQ(f.text(), c.typed) << c.name;
    }
}

TEST(TextEditingController, BackspacesExtendTheRunIntoTheTextBeforeIt) {
    EditorFixture f(QStringLiteral("hello"));
    f.editor.setSelectedRange({5, 0});
    // Three backspaces leave "he" and typing makes "hep!". The run has to gather "llo", removed
    // one character at a time from the end, so that a single undo swaps "p!" for it.
    for (int i = 0; i < 3; ++i) {
        f.editor.deleteBackward();
        f.nextEvent();
    }
    f.type(QStringLiteral("p!"));
    EXPECT_EQ(f.text(), QStringLiteral("hep!"));
    EXPECT_EQ(f.undo.undoCount(), 1);
    f.editor.undo();
    EXPECT_EQ(f.text(), QStringLiteral("hello"));
    EXPECT_EQ(f.editor.selectedRange(), (TextRange{2, 3})) << "the restored text is selected";
}

TEST(TextEditingController, UndoSelectsAndRevealsWhatItRestored) {
    EditorFixture f(QStringLiteral("one two"));
    QSignalSpy revealed(&f.editor, &TextEditingController::revealRequested);
    f.editor.setSelectedRange({4, 3});
    f.editor.replaceCharacters({4, 3}, QStringLiteral("2"), QStringLiteral("Replace"));
    f.nextEvent();
    EXPECT_EQ(f.undo.undoActionName(), QStringLiteral("Replace"));
    f.editor.undo();
    EXPECT_EQ(f.text(), QStringLiteral("one two"));
    EXPECT_EQ(f.editor.selectedRange(), (TextRange{4, 3}));
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_EQ(revealed[0][0].value<TextRange>(), (TextRange{4, 3}));
}

TEST(TextEditingController, CutRefusedLeavesTextAndClipboard) {
    EditorFixture f(QStringLiteral("a\r\nb"));
    QGuiApplication::clipboard()->setText(QStringLiteral("copied elsewhere"));
    f.editor.setSelectedRange({0, 4});
    f.allow = false;
    EXPECT_FALSE(f.editor.cut());
    EXPECT_EQ(f.askedRanges.size(), 1);
    EXPECT_EQ(f.text(), QStringLiteral("a\r\nb"));
    // The clipboard may be written only once the edit is allowed; were it filled first, a refused
    // cut would still wipe what had been copied before.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copied elsewhere"));
    EXPECT_FALSE(f.undo.canUndo());

    f.allow = true;
    EXPECT_TRUE(f.editor.cut());
    EXPECT_EQ(f.text(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\r\nb"));
    EXPECT_EQ(f.undo.undoActionName(), QStringLiteral("Cut"));

    // Nothing selected, or nothing editable: no cut, no question.
    f.editor.setEditable(false);
    f.storage.replaceCharacters({0, 0}, QStringLiteral("x"));
    f.editor.setSelectedRange({0, 1});
    EXPECT_FALSE(f.editor.cut());
    EXPECT_EQ(f.askedRanges.size(), 2);
}

TEST(TextEditingController, PasteReplacesTheSelectionAndMendsLoneSurrogates) {
    EditorFixture f(QStringLiteral("abc"));
    f.editor.setSelectedRange({1, 1});
    QString clip = QStringLiteral("x\U0001F600");
    // A string literal cannot hold a lone surrogate as a universal character name, so the half is
    // appended by number.
    clip.append(QChar(0xD800));
    QGuiApplication::clipboard()->setText(clip);
    EXPECT_TRUE(f.editor.paste());
    EXPECT_EQ(f.text(), QStringLiteral("ax\U0001F600\uFFFDc"));
    // The x, the pair and the replacement character are 4 units; pasted at 1, they leave the caret
    // at 5.
    EXPECT_EQ(f.editor.selectedRange(), (TextRange{5, 0}));
    EXPECT_EQ(f.undo.undoActionName(), QStringLiteral("Paste"));
    f.allow = false;
    EXPECT_FALSE(f.editor.pasteText(QStringLiteral("y")));
    EXPECT_EQ(f.text(), QStringLiteral("ax\U0001F600\uFFFDc"));
}

TEST(TextEditingController, MovesWithoutLayoutAndTheOnesLeftToTheView) {
    EditorFixture f(QStringLiteral("ab\r\ncd ef"));
    // CR is at 2, LF at 3, c at 4, e at 7 and the end at 9. The selection [1, 5) starts before the
    // break and ends after the c.
    f.editor.setSelectedRange({1, 4});
    EXPECT_TRUE(f.editor.move(TextMovement::Left, false));
    EXPECT_EQ(f.editor.selectedRange(), (TextRange{1, 0})) << "an arrow collapses to its side";
    EXPECT_TRUE(f.editor.move(TextMovement::Right, false));
    EXPECT_TRUE(f.editor.move(TextMovement::Right, true));
    EXPECT_EQ(f.editor.selectedRange(), (TextRange{2, 2})) << "CR LF in one step";
    // The moving end of the selection is at 4, on the second line, so the paragraph ends at 9 and
    // not at 2.
    EXPECT_TRUE(f.editor.move(TextMovement::EndOfParagraph, false));
    EXPECT_EQ(f.editor.caretOffset(), 9);
    EXPECT_TRUE(f.editor.move(TextMovement::WordLeft, false));
    EXPECT_EQ(f.editor.caretOffset(), 7);
    // With extension the caret at 7 stays as the anchor, and the selection grows back to 0.
    EXPECT_TRUE(f.editor.move(TextMovement::BeginningOfDocument, true));
    EXPECT_EQ(f.editor.selectedRange(), (TextRange{0, 7}));
    EXPECT_EQ(f.editor.moveOrigin(TextMovement::Down, false), 7) << "a move down starts at the selection's end";
    EXPECT_FALSE(f.editor.move(TextMovement::Down, false)) << "rows belong to the layout";
    EXPECT_EQ(f.editor.selectedRange(), (TextRange{0, 7}));
    f.editor.moveCaretTo(3, false);
    EXPECT_EQ(f.editor.selectedRange(), (TextRange{2, 0})) << "never inside CR LF";
}

TEST(TextEditingController, FindWrapsAroundAndUsesTheSelection) {
    EditorFixture f(QStringLiteral("Cat cat CAT dog"));
    f.editor.setSelectedRange({4, 3});
    ASSERT_TRUE(f.editor.useSelectionForFind());
    EXPECT_EQ(TextFinder::findString(), QStringLiteral("cat"));
    // Matches ignore case: Cat at 0, cat at 4, CAT at 8. The search leaves from the selection, so
    // forward from 4 gives 8, then 0, and backward from 0 gives 8 again.
    EXPECT_EQ(f.editor.findNext(true), (TextRange{8, 3}));
    EXPECT_EQ(f.editor.findNext(true), (TextRange{0, 3})) << "wraps";
    EXPECT_EQ(f.editor.findNext(false), (TextRange{8, 3})) << "wraps backwards";
    EXPECT_EQ(f.editor.selectedRange(), (TextRange{8, 3}));
    f.editor.setSelectedRange({12, 0});
    EXPECT_FALSE(f.editor.useSelectionForFind());
    TextFinder::setFindString(QStringLiteral("bird"));
    EXPECT_EQ(f.editor.findNext(true), std::nullopt);
    EXPECT_EQ(f.editor.selectedRange(), (TextRange{12, 0}));
}

// Random keystrokes of every kind, with undo and redo in between; undoing everything must give
// back the original text, and redoing everything the furthest one.
TEST(TextEditingController, SoakOfKeystrokesUndoesBackToTheOriginal) {
    // Several entries span more than one unit: CR LF, surrogate pairs, a letter with a combining
    // mark. A separate CR and LF can also meet after an insertion and become one break, which
    // changes where the caret may stand.
    const QStringList pieces = {
        QStringLiteral("a"),       QStringLiteral("Z"),          QStringLiteral(" "),
        QStringLiteral("\t"),      QStringLiteral("\n"),         QStringLiteral("\r"),
        QStringLiteral("\r\n"),    QStringLiteral("\U0001F600"), QStringLiteral("\u00E9"),
        QStringLiteral("e\u0301"), QStringLiteral("word"),       QStringLiteral("\U0001F44D\U0001F3FD"),
    };
    const QString original = QStringLiteral("first line\r\nsecond \U0001F600 line\rthird\nlast");
    for (unsigned seed : {1u, 7u, 42u, 1234u, 99991u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        const auto pick = [&rng](qsizetype from, qsizetype to) {
            return std::uniform_int_distribution<qsizetype>(from, to)(rng);
        };
        EditorFixture f(original);
        for (int step = 0; step < 300; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            const qsizetype length = f.storage.length();
            switch (pick(0, 13)) {
            case 0:
            case 1:
            case 2: f.editor.insertText(pieces[pick(0, pieces.size() - 1)]); break;
            case 3: f.editor.deleteBackward(); break;
            case 4: f.editor.deleteForward(); break;
            case 5: f.editor.deleteWordBackward(); break;
            case 6: f.editor.deleteWordForward(); break;
            case 7: {
                const qsizetype from = pick(0, length);
                // Both ends are drawn freely, so the second may come before the first, and either
                // may fall inside a surrogate pair or CR LF. The editor has to settle on a
                // selection that the edits after it can use.
                f.editor.setSelection(from, pick(0, length), true);
                break;
            }
            case 8: {
                // Down is not among them because the controller leaves moves by row to the layout
                // and would do nothing here.
                static constexpr TextMovement moves[] = {TextMovement::Left,
                                                         TextMovement::Right,
                                                         TextMovement::WordLeft,
                                                         TextMovement::WordRight,
                                                         TextMovement::BeginningOfParagraph,
                                                         TextMovement::EndOfParagraph,
                                                         TextMovement::EndOfDocument};
                f.editor.move(moves[pick(0, std::size(moves) - 1)], pick(0, 1) == 1);
                break;
            }
            // Two pieces in one paste can join up, as a CR and an LF do when drawn in that order.
            case 9: f.editor.pasteText(pieces[pick(0, pieces.size() - 1)] + pieces[pick(0, pieces.size() - 1)]); break;
            case 10:
                // The clipboard filled here feeds the paste of case 13, perhaps many steps later
                // or under another seed.
                if (pick(0, 1))
                    f.editor.cut();
                else
                    f.editor.copy();
                break;
            case 11: f.editor.undo(); break;
            case 12: f.editor.redo(); break;
            case 13:
                if (pick(0, 1))
                    f.editor.breakUndoCoalescing();
                else
                    f.editor.paste();
                break;
            }
            // Most keystrokes arrive in an event of their own, a few share one.
            if (pick(0, 4) != 0) f.nextEvent();
            const TextRange selection = f.editor.selectedRange();
            ASSERT_TRUE(selection.isWithin(f.storage.length()));
            // Deleting or typing over half a pair would leave a stray surrogate, so this catches a
            // caret or selection that stopped inside one.
            ASSERT_FALSE(hasLoneSurrogate(f.text()));
            ASSERT_TRUE(f.undo.checkInvariants());
        }
        // Steps undone at the end come back with the rest: the last text is the one they leave.
        f.nextEvent();
        while (f.undo.canRedo()) f.editor.redo();
        // Read after the redo loop, this is the text at the far end of the undo history. Read
        // before it, the text could be one from the middle, which redoing everything would run
        // past.
        const QString last = f.text();
        f.undoAll();
        EXPECT_EQ(f.text(), original);
        while (f.undo.canRedo()) f.editor.redo();
        EXPECT_EQ(f.text(), last);
    }
}

} // namespace
