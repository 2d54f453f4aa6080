// Group membership, order and selection, and what happens to groups, frames and contents as windows go.
#include "platform/windows/TabGroup.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFrame.h"

#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks the bookkeeping between windows, their tab group and the group's frame. The tests start
// from windows that each have a group of their own, join them with insertWindow or addWindow, then
// select, remove or destroy windows and compare the group's order and selection with what is
// expected. The last test adds content views and follows who holds them as windows leave.
QList<Window *> listOf(std::initializer_list<Window *> windows) { return QList<Window *>(windows); }

TEST(TabGroup, AWindowStartsAloneAndSelectedInItsOwnGroup) {
    Window window;
    ASSERT_NE(window.tabGroup(), nullptr);
    EXPECT_EQ(window.tabGroup()->windows(), listOf({&window}));
    EXPECT_EQ(window.tabGroup()->selectedWindow(), &window);
    EXPECT_FALSE(window.tabGroup()->hasFrame());
    Window other;
    EXPECT_NE(other.tabGroup(), window.tabGroup());
}

TEST(TabGroup, InsertingMovesAWindowOutOfItsOldGroupWhichThenGoes) {
    Window a, b;
    TabGroup *group = a.tabGroup();
    // Moving b should destroy the group it leaves. A QPointer turns null when that happens, which
    // a raw pointer could not show.
    QPointer<TabGroup> old = b.tabGroup();
    QSignalSpy groupChanged(&b, &Window::tabGroupChanged);
    group->insertWindow(&b, 1);
    EXPECT_EQ(b.tabGroup(), group);
    EXPECT_EQ(group->windows(), listOf({&a, &b}));
    EXPECT_EQ(groupChanged.count(), 1);
    // Inserting does not change the selection.
    EXPECT_EQ(group->selectedWindow(), &a);
    EXPECT_FALSE(old);
}

TEST(TabGroup, InsertAtIndexClampsAndMovesWithinTheGroup) {
    Window a, b, c, d;
    TabGroup *group = a.tabGroup();
    // An index past the end appends, giving a, b. A negative one then counts as 0, giving c, a, b.
    group->insertWindow(&b, 99);
    group->insertWindow(&c, -5);
    EXPECT_EQ(group->windows(), listOf({&c, &a, &b}));
    // Moving to an index counts positions in the list as it was before the move.
    group->insertWindow(&c, 3);
    EXPECT_EQ(group->windows(), listOf({&a, &b, &c}));
    group->insertWindow(&c, 0);
    EXPECT_EQ(group->windows(), listOf({&c, &a, &b}));
    // Ordering::above means right after the reference window, so d follows a. Ordering::below,
    // used next, means right before it.
    group->addWindow(&d, &a, TabGroup::Ordering::above);
    EXPECT_EQ(group->windows(), listOf({&c, &a, &d, &b}));
    group->addWindow(&b, &c, TabGroup::Ordering::below);
    EXPECT_EQ(group->windows(), listOf({&b, &c, &a, &d}));
    group->addWindow(&b, &d, TabGroup::Ordering::above);
    EXPECT_EQ(group->windows(), listOf({&c, &a, &d, &b}));
    // A reference window from another group must not pull b over there: b stays last here and
    // stranger stays alone.
    Window stranger;
    group->addWindow(&b, &stranger);
    EXPECT_EQ(group->windows().last(), &b);
    EXPECT_EQ(stranger.tabGroup()->count(), 1);
}

TEST(TabGroup, SelectionFollowsRequestsAndFallsToANeighbourWhenTheSelectedWindowLeaves) {
    auto a = std::make_unique<Window>();
    Window b, c;
    TabGroup *group = a->tabGroup();
    group->insertWindow(&b, 1);
    group->insertWindow(&c, 2);
    QSignalSpy selection(group, &TabGroup::selectedWindowChanged);
    // Only this first call changes anything. Repeating it emits no signal and a window outside the
    // group is ignored, hence a count of 1.
    group->selectWindow(&b);
    group->selectWindow(&b);
    Window stranger;
    group->selectWindow(&stranger);
    EXPECT_EQ(group->selectedWindow(), &b);
    EXPECT_EQ(selection.count(), 1);

    // b stands at index 1 of a, b, c. The window that moves up into its place, c, is selected, not
    // a.
    group->removeWindow(&b);
    EXPECT_EQ(group->selectedWindow(), &c);
    EXPECT_EQ(b.tabGroup()->windows(), listOf({&b}));
    EXPECT_EQ(b.tabGroup()->selectedWindow(), &b);

    group->selectWindow(&c);
    group->insertWindow(&b, 2);
    group->selectWindow(&b);
    // Destroying a window that is not selected turns a, c, b into c, b and leaves the selection on
    // b.
    a.reset();
    EXPECT_EQ(group->windows(), listOf({&c, &b}));
    EXPECT_EQ(group->selectedWindow(), &b);
    // b is last now, so no window follows it and the selection falls back to c before it.
    group->removeWindow(&b);
    EXPECT_EQ(group->selectedWindow(), &c);
}

TEST(TabGroup, TheFrameShowsTheSelectedContentAndHandsContentsBackAsWindowsLeave) {
    Window a;
    auto *b = new Window;
    auto *aContent = new QLabel(QStringLiteral("a"));
    QPointer<QLabel> bContent = new QLabel(QStringLiteral("b"));
    a.setContentView(aContent);
    b->setContentView(bContent);
    QPointer<WindowFrame> frame = a.frame();
    a.tabGroup()->insertWindow(b, 1);
    EXPECT_EQ(aContent->window(), frame.data());
    EXPECT_EQ(bContent->window(), frame.data());
    a.tabGroup()->selectWindow(b);
    frame->show();
    EXPECT_TRUE(bContent->isVisible());
    EXPECT_FALSE(aContent->isVisible());

    // A window taken out keeps its content, now outside the old frame.
    a.tabGroup()->removeWindow(b);
    ASSERT_TRUE(bContent);
    EXPECT_NE(bContent->window(), frame.data());
    EXPECT_TRUE(aContent->isVisible());
    delete b;
    EXPECT_FALSE(bContent);

    // The frame goes with its group once the group's last window is gone; contents stay.
    QPointer<QLabel> survivor = aContent;
    // The window gets a fresh group here, so a.tabGroup() returns a different object afterwards.
    a.tabGroup()->removeWindow(&a);
    EXPECT_FALSE(frame);
    EXPECT_TRUE(survivor);
    EXPECT_EQ(a.tabGroup()->windows(), listOf({&a}));
}

} // namespace
