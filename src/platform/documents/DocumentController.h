// Owns the open documents: opening files (once each), untitled documents and their names.
#pragma once

#include "platform/core/Error.h"
#include "platform/documents/Document.h"

#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class DocumentController : public QObject {
    Q_OBJECT
public:
    DocumentController();
    ~DocumentController() override;
    DocumentController(const DocumentController &) = delete;
    DocumentController &operator=(const DocumentController &) = delete;

    // The first controller created.
    static DocumentController *shared();

    QList<Document *> documents() const { return m_documents; }
    Document *documentForUrl(const QUrl &url) const;
    bool hasEditedDocuments() const;

    using OpenCompletion = std::function<void(Document *document, bool alreadyOpen, std::optional<Error> error)>;
    // A file already open yields its document (shown again when display is true).
    void openDocument(const QUrl &url, bool display, const OpenCompletion &completion);
    Document *openUntitledDocument(bool display, Error *error = nullptr);

    // "Untitled", "Untitled 2", ... : the lowest number no open document uses.
    QString nextUntitledName() const;

    // Deletes every document and its windows; called once the event loop has ended, while the
    // application object still exists.
    void discardAllDocuments();

protected:
    virtual std::unique_ptr<Document> makeUntitledDocument(Error *error) = 0;
    virtual std::unique_ptr<Document> makeDocument(const QUrl &url, Error *error) = 0;
    void addDocument(std::unique_ptr<Document> document);

private:
    QList<Document *> m_documents;
};
