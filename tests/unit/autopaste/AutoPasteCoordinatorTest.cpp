// AutoPasteCoordinator against a scripted clipboard: the baseline, what is captured and skipped,
// retargeting, a target that goes away, refused access and the announcements of each.
#include "autopaste/AutoPasteCoordinator.h"
#include "platform/core/AutoPastePasteboard.h"
#include "platform/core/UserDefaults.h"
#include "preferences/AutoPastePreferences.h"
#include "unit/preferences/NotificationSpy.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the coordinator without a real clipboard or any waiting: a test changes the scripted
// pasteboard with copy() and calls timerFired() itself for each poll. The coordinator compares the
// pasteboard's change count with the one it noted at activation, and on a difference passes the
// text to the active note. The note records what it was told and the spies count the
// announcements. The pasteboard also counts reads of its text, so tests can show that unchanged or
// refused content was not touched.
class ScriptedPasteboard final : public AutoPastePasteboard {
public:
    qint64 changeCount() const override { return m_count; }
    bool isAccessDenied() const override { return denied; }
    // Counts the call before answering, and ignores the type asked for. The counter is mutable
    // because the interface makes this method const.
    std::optional<QString> stringForType(PasteboardType) const override {
        ++reads;
        return m_text;
    }
    // Another program copies: text, or something without text (nullopt).
    void copy(std::optional<QString> text) {
        // The count rises even when the text is the same as before or missing. That is the only
        // sign of a repeated copy.
        m_text = std::move(text);
        ++m_count;
    }

    bool denied = false;
    mutable int reads = 0;

private:
    // Starts with a count other than zero and with text present, so a coordinator that assumed a
    // zero baseline would capture the old text at the first poll.
    qint64 m_count = 40;
    std::optional<QString> m_text = QStringLiteral("already there");
};

// A target that only records. Being a QObject, it gives the coordinator something whose
// destruction can be noticed.
class Note final : public QObject, public AutoPasteTarget {
public:
    void setAutoPasteActive(bool active) override { states.append(active); }
    // The separator comes with each capture, and the note itself decides to leave it out while it
    // is still empty.
    void appendAutoPasteText(const QString &text, const QString &separator) override {
        contents += contents.isEmpty() ? text : separator + text;
    }
    void showClipboardAccessAlert() override { ++alerts; }
    QObject *autoPasteTargetObject() override { return this; }

    QString contents;
    QList<bool> states;
    int alerts = 0;
};

// The coordinator is declared after the preferences and the pasteboard it is built with, and the
// spies after the coordinator whose address they take. Reordering the members would hand out
// objects that are not built yet.
class AutoPasteCoordinatorTest : public ::testing::Test {
protected:
    AutoPasteCoordinatorTest() : preferences(defaults), coordinator(pasteboard, preferences) {}

    UserDefaults defaults;
    AutoPastePreferences preferences;
    ScriptedPasteboard pasteboard;
    AutoPasteCoordinator coordinator;
    // take() returns the count and starts again from zero, while count() leaves it. Tests call
    // take() after activation so that later checks see only new announcements.
    NotificationSpy changes{AutoPasteCoordinator::didChangeNotification(), &coordinator};
    NotificationSpy captures{AutoPasteCoordinator::capturedTextNotification(), &coordinator};
    NotificationSpy refusals{AutoPasteCoordinator::accessDeniedNotification(), &coordinator};
};

