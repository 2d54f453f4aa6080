// Editing keys, line endings, undo coalescing and the should-change hook of the text view.
#include "platform/text/view/TextLayoutManager.h"

#include "TextViewFixture.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace {

// Drives the view with key presses, clipboard calls and input method events, then compares the
// text, the selection and the undo steps with expected values. Two tables carry most cases: one
// for keys, and one for edits that the delegate refuses. The other tests follow undo steps, where
// nextEvent() closes the current group so that a later edit joins it only through coalescing.
// Offsets are UTF-16 units throughout, and CR LF and surrogate pairs count as one step for the
// caret.
struct KeyCase {
    const char *name;
    QString text;
    qsizetype anchor;
    qsizetype caret;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString expected;
    TextRange selection;
};

class EditingKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(EditingKeys, MoveAndEdit) {
    const KeyCase &c = GetParam();
    ViewFixture f(c.text);
    // A range has a start and a length but no direction, so anchor 1 and caret 5 become {1, 4}.
    f.view.setSelectedRange({std::min(c.anchor, c.caret), std::abs(c.caret - c.anchor)});
    f.key(c.key, c.modifiers);
    EXPECT_EQ(f.text(), c.expected) << c.name;
    EXPECT_EQ(f.view.selectedRange(), c.selection) << c.name;
}

// "\r" is at 2 and "\n" at 3, so the caret may stand at 2 or 4 but not between them.
const QString kCrLf = QStringLiteral("ab\r\ncd");
// The emoji fills 1 and 2, which puts "b" at 3.
const QString kEmoji = QStringLiteral("a\U0001F600b");
const QString kWords = QStringLiteral("one two");
// The rows start at 0, 4 and 10, and the text ends at 12 without a final break.
const QString kLines = QStringLiteral("abc\ndefgh\nij");

// Down from 1 keeps column 1 and lands on 4 + 1 = 5. End from 5 stops at 9, before the LF, so with
// Shift it selects {5, 4}. Ctrl+Backspace from 7 removes 4 to 7 and leaves the space, while
// Ctrl+Delete from 0 removes 0 to 3 and leaves it as well. Return inserts a bare LF even when the
// text around it uses CR LF.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditingKeys,
    ::testing::Values(
        KeyCase{"right steps over CR LF", kCrLf, 2, 2, Qt::Key_Right, {}, kCrLf, {4, 0}},
        KeyCase{"left steps over CR LF", kCrLf, 4, 4, Qt::Key_Left, {}, kCrLf, {2, 0}},
        KeyCase{"backspace deletes CR LF at once", kCrLf, 4, 4, Qt::Key_Backspace, {}, QStringLiteral("abcd"), {2, 0}},
        KeyCase{"delete deletes CR LF at once", kCrLf, 2, 2, Qt::Key_Delete, {}, QStringLiteral("abcd"), {2, 0}},
        KeyCase{"right steps over a surrogate pair", kEmoji, 1, 1, Qt::Key_Right, {}, kEmoji, {3, 0}},
        KeyCase{"left steps over a surrogate pair", kEmoji, 3, 3, Qt::Key_Left, {}, kEmoji, {1, 0}},
        KeyCase{
            "backspace deletes a surrogate pair", kEmoji, 3, 3, Qt::Key_Backspace, {}, QStringLiteral("ab"), {1, 0}},
        KeyCase{"shift right extends", kWords, 0, 0, Qt::Key_Right, Qt::ShiftModifier, kWords, {0, 1}},
        KeyCase{"left collapses a selection to its start", kWords, 1, 5, Qt::Key_Left, {}, kWords, {1, 0}},
        KeyCase{"right collapses a selection to its end", kWords, 1, 5, Qt::Key_Right, {}, kWords, {5, 0}},
        KeyCase{"ctrl right goes to the word's end", kWords, 0, 0, Qt::Key_Right, Qt::ControlModifier, kWords, {3, 0}},
        KeyCase{"ctrl left goes to the word's start", kWords, 7, 7, Qt::Key_Left, Qt::ControlModifier, kWords, {4, 0}},
        KeyCase{"alt right goes to the word's end", kWords, 3, 3, Qt::Key_Right, Qt::AltModifier, kWords, {7, 0}},
        KeyCase{"ctrl backspace deletes a word",
                kWords,
                7,
                7,
                Qt::Key_Backspace,
                Qt::ControlModifier,
                QStringLiteral("one "),
                {4, 0}},
        KeyCase{"ctrl delete deletes a word",
                kWords,
                0,
                0,
                Qt::Key_Delete,
                Qt::ControlModifier,
                QStringLiteral(" two"),
                {0, 0}},
        KeyCase{"home goes to the row's start", kLines, 6, 6, Qt::Key_Home, {}, kLines, {4, 0}},
        KeyCase{"end goes to the row's end", kLines, 5, 5, Qt::Key_End, {}, kLines, {9, 0}},
        KeyCase{"shift end selects to the row's end", kLines, 5, 5, Qt::Key_End, Qt::ShiftModifier, kLines, {5, 4}},
        KeyCase{"ctrl home goes to the start", kLines, 6, 6, Qt::Key_Home, Qt::ControlModifier, kLines, {0, 0}},
        KeyCase{"ctrl end goes to the end", kLines, 6, 6, Qt::Key_End, Qt::ControlModifier, kLines, {12, 0}},
        KeyCase{"down keeps the column", kLines, 1, 1, Qt::Key_Down, {}, kLines, {5, 0}},
        KeyCase{"up keeps the column", kLines, 5, 5, Qt::Key_Up, {}, kLines, {1, 0}},
        KeyCase{"up on the first row goes to the start", kLines, 2, 2, Qt::Key_Up, {}, kLines, {0, 0}},
        KeyCase{"down on the last row goes to the end", kLines, 11, 11, Qt::Key_Down, {}, kLines, {12, 0}},
        KeyCase{
            "return inserts LF in a CR LF text", kCrLf, 1, 1, Qt::Key_Return, {}, QStringLiteral("a\nb\r\ncd"), {2, 0}},
        KeyCase{"enter inserts LF too", kCrLf, 6, 6, Qt::Key_Enter, {}, QStringLiteral("ab\r\ncd\n"), {7, 0}},
        KeyCase{"tab inserts a tab", kWords, 3, 3, Qt::Key_Tab, {}, QStringLiteral("one\t two"), {4, 0}},
        KeyCase{"backspace deletes the selection", kWords, 1, 5, Qt::Key_Backspace, {}, QStringLiteral("owo"), {1, 0}},
        KeyCase{"ctrl a selects all", kCrLf, 1, 1, Qt::Key_A, Qt::ControlModifier, kCrLf, {0, 6}}));

