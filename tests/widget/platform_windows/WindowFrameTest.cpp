// The frame follows its selected window (title, edited marker, level), zooms, closes through the
// delegate, queues sheets, and names its window buttons for assistive technologies.
#include "platform/core/Appearance.h"
#include "platform/windows/TabGroup.h"
#include "platform/windows/TitleBar.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowButton.h"
#include "platform/windows/WindowDelegate.h"
#include "platform/windows/WindowFrame.h"
#include "platform/windows/WindowOrder.h"

#include "support/TestSupport.h"

#include <QAccessible>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Checks that a frame presents its selected window and passes user actions on to it. Most tests
// build a frame with two tabbed windows, change a window, the selection or the frame, and read the
// result from the title bar, the native window or the accessibility tree. Closing runs from the
// frame to the selected window and its delegate, which may refuse; this delegate records those
// calls. Sheets, title bar accessories, size limits and colours are tested on the frame itself.
// State changes such as zooming and minimising are waited for, not read at once.
struct RecordingDelegate final : WindowDelegate {
    bool allowClose = true;
    int asked = 0;
    int closed = 0;
    bool windowShouldClose(Window &) override {
        // Counted before the answer is given, so a refused close raises asked but not closed.
        ++asked;
        return allowClose;
    }
    void windowWillClose(Window &) override { ++closed; }
};

// Two windows in one shown frame, the first selected.
struct TwoWindowFrame {
    // Members are initialised in declaration order, so first has to stay above frame, whose
    // initialiser calls first.frame().
    Window first;
    Window second;
    WindowFrame &frame = *first.frame();

