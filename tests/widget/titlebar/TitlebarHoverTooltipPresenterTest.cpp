// Title-bar tooltips: the delay, the quick hand-off between neighbouring buttons, what cancels a
// tooltip, its content and where it goes on the screen. Time is a counter the test moves.
#include "titlebar/TitlebarHoverTooltipPresenter.h"
#include "preferences/ShortcutDisplay.h"
#include "titlebar/TitlebarTooltipPanel.h"

#include <QHBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the tooltip presenter without waiting for real time. A hover leaves a tooltip pending,
// firePendingPresentation stands in for the end of the delay, and endHover or dismissTooltip takes
// it away. The presenter reads the time from the fixture's counter, so a test sets the gap between
// two hovers exactly. The last test checks the placement arithmetic alone, with no window.
class TooltipTest : public ::testing::Test {
protected:
    TooltipTest() : presenter([this] { return now; }) {
        auto *layout = new QHBoxLayout(&window);
        copy = new QWidget(&window);
        pin = new QWidget(&window);
        for (QWidget *button : {copy, pin}) {
            button->setFixedSize(28, 28);
            layout->addWidget(button);
        }
        window.show();
        window.activateWindow();
        // A hover in an inactive window is ignored, so without this wait the tests could fail for
        // lack of focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void hover(QWidget *button, const QString &title = QStringLiteral("Copy Note")) {
        presenter.showTooltip(title, std::nullopt, button);
    }

    // Declared before the presenter, whose clock reads it, so it already has a value when the
    // presenter is built.
    qint64 now = 1000;
    TitlebarHoverTooltipPresenter presenter;
    QWidget window;
    QWidget *copy;
    QWidget *pin;
};

TEST_F(TooltipTest, ShowsAfterTheDelayAndNotWhenLeftBefore) {
    hover(copy);
    EXPECT_TRUE(presenter.isPending());
    EXPECT_FALSE(presenter.isShowing());
    presenter.endHover(); // left within the delay
    EXPECT_FALSE(presenter.isPending());
    // Firing after the hover has ended must do nothing, as when the delay runs out late.
    presenter.firePendingPresentation();
    EXPECT_FALSE(presenter.isShowing());

    hover(copy);
    presenter.firePendingPresentation();
    EXPECT_TRUE(presenter.isShowing());
    EXPECT_EQ(presenter.panel()->title(), QStringLiteral("Copy Note"));
}

TEST_F(TooltipTest, MovingOnQuicklyHandsTheTooltipOver) {
    hover(copy);
    presenter.firePendingPresentation();
    presenter.endHover();
    // A gap of exactly handoffMs still hands over. The case below adds one millisecond and has to
    // wait.
    now += TitlebarHoverTooltipPresenter::handoffMs;
    hover(pin, QStringLiteral("Pin Window"));
    EXPECT_TRUE(presenter.isShowing()); // at once
    EXPECT_EQ(presenter.panel()->title(), QStringLiteral("Pin Window"));

    // Back to the same button right away waits again, and so does a pause.
    presenter.endHover();
    hover(pin, QStringLiteral("Pin Window"));
    EXPECT_FALSE(presenter.isShowing());
    EXPECT_TRUE(presenter.isPending());
    presenter.firePendingPresentation();
    presenter.endHover();
    now += TitlebarHoverTooltipPresenter::handoffMs + 1;
    hover(copy);
    EXPECT_FALSE(presenter.isShowing());

    // A press dismisses: no hand-off remains.
    presenter.firePendingPresentation();
    presenter.dismissTooltip();
    // The clock hasn't moved and the button is a different one, so only the dismissal can explain
    // the wait.
    hover(pin, QStringLiteral("Pin Window"));
    EXPECT_FALSE(presenter.isShowing());
}

TEST_F(TooltipTest, NothingForAnInactiveWindowOrAnEmptyTitle) {
    hover(copy, QString());
    EXPECT_FALSE(presenter.isPending());
    // Showing and activating a second window takes activation away from the one that holds the
    // copy button.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    hover(copy);
    EXPECT_FALSE(presenter.isPending());
}

TEST_F(TooltipTest, TheBadgeShowsTheShortcut) {
    const auto shortcut =
        QuickActionShortcut::make(QStringLiteral("c"), QuickActionModifier::command | QuickActionModifier::shift);
    presenter.showTooltip(QStringLiteral("Copy Note"), shortcut, copy);
    presenter.firePendingPresentation();
    TitlebarTooltipPanel *panel = presenter.panel();
    EXPECT_EQ(panel->badge(), ShortcutDisplay::displayString(*shortcut));
    EXPECT_EQ(ShortcutDisplay::displayString(*shortcut, ShortcutDisplayStyle::symbolic), QStringLiteral("⇧⌘C"));
    // QRect::right() is x + width - 1, so 1 is added to get the true edge, which leaves a margin
    // of 10.
    EXPECT_EQ(panel->badgeRect().right() + 1, panel->width() - 10);
    EXPECT_EQ(panel->badgeRect().height(), 22);

    panel->setContent(QStringLiteral("Copy Note"), QString());
    EXPECT_EQ(panel->width(), panel->titleRect().width() + 20);
    EXPECT_TRUE(panel->badgeRect().isNull());
}

TEST(TitlebarTooltipPlacement, BelowTheButtonAndInsideTheScreen) {
    const QRect screen(0, 0, 1280, 800);
    const QSize size(100, 34);
    // The first row centres 100 on the button: 500 + 14 - 50 = 464, and 10 + 28 + 6 = 44. In the
    // second, below would end at 806 + 34 = 840, past 800, so it goes to 780 - 6 - 34 = 740. The
    // third would start at 1225 and is held at 1280 - 100 = 1180, and the fourth moves from -76 to
    // 0.
    const struct {
        QRect anchor;
        QRect expected;
    } cases[] = {
        {QRect(500, 10, 28, 28), QRect(464, 44, 100, 34)},   // centred, 6 below
        {QRect(500, 780, 28, 20), QRect(464, 740, 100, 34)}, // no room below: above
        {QRect(1270, 10, 10, 28), QRect(1180, 44, 100, 34)}, // pushed in from the right edge
        {QRect(-40, 10, 28, 28), QRect(0, 44, 100, 34)},     // and from the left
    };
    for (const auto &c : cases) EXPECT_EQ(TitlebarHoverTooltipPresenter::placement(c.anchor, size, screen), c.expected);
}

} // namespace
