// The title bar's action row: how many buttons fit for a window width, the "More Actions" menu,
// the toggles' on state, and that a resize keeping the split touches nothing.
#include "titlebar/NoteTitlebarActionsViewController.h"
#include "preferences/QuickActionPresentation.h"
#include "titlebar/TitlebarAccessoryRootView.h"
#include "titlebar/TitlebarActionButton.h"

#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using A = QuickActionIdentifier;

// Checks the title bar's action row at two levels. The first test feeds window widths straight
// into the split arithmetic. The fixture tests then drive a real controller, where
// setOrderedActions and rebuildButtons come before updateLayout, which decides what stays a button
// and what moves into the overflow menu. Each quick action's command appends to one shared list,
// so a button click and a menu trigger can be checked the same way.
TEST(TitlebarActionSplit, KeepsRoomForTheWindowButtonsAndTheTitle) {
    const QList<A> all = allQuickActions();
    const struct {
        // With the zoom edge at 60 the row gets the window width less 168, so 300 leaves 132. Four
        // controls need 4 * 28 + 10 = 122 and fit, while five would need 150, hence three buttons
        // and the ellipsis. The pair 234 and 233 sits on a boundary: two controls need exactly 66,
        // and one pixel less drops the last button.
        int width, zoomEdge, visible, accessory;
    } cases[] = {
        {500, 60, 8, 234}, // 332 available: everything
        {300, 60, 3, 122}, // 132 available: three and the ellipsis
        {234, 60, 1, 66},  // 66 available: one button and the ellipsis
        {233, 60, 0, 38},  // 65 available: only the ellipsis
        {200, -1, 0, 38},  // no zoom button: 80 reserved
        {100, 60, 0, 38},  // nothing fits, the ellipsis still stands for the menu
    };
    for (const auto &c : cases) {
        const TitlebarActionSplit split = TitlebarActionSplit::forWidth(all, c.width, c.zoomEdge);
        EXPECT_EQ(split.visible.size(), c.visible) << c.width;
        EXPECT_EQ(split.visible + split.overflow, all);
        // The ellipsis takes a slot like a button, so it counts towards the width only when
        // something overflowed.
        const int controls = int(split.visible.size()) + (split.isOverflow() ? 1 : 0);
        EXPECT_EQ(TitlebarActionSplit::accessoryWidth(controls), c.accessory) << c.width;
    }
    // With no actions there is nothing to overflow, so not even the ellipsis is counted.
    EXPECT_EQ(TitlebarActionSplit::forWidth({}, 500, 60), TitlebarActionSplit{});
}

class ActionsTest : public ::testing::Test {
protected:
    ActionsTest() {
        controller.setActionTarget(&target);
        QHash<A, NoteTitlebarActionsViewController::Command> commands;
        // Each command captures its own action by value, so ran records which actions fired and in
        // what order.
        for (A action : allQuickActions()) commands.insert(action, [this, action] { ran.append(action); });
        controller.setActionCommands(commands);
        controller.setNewStandaloneDocumentCommand([this] { ++standalone; });
    }
    QStringList menuTexts() const {
        QStringList texts;
        for (QAction *item : controller.overflowMenu()->actions()) texts.append(item->text());
        return texts;
    }

    QObject target;
    NoteTitlebarActionsViewController controller;
    QList<A> ran;
    int standalone = 0;
};