TEST(TextView, TypingReplacesTheSelectionAndLeavesOtherLineEndingsAlone) {
    ViewFixture f(QStringLiteral("one\r\ntwo\rthree\n"));
    // {5, 3} is "two" without its CR, so that break must survive the replacement.
    f.view.setSelectedRange({5, 3});
    f.type(QStringLiteral("2"));
    EXPECT_EQ(f.text(), QStringLiteral("one\r\n2\rthree\n"));
    EXPECT_EQ(f.view.selectedRange(), (TextRange{6, 0}));
    // Three lines end in three different breaks, and the final LF adds an empty fourth line.
    EXPECT_EQ(f.storage.lineCount(), 4);
}

TEST(TextView, TypedTextTakesTheTypingAttributes) {
    ViewFixture f(QStringLiteral("ab"));
    TextAttributes typing;
    typing.font = QFont(QStringLiteral("Monospace"), 15);
    typing.foregroundColor = QColor(Qt::red);
    f.view.setTypingAttributes(typing);
    // The typing font also sets the height of rows that have no text of their own to measure.
    EXPECT_DOUBLE_EQ(f.view.layoutManager()->defaultLineHeight(), QFontMetricsF(*typing.font).lineSpacing());
    f.view.setSelectedRange({2, 0});
    f.type(QStringLiteral("c"));
    EXPECT_EQ(f.storage.attributesAt(2), typing);
    // The caret moved by the user into other text picks up that text's colour, keeps the font.
    TextAttributes blue;
    blue.foregroundColor = QColor(Qt::blue);
    // Only "a" turns blue, and the attributes carry no font, so a font found on the next typed
    // character comes from the typing attributes.
    f.storage.setAttributes({0, 1}, blue);
    f.view.setSelectedRange({0, 0});
    // A key press is used here, not setSelectedRange, because it is the user's move that takes
    // over the colour.
    f.key(Qt::Key_Right);
    f.type(QStringLiteral("x"));
    EXPECT_EQ(f.storage.attributesAt(1).foregroundColor, QColor(Qt::blue));
    EXPECT_EQ(f.storage.attributesAt(1).font, typing.font);
}

TEST(TextView, SelectionIsClampedAndNeverSplitsAPair) {
    ViewFixture f(QStringLiteral("a\r\n\U0001F600"));
    // Offset 2 lies between CR and LF and moves back to 1; below, 4 lies inside the emoji and
    // moves back to 3.
    f.view.setSelectedRange({2, 0});
    EXPECT_EQ(f.view.selectedRange(), (TextRange{1, 0}));
    f.view.setSelectedRange({4, 0});
    EXPECT_EQ(f.view.selectedRange(), (TextRange{3, 0}));
    // Both ends are limited to the text of 5 units, so a negative start and an oversized length
    // select everything.
    f.view.setSelectedRange({-5, 100});
    EXPECT_EQ(f.view.selectedRange(), (TextRange{0, 5}));
    EXPECT_EQ(f.view.selectedRanges(), QList<TextRange>{(TextRange{0, 5})});
}

