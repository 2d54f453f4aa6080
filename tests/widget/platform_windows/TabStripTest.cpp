// The frame's tab bar: shown for two or more windows, mirroring the group both ways, closing and
// reordering tabs, the "+" button, the per-tab accessory, and a new window for a moved-out tab.
#include "platform/windows/MainMenu.h"
#include "platform/windows/TabGroup.h"
#include "platform/windows/TabStrip.h"
#include "platform/windows/TitleBar.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowDelegate.h"
#include "platform/windows/WindowFrame.h"

#include "support/TestSupport.h"

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct RecordingDelegate final : WindowDelegate {
    bool allowClose = true;
    int closed = 0;
    QList<Window *> newTabsFrom;
    bool windowShouldClose(Window &) override { return allowClose; }
    void windowWillClose(Window &) override { ++closed; }
    void newWindowForTab(Window &window) override { newTabsFrom.append(&window); }
};

// Windows a, b, c (in that order) in the shown frame of a, a selected.
struct ThreeTabs {
    Window a, b, c;
    RecordingDelegate delegate;
    WindowFrame &frame = *a.frame();
    TabGroup &group = *a.tabGroup();

    ThreeTabs() {
        int n = 0;
        for (Window *window : {&a, &b, &c}) {
            window->setTitle(QStringLiteral("note %1 & more").arg(++n));
            window->setContentView(new QLabel(window->title()));
            window->setDelegate(&delegate);
        }
        group.addWindow(&b, &a);
        group.addWindow(&c, &b);
        frame.resize(600, 400);
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
    QTabBar *bar() const { return frame.tabStrip()->tabBar(); }
    QList<Window *> tabs() const {
        QList<Window *> windows;
        for (int i = 0; i < bar()->count(); ++i) windows.append(frame.tabStrip()->windowAt(i));
        return windows;
    }
};

TEST(TabStrip, ShowsOneTabPerWindowOnlyWhileTheGroupHasSeveral) {
    Window lone;
    lone.frame()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lone.frame()));
    EXPECT_FALSE(lone.frame()->isTabBarVisible());
    // A lone window's bar may be shown on purpose and hidden again.
    lone.frame()->setTabBarVisible(true);
    EXPECT_TRUE(lone.frame()->isTabBarVisible());
    lone.frame()->setTabBarVisible(false);
    EXPECT_FALSE(lone.frame()->isTabBarVisible());

    ThreeTabs f;
    EXPECT_TRUE(f.frame.isTabBarVisible());
    EXPECT_EQ(f.tabs(), QList<Window *>({&f.a, &f.b, &f.c}));
    // Titles are shown as they are, "&" included, and follow the window.
    f.b.setTitle(QStringLiteral("renamed & co"));
    EXPECT_EQ(f.bar()->tabToolTip(1), QStringLiteral("renamed & co"));

    // Tabs are page tabs named with the note's title, inside a page-tab list.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(f.bar());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    QAccessibleInterface *tab = list->child(1);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(tab->text(QAccessible::Name), QStringLiteral("renamed & co"));

    f.c.close();
    f.b.close();
    EXPECT_EQ(f.a.tabGroup()->count(), 1);
    EXPECT_FALSE(f.frame.isTabBarVisible());
}

TEST(TabStrip, SelectionAndOrderFollowTheGroupBothWays) {
    ThreeTabs f;
    f.bar()->setCurrentIndex(2);
    EXPECT_EQ(f.group.selectedWindow(), &f.c);
    f.group.selectWindow(&f.b);
    EXPECT_EQ(f.bar()->currentIndex(), 1);

    // Dragging a tab inside the bar reorders the group, to the right and back to the left.
    f.bar()->moveTab(0, 2);
    EXPECT_EQ(f.group.windows(), QList<Window *>({&f.b, &f.c, &f.a}));
    EXPECT_EQ(f.tabs(), f.group.windows());
    f.bar()->moveTab(2, 0);
    EXPECT_EQ(f.group.windows(), QList<Window *>({&f.a, &f.b, &f.c}));
    EXPECT_EQ(f.group.selectedWindow(), &f.b);

    // The group's own moves show in the bar.
    f.group.insertWindow(&f.c, 0);
    EXPECT_EQ(f.tabs(), QList<Window *>({&f.c, &f.a, &f.b}));
    EXPECT_EQ(f.bar()->currentIndex(), 2);
}

