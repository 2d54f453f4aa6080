// The Quick Actions pane: reordering by drop and by buttons, switches, shortcuts and their messages.
#include "platform/core/UserDefaults.h"
#include "preferences/QuickActionPreferences.h"
#include "preferences/QuickActionPresentation.h"
#include "preferences/ShortcutDisplay.h"
#include "settings/QuickActionListModel.h"
#include "settings/QuickActionRowView.h"
#include "settings/QuickActionShortcutRecorder.h"
#include "settings/QuickActionsSettingsPane.h"
#include "settings/SettingsSwitch.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Action = QuickActionIdentifier;

// A drag carries a row number as text, the list model turns the drop into a request to move, and
// the pane applies it to the preferences and keeps the moved row selected. This helper builds such
// drag data by hand, with another type where a refusal is wanted. The pane tests act through the
// controls and compare the rows with the store. A change in the store rebuilds the rows through a
// notification, so tests run the event loop before looking at rows again.
std::unique_ptr<QMimeData> dragged(const QByteArray &row, const QString &type = QuickActionListModel::dragMimeType) {
    auto data = std::make_unique<QMimeData>();
    data->setData(type, row);
    return data;
}

TEST(QuickActionListModel, DropPositionsAndDraggedRowParsing) {
    // Dropped above row 3, row 0 lands at 2; dropped above row 0, row 5 lands at 0.
    EXPECT_EQ(QuickActionListModel::destinationRow(0, 3), 2);
    EXPECT_EQ(QuickActionListModel::destinationRow(5, 0), 0);
    // 8 is the gap below the last of eight rows. Taking row 2 out moves that gap up by one, so the
    // row lands at 7; a target above the source needs no such step.
    EXPECT_EQ(QuickActionListModel::destinationRow(2, 8), 7);
    EXPECT_EQ(QuickActionListModel::destinationRow(4, 4), 4);

    EXPECT_EQ(QuickActionListModel::draggedRow(dragged("3").get()), 3);
    EXPECT_EQ(QuickActionListModel::draggedRow(dragged("+3").get()), 3);
    // Parsing accepts a sign and does not judge the range, so a negative row comes through as a
    // number.
    EXPECT_EQ(QuickActionListModel::draggedRow(dragged("-1").get()), -1);
    // Text has to be a plain decimal integer: empty text, a leading space, a fraction and a hex
    // prefix are refused. The last entry is above 2147483647 and would overflow an int.
    for (const char *bad : {"", "abc", "3.0", " 3", "0x3", "99999999999"})
        EXPECT_FALSE(QuickActionListModel::draggedRow(dragged(bad).get())) << bad;
    // A readable number is not enough; it has to be stored under the model's own type.
    EXPECT_FALSE(QuickActionListModel::draggedRow(dragged("3", QStringLiteral("text/plain")).get()));
    EXPECT_FALSE(QuickActionListModel::draggedRow(nullptr));
}