TEST(TextView, TypingRunsAreOneUndoStep) {
    ViewFixture f;
    f.type(QStringLiteral("abc"));
    // The event's undo group is closed here, so the second burst can share the step only because
    // typing runs are coalesced.
    f.nextEvent();
    f.type(QStringLiteral("def"));
    f.nextEvent();
    EXPECT_EQ(f.undo().undoCount(), 1);
    EXPECT_EQ(f.undo().undoActionName(), QStringLiteral("Typing"));
    f.view.undo();
    EXPECT_EQ(f.text(), QString());
    f.view.redo();
    EXPECT_EQ(f.text(), QStringLiteral("abcdef"));
}

TEST(TextView, BreakUndoCoalescingStartsANewStep) {
    ViewFixture f;
    f.type(QStringLiteral("abc"));
    f.nextEvent();
    // The call comes after the group is closed and before more typing, so "def" opens a second
    // step and each undo takes back three letters.
    f.view.breakUndoCoalescing();
    EXPECT_FALSE(f.view.isCoalescingUndo());
    f.type(QStringLiteral("def"));
    f.nextEvent();
    f.view.undo();
    EXPECT_EQ(f.text(), QStringLiteral("abc"));
    f.view.undo();
    EXPECT_EQ(f.text(), QString());
}

TEST(TextView, MovingTheCaretBreaksTheTypingRun) {
    ViewFixture f;
    f.type(QStringLiteral("abc"));
    f.nextEvent();
    // Left ends the run, so the undo below removes only "x" and puts the caret back at 2, where it
    // stood before "x" was typed.
    f.key(Qt::Key_Left);
    f.type(QStringLiteral("x"));
    f.nextEvent();
    EXPECT_EQ(f.text(), QStringLiteral("abxc"));
    f.view.undo();
    EXPECT_EQ(f.text(), QStringLiteral("abc"));
    EXPECT_EQ(f.view.selectedRange(), (TextRange{2, 0}));
}

TEST(TextView, BackspacesJoinTheTypingRunAndReachBeforeIt) {
    ViewFixture f(QStringLiteral("hello"));
    f.view.setSelectedRange({5, 0});
    // The text goes from "hello" to "hel", then "help!" and finally "help". Two of the deleted
    // letters were there before the run began, so undo must restore them as well as remove what
    // was typed.
    f.key(Qt::Key_Backspace);
    f.nextEvent();
    f.key(Qt::Key_Backspace);
    f.nextEvent();
    f.type(QStringLiteral("p!"));
    f.nextEvent();
    f.key(Qt::Key_Backspace);
    f.nextEvent();
    EXPECT_EQ(f.text(), QStringLiteral("help"));
    EXPECT_EQ(f.undo().undoCount(), 1);
    f.view.undo();
    EXPECT_EQ(f.text(), QStringLiteral("hello"));
    f.view.redo();
    EXPECT_EQ(f.text(), QStringLiteral("help"));
}

TEST(TextView, PasteAndEditsFromElsewhereAreStepsOfTheirOwn) {
    ViewFixture f;
    f.type(QStringLiteral("ab"));
    f.nextEvent();
    QGuiApplication::clipboard()->setText(QStringLiteral("XY"));
    f.view.paste();
    // Closes the paste's own group, so that its name can be read and later typing cannot fall into
    // it.
    f.nextEvent();
    EXPECT_EQ(f.undo().undoActionName(), QStringLiteral("Paste"));
    // A programmatic append ends the run: the next keystroke is a new step.
    f.storage.replaceCharacters({f.storage.length(), 0}, QStringLiteral("Z"));
    EXPECT_FALSE(f.view.isCoalescingUndo());
    // Puts the caret in front of "Z". The programmatic append adds no undo step, so "Z" outlives
    // all three undos: they remove "c", then "XY", then "ab".
    f.view.setSelectedRange({4, 0});
    f.type(QStringLiteral("c"));
    f.nextEvent();
    EXPECT_EQ(f.text(), QStringLiteral("abXYcZ"));
    f.view.undo();
    EXPECT_EQ(f.text(), QStringLiteral("abXYZ"));
    f.view.undo();
    EXPECT_EQ(f.text(), QStringLiteral("abZ"));
    f.view.undo();
    EXPECT_EQ(f.text(), QStringLiteral("Z"));
}

