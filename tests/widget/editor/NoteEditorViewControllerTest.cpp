// NoteEditorViewController: the view it builds, the options it follows, the statistics bar,
// appearance and font, the context menu, and bad text.
#include "EditorFixture.h"

#include "editor/CopyConfirmationView.h"
#include "editor/NoteEditorQuickActionMenuProvider.h"
#include "editor/NoteLineNumberRuler.h"
#include "platform/core/ThemeWatcher.h"
#include "platform/core/UndoManager.h"
#include "statistics/StatisticsCounter.h"
#include "editor/StatisticsStatusText.h"
#include "platform/text/view/TextViewContainer.h"
#include "support/TextViewChecks.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>

namespace {

// The bar's text for the whole of `text`, counted directly (the bar must show the final counts,
// not a stale or partial one).
QString statusFor(const QString &text, bool selection = false) {
    // countStatistics() may yield no result; that becomes an empty string here, so a comparison
    // with a filled bar fails instead of reading an empty optional.
    const std::optional<DocumentStatistics> counts = countStatistics(text, EditorFixture::allMetrics());
    return counts ? StatisticsStatusText::format(*counts, selection) : QString();
}

// The class is a QObject as well as a provider, so its end can be noticed by whoever holds it;
// AProviderThatIsGoneAddsNothing depends on that. Tests change `titles` between menus to choose
// the items and read `calls` to see whether the provider was asked at all.
class FakeMenuProvider final : public QObject, public NoteEditorQuickActionMenuProvider {
public:
    QStringList titles{QStringLiteral("Copy Note"), QStringLiteral("Remove Empty Lines")};
    int calls = 0;