TEST(QuickActionListModel, DragCarriesTheRowAndDropsAskForTheMove) {
    UserDefaults defaults;
    QuickActionPreferences preferences(defaults);
    QuickActionListModel model(preferences);
    QSignalSpy moves(&model, &QuickActionListModel::moveRequested);

    // QAbstractItemModel::mimeData() leaves the returned object to the caller, hence the
    // unique_ptr.
    std::unique_ptr<QMimeData> data(model.mimeData({model.index(0)}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data(QuickActionListModel::dragMimeType), QByteArray("0"));
    // The rows run from 0 to 7, so index(8) is invalid and there is nothing to drag.
    EXPECT_FALSE(model.mimeData({model.index(8)}));

    // The invalid parent means the list itself, and 3 is the gap above row 3. Row 0 is taken out
    // first, so the request below is for 2 and not 3.
    EXPECT_TRUE(model.dropMimeData(data.get(), Qt::MoveAction, 3, 0, {}));
    EXPECT_TRUE(model.dropMimeData(dragged("5").get(), Qt::MoveAction, 0, 0, {}));
    // Below the last row.
    EXPECT_TRUE(model.dropMimeData(dragged("1").get(), Qt::MoveAction, -1, -1, {}));
    ASSERT_EQ(moves.size(), 3);
    EXPECT_EQ(moves[0], (QList<QVariant>{0, 2}));
    EXPECT_EQ(moves[1], (QList<QVariant>{5, 0}));
    // Row -1 without a parent counts as the gap after the last row: 8, less one for the row taken
    // out above it, gives 7.
    EXPECT_EQ(moves[2], (QList<QVariant>{1, 7}));

    // Foreign data, a copy, a drop onto a row and an unreadable row number are refused.
    EXPECT_FALSE(model.dropMimeData(dragged("1", QStringLiteral("text/plain")).get(), Qt::MoveAction, 2, 0, {}));
    EXPECT_FALSE(model.dropMimeData(dragged("1").get(), Qt::CopyAction, 2, 0, {}));
    // A valid parent index means the drop landed on an item and not between two, so it names no
    // gap.
    EXPECT_FALSE(model.dropMimeData(dragged("1").get(), Qt::MoveAction, -1, -1, model.index(2)));
    EXPECT_FALSE(model.dropMimeData(dragged("one").get(), Qt::MoveAction, 2, 0, {}));
    // Refused drops must not emit a request either; the return value alone would not show that.
    EXPECT_EQ(moves.size(), 3);
}

class QuickActionsPaneTest : public ::testing::Test {
protected:
    QuickActionsPaneTest() {
        pane.show();
        testsupport::spinEventLoop();
    }

    // The row is looked up in the store's present order on each call, so it follows an action that
    // has moved.
    QuickActionRowView *row(Action action) const {
        return pane.rowView(int(preferences.orderedActions().indexOf(action)));
    }
    QLabel *message() const { return pane.shortcutValidationLabel(); }
    // isVisibleTo() asks whether the label would show if the pane did, so the answer depends on
    // the label's own state and not on the pane being on screen.
    bool messageShown() const { return message()->isVisibleTo(&pane); }

    // The order of these three members matters: the preferences are built on the defaults and the
    // pane on the preferences, and destruction runs the other way round.
    UserDefaults defaults;
    QuickActionPreferences preferences{defaults};
    QuickActionsSettingsPane pane{preferences};
};

TEST_F(QuickActionsPaneTest, ADropMovesTheActionAndSelectsIt) {
    const QList<Action> before = preferences.orderedActions();
    ASSERT_TRUE(pane.model()->dropMimeData(dragged("0").get(), Qt::MoveAction, 3, 0, {}));
    // The store may change only after dropMimeData() has returned, so the test waits for a new
    // order. If none comes, the checks below fail.
    testsupport::runUntil([&] { return preferences.orderedActions() != before; });
    testsupport::spinEventLoop();
    EXPECT_EQ(preferences.orderedActions()[2], before[0]);
    EXPECT_EQ(pane.selectedRow(), 2);
    EXPECT_EQ(pane.rowView(2)->action(), before[0]);

    const QList<Action> middle = preferences.orderedActions();
    ASSERT_TRUE(pane.model()->dropMimeData(dragged("5").get(), Qt::MoveAction, 0, 0, {}));
    testsupport::runUntil([&] { return preferences.orderedActions() != middle; });
    // Nothing has to be subtracted for an upward move: row 5 dropped at gap 0 lands at 0, and the
    // selection goes with it.
    EXPECT_EQ(preferences.orderedActions()[0], middle[5]);
    EXPECT_EQ(pane.selectedRow(), 0);
}

TEST_F(QuickActionsPaneTest, MoveButtonsFollowTheSelection) {
    // With no row selected there is nothing to move, so both buttons are off. At either end, just
    // the button that leads away from it is on.
    EXPECT_FALSE(pane.moveUpButton()->isEnabled());
    EXPECT_FALSE(pane.moveDownButton()->isEnabled());
    pane.selectRow(0);
    EXPECT_FALSE(pane.moveUpButton()->isEnabled());
    EXPECT_TRUE(pane.moveDownButton()->isEnabled());
    pane.selectRow(7);
    EXPECT_TRUE(pane.moveUpButton()->isEnabled());
    EXPECT_FALSE(pane.moveDownButton()->isEnabled());

    const QList<Action> before = preferences.orderedActions();
    pane.moveUpButton()->click();
    // The row goes from 7 to 6, and the button that was off at the bottom comes on without a new
    // selection.
    EXPECT_EQ(preferences.orderedActions()[6], before[7]);
    EXPECT_EQ(pane.selectedRow(), 6);
    EXPECT_TRUE(pane.moveDownButton()->isEnabled());
    pane.moveDownButton()->click();
    // A step down undoes the step up completely, so the whole order can be compared and not just
    // one row.
    EXPECT_EQ(preferences.orderedActions(), before);
    EXPECT_EQ(pane.selectedRow(), 7);
    EXPECT_FALSE(pane.moveDownButton()->isEnabled());

    // The store's notification rebuilds the rows; the moved row stays selected for the next press.
    pane.moveUpButton()->click();
    testsupport::spinEventLoop();
    EXPECT_EQ(pane.selectedRow(), 6);
    pane.moveUpButton()->click();
    testsupport::spinEventLoop();
    EXPECT_EQ(pane.selectedRow(), 5);
    EXPECT_EQ(preferences.orderedActions()[5], before[7]);

    pane.quickActionsTable()->clearSelection();
    EXPECT_FALSE(pane.moveUpButton()->isEnabled());
    EXPECT_FALSE(pane.moveDownButton()->isEnabled());
}

TEST_F(QuickActionsPaneTest, RowsShowTheStoreAndNameTheirControls) {
    EXPECT_EQ(pane.quickActionsTable()->accessibleName(), QStringLiteral("Quick Actions"));
    EXPECT_EQ(pane.model()->rowCount(), 8);
    QuickActionRowView *copy = row(Action::copy);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->shortcutRecorder()->accessibleName(), QStringLiteral("Shortcut for Copy"));
    EXPECT_EQ(copy->shortcutRecorder()->shortcut(), preferences.shortcut(Action::copy));
    EXPECT_EQ(copy->visibilitySwitch()->accessibleName(), QStringLiteral("Show Copy in document windows"));
    EXPECT_TRUE(copy->visibilitySwitch()->isChecked());
    // The options action is off in fresh preferences while copy is on, so the switches have to
    // reflect the store and not a common default.
    EXPECT_FALSE(row(Action::options)->visibilitySwitch()->isChecked());

    QuickActionShortcutRecorder *fixed = row(Action::newDocument)->shortcutRecorder();
    EXPECT_FALSE(fixed->isEnabled());
    // This shortcut cannot be changed, so the tooltip is compared with the default in the form
    // ShortcutDisplay gives it.
    const QString ctrlN = ShortcutDisplay::displayString(*QuickActionPreferences::defaultShortcut(Action::newDocument));
    EXPECT_EQ(fixed->toolTip(), QStringLiteral("New Document always uses ") + ctrlN + u'.');
    EXPECT_TRUE(copy->shortcutRecorder()->toolTip().isEmpty());
}

