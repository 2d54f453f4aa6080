// A bar at the top of a note's window, shown as soon as another program changes the file of a
// note with unsaved edits: reload the file's version, or keep the edits.
#pragma once

#include <QFrame>
#include <QPointer>

class Document;
class QLabel;
class QPushButton;

// Keeping the edits only hides the bar: the file is still not overwritten until a save that asks.
class FileChangedBar final : public QFrame {
    Q_OBJECT
public:
    explicit FileChangedBar(Document *document, QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }
    QPushButton *reloadButton() const { return m_reload; }
    QPushButton *keepButton() const { return m_keep; }

private:
    void fileChanged();
    void reload();

    QPointer<Document> m_document;
    QLabel *m_label;
    QPushButton *m_reload;
    QPushButton *m_keep;
};
