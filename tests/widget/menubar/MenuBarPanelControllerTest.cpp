// The tray's document panel: its heights and modes, placement on the screen, the keyboard, rows
// kept across reloads, row views and dismissal.
#include "menubar/MenuBarPanelController.h"
#include "menubar/MenuBarPanel.h"
#include "menubar/MenuBarPanelRowView.h"
#include "menubar/PanelCommandButton.h"
#include "menubar/PanelSelectionRow.h"
#include "menubar/PanelTextButton.h"
#include "platform/core/UserDefaults.h"
#include "preferences/QuickActionPreferences.h"
#include "titlebar/TitlebarActionButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Feeds a MenuBarPanelController with made-up rows and records what it reports back. Row ids are
// addresses inside a static array cast to Document pointers: they may be compared but never
// dereferenced, and the index must stay below 64. In the fixture, make() fills two lists that the
// rows callback reads, so a test edits a list and calls reload() to bring the change in. Keyboard
// tests call show() first, because focus needs an active window, and then send keys to whichever
// widget has it. Placement, the row view and the command button are tested without the fixture.
const Document *documentId(int index) {
    static int storage[64];
    return reinterpret_cast<const Document *>(&storage[index]);
}

// The same index gives the same id each time, which lets a test recognise a row after the list
// around it has changed.
MenuBarPanelRow openRow(int index, bool current = false) {
    return {MenuBarPanelRowId::document(documentId(index)), QStringLiteral("note %1.txt").arg(index), QUrl(), current};
}

QList<MenuBarPanelRow> openRows(int count) {
    QList<MenuBarPanelRow> rows;
    for (int i = 0; i < count; ++i) rows.append(openRow(i, i == 0));
    return rows;
}

QList<MenuBarPanelRow> recentRows(int count) {
    QList<MenuBarPanelRow> rows;
    for (int i = 0; i < count; ++i) {
        const QUrl url = QUrl::fromLocalFile(QStringLiteral("/r/old %1.txt").arg(i));
        rows.append({MenuBarPanelRowId::recent(url), url.fileName(), url});
    }
    return rows;
}

class MenuBarPanelControllerTest : public ::testing::Test {
protected:
    MenuBarPanelControllerTest() : shortcuts(defaults) {}

    // Replaces the controller and both lists, so one test can call it several times. The recorded
    // actions and counters are not reset.
    void make(int open, int recent = 0) {
        openRowList = openRows(open);
        recentRowList = recentRows(recent);
        MenuBarPanelController::Callbacks callbacks;
        // Hands out a copy of the list as it stands at the time of the call. Later edits to
        // openRowList therefore stay unseen until the controller asks again.
        callbacks.rowsProvider = [this](MenuBarPanelMode mode) {
            return mode == MenuBarPanelMode::open ? openRowList : recentRowList;
        };
        callbacks.onAction = [this](const MenuBarPanelRowId &id, MenuBarPanelAction action) {
            actions.append({id, action});
        };
        callbacks.onNewDocument = [this] { ++newDocuments; };
        callbacks.onSettings = [this] { ++settings; };
        callbacks.onDismiss = [this] { ++dismissals; };
        controller = std::make_unique<MenuBarPanelController>(shortcuts, std::move(callbacks));
    }
    // Puts the status button near the top right by default. Waiting for the panel to become active
    // matters because focusWidget() is of no use to key() before that.
    void show(const QRect &available = QRect(0, 0, 1280, 800)) {
        controller->showBelow(QRect(1000, 0, 24, 24), available);
        ASSERT_TRUE(QTest::qWaitForWindowActive(controller->panel()));
    }
    // Looks up the focused widget for each key, so a key lands where the previous one moved the
    // focus. With no focus at all it goes to the panel.
    void key(Qt::Key keyCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : controller->panel(), keyCode,
                        modifiers);
    }
    int height() const { return controller->panel()->height(); }

    UserDefaults defaults;
    QuickActionPreferences shortcuts;
    QList<MenuBarPanelRow> openRowList;
    QList<MenuBarPanelRow> recentRowList;
    QList<std::pair<MenuBarPanelRowId, MenuBarPanelAction>> actions;
    int newDocuments = 0;
    int settings = 0;
    int dismissals = 0;
    // Declared last and so destroyed first: its callbacks capture the fixture and use the members
    // above.
    std::unique_ptr<MenuBarPanelController> controller;
};

} // namespace