    // Builds new actions on each call, without a parent. The caller therefore has to adopt them;
    // the context menu test checks that the menu becomes their parent.
    QList<QAction *> quickActionContextMenuItems() override {
        ++calls;
        QList<QAction *> items;
        // std::as_const keeps the range loop from detaching the implicitly shared list.
        for (const QString &title : std::as_const(titles)) {
            auto *item = new QAction(title);
            markAsContextQuickAction(item);
            items.append(item);
        }
        return items;
    }
};

// Flattens a menu into one list, with "-" for a separator, so that a single comparison covers the
// texts, their order and the place of the separators.
QStringList menuTexts(const QMenu &menu) {
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

using NoteEditorViewControllerTest = EditorFixture;

TEST_F(NoteEditorViewControllerTest, BuildsTheEditorOverTheDocument) {
    // The view is built lazily. Until load() asks for it, the controller must answer a selection
    // query with an empty list and not build the view as a side effect.
    EXPECT_FALSE(controller.isViewLoaded());
    EXPECT_TRUE(controller.currentSelectedRanges().isEmpty());
    load(QStringLiteral("one two\nthree"));
    ASSERT_TRUE(controller.isViewLoaded());
    EXPECT_EQ(controller.view(), view) << "built once";
    EXPECT_EQ(textView().textStorage(), &storage());
    EXPECT_EQ(textView().undoManager(), document.undoManager());
    EXPECT_EQ(textView().host(), controller.textViewContainer());
    EXPECT_EQ(textView().textContainerInset(), QSizeF(5, 5));
    EXPECT_EQ(textView().textContainer().lineFragmentPadding, 0);
    ASSERT_NE(controller.statisticsStatusView(), nullptr);
    EXPECT_EQ(controller.statisticsStatusView()->height(), 24);
    // QRect::bottom() is y + height - 1, the last row inside the rectangle. Two bottoms compare
    // directly here, while the next check needs + 1 to get from the container's last row to the
    // bar's first.
    EXPECT_EQ(controller.statisticsStatusView()->geometry().bottom(), view->rect().bottom());
    EXPECT_EQ(controller.textViewContainer()->geometry().bottom() + 1, controller.statisticsStatusView()->y());
    EXPECT_EQ(controller.lineNumberRuler(), nullptr);
    // The line feed counts as a character: 7 for "one two", 1 for the break and 5 for "three" make
    // 13.
    EXPECT_EQ(statusText(), QStringLiteral("13 characters · 3 words · 2 lines"));
    EXPECT_EQ(storage().lineStatisticsEditor(), &controller.statistics());
    // Focus may arrive some turns of the event loop after the window is shown, so it is polled and
    // not read once.
    EXPECT_TRUE(testsupport::runUntil([&] { return textView().hasFocus(); }))
        << "the editor takes the focus when shown";
}

// One editor passes through all the states in turn, so each block starts from what the block
// before it left: the line numbers stay on from the first block to the end, and the selection made
// in the third is still there in the fourth.
TEST_F(NoteEditorViewControllerTest, FollowsTheViewOptions) {
    load(QStringLiteral("one two\nthree"));

    statisticsPreferences.setShowsLineNumbers(true);
    settle();
    NoteLineNumberRuler *ruler = controller.lineNumberRuler();
    ASSERT_NE(ruler, nullptr);
    EXPECT_EQ(controller.textViewContainer()->verticalRulerView(), ruler);
    EXPECT_TRUE(controller.textViewContainer()->rulersVisible());
    // The ruler takes its room from the text: the viewport starts where the ruler ends, in whole
    // pixels.
    EXPECT_EQ(textView().viewport()->x(), int(ruler->ruleThickness()));

    // No metric at all: the bar, its observers and the counts go.
    statisticsPreferences.setMetrics({});
    settle();
    EXPECT_EQ(controller.statisticsStatusView(), nullptr);
    EXPECT_FALSE(controller.statistics().isActive());
    EXPECT_EQ(storage().lineStatisticsEditor(), nullptr);
    EXPECT_TRUE(controller.statistics().lastDisplayedCounts().isNone());
    // With the bar gone the container takes over its 24 pixels and reaches the last row of the
    // view.
    EXPECT_EQ(controller.textViewContainer()->geometry().bottom(), view->rect().bottom());

    // One metric again: built anew, and counted.
    statisticsPreferences.setMetrics(StatisticsMetric::lines);
    settle();
    ASSERT_NE(controller.statisticsStatusView(), nullptr);
    EXPECT_EQ(statusText(), QStringLiteral("2 lines"));
    // A range is a start and a length, so this selects "one". It lies within a single line, which
    // also gives the singular "1 line".
    textView().setSelectedRange({0, 3});
    settle();
    EXPECT_EQ(statusText(), QStringLiteral("Selection · 1 line")) << "the selection observer is back";

    // A closed window has neither; shown again, both come back.
    controller.setStatisticsWindowClosed(true);
    controller.applyViewOptions();
    EXPECT_EQ(controller.statisticsStatusView(), nullptr);
    EXPECT_EQ(controller.lineNumberRuler(), nullptr);
    EXPECT_EQ(textView().viewport()->x(), 0);
    controller.setStatisticsWindowClosed(false);
    controller.applyViewOptions();
    settle();
    EXPECT_NE(controller.lineNumberRuler(), nullptr);
    // The selection {0, 3} belongs to the text view and outlives the bar, so the bar built anew
    // has to open with the selection's counts and not the whole note's.
    EXPECT_EQ(statusText(), QStringLiteral("Selection · 1 line"));
}

TEST_F(NoteEditorViewControllerTest, StatusTextFollowsTheSelectionWithPluralForms) {
    // Five characters: "a", the line feed, "b", the space and "c".
    load(QStringLiteral("a\nb c"));
    EXPECT_EQ(statusText(), QStringLiteral("5 characters · 3 words · 2 lines"));
    // Covers "b c": three characters and two words, all on the second line, hence "1 line" beside
    // the plural forms.
    textView().setSelectedRange({2, 3});
    settle();
    EXPECT_EQ(statusText(), QStringLiteral("Selection · 3 characters · 2 words · 1 line"));
    textView().selectAll();
    settle();
    EXPECT_EQ(statusText(), QStringLiteral("Selection · 5 characters · 3 words · 2 lines"));
    // A range of length zero is only a caret, so the bar returns to the whole note. The caret now
    // stands after "a", where the typing below goes in.
    textView().setSelectedRange({1, 0});
    settle();
    EXPECT_EQ(statusText(), QStringLiteral("5 characters · 3 words · 2 lines"));

    // Taken just before the refresh, so that the difference shows only label updates caused by
    // that call.
    const int updates = controller.statisticsStatusView()->labelUpdateCount();
    controller.statistics().refreshStatisticsDisplay();
    EXPECT_EQ(controller.statisticsStatusView()->labelUpdateCount(), updates) << "same text, no update";

    // Typing keeps the old numbers until the new count arrives.
    QTest::keyClicks(&textView(), QStringLiteral("x"));
    // This has to be read before settle(), which lets the new count arrive. The text is already
    // "ax\nb c", with six characters, but the bar must not go blank or show half a result in
    // between.
    EXPECT_EQ(statusText(), QStringLiteral("5 characters · 3 words · 2 lines"));
    settle();
    EXPECT_EQ(statusText(), QStringLiteral("6 characters · 3 words · 2 lines"));
}

TEST_F(NoteEditorViewControllerTest, CountsOnlyWhileTheWindowShows) {
    load(QStringLiteral("abc"));
    bool selectedTab = false;
    // The query captures the variable by reference, so changing `selectedTab` changes the answer
    // without setting the query again.
    controller.setWindowShowingQuery([&] { return selectedTab; });
    storage().replaceCharacters(TextRange{3, 0}, QStringLiteral(" def"));
    settle();
    // No result at all, and not the old count of "abc": an edit discards the previous result even
    // when no new count may start.
    EXPECT_TRUE(controller.statistics().statisticsResult().isNone()) << "not the selected tab: no count";
    selectedTab = true;
    // Changing a local variable tells the controller nothing, so the count is requested by hand.
    // Restoring or showing the window, further down, must start the count without such a call.
    controller.statistics().requestStatistics();
    settle();
    EXPECT_EQ(statusText(), QStringLiteral("7 characters · 2 words · 1 line"));

    // The same rule for the state of the window itself. The insertion makes the text "xabc def",
    // so the count after restoring must be 8 characters, still 2 words.
    view->showMinimized();
    storage().replaceCharacters(TextRange{0, 0}, QStringLiteral("x"));
    settle();
    EXPECT_TRUE(controller.statistics().statisticsResult().isNone()) << "minimised: no count";
    view->showNormal();
    settle();
    EXPECT_EQ(statusText(), QStringLiteral("8 characters · 2 words · 1 line")) << "restored: counted";

    // Hiding is a separate case from minimising. The text becomes "yxabc def", 9 characters, and
    // is counted once the view is shown again.
    view->hide();
    storage().replaceCharacters(TextRange{0, 0}, QStringLiteral("y"));
    settle();
    EXPECT_TRUE(controller.statistics().statisticsResult().isNone());
    view->show();
    settle();
    EXPECT_EQ(statusText(), QStringLiteral("9 characters · 2 words · 1 line"));
}

TEST_F(NoteEditorViewControllerTest, AppearanceRecoloursTheTextWithoutMovingCaretOrScroll) {
    load(numberedLines(300));
    textView().setSelectedRange({120, 7});
    // The note needs enough lines for this offset. The assertion below makes sure the view really
    // scrolled; at an origin of 0 the later comparisons could not reveal a jump back to the top.
    textView().setScrollOrigin(QPointF(0, 400));
    const QPointF origin = textView().scrollOrigin();
    ASSERT_GT(origin.y(), 0);
    const SemanticColors light = SemanticColors::forAppearance(Appearance::light);
    const SemanticColors dark = SemanticColors::forAppearance(Appearance::dark);
    // Colours are read through displayedAttributes() because the note's own attributes carry no
    // presentation; the view adds it for display.
    EXPECT_EQ(textView().displayedAttributes(textView().typingAttributes()).foregroundColor, light.text);

    // The two fixed modes are each paired with the opposite desktop scheme, so they cannot pass by
    // following the desktop. The automatic mode is tried with both schemes and must follow each
    // one.
    const struct {
        AppearanceMode mode;
        uint desktopScheme; // 1 dark, 2 light
        Appearance expected;
    } steps[] = {
        {AppearanceMode::dark, 2, Appearance::dark},
        {AppearanceMode::light, 1, Appearance::light},
        {AppearanceMode::automatic, 1, Appearance::dark},
        {AppearanceMode::automatic, 2, Appearance::light},
    };
    for (const auto &step : steps) {
        // The scheme is set before the mode, so both are in place when settle() runs. From the
        // third step to the fourth the mode stays automatic and the scheme alone changes.
        ThemeWatcher::shared().applyColorScheme(step.desktopScheme);
        appearancePreferences.setMode(step.mode);
        settle();
        const SemanticColors &colors = step.expected == Appearance::dark ? dark : light;
        EXPECT_EQ(controller.lastColorAppearance(), step.expected);
        EXPECT_EQ(AppearancePalette::appearanceOf(view->palette()), step.expected);
        // The bar is checked apart from the view, since a child widget with a palette of its own
        // could keep the old colours.
        EXPECT_EQ(AppearancePalette::appearanceOf(controller.statisticsStatusView()->palette()), step.expected);
        EXPECT_EQ(textView().displayedAttributes(storage().attributesAt(0)).foregroundColor, colors.text);
        // The first and last characters stand for the whole text: recolouring only the rows in
        // view would leave at least one end with the old colour.
        EXPECT_EQ(textView().displayedAttributes(storage().attributesAt(storage().length() - 1)).foregroundColor,
                  colors.text);
        EXPECT_EQ(textView().displayedAttributes(textView().typingAttributes()).foregroundColor, colors.text);
        EXPECT_EQ(textView().textBackgroundColor(), colors.textBackground);
        EXPECT_EQ(textView().selectedRange(), (TextRange{120, 7}));
        EXPECT_EQ(textView().scrollOrigin(), origin);
    }
    // Automatic follows the desktop's own switch, through the text view's appearance change.
    ThemeWatcher::shared().applyColorScheme(1);
    settle();
    EXPECT_EQ(controller.lastColorAppearance(), Appearance::dark);
    EXPECT_EQ(textView().displayedAttributes(storage().attributesAt(5)).foregroundColor, dark.text);
    EXPECT_EQ(textView().selectedRange(), (TextRange{120, 7}));
    EXPECT_EQ(textView().scrollOrigin(), origin);
    // The watcher is shared by the whole process, so a scheme left at dark would carry over into
    // tests that run later.
    ThemeWatcher::shared().applyColorScheme(0);
}

TEST_F(NoteEditorViewControllerTest, EditorFontAppliesToTextAndTyping) {
    load(QStringLiteral("some text\nmore"));
    textView().setSelectedRange({2, 5});
    fontPreferences.setPointSize(20);
    settle();
    // The font is an optional; the assertion ends the test here if it is empty, before the lines
    // below dereference it.
    ASSERT_TRUE(textView().displayedAttributes(storage().attributesAt(0)).font.has_value());
    EXPECT_EQ(textView().displayedAttributes(storage().attributesAt(0)).font->pointSizeF(), 20);
    EXPECT_EQ(textView().displayedAttributes(storage().attributesAt(storage().length() - 1)).font->pointSizeF(), 20);
    // The typing attributes are checked too, because the next typed character takes its look from
    // them and not from its neighbours.
    EXPECT_EQ(textView().displayedAttributes(textView().typingAttributes()).font->pointSizeF(), 20);
    EXPECT_EQ(textView().selectedRange(), (TextRange{2, 5}));
    // Loading leaves nothing to undo and the test types nothing, so an undo step found here could
    // only come from the font change.
    EXPECT_FALSE(document.undoManager()->canUndo()) << "no undo step for a font";
}

TEST_F(NoteEditorViewControllerTest, AppearanceAndFontChangeTheViewAndLeaveTheNoteAlone) {
    load(numberedLines(200));
    textView().setSelectedRange({storage().length(), 0});
    // A real edit gives the undo manager a step and an action name. Without it the comparisons
    // below would hold on an empty history and prove little.
    textView().insertText(QStringLiteral("typed"));
    settle();
    // The snapshot includes attributes, not just characters, so a colour or font written into the
    // storage would show up as a difference.
    const AttributedString before = storage().attributedSubstring({0, storage().length()});
    UndoManager &undo = *document.undoManager();
    const int steps = undo.undoCount();
    const QString action = undo.undoActionName();
    const bool edited = document.isDocumentEdited();
    int reports = 0;
    // Connected after the typing has settled, so the count starts from zero and covers the
    // appearance and font changes alone.
    QObject::connect(&storage(), &TextStorage::didProcessEditing, &storage(), [&reports] { ++reports; });

    // The colours change before and after the font does, so neither kind of change can undo the
    // other unnoticed. The values left at the end, dark and 21 points, are the ones checked below.
    appearancePreferences.setMode(AppearanceMode::dark);
    settle();
    fontPreferences.setPointSize(21);
    settle();
    appearancePreferences.setMode(AppearanceMode::light);
    settle();
    appearancePreferences.setMode(AppearanceMode::dark);
    settle();

    EXPECT_EQ(reports, 0) << "no edit of any kind reached the storage";
    EXPECT_EQ(storage().attributedSubstring({0, storage().length()}), before);
    EXPECT_EQ(undo.undoCount(), steps);
    EXPECT_EQ(undo.undoActionName(), action);
    EXPECT_EQ(document.isDocumentEdited(), edited);
    // The new look lives in the view's own colour and font, which is how the storage can stay
    // untouched.
    EXPECT_EQ(textView().textColor(), SemanticColors::forAppearance(Appearance::dark).text);
    EXPECT_EQ(textView().textFont().pointSizeF(), 21);
    EXPECT_TRUE(textView().typingAttributes().isEmpty()) << "typed text carries no presentation";
}

TEST_F(NoteEditorViewControllerTest, ChromeTextsAreSizedInLogicalPixelsAndTheNoteInPoints) {
    // A chrome size of n means n logical pixels, whatever the screen's dpi; the note's own text
    // keeps the point size the user chose.
    load(QStringLiteral("text"));
    // QFontInfo gives the pixel size of the font really in use. QFont::pixelSize() would return -1
    // for a font whose size was set in points.
    const QFontInfo bar(controller.statisticsStatusView()->label()->font());
    EXPECT_EQ(bar.pixelSize(), 11);
    const QLabel &confirmation = *controller.copyConfirmationView()->textLabel();
    EXPECT_EQ(QFontInfo(confirmation.font()).pixelSize(), 13);
    EXPECT_EQ(confirmation.font().weight(), QFont::Medium);
    fontPreferences.setPointSize(12);
    settle();
    EXPECT_EQ(textView().displayedAttributes(textView().typingAttributes()).font->pointSizeF(), 12);
}

TEST_F(NoteEditorViewControllerTest, ContextMenuGetsTheQuickActionsOnceAfterASeparator) {
    load(QStringLiteral("text"));
    FakeMenuProvider provider;
    controller.setQuickActionMenuProvider(&provider);

    QMenu standard;
    standard.addAction(QStringLiteral("Copy"));
    // The menu is changed in place and the same pointer comes back.
    EXPECT_EQ(controller.textViewMenuForEvent(&textView(), &standard, nullptr, 0), &standard);
    const QStringList expected{QStringLiteral("Copy"), QStringLiteral("-"), QStringLiteral("Copy Note"),
                               QStringLiteral("Remove Empty Lines")};
    EXPECT_EQ(menuTexts(standard), expected);
    // The second call must recognise the items already in the menu. It does not even ask the
    // provider, so `calls` stays at 1.
    controller.textViewMenuForEvent(&textView(), &standard, nullptr, 0);
    EXPECT_EQ(menuTexts(standard), expected) << "already there: unchanged";
    EXPECT_EQ(provider.calls, 1);
    // The actions came without a parent, so the menu has to adopt them; they are then deleted
    // together with it.
    for (QAction *item : standard.actions())
        if (!item->isSeparator() && item->text() != QStringLiteral("Copy")) {
            EXPECT_EQ(item->parent(), &standard);
        }

    // The trailing separator already divides the two groups, so a second one must not follow it.
    QMenu endsWithSeparator;
    endsWithSeparator.addAction(QStringLiteral("Paste"));
    endsWithSeparator.addSeparator();
    controller.textViewMenuForEvent(&textView(), &endsWithSeparator, nullptr, 0);
    EXPECT_EQ(menuTexts(endsWithSeparator).count(QStringLiteral("-")), 1);

    // With nothing above the items there is nothing to divide, so the menu must not begin with a
    // separator.
    QMenu empty;
    controller.textViewMenuForEvent(&textView(), &empty, nullptr, 0);
    EXPECT_EQ(menuTexts(empty), (QStringList{QStringLiteral("Copy Note"), QStringLiteral("Remove Empty Lines")}));

    // A provider with no items must not leave a lone separator at the end of the menu.
    provider.titles.clear();
    QMenu nothingToAdd;
    nothingToAdd.addAction(QStringLiteral("Copy"));
    controller.textViewMenuForEvent(&textView(), &nothingToAdd, nullptr, 0);
    EXPECT_EQ(menuTexts(nothingToAdd), QStringList{QStringLiteral("Copy")});

    // The real menu, as the text view builds it: the items come after its own.
    provider.titles = QStringList{QStringLiteral("Pin")};
    QStringList shown;
    // Queued before the event is sent, because an open context menu can hold sendEvent() in an
    // event loop of its own. The callback then runs inside that loop, copies the texts while the
    // menu still exists and closes it, which lets the test go on.
    QTimer::singleShot(0, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            shown = menuTexts(*menu);
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10), textView().mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&textView(), &event);
    // Stays empty if no popup was active when the timer fired. Stopping here also keeps last() and
    // at() from reading an empty list.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), QStringLiteral("Pin"));
    EXPECT_EQ(shown.at(shown.size() - 2), QStringLiteral("-"));
    EXPECT_EQ(shown.count(QStringLiteral("Pin")), 1);
}

TEST_F(NoteEditorViewControllerTest, AProviderThatIsGoneAddsNothing) {
    load(QStringLiteral("text"));
    auto provider = std::make_unique<FakeMenuProvider>();
    controller.setQuickActionMenuProvider(provider.get());
    // The controller still has the provider set when it is destroyed. Asking for the menu now must
    // neither call into the dead object nor add a separator.
    provider.reset();
    QMenu menu;
    menu.addAction(QStringLiteral("Copy"));
    controller.textViewMenuForEvent(&textView(), &menu, nullptr, 0);
    EXPECT_EQ(menuTexts(menu), QStringList{QStringLiteral("Copy")});
}

TEST_F(NoteEditorViewControllerTest, BadTextIsShownCountedAndEditedWithoutTrouble) {
    // Line numbers are switched on so that the ruler has to cope with the same text as the view
    // and the counter.
    statisticsPreferences.setShowsLineNumbers(true);
    QString text = QStringLiteral("nul") + QChar(0) + QStringLiteral("here\r\rcr only\n\r");
    // The order matters: low before high does not form a pair, and the high one is followed by
    // U+2028, so both remain unpaired.
    text += QChar(0xDC00); // a lone low surrogate
    text += QChar(0xD83D); // a lone high surrogate
    // A line separator, a right-to-left override, a combining accent with no letter before it and
    // a byte order mark, then a valid surrogate pair and a CR LF for contrast.
    text += QStringLiteral("\u2028\u202E\u0301\uFEFF\U0001F600\r\n");
    text += QString(300000, u'w'); // one long line
    load(text);
    EXPECT_EQ(statusText(), statusFor(text));
    testsupport::expectTextShown(textView());
    // The caret goes to the start, so "typed" lands before the NUL text. Ctrl+End then jumps past
    // the long line, where Backspace removes the last "w" and Return puts a line feed in its
    // place.
    textView().setSelectedRange({0, 0});
    QTest::keyClicks(&textView(), QStringLiteral("typed"));
    QTest::keyClick(&textView(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&textView(), Qt::Key_Backspace);
    QTest::keyClick(&textView(), Qt::Key_Return);
    settle(); // the next turn of the event loop: the deletion below is an undo step of its own
    textView().selectAll();
    QTest::keyClick(&textView(), Qt::Key_Delete);
    settle();
    testsupport::expectTextShown(textView());
    EXPECT_EQ(storage().length(), 0);
    // An empty note counts 0 lines here, although the ruler still numbers one row for it.
    EXPECT_EQ(statusText(), QStringLiteral("0 characters · 0 words · 0 lines"));
    textView().undo();
    settle();
    // Undo brings back exactly the text before the deletion: typed at the start, the last
    // character gone, a line feed in its place.
    QString restored = QStringLiteral("typed") + text;
    // One UTF-16 unit goes and one comes, so the result is exactly five units longer than `text`.
    restored.chop(1);
    restored += u'\n';
    EXPECT_EQ(storage().string(), restored);
    EXPECT_EQ(textView().selectedRange(), (TextRange{0, restored.size()})) << "undo selects what it restored";
    // Everything is selected after the undo, so the expected text must use the selection form;
    // hence the second argument.
    EXPECT_EQ(statusText(), statusFor(restored, true));
    testsupport::expectTextShown(textView());
}