// The rows are widgets over the list's items: when the pane narrows they must narrow with it, or
// the switches and handles at their trailing end are cut off out of reach.
TEST_F(QuickActionsPaneTest, RowsFollowTheListWhenThePaneNarrows) {
    // The pane is made wide and laid out first, so that the second resize is a real narrowing and
    // the rows have a larger width to give up.
    pane.resize(900, pane.height());
    testsupport::spinEventLoop();
    pane.resize(520, pane.height());
    testsupport::spinEventLoop();
    const QWidget *viewport = pane.quickActionsTable()->viewport();
    // The rows whose switch lies outside the list, with where it lies.
    const auto cutOff = [&] {
        // Text is collected in place of a plain yes or no, so a failure names the rows and their
        // positions.
        QStringList rows;
        for (int index = 0; index < pane.model()->rowCount(); ++index) {
            const SettingsSwitch *visibility = pane.rowView(index)->visibilitySwitch();
            // The switch's corner is mapped into the viewport, and the whole rectangle has to fit.
            // A switch 40 wide at 480 in a viewport of 500 would end at 520 and be reported as
            // "480+40".
            const QRect inList(visibility->mapTo(viewport, QPoint()), visibility->size());
            if (!viewport->rect().contains(inList))
                rows << QStringLiteral("row %1 at %2+%3").arg(index).arg(inList.x()).arg(inList.width());
        }
        return rows;
    };
    // The list lays its items out again a moment after a resize.
    EXPECT_TRUE(testsupport::runUntil([&] { return cutOff().isEmpty(); }, 2000))
        << cutOff().join(QStringLiteral(", ")).toStdString() << " in a list " << viewport->width() << " wide";
}