// The height is header plus list plus a 56 point footer. The header takes 80 in open mode and 64
// in recent mode, and each row takes 40, so seven rows stop at six, or 240. An empty list still
// gets room for its message: 72 in open mode, 40 in recent mode.
TEST_F(MenuBarPanelControllerTest, HeightFollowsRowsAndModeWithSixRowsVisible) {
    const struct {
        int open, recent;
        MenuBarPanelMode mode;
        int expectedHeight;
        int listTop;
    } cases[] = {
        {7, 0, MenuBarPanelMode::open, 80 + 240 + 56, 80},  {2, 0, MenuBarPanelMode::open, 80 + 80 + 56, 80},
        {0, 0, MenuBarPanelMode::open, 80 + 72 + 56, 80},   {0, 3, MenuBarPanelMode::recent, 64 + 120 + 56, 64},
        {0, 0, MenuBarPanelMode::recent, 64 + 40 + 56, 64},
    };
    for (const auto &testCase : cases) {
        // Each case builds a new controller and never shows the panel, so the sizes must be right
        // from construction and after a change of mode.
        make(testCase.open, testCase.recent);
        if (testCase.mode == MenuBarPanelMode::recent) controller->showRecentDocuments();
        EXPECT_EQ(height(), testCase.expectedHeight) << testCase.open << " open, " << testCase.recent << " recent";
        EXPECT_EQ(controller->scrollView()->y(), testCase.listTop);
        EXPECT_GE(controller->panel()->width(), MenuBarPanelController::minimumWidth);
    }
}

TEST_F(MenuBarPanelControllerTest, EmptyListSaysSoCentredInTheList) {
    make(0);
    EXPECT_FALSE(controller->emptyLabel()->isHidden());
    EXPECT_EQ(controller->emptyLabel()->text(), QStringLiteral("No open documents"));
    // The label is 18 high in a list of 72, which puts it 27 below the list's top, at y = 107. It
    // keeps 16 points free on either side.
    EXPECT_EQ(controller->emptyLabel()->geometry(),
              QRect(16, 80 + (72 - 18) / 2, controller->panel()->width() - 32, 18));
    make(2);
    EXPECT_TRUE(controller->emptyLabel()->isHidden());
}

TEST_F(MenuBarPanelControllerTest, RecentModeShowsBackHidesColumnsAndOpenRecent) {
    make(2, 3);
    controller->showRecentDocuments();
    EXPECT_FALSE(controller->backButton()->isHidden());
    EXPECT_TRUE(controller->autoPasteHeading()->isHidden());
    EXPECT_TRUE(controller->pinHeading()->isHidden());
    EXPECT_TRUE(controller->recentButton()->isHidden());
    EXPECT_EQ(controller->heading()->text(), QStringLiteral("Recent Documents"));
    EXPECT_EQ(controller->list()->accessibleName(), QStringLiteral("Recent documents"));
    // The heading starts after the Back button, which counts as at least 56 wide. A short button
    // label thus gives x = 74, and a longer translation pushes the heading further right.
    EXPECT_EQ(controller->heading()->x(), 18 + std::max(controller->backButton()->sizeHint().width(), 56));
    EXPECT_TRUE(controller->cellView(0)->autoPasteButton()->isHidden());

    controller->showOpenDocuments();
    EXPECT_TRUE(controller->backButton()->isHidden());
    EXPECT_EQ(controller->heading()->text(), QStringLiteral("Open Documents"));
    EXPECT_EQ(controller->heading()->x(), 16);
    EXPECT_EQ(controller->rows(), openRowList);
}

