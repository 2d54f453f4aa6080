// Input methods, mouse gestures, autoscroll, the context-menu hook and selection reports.

#include "TextViewFixture.h"
#include "support/TextViewChecks.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QTextCharFormat>
#include <gtest/gtest.h>

namespace {

// Sends input method, mouse, menu and accessibility requests to the view and checks what reaches
// the storage, the delegate and the selection. The two helpers here build the input method events:
// a preedit replaces the one before it and is only displayed, while a commit becomes a stored
// edit. Mouse positions come from pointAt(), which turns a text offset into a viewport point.
// Where scrolling depends on time, the test runs the event loop until it has happened.
void sendPreedit(TextView &view, const QString &text, int cursor) {
    QList<QInputMethodEvent::Attribute> attributes;
    // The attribute's start is the caret's place within the preedit, and a length other than 0
    // makes it visible.
    attributes.append({QInputMethodEvent::Cursor, cursor, 1, QVariant()});
    QInputMethodEvent event(text, attributes);
    QCoreApplication::sendEvent(&view, &event);
}

void sendCommit(TextView &view, const QString &text, int replaceFrom = 0, int replaceLength = 0) {
    QInputMethodEvent event;
    // The replacement start counts from the caret, so -1 with length 1 replaces the unit just
    // before it.
    event.setCommitString(text, replaceFrom, replaceLength);
    QCoreApplication::sendEvent(&view, &event);
}

TEST(TextViewInputMethod, PreeditIsShownButNotStoredThenCommittedAsOneEdit) {
    ViewFixture f(QStringLiteral("ab"));
    f.view.setSelectedRange({1, 0});
    const qreal caretBefore = f.view.caretRectInView(1).x();
    sendPreedit(f.view, QStringLiteral("n"), 1);
    // The second preedit stands in for the first, so "ni" is displayed and not "nni".
    sendPreedit(f.view, QStringLiteral("ni"), 2);
    EXPECT_TRUE(f.view.hasMarkedText());
    EXPECT_EQ(f.text(), QStringLiteral("ab"));
    EXPECT_EQ(f.edits, 0);
    EXPECT_TRUE(f.delegate.ranges.isEmpty());
    // The storage still has "b" at offset 1, but the caret for that offset is drawn behind the
    // preedit.
    EXPECT_GT(f.view.caretRectInView(1).x(), caretBefore);
    testsupport::expectTextShown(f.view);

    sendCommit(f.view, QStringLiteral("\u4F60"));
    EXPECT_FALSE(f.view.hasMarkedText());
    EXPECT_EQ(f.text(), QStringLiteral("a\u4F60b"));
    // Exactly one edit and one request show that the commit did not store the preedit first and
    // then swap it.
    EXPECT_EQ(f.edits, 1);
    EXPECT_EQ(f.delegate.ranges.size(), 1);
    EXPECT_EQ(f.view.selectedRange(), (TextRange{2, 0}));
    f.nextEvent();
    f.view.undo();
    EXPECT_EQ(f.text(), QStringLiteral("ab"));
}

TEST(TextViewInputMethod, CancelledCompositionLeavesTextAndSelectionAlone) {
    ViewFixture f(QStringLiteral("one two"));
    f.view.setSelectedRange({4, 3});
    sendPreedit(f.view, QStringLiteral("x"), 1);
    // An empty preedit without a commit is how an input method cancels. The three selected letters
    // must still be there, so starting a composition may not delete them.
    sendPreedit(f.view, QString(), 0);
    EXPECT_FALSE(f.view.hasMarkedText());
    EXPECT_EQ(f.text(), QStringLiteral("one two"));
    EXPECT_EQ(f.view.selectedRange(), (TextRange{4, 3}));
    EXPECT_EQ(f.edits, 0);
    // Adds the recorded steps to whatever else can be undone, so a group left open by the
    // composition would fail here too.
    EXPECT_EQ(f.undo().undoCount() + (f.undo().canUndo() ? 1 : 0), 0);
}

TEST(TextViewInputMethod, CommitWithReplacementAndQueries) {
    ViewFixture f(QStringLiteral("first\nsecond line"));
    f.view.setSelectedRange({12, 0});
    // The surrounding text is the caret's line alone, and the position counts within it: the line
    // starts at 6, so offset 12 becomes 6.
    EXPECT_EQ(f.view.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("second line"));
    EXPECT_EQ(f.view.inputMethodQuery(Qt::ImCursorPosition).toLongLong(), 6);
    EXPECT_TRUE(f.view.inputMethodQuery(Qt::ImEnabled).toBool());
    EXPECT_TRUE(f.view.inputMethodQuery(Qt::ImCursorRectangle).toRect().isValid());
    // Replaces the "d" at 11 with "D" in one edit, not as a deletion and an insertion.
    sendCommit(f.view, QStringLiteral("D"), -1, 1);
    EXPECT_EQ(f.text(), QStringLiteral("first\nseconD line"));
    EXPECT_EQ(f.edits, 1);
}

TEST(TextViewInputMethod, ClickEndsTheComposition) {
    ViewFixture f(QStringLiteral("abc"));
    sendPreedit(f.view, QStringLiteral("zz"), 2);
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, f.pointAt(2));
    EXPECT_FALSE(f.view.hasMarkedText());
    // The composition is dropped by the click, so "zz" does not end up in the text.
    EXPECT_EQ(f.text(), QStringLiteral("abc"));
}

