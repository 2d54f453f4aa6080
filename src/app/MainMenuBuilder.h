// The application's main menu: built once, shown by every frame, its items sent to the key window.
#pragma once

#include "platform/core/NotificationCenter.h"
#include "platform/windows/Responder.h"

#include <QObject>
#include <QPointer>
#include <functional>

class AppLinkFailurePresenting;
class DocumentController;
class DocumentStatisticsPreferences;
class ExternalURLOpening;
class NoteWindowController;
class QAction;
class QMenu;
class QuickActionPreferences;
class TabFileOpening;
class Window;
struct Error;

// Items carry their command (the action message) and either go to the builder itself or travel
// the responder chain: focused editor, key note window controller, application delegate.
class MainMenuBuilder final : public QObject, public Responder {
    Q_OBJECT
public:
    struct Dependencies {
        DocumentStatisticsPreferences &documentStatisticsPreferences;
        DocumentController &documentController;
        TabFileOpening &tabFileOpener;
        // The application's key window, if any.
        std::function<Window *()> keyWindow;
        // "Settings…"; none leaves the item disabled.
        std::function<void()> showSettings;
        QuickActionPreferences &quickActionPreferences;
        ExternalURLOpening &urlOpener;
        AppLinkFailurePresenting &linkFailurePresenter;
    };

    // Starts observing the quick-action preferences; the menu exists once buildMainMenu ran.
    explicit MainMenuBuilder(Dependencies dependencies);
    ~MainMenuBuilder() override;
    MainMenuBuilder(const MainMenuBuilder &) = delete;
    MainMenuBuilder &operator=(const MainMenuBuilder &) = delete;

    // Builds the menus and hands them to every frame's menu bar (MainMenu), then applies the
    // quick-action shortcuts.
    void buildMainMenu();
    // Copies the current shortcuts onto the quick-action items; a key another item already
    // answers to is left off, so no shortcut is ever ambiguous.
    void applyQuickActionShortcuts();

    // The top-level menus in order.
    QList<QMenu *> menus() const;
    QMenu *applicationMenu() const { return m_applicationMenu; }
    QMenu *openRecentMenu() const { return m_openRecentMenu; }
    QMenu *windowMenu() const { return m_windowMenu; }
    QAction *moveToWindowItem() const { return m_moveToWindowItem; }
    // The item sending command, the first in menu order (most commands have one item).
    QAction *item(const QString &command) const;
    // Every item with a command, in menu order.
    QList<QAction *> commandItems() const;

    // Fills the menu that is about to show: "Open Recent", or the Window menu's "Move to Window"
    // and windows list; then validates every item in it.
    void menuNeedsUpdate(QMenu *menu);
    // Enabled state (and check marks) of one item, from the builder or the responder chain.
    bool validateMenuItem(QAction *item);
    // Validates every item that has a key; done before a key press can reach a shortcut.
    void validateKeyedItems();

    // The builder's own action messages.
    void createNoteTab();
    void openFileInNewTab();
    void openRecentDocument(QAction *sender);
    void clearRecentDocuments();
    void openAppLink(QAction *sender);

    // The note window controller of the key window, unless it shows a sheet; none otherwise.
    NoteWindowController *keyNoteWindowController() const;

    // The property that holds an item's command.
    static const char *commandProperty();

    // Responder: the commands the builder targets.
    bool respondsToCommand(const QString &command) const override;
    bool validateCommand(const QString &command, QAction *item) override;
    void performCommand(const QString &command, QAction *sender) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Target { firstResponder, builder };
    QAction *addItem(QMenu *menu, const QString &title, const QString &command, const QKeySequence &key,
                     Target target);
    void buildApplicationMenu();
    QMenu *buildFileMenu();
    QMenu *buildEditMenu();
    QMenu *buildFindMenu();
    QMenu *buildWindowMenu();
    QMenu *buildHelpMenu();
    QMenu *newMenu(const QString &title);
    void trigger(QAction *item);
    void rebuildOpenRecentMenu();
    void updateWindowMenu();
    void presentError(const Error &error);

    DocumentStatisticsPreferences &m_documentStatisticsPreferences;
    DocumentController &m_documentController;
    TabFileOpening &m_tabFileOpener;
    std::function<Window *()> m_keyWindow;
    std::function<void()> m_showSettings;
    QuickActionPreferences &m_quickActionPreferences;
    ExternalURLOpening &m_urlOpener;
    AppLinkFailurePresenting &m_linkFailurePresenter;

    QList<QMenu *> m_menus;
    QMenu *m_applicationMenu = nullptr;
    QMenu *m_openRecentMenu = nullptr;
    QMenu *m_windowMenu = nullptr;
    QPointer<QAction> m_newTabItem;
    QPointer<QAction> m_copyEntireNoteItem;
    QPointer<QAction> m_removeDuplicateLinesItem;
    QPointer<QAction> m_removeEmptyLinesItem;
    QPointer<QAction> m_autoPasteItem;
    QPointer<QAction> m_pinItem;
    QPointer<QAction> m_settingsItem;
    QPointer<QAction> m_moveToWindowItem;
    // Where the windows list starts in the Window menu (everything after it is rebuilt).
    QPointer<QAction> m_windowsListSeparator;
    ObserverToken m_quickActionObserver;
};