    TwoWindowFrame() {
        first.setTitle(QStringLiteral("notes.txt"));
        second.setTitle(QStringLiteral("todo.txt"));
        first.setContentView(new QLabel(QStringLiteral("first")));
        second.setContentView(new QLabel(QStringLiteral("second")));
        // This moves second out of its own group into the one behind frame. The selection stays on
        // first, which the tests rely on.
        first.tabGroup()->insertWindow(&second, 1);
        frame.show();
        // A constructor cannot use the ASSERT macros, because they return a value-less result from
        // the function. A failed wait is therefore reported and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
};

TEST(WindowFrame, FollowsTheSelectedWindowsTitleAndEditedMarker) {
    TwoWindowFrame f;
    EXPECT_EQ(f.frame.titleBar()->shownTitle(), QStringLiteral("notes.txt"));
    EXPECT_EQ(f.frame.accessibleName(), QStringLiteral("notes.txt"));
    EXPECT_FALSE(f.frame.isWindowModified());

    f.first.setDocumentEdited(true);
    EXPECT_EQ(f.frame.titleBar()->shownTitle(), QStringLiteral("notes.txt \u2014 Edited"));
    EXPECT_TRUE(f.frame.isWindowModified());
    // Only the selected window speaks for the frame.
    f.second.setTitle(QStringLiteral("later.txt"));
    // first is still marked as edited here, so this also shows that the accessible name is the
    // plain title without the "Edited" suffix.
    EXPECT_EQ(f.frame.accessibleName(), QStringLiteral("notes.txt"));

    f.first.tabGroup()->selectWindow(&f.second);
    EXPECT_EQ(f.frame.titleBar()->shownTitle(), QStringLiteral("later.txt"));
    EXPECT_EQ(f.frame.accessibleName(), QStringLiteral("later.txt"));
    // The edited mark belongs to the window, not the frame: first keeps its mark, but second has
    // none and is now the one shown.
    EXPECT_FALSE(f.frame.isWindowModified());
    EXPECT_TRUE(f.second.contentView()->isVisible());
    EXPECT_FALSE(f.first.contentView()->isVisible());
    f.first.setTitle(QStringLiteral("renamed.txt"));
    EXPECT_EQ(f.frame.titleBar()->shownTitle(), QStringLiteral("later.txt"));
}

TEST(WindowFrame, FloatsWithTheSelectedWindowWithoutBeingShownAgain) {
    TwoWindowFrame f;
    // Changing flags through QWidget::setWindowFlags hides a widget and can recreate its native
    // window. An unchanged id and a silent visibility spy show that neither happened.
    const WId id = f.frame.winId();
    QSignalSpy visibility(&f.first, &Window::visibleChanged);
    f.first.setLevel(WindowLevel::floating);
    EXPECT_TRUE(f.frame.isFloating());
    // The native window and the widget each hold their own flags, so both are checked; one could
    // change without the other.
    EXPECT_TRUE(f.frame.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f.frame.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f.frame.isVisible());
    EXPECT_EQ(f.frame.winId(), id);
    EXPECT_EQ(visibility.count(), 0);

    // The selection decides: an unpinned tab selected brings the frame back to normal.
    f.first.tabGroup()->selectWindow(&f.second);
    EXPECT_FALSE(f.frame.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    f.first.tabGroup()->selectWindow(&f.first);
    EXPECT_TRUE(f.frame.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    f.first.setLevel(WindowLevel::normal);
    EXPECT_FALSE(f.frame.isFloating());
    EXPECT_FALSE(f.frame.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(f.frame.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(f.frame.winId(), id);
    EXPECT_EQ(visibility.count(), 0);
}

TEST(WindowFrame, ALevelChosenWhileHiddenAppliesWhenShown) {
    Window window;
    // The level is set before the frame is first shown, so it has to be kept and applied to the
    // native window later.
    window.setLevel(WindowLevel::floating);
    WindowFrame *frame = window.frame();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    EXPECT_TRUE(frame->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

TEST(WindowFrame, DoubleClickOnTheTitleBarZoomsAndRestores) {
    TwoWindowFrame f;
    TitleBar *bar = f.frame.titleBar();
    // The middle of the bar has to be free of buttons, or the double click would go to one of
    // them.
    const QPoint empty(bar->width() / 2, bar->height() / 2);
    QTest::mouseDClick(bar, Qt::LeftButton, {}, empty);
    // The second double click must not be sent before the zoom has taken effect, or there would be
    // nothing to restore.
    EXPECT_TRUE(testsupport::runUntil([&] { return f.frame.isZoomed(); }));
    QTest::mouseDClick(bar, Qt::LeftButton, {}, empty);
    EXPECT_TRUE(testsupport::runUntil([&] { return !f.frame.isZoomed(); }));
    // The zoom button does the same.
    f.frame.titleBar()->zoomButton()->click();
    EXPECT_TRUE(testsupport::runUntil([&] { return f.frame.isZoomed(); }));
}

TEST(WindowFrame, WindowButtonsAreNamedPushButtonsInTheAccessibilityTree) {
    TwoWindowFrame f;
    QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(&f.frame);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->text(QAccessible::Name), QStringLiteral("notes.txt"));

    QStringList buttons;
    // The lambda calls itself to go down the tree, so it needs a named std::function captured by
    // reference; an auto variable could not be used in its own initialiser.
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            // An accessible interface may return null for a child, and such a child is skipped,
            // not walked.
            if (!child) continue;
            if (child->role() == QAccessible::PushButton) buttons.append(child->text(QAccessible::Name));
            walk(child);
        }
    };
    walk(frame);
    EXPECT_TRUE(buttons.contains(QStringLiteral("Close"))) << buttons.join(u',').toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Minimize")));
    EXPECT_TRUE(buttons.contains(QStringLiteral("Zoom")));
}

TEST(WindowFrame, TheCloseButtonClosesTheSelectedWindowWhenItsDelegateAgrees) {
    TwoWindowFrame f;
    RecordingDelegate delegate;
    f.first.setDelegate(&delegate);
    // First round: the delegate refuses, so it is asked once, no window closes and both windows
    // stay in one group.
    delegate.allowClose = false;
    f.frame.titleBar()->closeButton()->click();
    EXPECT_TRUE(f.frame.isVisible());
    EXPECT_EQ(delegate.asked, 1);
    EXPECT_EQ(delegate.closed, 0);
    EXPECT_EQ(f.first.tabGroup(), f.second.tabGroup());

    // With a second tab, the closed window leaves the group and the frame stays for the other.
    delegate.allowClose = true;
    // The spy is set up after the refused attempt, so its count covers only the close that
    // succeeds.
    QSignalSpy willClose(&f.first, &Window::willClose);
    // The frame itself stays: close() says it did not close.
    EXPECT_FALSE(f.frame.close());
    EXPECT_EQ(delegate.closed, 1);
    EXPECT_EQ(willClose.count(), 1);
    EXPECT_NE(f.first.tabGroup(), f.second.tabGroup());
    EXPECT_FALSE(f.first.isVisible());
    EXPECT_TRUE(f.frame.isVisible());
    EXPECT_EQ(f.frame.selectedWindow(), &f.second);

    // The last window closing closes its frame.
    EXPECT_TRUE(f.frame.close());
    // second never got a delegate, so this close also shows that a window without one closes
    // without being asked.
    EXPECT_FALSE(f.frame.isVisible());
    EXPECT_FALSE(f.second.isVisible());
}

TEST(WindowFrame, MinimisingMakesTheWindowsInvisibleAndMiniaturised) {
    TwoWindowFrame f;
    EXPECT_TRUE(f.first.isVisible());
    // A window behind another tab still counts as visible while its frame is shown, although its
    // content view is hidden.
    EXPECT_TRUE(f.second.isVisible());
    f.frame.titleBar()->minimizeButton()->click();
    EXPECT_TRUE(testsupport::runUntil([&] { return f.first.isMiniaturized(); }));
    EXPECT_FALSE(f.first.isVisible());
    EXPECT_TRUE(f.second.isMiniaturized());
    // Restoring one window is enough, as the windows share a single frame.
    f.first.deminiaturize();
    EXPECT_TRUE(testsupport::runUntil([&] { return f.first.isVisible(); }));
    EXPECT_FALSE(f.first.isMiniaturized());
}

TEST(WindowFrame, SheetsAreWindowModalAndWaitTheirTurn) {
    TwoWindowFrame f;
    // The dialogs start without a parent. beginSheet makes the frame the parent of the sheet it
    // shows, so the frame then owns it.
    auto *firstSheet = new QDialog;
    auto *secondSheet = new QDialog;
    QList<int> results;
    f.frame.beginSheet(firstSheet, [&](int result) { results.append(result); });
    // The factor tells the two callbacks apart. Accepted is 1, so the first sheet adds 1 and the
    // second would add 10; a list of just 1 proves that only the first has run.
    f.frame.beginSheet(secondSheet, [&](int result) { results.append(result * 10); });
    EXPECT_EQ(f.first.attachedSheet(), firstSheet);
    EXPECT_TRUE(WindowOrder::shared().hasSheet(&f.frame));
    EXPECT_EQ(firstSheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(firstSheet->parentWidget(), &f.frame);
    EXPECT_TRUE(firstSheet->isVisible());
    EXPECT_FALSE(secondSheet->isVisible());

    // The callback and the showing of the next sheet both happen within this call, since the
    // checks below run without an event loop in between.
    firstSheet->accept();
    EXPECT_EQ(results, QList<int>({QDialog::Accepted}));
    EXPECT_EQ(f.frame.attachedSheet(), secondSheet);
    EXPECT_TRUE(secondSheet->isVisible());
    // A sheet deleted while it shows does not leave the frame thinking it still has one.
    delete secondSheet;
    EXPECT_EQ(f.frame.attachedSheet(), nullptr);
    EXPECT_FALSE(WindowOrder::shared().hasSheet(&f.frame));
}

TEST(WindowFrame, TitleBarAccessoriesAndTheMenuBarSitInTheFrame) {
    TwoWindowFrame f;
    auto *accessory = new QLabel(QStringLiteral("accessory"));
    f.frame.addTitlebarAccessory(accessory);
    EXPECT_EQ(f.frame.titlebarAccessories(), QList<QWidget *>({accessory}));
    EXPECT_EQ(accessory->window(), &f.frame);
    EXPECT_TRUE(accessory->isVisible());
    // Accessories sit after the title, at the trailing end of the bar.
    EXPECT_GT(accessory->geometry().left(), f.frame.titleBar()->zoomButton()->geometry().right());
    f.frame.removeTitlebarAccessory(accessory);
    EXPECT_TRUE(f.frame.titlebarAccessories().isEmpty());
    // Removal leaves the accessory without a parent, so the caller owns it and has to delete it.
    EXPECT_EQ(accessory->parentWidget(), nullptr);
    delete accessory;

    f.frame.menuBar()->addMenu(QStringLiteral("File"));
    EXPECT_FALSE(f.frame.menuBar()->isNativeMenuBar());
    // mapTo converts the menu bar's top edge to frame coordinates, so that it can be compared with
    // the title bar's bottom edge.
    EXPECT_GE(f.frame.menuBar()->mapTo(&f.frame, QPoint(0, 0)).y(), f.frame.titleBar()->geometry().bottom());
}

TEST(WindowFrame, FramesLargerThanTheScreenOrTinyStayUsable) {
    Window window;
    WindowFrame *frame = window.frame();
    // The frame is 2400 by 1800 and reaches from x = -3000 to -600, so it is requested wholly to
    // the left of the origin.
    frame->setGeometry(-3000, -2000, 3 * 800, 3 * 600);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    frame->resize(1, 1);
    // The frame never shrinks below what its title bar and a line of content need.
    EXPECT_GE(frame->width(), 160);
    EXPECT_GE(frame->height(), 110);
    QTest::mouseDClick(frame->titleBar(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(testsupport::runUntil([&] { return frame->isZoomed(); }));
}

TEST(WindowFrame, TheTitleBarIsDrawnInThePalettesLightOrDarkColours) {
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        TwoWindowFrame f;
        // The palette is set on this frame alone, and the title bar has to pick it up from there.
        f.frame.setPalette(AppearancePalette::palette(appearance));
        const QImage bar = f.frame.titleBar()->grab().toImage();
        // Sample the empty stretch between the zoom button and the title.
        const QColor background =
            bar.pixelColor(f.frame.titleBar()->zoomButton()->geometry().right() + 4, bar.height() / 2);
        const QColor text = f.frame.palette().color(QPalette::WindowText);
        if (appearance == Appearance::dark)
            EXPECT_LT(background.lightness(), 100) << background.name().toStdString();
        else
            EXPECT_GT(background.lightness(), 180) << background.name().toStdString();
        // Lightness runs from 0 to 255. With a background of 200 the text must be below 100, with
        // one of 40 above 140; the absolute value covers both cases.
        EXPECT_GT(std::abs(background.lightness() - text.lightness()), 100);
    }
}

} // namespace