TEST(TextViewMouse, ClickDoubleClickTripleClickAndShiftClick) {
    ViewFixture f(QStringLiteral("alpha beta\r\ngamma"));
    QWidget *port = f.view.viewport();
    QTest::mouseClick(port, Qt::LeftButton, {}, f.pointAt(3));
    EXPECT_EQ(f.view.selectedRange(), (TextRange{3, 0}));
    // Shift keeps the anchor from the first click at 3, which gives {3, 5} up to offset 8.
    QTest::mouseClick(port, Qt::LeftButton, Qt::ShiftModifier, f.pointAt(8));
    EXPECT_EQ(f.view.selectedRange(), (TextRange{3, 5}));

    QTest::mouseDClick(port, Qt::LeftButton, {}, f.pointAt(7));
    EXPECT_EQ(f.view.selectedRange(), (TextRange{6, 4}));
    // One more click straight after the double click makes it a triple. The line is 10 units and
    // its CR LF 2, hence {0, 12}.
    QTest::mouseClick(port, Qt::LeftButton, {}, f.pointAt(7));
    EXPECT_EQ(f.view.selectedRange(), (TextRange{0, 12})) << "a triple click selects the line and its CR LF";
}

TEST(TextViewMouse, DragSelectsAndAutoscrollsPastTheBottom) {
    QString text;
    for (int i = 0; i < 400; ++i) text += QStringLiteral("line %1\n").arg(i);
    ViewFixture f(text, QSize(300, 200));
    QWidget *port = f.view.viewport();
    const QPoint start = f.pointAt(2);
    QTest::mousePress(port, Qt::LeftButton, {}, start);
    // Built by hand to report the left button as held while the pointer is 40 pixels below the
    // viewport, as in a real drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(start.x(), port->height() + 40),
                     port->mapToGlobal(QPointF(start.x(), port->height() + 40)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(port, &move);
    const int top = f.view.verticalScrollBar()->value();
    // No further move is sent, so the scrolling has to go on by itself while the pointer rests
    // outside the view.
    EXPECT_TRUE(testsupport::runUntil([&] { return f.view.verticalScrollBar()->value() > top + 100; }, 3000));
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(start.x(), port->height() + 40));
    const TextRange selection = f.view.selectedRange();
    EXPECT_EQ(selection.location, 2);
    EXPECT_GT(selection.length, 100);
    const int settled = f.view.verticalScrollBar()->value();
    // Gives a scroll that is still running the chance to show itself before the position is
    // compared again.
    testsupport::spinEventLoop(10);
    EXPECT_EQ(f.view.verticalScrollBar()->value(), settled) << "autoscroll stops on release";
}

TEST(TextViewMenu, ContextMenuHookGetsTheStandardItemsAndIndex) {
    ViewFixture f(QStringLiteral("alpha beta"));
    f.view.setSelectedRange({0, 5});
    // Offset 7 is outside the selection {0, 5}, so the checks below also show that opening the
    // menu there leaves the selection alone.
    const QPoint at = f.pointAt(7);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, f.view.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(f.view.viewport(), &event);
    EXPECT_EQ(f.delegate.menuCalls, 1);
    EXPECT_EQ(f.delegate.menuIndex, 7);
    EXPECT_TRUE(f.delegate.menuItems.contains(QStringLiteral("Copy")));
    EXPECT_TRUE(f.delegate.menuItems.contains(QStringLiteral("Select All")));
    EXPECT_EQ(f.view.selectedRange(), (TextRange{0, 5}));
}

