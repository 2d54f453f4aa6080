// The title-bar action button: its colours per state, what it reports while the pointer moves and
// presses, selection as a screen reader sees it, and the middle click on New Tab.
#include "titlebar/TitlebarActionButton.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Tests the button from its colours up to its behaviour. The palette test compares resolved
// colours against a table without creating a button. The fixture tests send pointer events and
// accessibility actions to a button in a shown window, then read back its state, its signals and
// the hover reports it made. Selection runs through them as a state set from outside, which a
// click requests but does not change.
QColor alpha(QColor colour, qreal a) {
    colour.setAlphaF(a);
    return colour;
}

TEST(TitlebarButtonPalette, EveryStateHasItsFill) {
    QPalette palette;
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::PlaceholderText, Qt::gray);
    const QColor label = Qt::black;
    // The fill is the label colour at an opacity that rises with interaction: 0.18, 0.24 and 0.3
    // when selected, 0.14 and 0.22 when not. Only the last row, at rest and unselected, takes the
    // placeholder colour and no fill.
    const struct {
        bool selected, hovered, pressed;
        TitlebarButtonPalette expected;
    } cases[] = {
        {true, true, true, {label, alpha(label, 0.3)}},    {true, true, false, {label, alpha(label, 0.24)}},
        {true, false, false, {label, alpha(label, 0.18)}}, {false, true, true, {label, alpha(label, 0.22)}},
        {false, true, false, {label, alpha(label, 0.14)}}, {false, false, false, {Qt::gray, Qt::transparent}},
    };
    // The three flags are streamed so that a failure tells which row it came from.
    for (const auto &c : cases)
        EXPECT_EQ(TitlebarButtonPalette::resolve(palette, c.selected, c.hovered, c.pressed), c.expected)
            << c.selected << c.hovered << c.pressed;
}

class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() {
        button = new TitlebarActionButton(&window);
        button->setGeometry(10, 10, 28, 28);
        button->setHoverStateChanged([this](TitlebarActionButton *, bool hovering) { reports.append(hovering); });
        window.resize(100, 60);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QList<bool> reports; // outlives the window, whose closing still reports
    QWidget window;
    // Owned by the window as its child, so the fixture doesn't delete it.
    TitlebarActionButton *button;
};

TEST_F(ButtonTest, HoverAndPressFollowThePointer) {
    // The enter event is sent by hand, so the test doesn't depend on where the real pointer is.
    // The same event is used again for the disabled button.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(button, &enter);
    EXPECT_TRUE(button->isHovered());
    EXPECT_EQ(reports, QList<bool>{true});

    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(reports, (QList<bool>{true, false})); // pressing takes the tooltip away
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(clicked.count(), 1);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->isHovered());
    // Only the last report is compared, so the test leaves open whether leaving adds another false
    // after the one from the press.
    EXPECT_EQ(reports.last(), false);

    button->setEnabled(false);
    // The list is emptied after disabling, so anything found in it below could only come from the
    // enter event.
    reports.clear();
    QApplication::sendEvent(button, &enter);
    EXPECT_FALSE(button->isHovered());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ButtonTest, SelectionIsAToggleStateThatClicksDoNotChange) {
    button->setHoverTitle(QStringLiteral("Pin Window"));
    button->setActionSelected(true);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Pin Window"));
    EXPECT_TRUE(accessible->state().checkable);
    EXPECT_TRUE(accessible->state().checked);
    // A checkable Qt button normally flips when clicked. This one must stay on, because its
    // checked state mirrors the action's state.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(button->isActionSelected());
    EXPECT_TRUE(button->isChecked());
    button->setActionSelected(false);
    EXPECT_FALSE(accessible->state().checked);

    // A screen reader switches it with the toggle action: that is a click, and the state waits
    // for the action's result.
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QAccessibleActionInterface *actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(accessible->state().checked);
    // Stands for the action's result arriving. Until this call the toggle has produced a click but
    // left the button unchecked.
    button->setActionSelected(true);
    EXPECT_TRUE(accessible->state().checked);
}

TEST_F(ButtonTest, MiddleClickOnNewTabAsksForANewDocument) {
    QSignalSpy requested(button, &TitlebarActionButton::newDocumentRequested);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // The identifier decides what a middle click means: the same click does nothing for copy and
    // asks for a document for new tab.
    button->setIdentifier(QuickActionIdentifier::copy);
    QTest::mouseClick(button, Qt::MiddleButton, {}, QPoint(5, 5));
    EXPECT_EQ(requested.count(), 0);
    button->setIdentifier(QuickActionIdentifier::newTab);
    QTest::mouseClick(button, Qt::MiddleButton, {}, QPoint(5, 5));
    EXPECT_EQ(requested.count(), 1);
    // Press and release both carry (50, 50), beyond the 28 by 28 button, so the count stays at 1.
    QTest::mouseClick(button, Qt::MiddleButton, {}, QPoint(50, 50)); // released outside
    EXPECT_EQ(requested.count(), 1);
    // Covers all three middle clicks: none of them may also count as an ordinary click, which
    // would run the button's action.
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(ButtonTest, IncreasedContrastOutlinesASelectedButton) {
    window.setPalette(QPalette(Qt::white));
    button->setActionSelected(true);
    // Each call renders the button anew and reads one pixel at the middle of its width, two rows
    // below the top, where the outline shows.
    const auto edgePixel = [&] { return button->grab().toImage().pixelColor(button->width() / 2, 2 + 0); };
    TitlebarActionButton::setIncreaseContrastReader([] { return false; });
    const QColor plain = edgePixel();
    TitlebarActionButton::setIncreaseContrastReader([] { return true; });
    const QColor outlined = edgePixel();
    // The reader belongs to the class, not to this button, so it is put back to false for the
    // tests that follow.
    TitlebarActionButton::setIncreaseContrastReader([] { return false; });
    EXPECT_NE(plain, outlined);
}

} // namespace
