// NoteEditorViewController's programmatic edits and feedback: Auto Paste appends, selections
// after line removal, the click at the end of the text, and the copy confirmation.
#include "EditorFixture.h"

#include "editor/CopyConfirmationView.h"
#include "platform/core/UndoManager.h"
#include "platform/text/view/TextLayoutManager.h"
#include "platform/text/view/TextViewContainer.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QStyleHints>

namespace {

// Counts the paint events that reach a widget, so a test can tell whether drawing happened before
// control went back to the event loop. The widget doesn't own the counter; Qt drops the filter
// when the counter is destroyed.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // False passes the event on, so the widget still paints as usual.
        return false;
    }
};

// The colour of the most opaque pixel of an icon.
QColor inkOf(const QLabel &icon) {
    const QImage image = icon.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    // Starts at alpha 0 and is replaced only by a strictly higher alpha, so the first of equally
    // opaque pixels wins and an empty icon gives transparent. Faint edge pixels lose to the solid
    // part of the drawing.
    QColor best(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > best.alpha()) best = image.pixelColor(x, y);
    return best;
}

// Allows 3 steps per channel for rounding in the drawn icon: 100 and 103 match, 100 and 104 don't.
// Alpha is left out.
bool near(const QColor &a, const QColor &b) {
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
}

} // namespace

using NoteEditorEditingTest = EditorFixture;

TEST_F(NoteEditorEditingTest, AutoPasteKeepsTheUsersSelectionAndDrawsAtOnce) {
    load(QStringLiteral("first line\nsecond"));
    textView().setSelectedRange({2, 3});
    // Installed after load() has shown the editor and handled its events, so the first paints
    // aren't counted. No event loop runs between the append and the check of the counter.
    PaintCounter counter(textView().viewport());
    controller.appendCapturedText(QStringLiteral("captured"), QStringLiteral("\n"));
    EXPECT_EQ(storage().string(), QStringLiteral("first line\nsecond\ncaptured"));
    EXPECT_EQ(textView().selectedRange(), (TextRange{2, 3}));
    EXPECT_GT(counter.paints, 0) << "drawn before returning to the event loop";
    // The last character belongs to the appended text; its displayed font and colour must be those
    // of the note's own text.
    const TextAttributes inserted = textView().displayedAttributes(storage().attributesAt(storage().length() - 1));
    EXPECT_EQ(inserted.font, fontPreferences.font());
    EXPECT_EQ(inserted.foregroundColor, SemanticColors::forAppearance(Appearance::light).text);
    EXPECT_EQ(document.undoManager()->undoActionName(), QStringLiteral("Auto Paste"));
    settle();
    EXPECT_EQ(textView().selectedRange(), (TextRange{2, 3}));
    // Range {2, 3} is "rst" in "first", hence 3 characters in 1 word on 1 line. With no selection
    // the whole note counts: 17 characters, plus the separator and the 8 of "captured", make 26.
    EXPECT_EQ(statusText(), QStringLiteral("Selection · 3 characters · 1 word · 1 line"));
    textView().setSelectedRange({0, 0});
    settle();
    EXPECT_EQ(statusText(), QStringLiteral("26 characters · 4 words · 3 lines"));

    // A caret at the end stays before the appended text.
    textView().setSelectedRange({storage().length(), 0});
    // Taken before the append, because the length then grows from 26 to 31 while the caret has to
    // stay at 26.
    const qsizetype end = storage().length();
    controller.appendCapturedText(QStringLiteral("more"), QStringLiteral(" "));
    EXPECT_EQ(textView().selectedRange(), (TextRange{end, 0}));

    // Nothing to append: nothing happens, no undo step.
    const int steps = document.undoManager()->undoCount();
    controller.appendCapturedText(QString(), QString());
    EXPECT_EQ(document.undoManager()->undoCount(), steps);
}

TEST_F(NoteEditorEditingTest, AutoPasteKeepsTheScrollPositionOfALongNote) {
    load(numberedLines(400));
    textView().setSelectedRange({50, 0});
    textView().setScrollOrigin(QPointF(0, 900));
    // Read back instead of assuming 900, so the comparison holds even if the view adjusts the
    // requested position.
    const QPointF origin = textView().scrollOrigin();
    controller.appendCapturedText(QStringLiteral("x\ny\nz"), QStringLiteral(", "));
    EXPECT_EQ(textView().scrollOrigin(), origin);
    testsupport::spinEventLoop();
    EXPECT_EQ(textView().scrollOrigin(), origin) << "the second pass keeps it too";
    EXPECT_EQ(textView().selectedRange(), (TextRange{50, 0}));
    // The separator goes in as given, even where the note already ends with a line break.
    EXPECT_TRUE(storage().string().endsWith(QStringLiteral("line 400\n, x\ny\nz")));
}

// Leaves out load() on purpose: the append must work on the document alone and must not cause the
// view to be built.
TEST_F(NoteEditorEditingTest, AutoPasteBeforeTheViewExistsOnlyAppends) {
    controller.appendCapturedText(QStringLiteral("first"), QStringLiteral(", "));
    EXPECT_EQ(storage().string(), QStringLiteral("first")) << "no separator before the first piece";
    EXPECT_FALSE(controller.isViewLoaded());
}

