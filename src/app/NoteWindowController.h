// One note's window: the editor in a frame, its title-bar actions and the commands the menus send it.
#pragma once

#include "app/AppServices.h"
#include "autopaste/AutoPasteTarget.h"
#include "document/NoteWindowControlling.h"
#include "editor/NoteEditorQuickActionMenuProvider.h"
#include "platform/core/NotificationCenter.h"
#include "platform/windows/Responder.h"
#include "platform/windows/WindowDelegate.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>

class Document;
class EditorResponder;
class DocumentController;
class TabFileOpening;
class TabGroup;
struct Error;
class NoteDocument;
class NoteEditorViewController;
class NoteTitleBarMerge;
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
                                   public NoteEditorQuickActionMenuProvider,
                                   public Responder {
    Q_OBJECT
public:
    // The editor follows the stores of services; controller opens and makes documents.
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

    // Responder: the main menu's commands for this note while its window is key
    // (NoteWindowCommands.cpp).
    bool respondsToCommand(const QString &command) const override;
    bool validateCommand(const QString &command, QAction *item) override;
    void performCommand(const QString &command, QAction *sender) override;
    // The quick action a main menu command runs, if any.
    static std::optional<QuickActionIdentifier> quickActionForCommand(const QString &command);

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
    void newWindowForTab(Window &window) override;

    // --- Tabs (NoteWindowTabs.cpp) ---
    // The controller whose window or document this is; null for others.
    static NoteWindowController *forWindow(const Window *window);
    static NoteWindowController *forDocument(const Document *document);
    // One pinned state for the group, no tab bar for a lone tab, the right title-bar buttons.
    void refreshTabGroupState();
    // Coalesces a burst of tab changes into one refresh on the next event-loop turn.
    void scheduleTabRefresh();
    // A new untitled note as the next tab, selected and focused.
    void newTab();
    // "Open in New Tab…" with the document controller as opener, errors presented.
    void openFileInNewTab();
    using TabOpenErrorHandler = std::function<void(const Error &error)>;
    // The chosen files as consecutive tabs after this one, in order; the last selected.
    void openFilesInTabs(TabFileOpening &opener, TabOpenErrorHandler errorHandler);
    bool isOpeningFilesInTabs() const { return m_isOpeningFilesInTabs; }
    // Takes the document's new window as a tab after anchor; its controller, or null.
    NoteWindowController *adoptDocumentAsTab(Document &document, Window *anchor);
    static void insertTabbedWindow(Window *window, Window *anchor);
    // The window that stands for this group in tab moves, or null when it cannot take part.
    Window *tabMoveEligibleWindow() const;
    // One controller per other group among windows (front to back), front-most first.
    QList<NoteWindowController *> tabMoveDestinations(const QList<Window *> &windows) const;
    QList<NoteWindowController *> tabMoveDestinations() const;
    // The names of the destinations in a "Move to Window" menu, in the same order.
    static QStringList destinationTitles(const QList<NoteWindowController *> &destinations);
    // Null when there is nowhere to move; the caller owns the menu.
    QMenu *moveToWindowMenu(QWidget *parent = nullptr);
    bool canMoveTab(const NoteWindowController *destination) const;
    bool moveTab(NoteWindowController *destination);
    // The selected "Move to Window" item; nothing when its destination is gone.
    void moveTabToWindow(const QAction *sender);
    void moveTabToNewWindow();
    // Ends an "Open in New Tab…" run (its last file handled or the panel cancelled).
    void finishOpeningFilesInTabs();
    // The menu of this window's tab; the caller owns it.
    QMenu *tabContextMenu(QWidget *parent = nullptr);
    // The width each tab needs before its copy and Auto Paste buttons may show.
    static constexpr int tabActionsWidthBudget = 112;
    // Installs, updates or (for a lone or closing window) removes the tab's buttons; without a
    // state the Auto Paste state is read from the coordinator.
    void updateTabAccessory(std::optional<bool> autoPasteActive = std::nullopt);

    // --- Title-bar merge (NoteWindowTitleBarMerge.cpp) ---
    // The running drag of this window onto another, if any.
    NoteTitleBarMerge *titleBarMerge() const;
    // A lone window that can take part in tab moves may be dragged into another window.
    bool canStartTitleBarMerge() const;
    // Starts a drag when allowed and some other window could take this one.
    void beginTitleBarMerge();

Q_SIGNALS:
    // refreshTabGroupState ran.
    void tabGroupRefreshed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchTitleBarDrags();
    void endTitleBarMerge();
    // The note controllers of this window's group in tab order (this one alone without a group).
    QList<NoteWindowController *> groupControllers() const;
    void setUpTabs();
    void setUpContextMenus();
    void observeTabGroup();
    void prepareTabForClose();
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
    // The focused text view answers the editing commands (undo, clipboard, find).
    void installEditorResponder();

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
    QPointer<TabGroup> m_observedTabGroup;
    QList<QMetaObject::Connection> m_tabObservations;
    bool m_tabRefreshPending = false;
    bool m_isOpeningFilesInTabs = false;
    QPointer<NoteTitleBarMerge> m_titleBarMerge;
    // The text view's link of the responder chain; goes with the view.
    QPointer<EditorResponder> m_editorResponder;
};

// What a "Move to Window" item carries: the destination, held weakly.
struct TabMoveDestination {
    QPointer<NoteWindowController> controller;
};
Q_DECLARE_METATYPE(TabMoveDestination)
