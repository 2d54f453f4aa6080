// The Quick Actions pane: the eight actions in order, each with its switch and shortcut; rows are
// reordered by dragging or with Move Up / Move Down; the default shortcuts can be restored.
#pragma once

#include "platform/core/NotificationCenter.h"

#include <QWidget>

class QLabel;
class QListView;
class QPushButton;
class QuickActionListModel;
class QuickActionPreferences;
class QuickActionRowView;

class QuickActionsSettingsPane final : public QWidget {
    Q_OBJECT
public:
    explicit QuickActionsSettingsPane(QuickActionPreferences &preferences, QWidget *parent = nullptr);

    // Rebuilds the rows from the store, keeping the selected row number.
    void reload();
    void updateMoveButtons();

    void moveSelectedActionUp();
    void moveSelectedActionDown();
    void restoreShortcuts();
    // Moves the action at `from` to `to` and selects it there.
    void moveAction(int from, int to);
    int selectedRow() const;
    void selectRow(int row);

    QListView *quickActionsTable() const { return m_table; }
    QuickActionListModel *model() const { return m_model; }
    QuickActionRowView *rowView(int row) const;
    QPushButton *moveUpButton() const { return m_moveUpButton; }
    QPushButton *moveDownButton() const { return m_moveDownButton; }
    QPushButton *restoreShortcutsButton() const { return m_restoreShortcutsButton; }
    QLabel *shortcutValidationLabel() const { return m_shortcutValidationLabel; }

private:
    QuickActionRowView *makeRowView(int row);
    void showValidationMessage(const QString &message);
    void hideValidationMessage();

    QuickActionPreferences &m_preferences;
    QuickActionListModel *m_model;
    QListView *m_table;
    QLabel *m_shortcutValidationLabel;
    QPushButton *m_moveUpButton;
    QPushButton *m_moveDownButton;
    QPushButton *m_restoreShortcutsButton;
    ObserverToken m_observer;
};
