// The shortcut recorder: how recording starts and ends, what each key does, the commit handler's
// verdict, and that the application's own shortcuts never fire while it records.
#include "settings/QuickActionShortcutRecorder.h"

#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using Shortcut = std::optional<QuickActionShortcut>;

// A recorder and a line edit share an active window, and key presses are followed from the widget
// to the two handlers. A usable key becomes a candidate for the commit handler; an accepted one is
// stored and ends recording, while a rejected one sends its message to the invalid-shortcut
// handler and recording goes on. The fixture collects candidates and messages, so a test can tell
// which stage a key reached. GoogleTest builds a new fixture for each test, so both lists start
// empty.
class RecorderTest : public ::testing::Test {
protected:
    RecorderTest() {
        auto *layout = new QVBoxLayout(&window);
        recorder = new QuickActionShortcutRecorder(&window);
        other = new QLineEdit(&window);
        layout->addWidget(recorder);
        layout->addWidget(other);
        // Returned text rejects the candidate and nullopt accepts it. An empty candidate stands
        // for removal and has no modifiers to ask about, so it is tested before hasCommand() and
        // accepted.
        recorder->setCommitHandler([this](const Shortcut &candidate) -> std::optional<QString> {
            candidates.append(candidate);
            if (candidate && !candidate->hasCommand()) return QStringLiteral("Shortcuts must include the Ctrl key.");
            return std::nullopt;
        });
        recorder->setInvalidShortcutHandler([this](const QString &message) { messages.append(message); });
        window.show();
        window.activateWindow();
        // Focus changes end a recording, and a widget has keyboard focus only while its window is
        // active, so the tests must not begin earlier.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // A failed ASSERT returns from this helper alone; the calling test records the failure and
    // carries on.
    void startByClick() {
        QTest::mouseClick(recorder, Qt::LeftButton);
        ASSERT_TRUE(recorder->isRecording());
    }

    QWidget window;
    QuickActionShortcutRecorder *recorder;
    QLineEdit *other;
    QList<Shortcut> candidates;
    QStringList messages;
};

TEST_F(RecorderTest, ARejectedKeyKeepsRecordingAndAnAcceptedOneEndsIt) {
    // A shortcut is stored beforehand so that the test can see whether the rejection leaves it
    // alone.
    recorder->setShortcut(QuickActionShortcut::make(QStringLiteral("k"), QuickActionModifier::command));
    startByClick();
    EXPECT_EQ(recorder->displayText(), QStringLiteral("Type Shortcut"));
    EXPECT_EQ(recorder->accessibleValue(), QStringLiteral("Type a shortcut"));

    QTest::keyClick(recorder, Qt::Key_Control, Qt::ControlModifier); // a modifier alone is no key
    EXPECT_TRUE(candidates.isEmpty());
    EXPECT_TRUE(messages.isEmpty());

    QTest::keyClick(recorder, Qt::Key_C);
    ASSERT_EQ(candidates.size(), 1);
    // The candidate holds the lower-case letter and no modifiers, and it is passed on as it is.
    // Requiring Ctrl is the commit handler's rule here, not the recorder's.
    EXPECT_EQ(candidates[0], QuickActionShortcut::make(QStringLiteral("c"), {}));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Shortcuts must include the Ctrl key.")});
    EXPECT_TRUE(recorder->isRecording());
    EXPECT_EQ(recorder->shortcut(), QuickActionShortcut::make(QStringLiteral("k"), QuickActionModifier::command));

    // Qt's Control arrives as command and Alt as option, and the display turns them back into
    // Ctrl+Alt+1. Recording is still on after the rejection, so no new click is needed.
    QTest::keyClick(recorder, Qt::Key_1, Qt::ControlModifier | Qt::AltModifier);
    const Shortcut expected =
        QuickActionShortcut::make(QStringLiteral("1"), QuickActionModifier::command | QuickActionModifier::option);
    EXPECT_EQ(recorder->shortcut(), expected);
    EXPECT_FALSE(recorder->isRecording());
    // Acceptance gives up the focus too, so the keys typed next no longer go to the recorder.
    EXPECT_FALSE(recorder->hasFocus());
    EXPECT_EQ(recorder->displayText(), QStringLiteral("Ctrl+Alt+1"));
    EXPECT_EQ(recorder->accessibleValue(), QStringLiteral("Ctrl+Alt+1"));
}

TEST_F(RecorderTest, EscapeCancelsAndDeleteRemoves) {
    const Shortcut before = QuickActionShortcut::make(QStringLiteral("k"), QuickActionModifier::command);
    recorder->setShortcut(before);
    startByClick();
    QTest::keyClick(recorder, Qt::Key_Escape);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(recorder->shortcut(), before);
    // Escape does not reach the commit handler: there is no candidate to judge, and the stored
    // shortcut stays.
    EXPECT_TRUE(candidates.isEmpty());

    for (Qt::Key removal : {Qt::Key_Backspace, Qt::Key_Delete}) {
        // The shortcut is put back on each pass, because the pass before has removed it.
        recorder->setShortcut(before);
        startByClick();
        QTest::keyClick(recorder, removal);
        EXPECT_EQ(recorder->shortcut(), std::nullopt);
        EXPECT_FALSE(recorder->isRecording());
        EXPECT_EQ(recorder->displayText(), QStringLiteral("None"));
        EXPECT_EQ(recorder->accessibleValue(), QStringLiteral("Unassigned"));
    }
    // Removal also goes through the commit handler, as an empty candidate, once for each of the
    // two keys.
    EXPECT_EQ(candidates, (QList<Shortcut>{std::nullopt, std::nullopt}));
}

TEST_F(RecorderTest, AKeyWithoutACharacterIsExplained) {
    startByClick();
    QTest::keyClick(recorder, Qt::Key_F5, Qt::ControlModifier);
    // A dead key carries no text, so the event is built by hand with an empty string. sendEvent()
    // delivers it before returning, so the message can be checked right away.
    QKeyEvent dead(QEvent::KeyPress, Qt::Key_Dead_Acute, Qt::ControlModifier, QString());
    QApplication::sendEvent(recorder, &dead);
    // The text differs from the one the fixture's commit handler returns: the recorder itself
    // explains keys that have no character.
    EXPECT_EQ(messages, QStringList(2, QStringLiteral("Press Ctrl plus one letter, number, or punctuation key.")));
    EXPECT_TRUE(recorder->isRecording());
    // The symbolic style calls the modifier Command where the text above says Ctrl.
    EXPECT_EQ(QuickActionShortcutRecorder::invalidKeyMessage(ShortcutDisplayStyle::symbolic),
              QStringLiteral("Press Command plus one letter, number, or punctuation key."));
}

TEST_F(RecorderTest, StartsFromSpaceReturnAndAccessibilityButNotWhenDisabled) {
    recorder->setFocus();
    // Space starts recording only without Shift.
    QTest::keyClick(recorder, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_FALSE(recorder->isRecording());
    QTest::keyClick(recorder, Qt::Key_Space);
    EXPECT_TRUE(recorder->isRecording());
    // Recording is stopped between the attempts, otherwise the next check would pass on the state
    // left by the last one.
    recorder->stopRecording();
    QTest::keyClick(recorder, Qt::Key_Return);
    EXPECT_TRUE(recorder->isRecording());
    recorder->stopRecording();

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(recorder);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Quick Action Shortcut"));
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("Unassigned"));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(recorder->isRecording());
    recorder->stopRecording();
    recorder->setAccessibleName(QStringLiteral("Shortcut for Copy Note"));
    // The interface was fetched before the name was set, so the name has to be read at the time of
    // asking. Until a caller sets one, the general name applies.
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Shortcut for Copy Note"));

    recorder->setEnabled(false);
    QTest::mouseClick(recorder, Qt::LeftButton);
    EXPECT_FALSE(recorder->isRecording());
    // A direct call is refused as well, and the result tells the caller so.
    EXPECT_FALSE(recorder->startRecording());
}

TEST_F(RecorderTest, LosingTheKeysEndsRecording) {
    startByClick();
    // The line edit takes the focus, so further keys would go there; a recorder still waiting for
    // them would be stuck.
    other->setFocus();
    EXPECT_FALSE(recorder->isRecording());
    startByClick();
    recorder->hide();
    EXPECT_FALSE(recorder->isRecording());
}

TEST_F(RecorderTest, TheApplicationsShortcutsWaitWhileRecording) {
    QAction pin(&window);
    pin.setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    // With this context the action fires whichever of the application's windows is active, so it
    // competes with the recorder for the same keys.
    pin.setShortcutContext(Qt::ApplicationShortcut);
    window.addAction(&pin);
    QSignalSpy triggered(&pin, &QAction::triggered);

    startByClick();
    // The key goes to the window and not to the widget, so it passes through Qt's shortcut
    // handling first, as real typing does. Sent straight to the recorder, it could not show
    // whether the action is held back.
    QTest::keyClick(window.windowHandle(), Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(triggered.count(), 0);
    EXPECT_EQ(recorder->shortcut(), QuickActionShortcut::make(QStringLiteral("p"), QuickActionModifier::command |
                                                                                       QuickActionModifier::option));

    // The accepted shortcut has ended the recording, so the same keys trigger the action again.
    QTest::keyClick(window.windowHandle(), Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(triggered.count(), 1);

    // Tab is a candidate too, not a move to the next field.
    startByClick();
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(recorder->isRecording());
    EXPECT_TRUE(recorder->hasFocus());
}

TEST(QuickActionShortcutRecorder, KeepsItsFixedSize) {
    QuickActionShortcutRecorder recorder;
    EXPECT_EQ(recorder.sizeHint().height(), 22);
    // The width is a lower bound while the height is exact.
    EXPECT_GE(recorder.sizeHint().width(), 76);
}

} // namespace

namespace {

// Pixels of the text colour's ink inside the field, away from its border.
int inkPixels(const QImage &image, const QColor &background) {
    // A margin of 3 pixels is skipped on each side, so a field of 160 by 22 is searched over 154
    // by 16 pixels. Any difference from the background counts, blended edges included, and an
    // image no more than 6 pixels wide or high gives 0.
    int ink = 0;
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            if (image.pixelColor(x, y) != background) ++ink;
    return ink;
}

// This draws a reference apart from the widget, with the recorder's size, font and base colour and
// the text centred between insets of 4 pixels. Its ink can then be compared with what the recorder
// paints for the same text.
int inkOfText(const QuickActionShortcutRecorder &recorder, const QString &text) {
    QImage image(recorder.size(), QImage::Format_ARGB32);
    const QColor background = recorder.palette().color(QPalette::Base);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(recorder.font());
    painter.setPen(recorder.palette().color(QPalette::PlaceholderText));
    painter.drawText(QRect(4, 0, recorder.width() - 8, recorder.height()), Qt::AlignCenter | Qt::TextSingleLine, text);
    // The painter is ended before the image is read, so the drawing is complete.
    painter.end();
    return inkPixels(image, background);
}

} // namespace

TEST(QuickActionShortcutRecorder, ShowsAShortcutThatFitsWithoutEliding) {
    QuickActionShortcutRecorder recorder;
    recorder.setFixedSize(160, 22);
    for (const char *key : {"t", "a", "c", "p", "w", "1"}) {
        const auto shortcut = QuickActionShortcut::make(QString::fromLatin1(key), QuickActionModifier::command);
        recorder.setShortcut(shortcut);
        const QString text = recorder.displayText();
        // The 8 pixels are the two insets of 4. A text too wide for the field would be shortened
        // rightly and would prove nothing.
        ASSERT_LT(recorder.fontMetrics().horizontalAdvance(text) + 8, recorder.width()) << key;
        QImage drawn(recorder.size(), QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        recorder.render(&drawn);
        const int ink = inkPixels(drawn, recorder.palette().color(QPalette::Base));
        const int full = inkOfText(recorder, text);
        // One pixel less than the text needs forces an ellipsis, which gives the ink of a text
        // shortened without need.
        const int elided =
            inkOfText(recorder, recorder.fontMetrics().elidedText(text, Qt::ElideRight,
                                                                  recorder.fontMetrics().horizontalAdvance(text) - 1));
        // The drawn ink has to lie nearer to the full text than to the shortened one; an exact
        // match is not required. With 200 for full and 150 for elided, 190 passes (10 against 40)
        // and 160 fails (40 against 10).
        EXPECT_LT(std::abs(ink - full), std::abs(ink - elided)) << key;
    }
}
