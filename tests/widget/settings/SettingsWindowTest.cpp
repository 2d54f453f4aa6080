// The settings window: where it opens, which pane it shows, and how it is discarded.
#include "SettingsFixture.h"
#include "settings/QuickActionsSettingsPane.h"
#include "settings/SettingsTextEditorPane.h"
#include "settings/SettingsWindowController.h"
#include "settings/SettingsWindowPresenter.h"
#include "support/TestSupport.h"

#include <QListWidget>
#include <QWidget>
#include <gtest/gtest.h>

using namespace settingstest;

namespace {

TEST(SettingsWindowPlacement, CentredInTheInsetAreaAndNeverLargerThanIt) {
    // QMargins takes left, top, right, bottom, so this is a 28-point title bar and no other frame.
    const QMargins titleBar(0, 28, 0, 0);
    // A 1280 × 800 screen whose visible frame is 1280 × 775 under a 25-point panel.
    const QRect tall = SettingsWindowController::placedFrame(QRect(0, 25, 1280, 775), titleBar);
    // The area is inset by 12 on each side, giving 1256 × 751, so the full 736 × 628 fits. The
    // expected corner is then x = 12 + 260 = 272 and y = 25 + 12 + 61 = 98, with 123 / 2 rounded
    // down.
    EXPECT_EQ(tall.size(), QSize(736, 628));
    EXPECT_EQ(tall.topLeft(), QPoint(12 + (1256 - 736) / 2, 25 + 12 + (751 - 628) / 2));
    // Only the height is short: 500 - 24 leaves 476, less than 628, so the frame fills the inset
    // height and starts at 12.
    const QRect low = SettingsWindowController::placedFrame(QRect(0, 0, 1280, 500), titleBar);
    EXPECT_EQ(low.size(), QSize(736, 476));
    EXPECT_EQ(low.top(), 12);
    // Only the width is short: 600 - 24 = 576. The left edge is 100 + 12 = 112, which shows that
    // the area's own offset is kept.
    const QRect narrow = SettingsWindowController::placedFrame(QRect(100, 0, 600, 900), titleBar);
    EXPECT_EQ(narrow.width(), 576);
    EXPECT_EQ(narrow.left(), 112);
}

class SettingsWindowTest : public ::testing::Test {
protected:
    // Created on first use, so a test can change the stores, services or area beforehand. The
    // policy matters only on that first call; later calls return the existing presenter whatever
    // they pass.
    SettingsWindowPresenter &presenter(AppUpdatePolicy policy = AppUpdatePolicy::website) {
        if (!m_presenter) {
            m_presenter = std::make_unique<SettingsWindowPresenter>(stores.stores(), services.services(policy));
            // The lambda reads the member each time it is called, so an area assigned before the
            // window is placed takes effect. It captures the fixture, which owns the presenter.
            m_presenter->setVisibleFrameProvider([this](QWidget *) { return area; });
        }
        return *m_presenter;
    }

    SettingsStores stores;
    SettingsServices services;
    std::optional<QRect> area = QRect(0, 25, 1280, 775);
    // Declared last so that it is destroyed first, while the stores and services it was given
    // still exist.
    std::unique_ptr<SettingsWindowPresenter> m_presenter;
};

TEST_F(SettingsWindowTest, OpensCentredOnceAndDoesNotMoveWhenShownAgain) {
    // A low screen, where placement must also shrink the window: 500 less 12 at top and bottom
    // gives the 476 expected for the real frame.
    area = QRect(0, 0, 1280, 500);
    presenter().showSettings();
    QWidget *window = presenter().settingsWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    const int frameHeight = window->frameGeometry().height();
    EXPECT_EQ(frameHeight, 476);
    EXPECT_EQ(window->frameGeometry().width(), 736);
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(12 + (1256 - 736) / 2, 12));

    // Stands for the user dragging the window. The second showSettings() must return the same
    // window and leave it here instead of centring it again.
    window->move(40, 50);
    const QPoint moved = window->pos();
    presenter().showSettings();
    EXPECT_EQ(presenter().settingsWindow(), window);
    EXPECT_EQ(window->pos(), moved);
}

