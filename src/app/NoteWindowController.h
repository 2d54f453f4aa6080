// The provisional note window: the editor in a plain window with File, Edit, Find and View menus.
#pragma once

#include "document/NoteWindowControlling.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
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

    // The size a new window starts with: the stored default, within the screen's available area.
    static QSize initialWindowSize(qlonglong width, qlonglong height, const QRect &available);

    void copyEntireNote();
    void removeLines(LineCleanupKind kind);

private:
    void buildMenus();

    QPointer<NoteDocument> m_document;
    std::unique_ptr<NoteEditorViewController> m_editor;
    QPointer<PlaceholderWindow> m_window;
};
