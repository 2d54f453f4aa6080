// The tray's document panel: builds and lays it out, keeps its rows, turns clicks and keys into
// callbacks, and closes it for good when the person turns to something else.
#pragma once

#include "menubar/MenuBarPanelRow.h"
#include "platform/core/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

class MenuBarPanel;
class MenuBarPanelRowView;
class PanelCommandButton;
class PanelRootView;
class PanelSelectionRow;
class PanelTextButton;
class QFrame;
class QKeyEvent;
class QLabel;
class QScrollArea;
class QuickActionPreferences;

class MenuBarPanelController final : public QObject {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<QList<MenuBarPanelRow>(MenuBarPanelMode)> rowsProvider;
        std::function<void(const MenuBarPanelRowId &, MenuBarPanelAction)> onAction;
        std::function<void()> onNewDocument;
        std::function<void()> onOpenDocument;
        std::function<void()> onSettings;
        std::function<void()> onDismiss;
    };

    static constexpr int minimumWidth = 340;
    static constexpr int rowHeight = 40;
    static constexpr int visibleRows = 6;

    // Builds the panel and loads the rows; shows nothing yet.
    MenuBarPanelController(const QuickActionPreferences &shortcuts, Callbacks callbacks);
    ~MenuBarPanelController() override;

    // Shows the panel under statusButtonRect (global), kept inside available (the screen's
    // available area; empty when unknown).
    void showBelow(const QRect &statusButtonRect, const QRect &available);
    void reload();
    // Closes the panel for good and reports it once through onDismiss.
    void dismiss();
    void showRecentDocuments() { setMode(MenuBarPanelMode::recent); }
    void showOpenDocuments() { setMode(MenuBarPanelMode::open); }
    // Observations that end with the panel.
    void keepObserver(ObserverToken token) { m_observers.push_back(std::move(token)); }

    // Where a panel of `size` goes: centred under the button, 6 points inside the available area.
    static QPoint placement(const QSize &size, const QRect &statusButton, const QRect &available);

    MenuBarPanelMode mode() const { return m_mode; }
    const QList<MenuBarPanelRow> &rows() const { return m_rows; }
    bool isDismissed() const { return m_dismissed; }
    // Whether the panel closed itself because the person turned to another window.
    bool wasDismissedByLeaving() const { return m_dismissedByLeaving; }
    int selectedRow() const { return m_selectedRow; }
    int keyboardColumn() const { return m_keyboardColumn; }
    MenuBarPanel *panel() const { return m_panel.get(); }
    PanelRootView *root() const { return m_root; }
    QLabel *heading() const { return m_heading; }
    QLabel *autoPasteHeading() const { return m_autoPasteHeading; }
    QLabel *pinHeading() const { return m_pinHeading; }
    QLabel *emptyLabel() const { return m_emptyLabel; }
    QScrollArea *scrollView() const { return m_scrollView; }
    QWidget *list() const { return m_list; }
    PanelTextButton *backButton() const { return m_backButton; }
    PanelCommandButton *newDocumentButton() const { return m_newButton; }
    PanelCommandButton *openButton() const { return m_openButton; }
    PanelCommandButton *recentButton() const { return m_recentButton; }
    PanelCommandButton *settingsButton() const { return m_settingsButton; }
    PanelSelectionRow *rowView(int row) const;
    MenuBarPanelRowView *cellView(int row) const;
    QRect statusButtonRect() const { return m_statusButtonRect; }

    // The keyboard: true when the key was handled (and is then swallowed).
    bool handleKey(QKeyEvent &event);
    // Selects a row and puts the focus on its title, switch or pin.
    void focusRow(int row, int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void layout();
    void setMode(MenuBarPanelMode mode);
    void rebuildRowViews();
    void configureRowViews();
    void selectRow(int row);
    void rowButtonAction(const MenuBarPanelRowId &id, MenuBarPanelAction action);
    void moveFocus(bool backwards);
    QList<QWidget *> focusButtons() const;
    bool focusIsInList() const;
    bool pointerInStatusButton() const;
    bool isPanelShortcut(const QKeyEvent &event) const;
    void updateTexts();
    int autoPasteColumnWidth() const;
    int pinColumnWidth() const;

    const QuickActionPreferences &m_shortcuts;
    Callbacks m_callbacks;
    std::unique_ptr<MenuBarPanel> m_panel;
    PanelRootView *m_root = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_autoPasteHeading = nullptr;
    QLabel *m_pinHeading = nullptr;
    PanelTextButton *m_backButton = nullptr;
    QScrollArea *m_scrollView = nullptr;
    QWidget *m_list = nullptr;
    QLabel *m_emptyLabel = nullptr;
    QFrame *m_divider = nullptr;
    QFrame *m_headerDivider = nullptr;
    PanelCommandButton *m_newButton = nullptr;
    PanelCommandButton *m_openButton = nullptr;
    PanelCommandButton *m_recentButton = nullptr;
    PanelCommandButton *m_settingsButton = nullptr;
    QList<PanelSelectionRow *> m_rowViews;
    QList<MenuBarPanelRow> m_rows;
    MenuBarPanelMode m_mode = MenuBarPanelMode::open;
    int m_selectedRow = -1;
    int m_keyboardColumn = 0;
    bool m_dismissed = false;
    bool m_dismissedByLeaving = false;
    bool m_monitoring = false;
    QRect m_statusButtonRect;
    QRect m_availableFrame;
    std::vector<ObserverToken> m_observers;
    std::vector<QMetaObject::Connection> m_connections;
};