TEST_F(QuickActionsPaneTest, SwitchingAnActionOffKeepsItsRow) {
    const QList<Action> before = preferences.orderedActions();
    row(Action::copy)->visibilitySwitch()->click();
    EXPECT_FALSE(preferences.isEnabled(Action::copy));
    testsupport::spinEventLoop();
    // The switch changes whether the action is shown, not its place: the order still holds it, so
    // it can be switched on again where it was.
    EXPECT_EQ(preferences.orderedActions(), before);
    EXPECT_FALSE(row(Action::copy)->visibilitySwitch()->isChecked());
}

TEST_F(QuickActionsPaneTest, AReservedShortcutIsShownInRedAndAnAcceptedOneHidesIt) {
    // The old shortcut is kept to show that the refused key leaves the store as it was.
    const std::optional<QuickActionShortcut> old = preferences.shortcut(Action::pin);
    QuickActionShortcutRecorder *recorder = row(Action::pin)->shortcutRecorder();
    ASSERT_TRUE(recorder->startRecording());
    // Ctrl+C has the required modifier, so it is refused for being reserved and not for its form.
    QTest::keyClick(recorder, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(messageShown());
    EXPECT_EQ(message()->text(), QStringLiteral("This shortcut is reserved for Copy selected text."));
    EXPECT_EQ(preferences.shortcut(Action::pin), old);

    // The refusal left the recorder recording, so the second key needs no new start.
    QTest::keyClick(recorder, Qt::Key_1, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(
        preferences.shortcut(Action::pin),
        QuickActionShortcut::make(QStringLiteral("1"), QuickActionModifier::command | QuickActionModifier::option));
    EXPECT_FALSE(messageShown());
    // The text is cleared as well as hidden, so the old message cannot reappear with the label.
    EXPECT_TRUE(message()->text().isEmpty());
}

TEST_F(QuickActionsPaneTest, RestoreShortcutsHidesTheMessageAndShowsTheDefaults) {
    // A false result means that the store accepted the change. Passing nullopt removes the
    // shortcut, which gives the restore something to bring back.
    ASSERT_FALSE(preferences.setShortcut(std::nullopt, Action::copy));
    testsupport::spinEventLoop();
    EXPECT_FALSE(row(Action::copy)->shortcutRecorder()->shortcut());
    QuickActionShortcutRecorder *recorder = row(Action::pin)->shortcutRecorder();
    ASSERT_TRUE(recorder->startRecording());
    QTest::keyClick(recorder, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(messageShown());

    // Two things are undone at once: the removed shortcut of copy and the message left by the
    // refused key on pin.
    pane.restoreShortcutsButton()->click();
    EXPECT_FALSE(messageShown());
    // The row is looked up anew and compared apart from the store, so a restore that left the
    // display behind would show.
    EXPECT_EQ(row(Action::copy)->shortcutRecorder()->shortcut(), QuickActionPreferences::defaultShortcut(Action::copy));
    EXPECT_EQ(preferences.shortcut(Action::copy), QuickActionPreferences::defaultShortcut(Action::copy));
}

} // namespace
