// The provisional note window: the editor in a frame with File, Edit, Find, View and Window menus.
#pragma once

#include "document/NoteWindowControlling.h"
#include "platform/windows/WindowDelegate.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <memory>

class NoteDocument;
class NoteEditorViewController;
class QMenu;
class QMenuBar;
class Window;
enum class LineCleanupKind;

class NoteWindowController final : public QObject, public NoteWindowControlling, public WindowDelegate {
    Q_OBJECT
public:
    explicit NoteWindowController(NoteDocument &document);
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

    bool windowShouldClose(Window &window) override;
    void windowWillClose(Window &window) override;

private:
    QWidget *makeContent();
    void updateTitle();
    void buildMenus();
    void buildFileMenu(QMenuBar *bar);
    void rebuildRecentMenu(QMenu *menu);

    QPointer<NoteDocument> m_document;
    std::unique_ptr<NoteEditorViewController> m_editor;
    // Declared after the editor so it goes first: its content is the editor's view.
    std::unique_ptr<Window> m_window;
};