TEST(TabStrip, MiddleClickAndTheCloseButtonCloseTheirTabThroughTheDelegate) {
    ThreeTabs f;
    const QPoint middleOfB = f.bar()->tabRect(1).center();
    f.delegate.allowClose = false;
    QTest::mouseClick(f.bar(), Qt::MiddleButton, {}, middleOfB);
    EXPECT_EQ(f.group.count(), 3);
    EXPECT_EQ(f.delegate.closed, 0);

    f.delegate.allowClose = true;
    QTest::mouseClick(f.bar(), Qt::MiddleButton, {}, middleOfB);
    EXPECT_EQ(f.group.windows(), QList<Window *>({&f.a, &f.c}));
    EXPECT_EQ(f.delegate.closed, 1);
    EXPECT_NE(f.b.tabGroup(), &f.group);

    auto *close = qobject_cast<QToolButton *>(f.frame.tabStrip()->closeButtonAt(1));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->accessibleName(), QStringLiteral("Close Tab"));
    close->click();
    EXPECT_EQ(f.group.windows(), QList<Window *>({&f.a}));
    // The frame stays for its last window; closing that one hides it.
    EXPECT_TRUE(f.frame.isVisible());
    f.a.performClose();
    EXPECT_FALSE(f.frame.isVisible());
}

TEST(TabStrip, PlusAsksTheSelectedWindowsDelegateAndARightClickAsksForTheTabsMenu) {
    ThreeTabs f;
    f.group.selectWindow(&f.c);
    EXPECT_EQ(f.frame.tabStrip()->newTabButton()->accessibleName(), QStringLiteral("New Tab"));
    f.frame.tabStrip()->newTabButton()->click();
    EXPECT_EQ(f.delegate.newTabsFrom, QList<Window *>({&f.c}));

    // The menu is asked of the tab under the pointer, not of the selected one.
    QSignalSpy onB(&f.b, &Window::tabContextMenuRequested);
    QSignalSpy onC(&f.c, &Window::tabContextMenuRequested);
    const QPoint at = f.bar()->tabRect(1).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, f.bar()->mapToGlobal(at));
    QApplication::sendEvent(f.bar(), &event);
    EXPECT_EQ(onB.count(), 1);
    EXPECT_EQ(onC.count(), 0);
    EXPECT_EQ(onB.at(0).at(0).toPoint(), f.bar()->mapToGlobal(at));
}

TEST(TabStrip, TabAccessoriesStayWithTheirWindowsAsTabsComeAndGo) {
    ThreeTabs f;
    QPointer<QLabel> accessory = new QLabel(QStringLiteral("b's buttons"));
    f.b.setTabAccessoryView(accessory);
    EXPECT_EQ(f.bar()->tabButton(1, QTabBar::RightSide), accessory.data());
    EXPECT_TRUE(accessory->isVisible());

    // Rebuilding the bar must not take the window's accessory down with the old tabs.
    f.c.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(accessory);
    EXPECT_EQ(f.bar()->tabButton(1, QTabBar::RightSide), accessory.data());

    // A window that leaves takes its accessory along, out of the bar.
    f.b.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(accessory);
    EXPECT_NE(accessory->window(), &f.frame);
    f.b.setTabAccessoryView(nullptr);
    EXPECT_FALSE(accessory);
}

TEST(TabStrip, TabsChangeOneByOneLeavingTheOthersAlone) {
    ThreeTabs f;
    QPointer<QWidget> closeA = f.frame.tabStrip()->closeButtonAt(0);
    QPointer<QWidget> closeC = f.frame.tabStrip()->closeButtonAt(2);
    Window d;
    d.setTitle(QStringLiteral("d"));
    f.group.insertWindow(&d, 1);
    f.b.close();
    f.group.insertWindow(&f.c, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.tabs(), QList<Window *>({&f.c, &f.a, &d}));
    EXPECT_EQ(f.bar()->tabText(2), QStringLiteral("d"));
    // The tabs that stayed kept their buttons.
    ASSERT_TRUE(closeA && closeC);
    EXPECT_EQ(f.frame.tabStrip()->closeButtonAt(1), closeA.data());
    EXPECT_EQ(f.frame.tabStrip()->closeButtonAt(0), closeC.data());
    EXPECT_EQ(f.bar()->currentIndex(), int(f.group.indexOf(f.group.selectedWindow())));
    d.close();
}