TEST_F(SettingsWindowTest, OpensOnTheLastPaneRemembersChangesAndIsRebuiltAfterClosing) {
    // Stored before the window is created, because the pane to open on is read from there.
    stores.application.setLastSettingsPane(SettingsPane::textEditor);
    presenter().showSettings();
    QWidget *window = presenter().settingsWindow();
    SettingsViewController *view = presenter().viewController();
    EXPECT_EQ(view->selectedPane(), SettingsPane::textEditor);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Text Editor"));
    EXPECT_EQ(view->paneSidebar()->currentRow(), 1);

    // Choosing a row has to update four things together: the selected pane, the window title, the
    // stored last pane and which pane widget is visible.
    view->paneSidebar()->setCurrentRow(2);
    EXPECT_EQ(view->selectedPane(), SettingsPane::quickActions);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quick Actions"));
    EXPECT_EQ(stores.application.lastSettingsPane(), SettingsPane::quickActions);
    EXPECT_TRUE(view->quickActionsPane()->isVisibleTo(window));
    EXPECT_FALSE(view->textEditorPane()->isVisibleTo(window));

    // QPointer becomes null when the widget is deleted. The presenter must forget the window as
    // soon as it closes, while the deletion itself may come later, so the test waits for it.
    QPointer<QWidget> closed(window);
    window->close();
    EXPECT_EQ(presenter().settingsWindow(), nullptr);
    testsupport::runUntil([&] { return closed.isNull(); });
    EXPECT_TRUE(closed.isNull());

    // A second window is built from the stored pane, so it opens on Quick Actions and not on the
    // Text Editor pane the first one started with.
    presenter().showSettings();
    ASSERT_TRUE(presenter().settingsWindow());
    EXPECT_EQ(presenter().viewController()->selectedPane(), SettingsPane::quickActions);
    EXPECT_EQ(presenter().settingsWindow()->windowTitle(), QStringLiteral("Quick Actions"));
}

TEST_F(SettingsWindowTest, SelectingThePaneAlreadyShownDoesNothing) {
    presenter().showSettings();
    SettingsViewController *view = presenter().viewController();
    int calls = 0;
    // Set after the window has opened, so that only changes made from here on are counted.
    view->setPaneDidChange([&](SettingsPane) { ++calls; });
    presenter().settingsWindow()->setWindowTitle(QStringLiteral("Unchanged"));
    // Tries both routes to the current pane, the direct call and the sidebar row. Row 0 is
    // Application, so neither is a change.
    view->selectPane(SettingsPane::application);
    view->paneSidebar()->setCurrentRow(0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(presenter().settingsWindow()->windowTitle(), QStringLiteral("Unchanged"));
    // A click beside the rows leaves a pane selected.
    view->paneSidebar()->clearSelection();
    // Clearing the selection does not clear the list's current row, and the pane shown follows
    // that row.
    EXPECT_EQ(view->paneSidebar()->currentRow(), 0);
    EXPECT_EQ(view->selectedPane(), SettingsPane::application);
}

TEST_F(SettingsWindowTest, SidebarListsThePanesForScreenReaders) {
    presenter().showSettings();
    QListWidget *sidebar = presenter().viewController()->paneSidebar();
    EXPECT_EQ(sidebar->accessibleName(), QStringLiteral("Settings"));
    // An ASSERT because the rows below are dereferenced, and item() returns null for a row that
    // does not exist.
    ASSERT_EQ(sidebar->count(), 3);
    EXPECT_EQ(sidebar->item(0)->text(), QStringLiteral("Application"));
    EXPECT_EQ(sidebar->item(1)->text(), QStringLiteral("Text Editor"));
    EXPECT_EQ(sidebar->item(2)->text(), QStringLiteral("Quick Actions"));
    for (int row = 0; row < 3; ++row) EXPECT_FALSE(sidebar->item(row)->icon().isNull());
}

} // namespace
