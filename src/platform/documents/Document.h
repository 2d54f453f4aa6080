// A document: one file (or none yet), its contents, edited state, undo and the windows that show it.
#pragma once

#include "platform/core/Error.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <QWidget>
#include <optional>

class UndoManager;

class Document : public QObject {
    Q_OBJECT
public:
    Document();
    ~Document() override;
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    // --- Contents: what subclasses provide (bytes of the whole file, both ways). ---
    // Replaces the contents with the file's bytes; false with *error set leaves them unchanged.
    virtual bool readFromData(const QByteArray &data, const QString &typeName, Error *error) = 0;
    // The bytes to write, or nullopt with *error set.
    virtual std::optional<QByteArray> dataOfType(const QString &typeName, Error *error) const = 0;
    // Type name used for new files ("public.plain-text") and the extension for it ("txt").
    virtual QString fileType() const;

    QUrl fileUrl() const { return m_fileUrl; }
    void setFileUrl(const QUrl &url);
    // The file's name, or the untitled name the controller gave the document.
    QString displayName() const;
    void setUntitledName(const QString &name) { m_untitledName = name; }

    // --- Edited state. ---
    enum class ChangeKind { Done, Undone, Redone, Cleared };
    void updateChangeCount(ChangeKind kind);
    virtual bool isDocumentEdited() const { return m_changeCount != 0; }

    // --- Undo: one manager per document when enabled. ---
    void setHasUndoManager(bool hasUndoManager);
    UndoManager *undoManager() const { return m_undoManager; }

    virtual void makeWindowControllers() = 0;
    virtual void showWindows() = 0;
    // The top-level windows currently showing this document.
    virtual QList<QWidget *> windows() const = 0;
    // Closes the windows and leaves the controller; the document is deleted later.
    virtual void close();

Q_SIGNALS:
    void fileUrlChanged();
    void editedChanged(bool edited);
    void closed(Document *document);

private:
    QUrl m_fileUrl;
    QString m_untitledName;
    int m_changeCount = 0;
    UndoManager *m_undoManager = nullptr;
};
