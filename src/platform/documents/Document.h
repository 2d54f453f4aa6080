// A document: one file (or none yet), its edited state and the windows that show it.
#pragma once

#include <QObject>
#include <QUrl>
#include <QWidget>

class Document : public QObject {
    Q_OBJECT
public:
    Document() = default;
    ~Document() override = default;
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    QUrl fileUrl() const { return m_fileUrl; }
    void setFileUrl(const QUrl &url);
    // The file's name, or the untitled name the controller gave the document.
    QString displayName() const;
    void setUntitledName(const QString &name) { m_untitledName = name; }

    virtual bool isDocumentEdited() const { return false; }

    virtual void makeWindowControllers() = 0;
    virtual void showWindows() = 0;
    // The top-level windows currently showing this document.
    virtual QList<QWidget *> windows() const = 0;
    // Closes the windows and leaves the controller; the document is deleted later.
    virtual void close();

Q_SIGNALS:
    void fileUrlChanged();
    void closed(Document *document);

private:
    QUrl m_fileUrl;
    QString m_untitledName;
};