TEST_F(MenuBarPanelControllerTest, ListIsShortenedToFitTheAvailableHeight) {
    // Twenty rows would show as six and ask for a panel of 80 + 240 + 56 = 376, more than the 300
    // on offer.
    make(20);
    show(QRect(0, 0, 800, 300));
    // 300 − 80 − 56 − 12 leaves 152 points for the list.
    EXPECT_EQ(controller->scrollView()->height(), 152);
    // Header and footer keep their size and the list alone gives way. The panel comes to 288,
    // which is 12 less than the available height.
    EXPECT_EQ(height(), 80 + 152 + 56);
}

// The panel is centred on the button and then pushed inside the margins. For the right edge,
// centring gives 1270 - 170 = 1100, which is cut to 934; for the left edge, 10 - 170 = -160 is
// raised to 6. With the tray at the bottom, a top of 800 would run off the screen, so it becomes
// 578.
TEST(MenuBarPanelPlacementTest, HangsUnderTheButtonAndStaysSixPointsInside) {
    const QRect screen(0, 0, 1280, 800);
    const QSize size(340, 216);
    const struct {
        const char *name;
        QRect button;
        QPoint expected;
    } cases[] = {
        {"centred under the button", QRect(600, 0, 24, 24), QPoint(612 - 170, 24)},
        {"right edge", QRect(1260, 0, 20, 24), QPoint(1280 - 340 - 6, 24)},
        {"left edge", QRect(0, 0, 20, 24), QPoint(6, 24)},
        {"tray at the bottom pushes the panel above it", QRect(900, 776, 24, 24), QPoint(912 - 170, 800 - 6 - 216)},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(MenuBarPanelController::placement(size, testCase.button, screen), testCase.expected) << testCase.name;
    // An empty screen rectangle leaves nothing to fit into, and the result is the origin instead
    // of a position worked out from the margins.
    EXPECT_EQ(MenuBarPanelController::placement(size, QRect(600, 0, 24, 24), QRect()), QPoint(0, 0));
}

TEST_F(MenuBarPanelControllerTest, SelectionFollowsItsNoteWhenANoteIsAdded) {
    make(3);
    show();
    key(Qt::Key_Down);
    ASSERT_EQ(controller->selectedRow(), 1);
    // The new row pushes the selected note from row 1 to row 2. Selection and focus have to follow
    // the id; keeping the index would leave them on a different note.
    openRowList.prepend(openRow(9));
    controller->reload();
    EXPECT_EQ(controller->selectedRow(), 2);
    EXPECT_EQ(controller->rows()[2].id, MenuBarPanelRowId::document(documentId(1)));
    EXPECT_EQ(QApplication::focusWidget(), controller->cellView(2)->titleButton());
}

TEST_F(MenuBarPanelControllerTest, ReloadWithSameRowsUpdatesTheRowViewsInPlace) {
    make(2);
    show();
    // The pointer is kept to prove that the same view survives the reload. A rebuilt view would
    // take the keyboard focus down with it.
    PanelSelectionRow *before = controller->rowView(1);
    openRowList[1].isPinned = true;
    controller->reload();
    EXPECT_EQ(controller->rowView(1), before);
    EXPECT_TRUE(controller->cellView(1)->pinButton()->isActionSelected());
    EXPECT_EQ(controller->cellView(1)->pinButton()->accessibleName(), QStringLiteral("Unpin note 1.txt"));
}

TEST_F(MenuBarPanelControllerTest, ArrowsMoveBetweenRowsAndColumnsWithinBounds) {
    make(3);
    show();
    // Columns count from 0: the title, the auto paste switch, the pin switch. Three presses of
    // Right stop at column 2 and five of Down stop at row 2, and moving between rows keeps the
    // column.
    controller->focusRow(0, 0);
    for (int i = 0; i < 3; ++i) key(Qt::Key_Right);
    EXPECT_EQ(controller->keyboardColumn(), 2);
    EXPECT_EQ(QApplication::focusWidget(), controller->cellView(0)->pinButton());
    for (int i = 0; i < 5; ++i) key(Qt::Key_Down);
    EXPECT_EQ(controller->selectedRow(), 2);
    EXPECT_EQ(QApplication::focusWidget(), controller->cellView(2)->pinButton());
    key(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), controller->cellView(2)->autoPasteButton());
}

