// The Quick Actions pane: the eight actions in order, each with its switch and shortcut.
#include "settings/QuickActionsSettingsPane.h"

#include "preferences/QuickActionPreferences.h"
#include "preferences/QuickActionPresentation.h"
#include "preferences/ShortcutDisplay.h"
#include "settings/QuickActionListModel.h"
#include "settings/QuickActionRowView.h"
#include "settings/QuickActionShortcutRecorder.h"
#include "settings/SettingsLayout.h"
#include "settings/SettingsSwitch.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The rows are widgets laid over the list's items, and the list does not move them when only its
// width changes: they kept the width of the first layout, and the switches and handles at their
// trailing end were cut off. Lays the items, and so the rows, out again on every resize.
class RowWidthFollower final : public QObject {
public:
    // Being a child of the list, the follower cannot outlive the pointer it keeps. It watches the
    // viewport because the items are laid out in that area.
    explicit RowWidthFollower(QListView *list) : QObject(list), m_list(list) {
        list->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Resize && watched == m_list->viewport()) m_list->doItemsLayout();
        // The event is only observed; the viewport still has to handle its own resize.
        return false;
    }

private:
    QListView *m_list;
};

} // namespace

QuickActionsSettingsPane::QuickActionsSettingsPane(QuickActionPreferences &preferences, QWidget *parent)
    : QWidget(parent), m_preferences(preferences), m_model(new QuickActionListModel(preferences, this)),
      m_table(new QListView), m_shortcutValidationLabel(SettingsLayout::noteLabel({})),
      m_moveUpButton(new QPushButton(tr("Move Up"))), m_moveDownButton(new QPushButton(tr("Move Down"))),
      m_restoreShortcutsButton(new QPushButton(tr("Restore Shortcuts"))) {
    m_table->setObjectName(QStringLiteral("Quillet.QuickActionsTable"));
    m_table->setAccessibleName(tr("Quick Actions"));
    m_table->setModel(m_model);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setDragEnabled(true);
    m_table->setAcceptDrops(true);
    m_table->setDropIndicatorShown(true);
    // Drops are limited to reordering within the list, and with overwriting off a drop lands
    // between rows instead of replacing one. The model reports the wish through moveRequested, and
    // moveAction carries it out.
    m_table->setDragDropMode(QAbstractItemView::InternalMove);
    m_table->setDragDropOverwriteMode(false);
    m_table->setDefaultDropAction(Qt::MoveAction);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->viewport()->setAutoFillBackground(false);
    // The highlight is read once, here, and written into the style sheet as a fixed colour. The
    // ARGB form keeps the opacity: 0.22 becomes 38 in hexadecimal, ahead of the red, green and
    // blue digits.
    QColor selection = palette().color(QPalette::Highlight);
    selection.setAlphaF(0.22);
    m_table->setStyleSheet(QStringLiteral("QListView { background: transparent; outline: none; }"
                                          "QListView::item:selected { background: %1; }")
                               .arg(selection.name(QColor::HexArgb)));
    // Both scroll bars are off, so the height has to hold every row. The 8 must follow the number
    // of actions.
    m_table->setFixedHeight(QuickActionRowView::rowHeight * 8);
    // The row views carry the text; the list's own text would show through them.
    m_table->setUniformItemSizes(true);
    // The list owns it as its parent, so no pointer is kept.
    new RowWidthFollower(m_table);

    QPalette red = m_shortcutValidationLabel->palette();
    red.setColor(QPalette::WindowText, QColor(0xff, 0x3b, 0x30));
    m_shortcutValidationLabel->setPalette(red);
    // The label has to draw its text with the role that was just set to red.
    m_shortcutValidationLabel->setForegroundRole(QPalette::WindowText);
    m_shortcutValidationLabel->setObjectName(QStringLiteral("Quillet.ShortcutValidationMessage"));
    m_shortcutValidationLabel->hide();

    auto *buttons = new QWidget;
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(8);
    buttonRow->addWidget(m_moveUpButton);
    buttonRow->addWidget(m_moveDownButton);
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_restoreShortcutsButton);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        SettingsLayout::pane({SettingsLayout::noteLabel(tr("Choose actions and drag to reorder")),
                              SettingsLayout::section({m_table}, {}, 10), m_shortcutValidationLabel, buttons}));

    connect(m_moveUpButton, &QPushButton::clicked, this, &QuickActionsSettingsPane::moveSelectedActionUp);
    connect(m_moveDownButton, &QPushButton::clicked, this, &QuickActionsSettingsPane::moveSelectedActionDown);
    connect(m_restoreShortcutsButton, &QPushButton::clicked, this, &QuickActionsSettingsPane::restoreShortcuts);
    // Queued: a drop finishes in the list before the rows are rebuilt under it.
    connect(m_model, &QuickActionListModel::moveRequested, this, &QuickActionsSettingsPane::moveAction,
            Qt::QueuedConnection);
    // Connected after setModel, because that call gives the list a new selection model and a
    // connection to an earlier one would hear nothing.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &QuickActionsSettingsPane::updateMoveButtons);

    // Becomes null when the pane is destroyed, so a notification delivered after that is dropped.
    QPointer<QuickActionsSettingsPane> self(this);
    // Listens to this store alone. Changes made in a row therefore come back here and rebuild the
    // rows from what the store holds.
    m_observer =
        NotificationCenter::defaultCenter().observe(QuickActionPreferences::didChangeNotification(), &m_preferences,
                                                    NotificationDelivery::MainQueue, [self](const Notification &) {
                                                        if (!self) return;
                                                        self->reload();
                                                        self->updateMoveButtons();
                                                    });
    // The first fill comes last, when the model, the list and the buttons are all in place.
    reload();
    updateMoveButtons();
}