TEST_F(AutoPasteCoordinatorTest, CapturesEachLaterCopyWithTheSeparatorReadAtCaptureTime) {
    Note note;
    ASSERT_TRUE(coordinator.activate(note));
    EXPECT_EQ(note.states, QList<bool>{true});
    EXPECT_EQ(changes.take(), 1);
    EXPECT_TRUE(coordinator.isPolling());

    coordinator.timerFired(); // what was there before is never taken
    EXPECT_EQ(note.contents, QString());
    EXPECT_EQ(pasteboard.reads, 0);

    const struct {
        std::optional<QString> copied;
        AutoPasteSeparator separator;
        const char16_t *contents;
    } steps[] = {
        {QStringLiteral("alpha"), AutoPasteSeparator::comma, u"alpha"},       // empty note: no separator
        {QStringLiteral("alpha"), AutoPasteSeparator::comma, u"alpha,alpha"}, // repeats count
        {std::nullopt, AutoPasteSeparator::comma, u"alpha,alpha"},            // a picture: skipped
        {QString(), AutoPasteSeparator::comma, u"alpha,alpha"},               // empty text: skipped
        {QStringLiteral("  "), AutoPasteSeparator::none, u"alpha,alpha  "},   // white space is text
        {QStringLiteral("b\r\nc"), AutoPasteSeparator::newLine, u"alpha,alpha  \nb\r\nc"},
        {QStringLiteral("d"), AutoPasteSeparator::commaSpace, u"alpha,alpha  \nb\r\nc, d"},
    };
    int captured = 0;
    for (const auto &step : steps) {
        // The separator changes after activation and before each poll, so a value kept from
        // activation would give the wrong text from the fifth step on at the latest.
        preferences.setSeparator(step.separator);
        pasteboard.copy(step.copied);
        coordinator.timerFired();
        coordinator.timerFired(); // a change is consumed once
        // Five of the seven copies carry text; the missing and the empty one must not raise the
        // count of captures.
        if (step.copied && !step.copied->isEmpty()) ++captured;
        EXPECT_EQ(note.contents, QString::fromUtf16(step.contents));
        EXPECT_EQ(captures.count(), captured);
    }
    // Fifteen polls were made, one before the loop and two in each step, yet the text was read
    // only for the seven changes.
    EXPECT_EQ(pasteboard.reads, 7); // each change read once, never the unchanged polls
    // Capturing text is not a change of state: only switching on, off or to another note is
    // announced here.
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(AutoPasteCoordinatorTest, AnotherNoteTakesOverWithOneAnnouncement) {
    Note first, second;
    coordinator.activate(first);
    changes.take();
    ASSERT_TRUE(coordinator.activate(second));
    // The first note is told that it is off and the second that it is on, but listeners hear of
    // the switch once, not as a stop and a start.
    EXPECT_EQ(first.states, (QList<bool>{true, false}));
    EXPECT_EQ(second.states, QList<bool>{true});
    EXPECT_EQ(changes.take(), 1);
    EXPECT_TRUE(coordinator.isTarget(&second));

    pasteboard.copy(QStringLiteral("x"));
    coordinator.timerFired();
    EXPECT_EQ(first.contents, QString());
    EXPECT_EQ(second.contents, QStringLiteral("x"));

    // Stopping for a note that is not the target does nothing at all.
    coordinator.deactivate(&first);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(coordinator.isTarget(&second));
    coordinator.deactivate(&second);
    EXPECT_EQ(second.states, (QList<bool>{true, false}));
    EXPECT_EQ(changes.take(), 1);
    EXPECT_EQ(coordinator.target(), nullptr);
    EXPECT_FALSE(coordinator.isPolling());
    // Stopping also drops the baseline, so no old count is left for a later activation to compare
    // with.
    EXPECT_FALSE(coordinator.lastChangeCount());
}

TEST_F(AutoPasteCoordinatorTest, StopWithoutATargetAnnouncesEvenWhenOff) {
    // Without an argument the stop is unconditional. Given a note that is not the target, the same
    // method stays silent.
    coordinator.deactivate();
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(AutoPasteCoordinatorTest, ANoteThatGoesAwayEndsAutoPasteAtTheNextPoll) {
    auto note = std::make_unique<Note>();
    coordinator.activate(*note);
    changes.take();
    // The note is destroyed without a deactivate call. The target reads as null at once, but the
    // announcement and the end of polling come only with the next poll, which must not capture the
    // waiting text.
    note.reset();
    EXPECT_EQ(coordinator.target(), nullptr);
    pasteboard.copy(QStringLiteral("late"));
    coordinator.timerFired();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(captures.count(), 0);
    EXPECT_FALSE(coordinator.isPolling());
}

TEST_F(AutoPasteCoordinatorTest, RefusedAccessAtActivationChangesNothing) {
    Note on, asking;
    coordinator.activate(on);
    changes.take();
    pasteboard.denied = true;
    // A refused activation alerts the note that asked and never marks it active. The note that was
    // already on stays the target and polling goes on.
    EXPECT_FALSE(coordinator.activate(asking));
    EXPECT_EQ(asking.alerts, 1);
    EXPECT_TRUE(asking.states.isEmpty());
    EXPECT_EQ(refusals.count(), 1);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(coordinator.isTarget(&on));
    EXPECT_TRUE(coordinator.isPolling());
}

TEST_F(AutoPasteCoordinatorTest, RefusedAccessWhileOnStopsThenAlerts) {
    Note note;
    coordinator.activate(note);
    changes.take();
    pasteboard.denied = true;
    coordinator.timerFired(); // nothing changed: access is not even asked
    EXPECT_EQ(refusals.count(), 0);

    // Only this new change leads to the access check. The refusal then switches the note off and
    // alerts it once, and the text is never read.
    pasteboard.copy(QStringLiteral("secret?"));
    coordinator.timerFired();
    EXPECT_EQ(note.states, (QList<bool>{true, false}));
    EXPECT_EQ(note.alerts, 1);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(refusals.count(), 1);
    EXPECT_EQ(note.contents, QString());
    EXPECT_EQ(pasteboard.reads, 0);
    EXPECT_FALSE(coordinator.isPolling());
}

TEST_F(AutoPasteCoordinatorTest, ActivatingTheTargetAgainTakesANewBaseline) {
    Note note;
    coordinator.activate(note);
    pasteboard.copy(QStringLiteral("missed"));
    // Activating the same note again moves the baseline past the copy made in between, so the next
    // poll sees no change. The note is told again that it is active, without being switched off
    // first.
    coordinator.activate(note);
    coordinator.timerFired();
    EXPECT_EQ(note.contents, QString());
    EXPECT_EQ(note.states, (QList<bool>{true, true}));
}

} // namespace