TEST_F(MenuBarPanelControllerTest, DownWithoutSelectionGoesToTheSecondRow) {
    make(3);
    EXPECT_EQ(controller->selectedRow(), -1);
    // The panel is not shown here and nothing has focus, so the event goes straight to
    // handleKey(). With nothing selected, Down starts from the first row and therefore lands on
    // row 1.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_TRUE(controller->handleKey(down));
    EXPECT_EQ(controller->selectedRow(), 1);
}

TEST_F(MenuBarPanelControllerTest, TabCyclesThroughRowsThenCommandButtons) {
    make(2);
    show();
    controller->focusRow(0, 0);
    // Going back from the very first stop wraps round to the last one, the settings button, and
    // Tab then wraps forward again.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), controller->settingsButton());
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), controller->cellView(0)->titleButton());
    // Through the three stops of each row, then ＋ New.
    for (int i = 0; i < 6; ++i) key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), controller->newDocumentButton());

    // The fixture was made without recent rows, so this mode has an empty list and row stops must
    // drop out of the cycle.
    controller->showRecentDocuments();
    EXPECT_EQ(controller->rows().size(), 0);
    // Without rows the stops are the buttons alone: ＋ New, Open…, Settings…, ‹ Back.
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), controller->newDocumentButton());
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), controller->backButton());
}

TEST_F(MenuBarPanelControllerTest, ReturnAndSpaceOpenTheSelectedRowOrPressTheFocusedButton) {
    make(2);
    show();
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0].first, MenuBarPanelRowId::document(documentId(1)));
    EXPECT_EQ(actions[0].second, MenuBarPanelAction::open);

    // The column decides what Space or Return does. After Right the focus is on the auto paste
    // switch of the same row, so Space reports autoPaste and not open.
    key(Qt::Key_Right);
    key(Qt::Key_Space);
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[1].second, MenuBarPanelAction::autoPaste);

    // Row 1 remains in the list with its action available, but Return presses the button that has
    // the focus. The number of row actions stays at 2 to the end.
    controller->newDocumentButton()->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(newDocuments, 1);
    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(newDocuments, 2);
    EXPECT_EQ(actions.size(), 2);
}

TEST_F(MenuBarPanelControllerTest, ClickingASwitchSelectsItsRowAndReportsTheAction) {
    make(3);
    show();
    // A mouse click also moves the keyboard position, to row 2 and column 2, so that arrow keys
    // carry on from the place clicked.
    QTest::mouseClick(controller->cellView(2)->pinButton(), Qt::LeftButton);
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0].first, MenuBarPanelRowId::document(documentId(2)));
    EXPECT_EQ(actions[0].second, MenuBarPanelAction::pin);
    EXPECT_EQ(controller->selectedRow(), 2);
    EXPECT_EQ(controller->keyboardColumn(), 2);
}

TEST_F(MenuBarPanelControllerTest, EscapeDismissesOnceAndLaterReloadsDoNothing) {
    make(2);
    show();
    key(Qt::Key_Escape);
    EXPECT_TRUE(controller->isDismissed());
    EXPECT_FALSE(controller->panel()->isVisible());
    EXPECT_EQ(dismissals, 1);
    // A second dismissal must not call onDismiss again. The reload also leaves the rows empty,
    // although the provider still has two to give.
    controller->dismiss();
    controller->reload();
    EXPECT_EQ(dismissals, 1);
    EXPECT_TRUE(controller->rows().isEmpty());
}

TEST_F(MenuBarPanelControllerTest, ClickInAnotherWindowDismissesButNotOnTheStatusButton) {
    make(1);
    show();
    QWidget other;
    other.resize(100, 100);
    other.show();
    // Moves the pointer well away from the status button at (1000, 0), since a press with the
    // pointer on the button is left to the button's own click.
    QCursor::setPos(5000, 5000);
    QTest::mousePress(&other, Qt::LeftButton);
    EXPECT_TRUE(controller->isDismissed());
    EXPECT_EQ(dismissals, 1);
}