// Null when no row view has been set for that index.
QuickActionRowView *QuickActionsSettingsPane::rowView(int row) const {
    return qobject_cast<QuickActionRowView *>(m_table->indexWidget(m_model->index(row)));
}

void QuickActionsSettingsPane::reload() {
    // The selected row stays selected, so Move Up can be pressed again after the store's
    // notification has rebuilt the rows.
    const int selected = selectedRow();
    m_model->reload();
    // The list takes ownership of each view and disposes of the one it replaces, so pointers to
    // row views, switches or recorders must not be kept across a reload.
    for (int row = 0; row < m_model->rowCount(); ++row) m_table->setIndexWidget(m_model->index(row), makeRowView(row));
    // Skipped when nothing was selected, or when the old number lies past the end of the new list.
    if (selected >= 0 && selected < m_model->rowCount()) selectRow(selected);
}

// The row must be one the model has, because its action is dereferenced without a check. The view
// is returned without a parent, for the list to adopt.
QuickActionRowView *QuickActionsSettingsPane::makeRowView(int row) {
    const QuickActionIdentifier action = *m_model->action(row);
    auto *view = new QuickActionRowView(action);
    // The last row has nothing below it to be separated from; with eight rows that is row 7.
    view->setSeparatorHidden(row == m_model->rowCount() - 1);

    SettingsSwitch *visibility = view->visibilitySwitch();
    // Set before the signal is connected, so loading the stored state does not write it back.
    visibility->setChecked(m_preferences.isEnabled(action));
    QPointer<QuickActionsSettingsPane> self(this);
    // Captures the action and not the row number, which would point at another action after a
    // reorder.
    connect(visibility, &SettingsSwitch::toggled, this, [self, action](bool on) {
        if (!self) return;
        self->m_preferences.setEnabled(on, action);
    });

    QuickActionShortcutRecorder *recorder = view->shortcutRecorder();
    recorder->setShortcut(m_preferences.shortcut(action));
    if (action == QuickActionIdentifier::newDocument) {
        // A disabled recorder refuses to start, so this shortcut can be read but not changed. The
        // tooltip below relies on the action having a default shortcut.
        recorder->setEnabled(false);
        const std::optional<QuickActionShortcut> fixed = QuickActionPreferences::defaultShortcut(action);
        recorder->setToolTip(tr("New Document always uses ") + ShortcutDisplay::displayString(*fixed) + u'.');
    }
    recorder->setCommitHandler(
        [self, action](const std::optional<QuickActionShortcut> &shortcut) -> std::optional<QString> {
            // An empty answer means accepted, so the recorder finishes normally even when the pane
            // is gone.
            if (!self) return std::nullopt;
            std::optional<QString> message = self->m_preferences.setShortcut(shortcut, action);
            // Only success is handled here. A message goes back to the recorder, which rejects the
            // candidate and hands the text to the handler below.
            if (!message) self->hideValidationMessage();
            return message;
        });
    // Keys that form no shortcut and candidates refused by the store both arrive here, so there is
    // one place that shows a message.
    recorder->setInvalidShortcutHandler([self](const QString &message) {
        if (self) self->showValidationMessage(message);
    });
    return view;
}

// Single selection makes the first entry the only one; -1 stands for none, and the callers test
// for it.
int QuickActionsSettingsPane::selectedRow() const {
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void QuickActionsSettingsPane::selectRow(int row) {
    const QModelIndex index = m_model->index(row);
    // Selects first, then moves the current index with NoUpdate, so keyboard navigation continues
    // from this row without the selection being changed a second time.
    m_table->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    m_table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void QuickActionsSettingsPane::updateMoveButtons() {
    const int row = selectedRow();
    // With eight rows, row 0 allows only Down, row 7 only Up, and -1 neither.
    m_moveUpButton->setEnabled(row > 0);
    m_moveDownButton->setEnabled(row >= 0 && row + 1 < m_model->rowCount());
}

void QuickActionsSettingsPane::moveSelectedActionUp() {
    const int row = selectedRow();
    // Tested again here because the method can also be called without the button, whose enabled
    // state would otherwise be the only guard.
    if (row > 0) moveAction(row, row - 1);
}

void QuickActionsSettingsPane::moveSelectedActionDown() {
    const int row = selectedRow();
    if (row >= 0 && row + 1 < m_model->rowCount()) moveAction(row, row + 1);
}

void QuickActionsSettingsPane::moveAction(int from, int to) {
    m_preferences.moveAction(from, to);
    // Rebuilds at once instead of waiting for the notification, so the new order is in place when
    // the target row is selected. This reload first restores the old row number, which selectRow
    // then replaces.
    reload();
    const int count = m_model->rowCount();
    // Keeps the target inside the list: with eight rows, a target of 8 selects row 7.
    if (count > 0) selectRow(std::clamp(to, 0, count - 1));
    updateMoveButtons();
}

void QuickActionsSettingsPane::restoreShortcuts() {
    m_preferences.restoreDefaultShortcuts();
    // A message about an earlier refused shortcut would be out of date once the defaults are back.
    hideValidationMessage();
    reload();
}

void QuickActionsSettingsPane::showValidationMessage(const QString &message) {
    m_shortcutValidationLabel->setText(message);
    m_shortcutValidationLabel->show();
}

void QuickActionsSettingsPane::hideValidationMessage() {
    // The text is cleared as well as hidden, so an old message is not left in the label.
    m_shortcutValidationLabel->clear();
    m_shortcutValidationLabel->hide();
}