TEST(TextViewSelection, ChangesAreReportedOnceEachThroughTheSignal) {
    ViewFixture f(QStringLiteral("abc"));
    int signals = 0;
    QObject::connect(&f.view, &TextView::selectionChanged, [&] { ++signals; });
    f.key(Qt::Key_Right);
    f.view.setSelectedRange({0, 2});
    // Setting the same range again changes nothing and must send no signal, so three calls give a
    // count of 2.
    f.view.setSelectedRange({0, 2});
    EXPECT_EQ(signals, 2);
}

TEST(TextViewScrolling, CaretMovesAndScrollRangeToVisibleKeepTheCaretInView) {
    QString text;
    for (int i = 0; i < 10000; ++i) text += QStringLiteral("line %1\n").arg(i);
    ViewFixture f(text, QSize(300, 200));
    f.key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(f.view.visibleRect().contains(f.view.caretRectInView(f.storage.length()).center()));
    // Scrolls back from the end to the middle, where the position depends on the heights of many
    // lines above.
    f.view.scrollRangeToVisible({f.storage.lineStart(5000), 0});
    EXPECT_TRUE(f.view.visibleRect().contains(f.view.caretRectInView(f.storage.lineStart(5000)).center()));
    f.view.setSelectedRange({f.storage.lineStart(5000), 0});
    f.key(Qt::Key_PageDown);
    const qsizetype line = f.storage.lineForOffset(f.view.caretOffset());
    EXPECT_GT(line, 5005);
    EXPECT_TRUE(f.view.visibleRect().contains(f.view.caretRectInView(f.view.caretOffset()).center()));
    f.view.setScrollOrigin(QPointF(0, 0));
    EXPECT_EQ(f.view.scrollOrigin(), QPointF(0, 0));
}

} // namespace

namespace {

TEST(TextViewAccessibility, ReadsNavigatesAndEditsThroughTheView) {
    ViewFixture f(QStringLiteral("first line\r\nsecond word"));
    // Qt keeps the interface in its own cache, so the test does not delete it.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&f.view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().multiLine);
    QAccessibleTextInterface *text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    // 10 units, a CR LF and 11 more make 23, so the break counts as two characters.
    EXPECT_EQ(text->characterCount(), 23);
    EXPECT_EQ(text->text(0, 5), QStringLiteral("first"));
    int start = 0;
    int end = 0;
    // Offset 14 is in the second line, and the line comes back without any break.
    EXPECT_EQ(text->textAtOffset(14, QAccessible::LineBoundary, &start, &end), QStringLiteral("second word"));
    EXPECT_EQ(text->textAtOffset(2, QAccessible::WordBoundary, &start, &end), QStringLiteral("first"));
    EXPECT_EQ(text->textAfterOffset(2, QAccessible::LineBoundary, &start, &end), QStringLiteral("second word"));
    // The arguments are a selection index, a start and an end, so 6 and 10 become {6, 4}.
    text->setSelection(0, 6, 10);
    EXPECT_EQ(f.view.selectedRange(), (TextRange{6, 4}));
    text->setCursorPosition(12);
    EXPECT_EQ(text->cursorPosition(), 12);
    // The rectangle and the point have to use the same coordinates for this round trip to return
    // to 15.
    EXPECT_EQ(text->offsetAtPoint(text->characterRect(15).center()), 15);

    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    // The end offset is exclusive, so 0 to 5 is "first". The change goes through the delegate like
    // typing does, which is why the deletion further down can be refused.
    editable->replaceText(0, 5, QStringLiteral("1st"));
    EXPECT_EQ(f.text(), QStringLiteral("1st line\r\nsecond word"));
    EXPECT_EQ(f.delegate.ranges.size(), 1);
    f.delegate.allow = false;
    editable->deleteText(0, 3);
    EXPECT_EQ(f.text(), QStringLiteral("1st line\r\nsecond word"));
}

} // namespace
