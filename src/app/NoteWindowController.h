// The provisional note window: the editor in a plain window with File, Edit, Find and View menus.
#pragma once

#include "app/AppServices.h"
#include "document/NoteWindowControlling.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <memory>

class DocumentController;
class NoteDocument;
class NoteEditorViewController;
class PlaceholderWindow;
enum class LineCleanupKind;

class NoteWindowController final : public QObject, public NoteWindowControlling {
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

    void copyEntireNote();
    void removeLines(LineCleanupKind kind);

private:
    void buildMenus();

    AppServices &m_services;
    QPointer<NoteDocument> m_document;
    std::unique_ptr<NoteEditorViewController> m_editor;
    QPointer<PlaceholderWindow> m_window;
};
