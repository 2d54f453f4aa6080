// The contents of one panel row: the note's title and, for open notes, its Auto Paste and pin switches.
#pragma once

#include "menubar/MenuBarPanelRow.h"

#include <QWidget>
#include <functional>
#include <optional>

// Shows one panel row as a title button and two switches, and turns what is done with them into
// calls of a single handler. configure brings in the row's data; openDocument, toggleAutoPaste and
// togglePin then each go through report with their own action. The handler's type takes a row id
// beside the action, so the same handler can serve several rows.
class PanelTextButton;
class QuickActionPreferences;
class TitlebarActionButton;

class MenuBarPanelRowView final : public QWidget {
    Q_OBJECT
public:
    using ActionHandler = std::function<void(const MenuBarPanelRowId &, MenuBarPanelAction)>;

    explicit MenuBarPanelRowView(QWidget *parent = nullptr);

    void configure(const MenuBarPanelRow &row, MenuBarPanelMode mode, const QuickActionPreferences &shortcuts);
    void setColumnWidths(int autoPasteWidth, int pinWidth);
    // Replaces the former handler; the view holds one at a time.
    void setActionHandler(ActionHandler handler) { m_onAction = std::move(handler); }

    // Empty in a new view, so test it before reading. The reference is good only while the view
    // lives.
    const std::optional<MenuBarPanelRow> &row() const { return m_row; }
    PanelTextButton *titleButton() const { return m_titleButton; }
    TitlebarActionButton *autoPasteButton() const { return m_autoPasteButton; }
    TitlebarActionButton *pinButton() const { return m_pinButton; }
    // The button of a keyboard column: 0 title, 1 Auto Paste, 2 pin.
    QWidget *columnButton(int column) const;

    void openDocument() { report(MenuBarPanelAction::open); }
    void toggleAutoPaste() { report(MenuBarPanelAction::autoPaste); }
    void togglePin() { report(MenuBarPanelAction::pin); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void report(MenuBarPanelAction action);
    void layoutButtons();

    PanelTextButton *m_titleButton;
    TitlebarActionButton *m_autoPasteButton;
    TitlebarActionButton *m_pinButton;
    int m_autoPasteColumnWidth = 76;
    int m_pinColumnWidth = 44;
    std::optional<MenuBarPanelRow> m_row;
    ActionHandler m_onAction;
};
