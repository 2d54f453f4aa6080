// The provisional note window: the editor in a frame with File, Edit, Find, View and Window menus.
#pragma once

#include "app/AppServices.h"
#include "autopaste/AutoPasteTarget.h"
#include "document/NoteWindowControlling.h"
#include "editor/NoteEditorQuickActionMenuProvider.h"
#include "platform/core/NotificationCenter.h"
#include "platform/windows/WindowDelegate.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>

class DocumentController;
class NoteDocument;
class NoteEditorViewController;
class NoteTitlebarActionsViewController;
class PinnedStatusIndicatorView;
class QAction;
class QMenu;
class QMenuBar;
class Window;
enum class LineCleanupKind;
enum class QuickActionIdentifier;

class NoteWindowController final : public QObject,
                                   public NoteWindowControlling,
                                   public WindowDelegate,
                                   public AutoPasteTarget,
                                   public NoteEditorQuickActionMenuProvider {
    Q_OBJECT
public:
    // The window's menus act through controller; the editor follows the stores of services.
    NoteWindowController(NoteDocument &document, AppServices &services, DocumentController &controller);
    ~NoteWindowController() override;

    QWidget *window() const override;
    void showWindow() override;
    NoteEditorViewController *editor() const { return m_editor.get(); }

    // The size a new window starts with: the stored default, within the screen's available area.
    static QSize initialWindowSize(qlonglong width, qlonglong height, const QRect &available);

    Window *noteWindow() const { return m_window.get(); }

    // Sizes and places the window once, before it is first shown: see FrameGeometry::initialFrame.
    void applyInitialGeometry();
    bool hasAppliedInitialGeometry() const { return m_hasAppliedInitialGeometry; }
    // Set for a window adopted as a tab, which takes its place from the group it joins.
    void setHasAppliedInitialGeometry(bool applied) { m_hasAppliedInitialGeometry = applied; }
    // The content size the window starts with (the stored default window size).
    QSize initialContentSize() const { return m_initialContentSize; }
    // Whether the window has closed; the controller may outlive it.
    bool hasClosedWindow() const { return m_hasClosedWindow; }

    void copyEntireNote();
    void removeLines(LineCleanupKind kind);
    // Keeps the window and its tabs above other windows, or lets them go back among them.
    void togglePinned();
    // Pins or unpins this window alone (a tab joining a group takes the group's state).
    void setPinned(bool pinned);
    bool isPinned() const;
    // Makes this note collect every copied text, or stops it.
    void toggleAutoPaste();
    bool isAutoPasteTarget() const;
    // A new note in a window of its own.
    void newStandaloneDocument();
    // Rebuilds the title bar's action buttons for the current preferences and states.
    void configureTitlebarActions();
    NoteTitlebarActionsViewController *titlebarActions() const { return m_titlebarActions.get(); }
    // Whether the pinned-window dot is in the title bar (pinned, with no action buttons).
    bool showsPinnedStatus() const { return m_pinnedStatusAttached; }

    // One menu item running the action here, marked as a context quick action. Decorated items
    // show the action's picture and, for Pin and Auto Paste, whether it is on.
    QAction *quickActionMenuItem(QuickActionIdentifier action, bool decorated, QObject *parent = nullptr);
    // The quick-action section of a context menu: the actions' items, a separator and "View".
    QList<QAction *> quickActionMenuItems(const QList<QuickActionIdentifier> &actions);
    // Every action in the configured order, except that New Tab and New Document go as a pair
    // right before Settings (at the end without it).
    static QList<QuickActionIdentifier> contextMenuOrder(const QList<QuickActionIdentifier> &ordered);
    // The menu of the title bar, a tab or the window background; the caller owns it. A "Move to
    // Window" submenu, when given, is carried as is.
    QMenu *noteContextMenu(bool includeOpen, QMenu *moveToWindow = nullptr);
    // Brings an item of the window's menus up to date before it shows: the check marks of Pin and
    // Auto Paste (context items keep their look). Every item stays enabled.
    bool validateMenuItem(QAction *item) const;

    // NoteEditorQuickActionMenuProvider
    QList<QAction *> quickActionContextMenuItems() override;

    // Where the settings window comes from; none leaves the Settings action disabled.
    static void setSettingsPresenter(std::function<void()> showSettings);

    // AutoPasteTarget
    void setAutoPasteActive(bool active) override;
    void appendAutoPasteText(const QString &text, const QString &separator) override;
    void showClipboardAccessAlert() override;
    QObject *autoPasteTargetObject() override { return this; }

    bool windowShouldClose(Window &window) override;
    void windowWillClose(Window &window) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QuickActionIdentifier> titlebarActionList() const;
    // The work each quick action does here; holds the controller weakly.
    std::function<void()> actionCommand(QuickActionIdentifier action);
    // Tags a window-menu item with the quick action it runs, for validateMenuItem.
    static void tagMenuItem(QAction *item, QuickActionIdentifier action);
    // The visible note window a new window is placed from: the key one, else the front-most.
    Window *cascadeReferenceWindow() const;
    // Splits the actions for the frame's width, beside its zoom button.
    void layoutTitlebarActions();
    void updatePinnedStatusAccessory();
    void setPinnedState(bool pinned);
    QWidget *makeContent();
    void updateTitle();
    void buildMenus();
    void buildFileMenu(QMenuBar *bar);
    void rebuildRecentMenu(QMenu *menu);

    AppServices &m_services;
    QPointer<DocumentController> m_controller;
    QPointer<NoteDocument> m_document;
    std::unique_ptr<NoteEditorViewController> m_editor;
    // Declared after the editor so it goes first: its content is the editor's view.
    std::unique_ptr<Window> m_window;
    std::unique_ptr<NoteTitlebarActionsViewController> m_titlebarActions;
    bool m_titlebarActionsAttached = false;
    QPointer<PinnedStatusIndicatorView> m_pinnedStatus;
    bool m_pinnedStatusAttached = false;
    QSize m_initialContentSize;
    bool m_hasAppliedInitialGeometry = false;
    bool m_hasClosedWindow = false;
    ObserverToken m_quickActionObserver;
    ObserverToken m_autoPasteObserver;
};
