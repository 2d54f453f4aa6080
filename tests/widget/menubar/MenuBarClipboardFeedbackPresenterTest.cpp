// The capture bubble: the preview text, its course in time (drop, hold, flight, pulse) on a clock
// the test moves, replacement by a quick second capture, the reduced-motion and opaque variants,
// and where it goes on the screen.
#include "menubar/MenuBarClipboardFeedbackPresenter.h"
#include "platform/windows/StatusItem.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>
#include <map>

namespace {

using Phase = MenuBarClipboardFeedbackPresenter::Phase;

// Delayed work runs when the test moves the time past it, in order.
class ManualClock {
public:
    // Tasks are keyed by the absolute time they are due. A multimap keeps tasks with equal keys in
    // the order they were added.
    void schedule(double seconds, std::function<void()> work) { m_tasks.emplace(m_now + seconds, std::move(work)); }
    void advanceTo(double time) {
        // The small tolerance absorbs floating-point error, so a task due at 0.22 + 0.8 still runs
        // when a test asks for 1.02.
        while (!m_tasks.empty() && m_tasks.begin()->first <= time + 1e-9) {
            // The task leaves the map before it runs, so it may schedule others. The clock first
            // stops at the task's own time, so follow-ups count from there: one jump from 0 to
            // 1.27 still runs the departure at 1.02 and the end of the flight at 1.26.
            auto task = m_tasks.extract(m_tasks.begin());
            m_now = task.key();
            task.mapped()();
        }
        m_now = time;
    }
    double now() const { return m_now; }

private:
    double m_now = 0;
    std::multimap<double, std::function<void()>> m_tasks;
};

class FeedbackTest : public ::testing::Test {
protected:
    // The two settings are passed as functions that read the flags when called, so a test can
    // change a flag after the presenter exists. The third function sends all delays to the manual
    // clock.
    FeedbackTest()
        : presenter([this] { return reduceMotion; }, [this] { return reduceTransparency; },
                    [this](double seconds, std::function<void()> work) { clock.schedule(seconds, std::move(work)); }) {
        item.activate(QRect(300, 0, 24, 24));
    }
    void at(double time) { clock.advanceTo(time); }

    bool reduceMotion = false;
    bool reduceTransparency = false;
    ManualClock clock;
    StatusItem item;
    // Declared last because its callbacks use the flags and the clock above; it is therefore also
    // destroyed first.
    MenuBarClipboardFeedbackPresenter presenter;
};

} // namespace