TEST(TextView, UndoUsesAnUndoManagerGivenToIt) {
    ViewFixture f;
    UndoManager shared;
    f.view.setUndoManager(&shared);
    f.type(QStringLiteral("x"));
    f.nextEvent();
    EXPECT_EQ(shared.undoCount(), 1);
    // Undo is called on the manager itself and not through the view, which shows that the step was
    // recorded there and still changes the view's text.
    shared.undo();
    EXPECT_EQ(f.text(), QString());
}

// One way of editing, with the range and the replacement text that the delegate should be asked
// about.
struct VetoCase {
    const char *name;
    std::function<void(ViewFixture &)> act;
    TextRange range;
    QString string;
};

class ShouldChangeHook : public ::testing::TestWithParam<VetoCase> {};

TEST_P(ShouldChangeHook, IsAskedFirstAndCanRefuse) {
    const VetoCase &c = GetParam();
    ViewFixture f(QStringLiteral("ab\r\ncd"));
    f.view.setSelectedRange({4, 0});
    // Something known is put on the clipboard first, both for the paste case to offer and to prove
    // afterwards that a refused edit leaves it alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    f.delegate.allow = false;
    c.act(f);
    f.nextEvent();
    EXPECT_EQ(f.text(), QStringLiteral("ab\r\ncd")) << c.name;
    EXPECT_EQ(f.edits, 0) << c.name;
    EXPECT_EQ(f.undo().undoCount(), 0) << c.name;
    // Asserted and not just expected, because the first entries are read next. It also catches an
    // edit that asks twice.
    ASSERT_EQ(f.delegate.ranges.size(), 1) << c.name;
    EXPECT_EQ(f.delegate.ranges[0], QList<TextRange>{c.range}) << c.name;
    EXPECT_EQ(f.delegate.strings[0], QStringList{c.string}) << c.name;
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("clip")) << c.name;
}

// The caret is at 4, just after the CR LF. Backspace therefore asks for {2, 2}, the whole pair,
// and Delete for {4, 1}, the "c". A deletion is asked with an empty string and an insertion with
// an empty range.
INSTANTIATE_TEST_SUITE_P(
    Edits, ShouldChangeHook,
    ::testing::Values(
        VetoCase{"typing", [](ViewFixture &f) { f.type(QStringLiteral("x")); }, {4, 0}, QStringLiteral("x")},
        VetoCase{"backspace", [](ViewFixture &f) { f.key(Qt::Key_Backspace); }, {2, 2}, QString()},
        VetoCase{"delete", [](ViewFixture &f) { f.key(Qt::Key_Delete); }, {4, 1}, QString()},
        VetoCase{"return", [](ViewFixture &f) { f.key(Qt::Key_Return); }, {4, 0}, QStringLiteral("\n")},
        VetoCase{"tab", [](ViewFixture &f) { f.key(Qt::Key_Tab); }, {4, 0}, QStringLiteral("\t")},
        VetoCase{"paste", [](ViewFixture &f) { f.view.paste(); }, {4, 0}, QStringLiteral("clip")},
        VetoCase{"input method commit",
                 [](ViewFixture &f) {
                     QInputMethodEvent event;
                     // No replacement range is given, so the commit goes in at the caret.
                     event.setCommitString(QStringLiteral("\u4F60"));
                     QCoreApplication::sendEvent(&f.view, &event);
                 },
                 {4, 0},
                 QStringLiteral("\u4F60")}));

TEST(TextView, CutAsksBeforeRemovingAndCopiesOnlyWhenAllowed) {
    ViewFixture f(QStringLiteral("a\r\nb"));
    QGuiApplication::clipboard()->setText(QStringLiteral("copied elsewhere"));
    f.view.setSelectedRange({0, 4});
    f.delegate.allow = false;
    f.view.cut();
    EXPECT_EQ(f.delegate.ranges.size(), 1) << "asked once";
    EXPECT_EQ(f.text(), QStringLiteral("a\r\nb")) << "refused: nothing removed";
    // The text must not reach the clipboard before the delegate has agreed, or a refused cut would
    // still overwrite what the user had copied.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copied elsewhere"))
        << "refused: clipboard untouched";
    EXPECT_FALSE(f.undo().canUndo());

    f.delegate.allow = true;
    f.view.cut();
    EXPECT_EQ(f.text(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\r\nb"));
    EXPECT_EQ(f.undo().undoActionName(), QStringLiteral("Cut"));
    // Pasting back what was cut shows that the CR LF went through the clipboard unchanged.
    f.view.paste();
    EXPECT_EQ(f.text(), QStringLiteral("a\r\nb"));
}

} // namespace