TEST_F(NoteEditorEditingTest, TypingAroundAnAutoPasteInOneEventMakesThreeUndoSteps) {
    load(QString());
    QTest::keyClicks(&textView(), QStringLiteral("a"));
    // The caret stays at 1, before the appended "-P", so the following "b" lands between "a" and
    // the separator. The event loop doesn't run until all three edits are done, so the append
    // itself has to split the typing into separate undo steps.
    controller.appendCapturedText(QStringLiteral("P"), QStringLiteral("-"));
    QTest::keyClicks(&textView(), QStringLiteral("b"));
    EXPECT_EQ(storage().string(), QStringLiteral("ab-P"));
    testsupport::spinEventLoop();
    UndoManager &undo = *document.undoManager();
    const QStringList expected{QStringLiteral("a-P"), QStringLiteral("a"), QString()};
    for (const QString &text : expected) {
        undo.undo();
        testsupport::spinEventLoop();
        EXPECT_EQ(storage().string(), text);
    }
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(NoteEditorEditingTest, RemovingLinesAboveASelectionKeepsTheSameTextSelected) {
    load(QStringLiteral("a\n\n\nb\n\nkeep\nrest"));
    // Offsets from before the removal, kept apart from the editor's real selection, which is a
    // caret at 0. With just a caret, the cleanup covers the whole note.
    const QList<TextRange> selection{{7, 4}}; // "keep"
    textView().setSelectedRange({0, 0});
    const QPointF origin = controller.currentScrollOrigin();
    const QList<TextRange> removed = document.removeLines(
        LineCleanupKind::emptyLines, controller.currentSelectedRanges(), [&] { controller.breakUndoCoalescing(); });
    // Removed ranges use the offsets of the old text. Three characters go before "keep", so its
    // start moves from 7 to 4 and its length stays 4.
    ASSERT_EQ(removed, (QList<TextRange>{{2, 2}, {6, 1}}));
    controller.restoreSelectionAfterRemoval(selection, removed, origin);
    EXPECT_EQ(selectedText(), QStringLiteral("keep"));
    // Moves the selection away, so that the next check passes only if the restore is applied again
    // from the event loop.
    textView().setSelectedRange({0, 1});
    testsupport::spinEventLoop();
    EXPECT_EQ(selectedText(), QStringLiteral("keep")) << "restored once more on the next turn";
}

TEST_F(NoteEditorEditingTest, RemovingTheSelectedLinesCollapsesTheSelectionWhereTheyWere) {
    QString text = numberedLines(200);
    text.insert(text.indexOf(QStringLiteral("line 150")), QStringLiteral("\n\n\n"));
    load(text);
    const qsizetype blank = text.indexOf(QStringLiteral("\n\n\n")) + 1;
    textView().setSelectedRange({blank, 3});
    textView().setScrollOrigin(QPointF(0, 1500));
    const QPointF origin = controller.currentScrollOrigin();
    const QList<TextRange> selection = controller.currentSelectedRanges();
    const QList<TextRange> removed = document.removeLines(LineCleanupKind::emptyLines, selection);
    ASSERT_EQ(removed, (QList<TextRange>{{blank, 3}}));
    controller.restoreSelectionAfterRemoval(selection, removed, origin);
    testsupport::spinEventLoop();
    EXPECT_EQ(textView().selectedRange(), (TextRange{blank, 0}));
    EXPECT_EQ(textView().scrollOrigin(), origin);
    EXPECT_EQ(storage().string(), numberedLines(200));
}

TEST_F(NoteEditorEditingTest, AClickOnTheEmptyEndOfTheTextPutsTheCaretAtTheEnd) {
    const auto clickAt = [&](qsizetype offset, Qt::KeyboardModifiers modifiers = Qt::NoModifier, qreal dy = 0) {
        const QRectF caret = textView().caretRectInView(offset);
        // Turns the caret's place in the text view into a viewport point by subtracting the
        // scrolled top. One pixel to the right keeps the click just inside the character that
        // follows the offset.
        const QPoint point(int(caret.left()) + 1, int(caret.center().y() + dy - textView().visibleRect().top()));
        QTest::mouseClick(textView().viewport(), Qt::LeftButton, modifiers, point);
        // Waits out the double-click interval, so the next click isn't taken as the second half of
        // a double click.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
    };

    load(QStringLiteral("abc\n    "));
    textView().setSelectedRange({0, 0});
    clickAt(6);
    EXPECT_EQ(textView().selectedRange(), (TextRange{8, 0})) << "the last line holds only spaces";
    clickAt(1);
    EXPECT_EQ(textView().selectedRange(), (TextRange{1, 0})) << "elsewhere a click is a click";
    clickAt(6, Qt::ShiftModifier);
    // Anchor 1 and click at 6 give length 5. Had the jump to the end applied here, the length
    // would be 7.
    EXPECT_EQ(textView().selectedRange(), (TextRange{1, 5})) << "Shift extends as usual";

    storage().replaceCharacters(TextRange{storage().length(), 0}, QStringLiteral("\t x"));
    // The caret goes back to 0 first, so a click that moves nothing can't pass.
    textView().setSelectedRange({0, 0});
    clickAt(6);
    EXPECT_EQ(textView().selectedRange(), (TextRange{6, 0})) << "the last line has more than blanks";

    storage().replaceCharacters(TextRange{0, storage().length()}, QStringLiteral("abc\n"));
    textView().setSelectedRange({0, 0});
    // After a final line break the layout has an extra, empty line that holds no character. Its
    // rectangle is in container coordinates, so the container's origin is added and the scrolled
    // top subtracted to get a viewport point.
    const QRectF extra = textView().layoutManager()->extraLineFragmentRect();
    ASSERT_FALSE(extra.isNull());
    const QPoint below(40,
                       int(extra.center().y() + textView().textContainerOrigin().y() - textView().visibleRect().top()));
    EXPECT_TRUE(textView().clickTargetsEndOfText(below));
    QTest::mouseClick(textView().viewport(), Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_EQ(textView().selectedRange(), (TextRange{4, 0})) << "after the final line break";
}

TEST_F(NoteEditorEditingTest, CopyConfirmationShowsTheOutcome) {
    load(QStringLiteral("note"));
    CopyConfirmationView &toast = *controller.copyConfirmationView();
    EXPECT_FALSE(controller.isCopyConfirmationVisible());
    EXPECT_TRUE(toast.isHidden());

    const SemanticColors colors = SemanticColors::forAppearance(Appearance::light);
    controller.showCopyConfirmation(true);
    EXPECT_TRUE(controller.isCopyConfirmationVisible());
    EXPECT_EQ(controller.copyConfirmationMessage(), QStringLiteral("Copied to Clipboard"));
    EXPECT_EQ(toast.textLabel()->text(), QStringLiteral("Copied to Clipboard"));
    EXPECT_EQ(toast.iconLabel()->accessibleName(), QStringLiteral("Copied"));
    EXPECT_TRUE(near(inkOf(*toast.iconLabel()), colors.systemGreen));
    EXPECT_TRUE(toast.isVisible());
    EXPECT_EQ(toast.y(), 14);
    const QRect scroll = controller.textViewContainer()->geometry();
    // Whole-pixel geometry can put the two centres one pixel apart when the widths differ in
    // parity.
    EXPECT_LE(std::abs(toast.geometry().center().x() - scroll.center().x()), 1);
    // Clicks go through it to the text.
    EXPECT_EQ(view->childAt(toast.geometry().center()), textView().viewport());

    // Called while the first confirmation is still up: message, icon and colour must be replaced
    // at once, and two calls bring the generation to 2.
    controller.showCopyConfirmation(false);
    EXPECT_EQ(controller.copyConfirmationMessage(), QStringLiteral("Couldn’t Copy"));
    EXPECT_EQ(toast.iconLabel()->accessibleName(), QStringLiteral("Copy failed"));
    EXPECT_TRUE(near(inkOf(*toast.iconLabel()), colors.systemOrange));
    EXPECT_EQ(toast.generation(), 2u);
}

TEST_F(NoteEditorEditingTest, ASecondConfirmationGetsItsFullTime) {
    load(QStringLiteral("note"));
    CopyConfirmationView &toast = *controller.copyConfirmationView();
    // Timings are in seconds. The 0.5 stay is long enough to start the second confirmation in the
    // middle of the first.
    toast.setTimings({0.05, 0.5, 0.05});
    QElapsedTimer clock;
    clock.start();
    controller.showCopyConfirmation(true);
    EXPECT_EQ(toast.opacity(), 0) << "fades in from nothing";
    ASSERT_TRUE(testsupport::runUntil([&] { return toast.opacity() == 1; }));
    // Brings the clock to about 250 ms since the first call. The lower bound of 0 covers a fade-in
    // that took longer than that.
    QTest::qWait(int(std::max<qint64>(250 - clock.elapsed(), 0)));

    controller.showCopyConfirmation(false);
    const qint64 second = clock.elapsed();
    ASSERT_TRUE(testsupport::runUntil([&] { return toast.opacity() == 1; }));
    // The first one's fade-out was due at about second + 250: it must not touch the second.
    while (clock.elapsed() < second + 400) {
        // The loop ends at 400 ms, within the second confirmation's own 500 ms, so full opacity is
        // required throughout.
        EXPECT_EQ(toast.opacity(), 1);
        EXPECT_TRUE(controller.isCopyConfirmationVisible());
        QTest::qWait(20);
    }
    ASSERT_TRUE(testsupport::runUntil([&] { return !controller.isCopyConfirmationVisible(); }, 3000));
    // Measured from the second call: a dismissal left over from the first would end it too early
    // and fail here.
    EXPECT_GE(clock.elapsed() - second, 500);
    EXPECT_TRUE(toast.isHidden());
    EXPECT_FALSE(toast.hasPendingDismissal());
    EXPECT_EQ(controller.copyConfirmationMessage(), QStringLiteral("Couldn’t Copy"));
}
