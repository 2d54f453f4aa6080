// The row of quick-action buttons at the trailing end of a note window's title bar: as many as the
// window's width allows, the rest in a "More Actions" menu behind an ellipsis button, with the
// on state of the toggles and hover tooltips.
#pragma once

#include "preferences/QuickActionIdentifier.h"
#include "preferences/QuickActionShortcut.h"
#include "titlebar/TitlebarActionButton.h"
#include "titlebar/TitlebarActionSplit.h"
#include "titlebar/TitlebarHoverTooltipPresenter.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>

class QMenu;
class TitlebarAccessoryRootView;

class NoteTitlebarActionsViewController final : public QObject {
    Q_OBJECT
public:
    using Command = std::function<void()>;

    explicit NoteTitlebarActionsViewController(QObject *parent = nullptr);
    ~NoteTitlebarActionsViewController() override;

    // Set by the window before rebuildButtons(). Commands run only while the target exists.
    void setOrderedActions(const QList<QuickActionIdentifier> &actions);
    void setActionTarget(QObject *target) { m_actionTarget = target; }
    void setActionCommands(QHash<QuickActionIdentifier, Command> commands) { m_commands = std::move(commands); }
    void setActionShortcuts(QHash<QuickActionIdentifier, QuickActionShortcut> shortcuts) {
        m_shortcuts = std::move(shortcuts);
    }
    // Runs "New Document" from the menu and a middle click on New Tab.
    void setNewStandaloneDocumentCommand(Command command) { m_newStandaloneDocument = std::move(command); }

    TitlebarAccessoryRootView *view();
    void rebuildButtons();
    void setActionSelected(QuickActionIdentifier action, bool on);
    void applyPinnedState(bool on);
    // Splits the actions for a window of this width (zoomButtonRightEdge < 0: no zoom button).
    void updateLayout(int windowWidth, int zoomButtonRightEdge);
    void applyPresentation(bool force);
    void rebuildOverflowMenu();
    void showOverflowMenu();

    bool isOverflow() const { return !m_split.overflow.isEmpty(); }
    const QList<QuickActionIdentifier> &visibleActions() const { return m_split.visible; }
    const QList<QuickActionIdentifier> &overflowActions() const { return m_split.overflow; }
    int desiredAccessoryWidth() const { return m_desiredAccessoryWidth; }
    TitlebarActionButton *button(QuickActionIdentifier action) const { return m_buttons.value(action); }
    TitlebarActionButton *overflowButton() const { return m_overflowButton; }
    QMenu *overflowMenu() const { return m_overflowMenu.get(); }
    TitlebarHoverTooltipPresenter &tooltipPresenter() { return m_tooltipPresenter; }

private:
    TitlebarActionButton *makeButton(QuickActionIdentifier action);
    void showSelection(QuickActionIdentifier action, bool on);
    void hoverChanged(TitlebarActionButton *button, bool hovering);
    void runCommand(QuickActionIdentifier action);
    void clearHover(TitlebarActionButton *button);

    QPointer<TitlebarAccessoryRootView> m_view;
    QPointer<TitlebarActionButton> m_overflowButton;
    std::unique_ptr<QMenu> m_overflowMenu;
    TitlebarHoverTooltipPresenter m_tooltipPresenter;
    // Weak: the buttons live in the view, which goes with the title bar that holds it.
    QHash<QuickActionIdentifier, QPointer<TitlebarActionButton>> m_buttons;
    QList<QuickActionIdentifier> m_orderedActions;
    QPointer<QObject> m_actionTarget;
    QHash<QuickActionIdentifier, Command> m_commands;
    QHash<QuickActionIdentifier, QuickActionShortcut> m_shortcuts;
    Command m_newStandaloneDocument;
    bool m_pinned = false;
    QSet<QuickActionIdentifier> m_selectedActions;
    TitlebarActionSplit m_split;
    std::optional<TitlebarActionSplit> m_appliedSplit;
    int m_desiredAccessoryWidth = 0;
};