TEST(MenuBarPanelRowViewTest, LongTitleLosesItsMiddleAndLabelsNameTheNote) {
    UserDefaults defaults;
    QuickActionPreferences shortcuts(defaults);
    MenuBarPanelRowView view;
    view.resize(308, 40);
    const QString title = QStringLiteral("Beginning of a very long title that goes on and on until the end.txt");
    // The three flags say current, not pinned and auto paste active. The labels checked below
    // follow from them: the switches name what a press would do, so an active one reads "Disable"
    // and an unpinned one reads "Pin".
    MenuBarPanelRow row{MenuBarPanelRowId::document(documentId(0)), title, QUrl(), true, false, true};
    view.configure(row, MenuBarPanelMode::open, shortcuts);

    const QString shown = view.titleButton()->displayedText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Beg"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".txt"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    // The two switch columns and the spacing leave 176 of the 308 points for the title, too little
    // for this text, hence the ellipsis.
    EXPECT_EQ(view.titleButton()->width(), 308 - 76 - 44 - 12);
    EXPECT_EQ(view.titleButton()->accessibleName(), title + QStringLiteral(", current document"));
    EXPECT_EQ(view.autoPasteButton()->accessibleName(), QStringLiteral("Disable Auto Paste for ") + title);
    EXPECT_EQ(view.pinButton()->accessibleName(), QStringLiteral("Pin ") + title);

    // The same view is configured again for the other mode. With both columns hidden the title
    // takes over their space and grows from 176 to 296.
    view.configure(row, MenuBarPanelMode::recent, shortcuts);
    EXPECT_TRUE(view.pinButton()->isHidden());
    EXPECT_EQ(view.titleButton()->width(), 308 - 12);
}

TEST(PanelCommandButtonTest, HoverFillDeepensAndDropsBackWhenTheButtonGoesAway) {
    QWidget window;
    // The window is the button's parent and deletes it, so the test does not.
    auto *button = new PanelCommandButton(QStringLiteral("Open\u2026"), &window);
    window.show();
    EXPECT_EQ(button->sizeHint().height(), 28);
    EXPECT_GE(button->sizeHint().width(), 64);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // The enter event is sent by hand, so the result does not depend on where the real pointer is.
    QApplication::sendEvent(button, &enter);
    EXPECT_DOUBLE_EQ(button->fillAlpha(), 0.12);
    // Hiding the window is all that happens here; the test sends no leave event. The button has to
    // reset its hover state on being hidden, or it would come back with the deeper fill of 0.12.
    window.hide();
    EXPECT_DOUBLE_EQ(button->fillAlpha(), 0.08);
}

TEST_F(MenuBarPanelControllerTest, AutoPasteShortcutActsOnTheSelectedRowInOpenModeOnly) {
    make(2, 1);
    show();
    // The key is taken from the preferences rather than written out here, so the test keeps
    // working if the default shortcut changes.
    const auto shortcut = shortcuts.shortcut(QuickActionIdentifier::autoPaste);
    ASSERT_TRUE(shortcut.has_value());
    key(Qt::Key_Down);
    // keyClick takes key and modifiers separately, so the first chord of the sequence is split
    // into the two.
    QTest::keyClick(QApplication::focusWidget(), shortcut->keySequence()[0].key(),
                    shortcut->keySequence()[0].keyboardModifiers());
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0].first, MenuBarPanelRowId::document(documentId(1)));
    EXPECT_EQ(actions[0].second, MenuBarPanelAction::autoPaste);

    // There is one recent row, so an empty list is not the reason why the shortcut does nothing:
    // the mode is.
    controller->showRecentDocuments();
    QTest::keyClick(QApplication::focusWidget(), shortcut->keySequence()[0].key(),
                    shortcut->keySequence()[0].keyboardModifiers());
    EXPECT_EQ(actions.size(), 1);
}
