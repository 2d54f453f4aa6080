// The provisional note window: the editor in a frame with File, Edit, Find, View and Window menus.
#pragma once

#include "app/AppServices.h"
#include "autopaste/AutoPasteTarget.h"
#include "document/NoteWindowControlling.h"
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
class QMenu;
class QMenuBar;
class Window;
enum class LineCleanupKind;
enum class QuickActionIdentifier;

class NoteWindowController final : public QObject,
                                   public NoteWindowControlling,
                                   public WindowDelegate,
                                   public AutoPasteTarget {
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

    void copyEntireNote();
    void removeLines(LineCleanupKind kind);
    // Keeps the window above other windows, or lets it go back among them.
    void togglePinned();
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
    ObserverToken m_quickActionObserver;
    ObserverToken m_autoPasteObserver;
};
