// The provisional note window: the editor in a plain window with File, Edit, Find and View menus.
#pragma once

#include "document/NoteWindowControlling.h"

#include <QObject>
#include <QPointer>
#include <memory>

class NoteDocument;
class NoteEditorViewController;
class PlaceholderWindow;
enum class LineCleanupKind;

class NoteWindowController final : public QObject, public NoteWindowControlling {
    Q_OBJECT
public:
    explicit NoteWindowController(NoteDocument &document);
    ~NoteWindowController() override;

    QWidget *window() const override;
    void showWindow() override;
    NoteEditorViewController *editor() const { return m_editor.get(); }

    void copyEntireNote();
    void removeLines(LineCleanupKind kind);

private:
    void buildMenus();

    QPointer<NoteDocument> m_document;
    std::unique_ptr<NoteEditorViewController> m_editor;
    QPointer<PlaceholderWindow> m_window;
};
