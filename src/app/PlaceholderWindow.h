// The provisional note window: the note's name, the edited marker and the File menu.
#pragma once

#include <QMainWindow>
#include <QLabel>
#include <QPointer>

class Document;
class DocumentController;
class QLabel;
class QMenu;

class PlaceholderWindow final : public QMainWindow {
    Q_OBJECT
public:
    // The File menu's New, Open and Open Recent go to controller.
    PlaceholderWindow(Document *document, DocumentController &controller);
    // Replaces the name label with the note's content (the editor).
    void setContent(QWidget *content);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void updateTitle();
    void buildFileMenu();
    void rebuildRecentMenu(QMenu *menu);

    QPointer<Document> m_document;
    QPointer<DocumentController> m_controller;
    QPointer<QLabel> m_label;
};
