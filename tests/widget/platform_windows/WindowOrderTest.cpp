// Front-to-back order of frames by activation, the key window, and windows leaving the order.
#include "platform/windows/TabGroup.h"
#include "platform/windows/TitleBar.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFrame.h"
#include "platform/windows/WindowOrder.h"

#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Windows are really activated here, and the shared WindowOrder is then asked which window is key
// and how the windows stand from front to back. The helper waits first for the platform to make
// the frame active and then for the order to name the window as key, so a true result means both
// have happened. Comparisons take just the leading entries of the order, so whatever stands
// further back has no influence.
bool activate(Window &window) {
    window.makeKeyAndOrderFront();
    return QTest::qWaitForWindowActive(window.frame()) &&
           testsupport::runUntil([&] { return WindowOrder::shared().keyWindow() == &window; });
}

TEST(WindowOrder, ActivationBringsAFrameToTheFrontAndMakesItsSelectedWindowKey) {
    WindowOrder &order = WindowOrder::shared();
    Window a, b;
    auto c = std::make_unique<Window>();
    ASSERT_TRUE(activate(a));
    ASSERT_TRUE(activate(b));
    EXPECT_TRUE(b.isKeyWindow());
    EXPECT_FALSE(a.isKeyWindow());
    EXPECT_EQ(order.orderedWindows().mid(0, 2), QList<Window *>({&b, &a}));

    // The spy starts after the first two activations, so it records what the return to a causes.
    // The count is a lower bound that leaves room for intermediate changes; the last one must name
    // a.
    QSignalSpy keyChanges(&order, &WindowOrder::keyWindowChanged);
    ASSERT_TRUE(activate(a));
    EXPECT_EQ(order.orderedWindows().mid(0, 2), QList<Window *>({&a, &b}));
    EXPECT_TRUE(a.isKeyWindow());
    EXPECT_FALSE(b.isKeyWindow());
    EXPECT_GE(keyChanges.count(), 1);
    EXPECT_EQ(keyChanges.last().at(0).value<Window *>(), &a);

    // A tab joining the key frame is not key until it is selected.
    a.tabGroup()->insertWindow(c.get(), 1);
    EXPECT_FALSE(c->isKeyWindow());
    a.tabGroup()->selectWindow(c.get());
    EXPECT_TRUE(c->isKeyWindow());
    EXPECT_FALSE(a.isKeyWindow());
    EXPECT_EQ(order.keyWindow(), c.get());
    // c comes before a because it is the selected tab of the front frame; b, in the frame behind,
    // follows both.
    EXPECT_EQ(order.orderedWindows().mid(0, 3), QList<Window *>({c.get(), &a, &b}));

    // A window going away leaves the order and the key role.
    c.reset();
    // c was key and selected when it was destroyed, so both roles have to pass to a, the window
    // left in that frame.
    EXPECT_EQ(order.keyWindow(), &a);
    EXPECT_EQ(order.orderedWindows().mid(0, 2), QList<Window *>({&a, &b}));
}

TEST(WindowOrder, OnlyTheActiveFrameDrawsItsTitleAtFullStrength) {
    Window a, b;
    ASSERT_TRUE(activate(a));
    TitleBar *aBar = a.frame()->titleBar();
    const QColor active = aBar->palette().color(QPalette::Active, QPalette::WindowText);
    EXPECT_EQ(aBar->titleColor(), active);
    ASSERT_TRUE(activate(b));
    EXPECT_NE(aBar->titleColor(), active);
    EXPECT_EQ(b.frame()->titleBar()->titleColor(), active);
    ASSERT_TRUE(activate(a));
    EXPECT_EQ(aBar->titleColor(), active);
}

TEST(WindowOrder, HiddenFramesHaveNoWindowsInTheOrder) {
    WindowOrder &order = WindowOrder::shared();
    Window shown, hidden;
    ASSERT_TRUE(activate(shown));
    // Asking for the frame without showing it is enough to have it listed in frames(), while its
    // window stays out of orderedWindows().
    hidden.frame();
    EXPECT_TRUE(order.frames().contains(hidden.frame()));
    EXPECT_FALSE(order.orderedWindows().contains(&hidden));
    shown.close();
    EXPECT_FALSE(order.orderedWindows().contains(&shown));
    // The other window was not shown, so no candidate is left and the key window becomes null.
    EXPECT_EQ(order.keyWindow(), nullptr);
    EXPECT_FALSE(shown.isKeyWindow());
}

} // namespace