TEST_F(ActionsTest, NarrowWindowsPutTheRestInMoreActions) {
    controller.setOrderedActions({A::copy, A::autoPaste, A::pin, A::removeEmptyLines, A::newTab});
    controller.rebuildButtons();
    controller.updateLayout(500, 60);
    EXPECT_FALSE(controller.isOverflow());
    EXPECT_EQ(controller.desiredAccessoryWidth(), 5 * 28 + 10);

    // Both toggles are switched on while they are still buttons, so the checks below prove that
    // the state follows an action into the menu.
    controller.setActionSelected(A::autoPaste, true);
    controller.applyPinnedState(true);
    controller.updateLayout(240, 60); // 72 available: one button and the ellipsis
    EXPECT_EQ(controller.visibleActions(), QList<A>{A::copy});
    EXPECT_EQ(controller.view()->displayedControls(),
              (QList<QWidget *>{controller.button(A::copy), controller.overflowButton()}));
    EXPECT_EQ(controller.overflowButton()->accessibleName(), QStringLiteral("More Actions"));
    EXPECT_EQ(
        menuTexts(),
        (QStringList{QuickActionPresentation::shortTitle(A::autoPaste), QuickActionPresentation::shortTitle(A::pin),
                     QuickActionPresentation::shortTitle(A::removeEmptyLines),
                     QuickActionPresentation::shortTitle(A::newTab), QStringLiteral("New Document")}));
    const QList<QAction *> items = controller.overflowMenu()->actions();
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_EQ(items[2]->toolTip(), QuickActionPresentation::helpTitle(A::removeEmptyLines));

    // Pin goes through the command table and lands in ran. New Document has its own command, so it
    // raises standalone and leaves ran alone.
    items[1]->trigger();
    items[4]->trigger();
    EXPECT_EQ(ran, QList<A>{A::pin});
    EXPECT_EQ(standalone, 1);
}

TEST_F(ActionsTest, ButtonsCarryTheirNamesStatesAndCommands) {
    controller.setOrderedActions({A::copy, A::autoPaste, A::pin});
    controller.rebuildButtons();
    controller.updateLayout(800, 60);
    TitlebarActionButton *autoPaste = controller.button(A::autoPaste);
    ASSERT_NE(autoPaste, nullptr);
    EXPECT_EQ(autoPaste->accessibleName(), QuickActionPresentation::title(A::autoPaste));
    EXPECT_EQ(autoPaste->hoverTitle(), QuickActionPresentation::helpTitle(A::autoPaste));
    controller.setActionSelected(A::autoPaste, true);
    EXPECT_TRUE(autoPaste->isActionSelected());
    EXPECT_EQ(autoPaste->accessibleDescription(), QStringLiteral("On"));

    controller.button(A::copy)->click();
    EXPECT_EQ(ran, QList<A>{A::copy});
    {
        QObject replacement;
        // The replacement is destroyed at the closing brace while the fixture's target lives on,
        // so the next click shows that the target set last is the one that counts.
        controller.setActionTarget(&replacement);
    }
    controller.button(A::copy)->click(); // its window is gone: nothing runs
    EXPECT_EQ(ran, QList<A>{A::copy});

    // A rebuild keeps the on states.
    controller.rebuildButtons();
    // The button is looked up again because the autoPaste pointer was taken before the rebuild.
    EXPECT_TRUE(controller.button(A::autoPaste)->isActionSelected());
}

TEST_F(ActionsTest, AResizeThatKeepsTheSplitTouchesNothing) {
    controller.setOrderedActions(allQuickActions());
    controller.rebuildButtons();
    // Width 300 leaves 132 and width 301 leaves 133, both enough for three buttons and the
    // ellipsis but short of the 150 a fourth would need. Equal pointers then prove that the menu
    // and the button were kept, not built again.
    controller.updateLayout(300, 60);
    QMenu *menu = controller.overflowMenu();
    TitlebarActionButton *copy = controller.button(A::copy);
    controller.updateLayout(301, 60);
    EXPECT_EQ(controller.overflowMenu(), menu);
    EXPECT_EQ(controller.button(A::copy), copy);
    controller.updateLayout(500, 60);
    // At 500 everything fits and the split changes, so the old menu must no longer be the current
    // one. The saved pointer is only compared, never followed.
    EXPECT_NE(controller.overflowMenu(), menu);
    EXPECT_FALSE(controller.isOverflow());
}

} // namespace