TEST(TabStrip, TitleBarAccessoriesAreTheSelectedWindowsAndEveryFrameShowsTheMainMenu) {
    ThreeTabs f;
    const auto menusOf = [](const QMenuBar *bar) {
        QList<QMenu *> menus;
        for (const QAction *title : bar->actions()) menus.append(title->menu());
        return menus;
    };
    QMenu file(QStringLiteral("File"));
    MainMenu::shared().setMenus({&file});
    auto *aButtons = new QLabel(QStringLiteral("a"));
    auto *bButtons = new QLabel(QStringLiteral("b"));
    f.a.addTitlebarAccessory(aButtons);
    f.b.addTitlebarAccessory(bButtons);
    EXPECT_EQ(f.frame.titlebarAccessories(), QList<QWidget *>({aButtons}));
    EXPECT_EQ(menusOf(f.frame.menuBar()), QList<QMenu *>({&file}));

    f.group.selectWindow(&f.b);
    EXPECT_EQ(f.frame.titlebarAccessories(), QList<QWidget *>({bButtons}));
    EXPECT_FALSE(aButtons->isVisible());
    EXPECT_EQ(menusOf(f.frame.menuBar()), QList<QMenu *>({&file}));

    // A window moved to another frame brings its accessories along; that frame shows the same menu.
    Window other;
    other.frame()->show();
    other.tabGroup()->addWindow(&f.b, &other);
    other.tabGroup()->selectWindow(&f.b);
    EXPECT_EQ(other.frame()->titlebarAccessories(), QList<QWidget *>({bButtons}));
    EXPECT_EQ(bButtons->window(), other.frame());
    EXPECT_EQ(menusOf(other.frame()->menuBar()), QList<QMenu *>({&file}));
    // The old frame now shows c, which has none, until a is selected again.
    EXPECT_TRUE(f.frame.titlebarAccessories().isEmpty());
    f.group.selectWindow(&f.a);
    EXPECT_EQ(f.frame.titlebarAccessories(), QList<QWidget *>({aButtons}));
    MainMenu::shared().setMenus({});
}

TEST(TabStrip, MoveTabToNewWindowCascadesAndKeepsTheLevel) {
    ThreeTabs f;
    f.frame.move(100, 100);
    f.b.setLevel(WindowLevel::floating);
    f.group.selectWindow(&f.b);
    const QRect before = f.frame.geometry();
    TabGroup *moved = f.group.moveWindowToNewWindow(&f.b);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->windows(), QList<Window *>({&f.b}));
    EXPECT_EQ(f.group.windows(), QList<Window *>({&f.a, &f.c}));
    WindowFrame *frame = moved->frame();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->isTabBarVisible());
    EXPECT_EQ(frame->size(), before.size());
    EXPECT_EQ(frame->pos(), before.topLeft() + QPoint(24, 24));
    EXPECT_EQ(f.b.level(), WindowLevel::floating);
    EXPECT_TRUE(frame->isFloating());
    // A lone window has nowhere to move out of.
    EXPECT_EQ(moved->moveWindowToNewWindow(&f.b), nullptr);
    EXPECT_EQ(f.group.moveWindowToNewWindow(&f.b), nullptr);
}

TEST(TabStrip, FiftyTabsInANarrowFrameScrollWithoutOverlapping) {
    Window first;
    first.setTitle(QStringLiteral("first"));
    std::vector<std::unique_ptr<Window>> others;
    for (int i = 0; i < 49; ++i) {
        others.push_back(std::make_unique<Window>());
        others.back()->setTitle(QStringLiteral("a rather long note title %1").arg(i));
        first.tabGroup()->insertWindow(others.back().get(), first.tabGroup()->count());
    }
    WindowFrame &frame = *first.frame();
    frame.resize(200, 300);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    TabStrip *strip = frame.tabStrip();
    EXPECT_EQ(strip->tabBar()->count(), 50);
    EXPECT_LE(frame.width(), 200);
    // The bar and the "+" button share the strip side by side, inside the frame.
    const QRect bar = strip->tabBar()->geometry();
    const QRect plus = strip->newTabButton()->geometry();
    EXPECT_FALSE(bar.intersects(plus));
    EXPECT_LE(plus.right(), strip->width());
    EXPECT_LE(strip->width(), frame.width());
    EXPECT_TRUE(strip->newTabButton()->isVisible());
    // Selecting the last tab scrolls it into view.
    first.tabGroup()->selectWindow(others.back().get());
    const QRect last = strip->tabBar()->tabRect(49);
    EXPECT_TRUE(strip->tabBar()->rect().intersects(last));
}

} // namespace