TEST(MenuBarClipboardFeedbackPreviewTest, CollapsesWhiteSpaceAndKeepsTenCharacters) {
    // One visible character made of two code points, a thumb and a skin tone, or four UTF-16
    // units. Cutting by units or code points would keep too few of them or split one.
    const QString thumb = QStringLiteral("\U0001F44D\U0001F3FD");
    // White space is trimmed and collapsed before the cut: "hello world" has eleven characters, so
    // ten remain, followed by three dots. The dots do not count towards the ten.
    const struct {
        const char *name;
        QString text;
        QString expected;
    } cases[] = {
        {"white space runs collapse", QStringLiteral("  hello \n\nworld  "), QStringLiteral("hello worl...")},
        {"ten characters are kept whole", QStringLiteral("abcdefghij"), QStringLiteral("abcdefghij")},
        {"eleven lose the last", QStringLiteral("abcdefghijk"), QStringLiteral("abcdefghij...")},
        {"white space only shows nothing", QStringLiteral(" \n\t\r\n \u00A0"), QString()},
        {"CR LF is one space", QStringLiteral("a\r\nb"), QStringLiteral("a b")},
        {"characters, not code units", thumb.repeated(11), thumb.repeated(10) + QStringLiteral("...")},
        {"megabytes show only the start", QString(4 * 1024 * 1024, QLatin1Char('x')),
         QString(10, QLatin1Char('x')) + QStringLiteral("...")},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(MenuBarClipboardFeedbackPresenter::previewText(testCase.text), testCase.expected) << testCase.name;
}

TEST_F(FeedbackTest, DropsHoldsFliesIntoTheItemAndPulses) {
    presenter.show(QStringLiteral("captured words"), &item);
    // The drop has no phase of its own; the presenter reports holding from the start.
    EXPECT_EQ(presenter.phase(), Phase::holding);
    EXPECT_TRUE(presenter.isBubbleVisible());
    EXPECT_TRUE(presenter.lastShowDropped());
    EXPECT_EQ(presenter.shownText(), QStringLiteral("captured w..."));

    // The drop takes 0.22 s and the hold 0.8 s, so departure is due at 1.02 and nothing may change
    // just before it.
    at(0.22 + 0.8 - 0.01);
    EXPECT_EQ(presenter.phase(), Phase::holding);
    at(0.22 + 0.8);
    EXPECT_EQ(presenter.phase(), Phase::departing);
    EXPECT_TRUE(presenter.lastDepartureFlew());
    EXPECT_DOUBLE_EQ(presenter.lastDepartureDuration(), 0.24);
    // The flight ends at 1.26, where the bubble disappears and the pulse begins. The pulse lasts
    // another 0.22 s, until 1.48.
    at(1.02 + 0.24);
    EXPECT_EQ(presenter.phase(), Phase::pulsing);
    EXPECT_FALSE(presenter.isBubbleVisible());
    EXPECT_FALSE(presenter.lastPulseFaded());
    at(1.26 + 0.22);
    EXPECT_EQ(presenter.phase(), Phase::hidden);
}

TEST_F(FeedbackTest, QuickSecondCaptureReplacesTheTextWithoutDroppingAgain) {
    presenter.show(QStringLiteral("first"), &item);
    // Still within the first hold. The bubble is already hanging, so the second capture has no
    // drop to wait for and leaves at 0.5 + 0.8 = 1.3, not at 1.52.
    at(0.5);
    presenter.show(QStringLiteral("second"), &item);
    EXPECT_EQ(presenter.shownText(), QStringLiteral("second"));
    EXPECT_FALSE(presenter.lastShowDropped());
    // The first capture's departure time passes without effect; the bubble leaves 0.8 s after the second.
    at(1.29);
    EXPECT_EQ(presenter.phase(), Phase::holding);
    at(1.3);
    EXPECT_EQ(presenter.phase(), Phase::departing);
}

TEST_F(FeedbackTest, CaptureDuringTheFlightStartsOverWithADrop) {
    presenter.show(QStringLiteral("first"), &item);
    // Between 1.02 and 1.26, so the first bubble is in flight. It can no longer be reused, which
    // is why the second capture drops again.
    at(1.1);
    ASSERT_EQ(presenter.phase(), Phase::departing);
    presenter.show(QStringLiteral("second"), &item);
    EXPECT_TRUE(presenter.lastShowDropped());
    at(1.1 + 0.24 + 0.01); // the first flight's end must not start a pulse
    EXPECT_EQ(presenter.phase(), Phase::holding);
}

TEST_F(FeedbackTest, WhiteSpaceCaptureLeavesTheBubbleOnItsCourse) {
    presenter.show(QStringLiteral("kept"), &item);
    // An unchanged generation shows that the blank capture did not start a new show. The first one
    // therefore still departs at its own time, 1.02.
    const quint64 generation = presenter.generation();
    presenter.show(QStringLiteral(" \n "), &item);
    EXPECT_EQ(presenter.generation(), generation);
    EXPECT_EQ(presenter.shownText(), QStringLiteral("kept"));
    at(1.02);
    EXPECT_EQ(presenter.phase(), Phase::departing);

    // The same blank text with no bubble up: nothing may appear.
    MenuBarClipboardFeedbackPresenter fresh([] { return false; }, [] { return false; });
    fresh.show(QStringLiteral("\n\n"), &item);
    EXPECT_EQ(fresh.phase(), Phase::hidden);
    EXPECT_FALSE(fresh.isBubbleVisible());
}

TEST_F(FeedbackTest, ReducedMotionFadesInPlaceWithoutDropOrPulse) {
    reduceMotion = true;
    presenter.show(QStringLiteral("quiet"), &item);
    EXPECT_FALSE(presenter.lastShowDropped());
    // Without the drop, the hold alone sets the departure at 0.8. The fade takes 0.2 s and ends at
    // 1.0 in hidden, with no pulse in between.
    at(0.8);
    EXPECT_EQ(presenter.phase(), Phase::departing);
    EXPECT_FALSE(presenter.lastDepartureFlew());
    EXPECT_DOUBLE_EQ(presenter.lastDepartureDuration(), 0.2);
    at(1.0);
    EXPECT_EQ(presenter.phase(), Phase::hidden);

    // A pulse asked for directly still runs under reduced motion, but as a fade.
    presenter.pulse(&item);
    EXPECT_EQ(presenter.phase(), Phase::pulsing);
    EXPECT_TRUE(presenter.lastPulseFaded());
}

TEST_F(FeedbackTest, ReducedTransparencyGivesAnOpaquePlate) {
    presenter.show(QStringLiteral("see-through"), &item);
    EXPECT_FALSE(presenter.isBubbleOpaque());
    // Changed while the bubble is up: the next show must read the setting again and not keep the
    // first answer.
    reduceTransparency = true;
    presenter.show(QStringLiteral("solid"), &item);
    EXPECT_TRUE(presenter.isBubbleOpaque());
}

TEST_F(FeedbackTest, HidingDuringThePulseEndsEverything) {
    presenter.show(QStringLiteral("text"), &item);
    // The pulse runs from 1.26 to 1.48, so this is just inside it.
    at(1.27);
    ASSERT_EQ(presenter.phase(), Phase::pulsing);
    presenter.hide();
    EXPECT_EQ(presenter.phase(), Phase::hidden);
    EXPECT_TRUE(presenter.shownText().isEmpty());
    // Runs whatever is still scheduled, including the end of the pulse; none of it may bring the
    // presenter out of hidden.
    at(5);
    EXPECT_EQ(presenter.phase(), Phase::hidden);
}

TEST(MenuBarClipboardFeedbackPlacementTest, BubbleHangsUnderTheItemEightPointsInsideTheScreen) {
    const QRect screen(0, 0, 1280, 800);
    // The bubble is 100 wide and 30 high. Centred under the first button it starts at 612 - 50 =
    // 562, and 24 + 7 gives its top, 31. At the left edge centring would give 9 - 50 = -41, so it
    // is held at 8; at the right edge it is held at 1172. A button at the bottom leaves no room
    // below, so the bubble goes 7 above it, at 739.
    const struct {
        const char *name;
        QRect button;
        QRect expected;
    } cases[] = {
        {"centred 7 points under the item", QRect(600, 0, 24, 24), QRect(612 - 50, 31, 100, 30)},
        {"right edge", QRect(1262, 0, 18, 24), QRect(1280 - 100 - 8, 31, 100, 30)},
        {"left edge", QRect(0, 0, 18, 24), QRect(8, 31, 100, 30)},
        {"a tray at the bottom puts it above", QRect(600, 776, 24, 24), QRect(562, 776 - 7 - 30, 100, 30)},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(MenuBarClipboardFeedbackPresenter::bubblePlacement(100, testCase.button, screen), testCase.expected)
            << testCase.name;
}
