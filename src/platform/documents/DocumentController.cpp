// DocumentController bookkeeping.
#include "platform/documents/DocumentController.h"

#include <QFileInfo>
#include <utility>

namespace {
DocumentController *s_shared = nullptr;

QString canonicalPath(const QUrl &url) {
    const QString path = url.toLocalFile();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}
} // namespace

DocumentController::DocumentController() {
    if (!s_shared) s_shared = this;
}

DocumentController::~DocumentController() {
    if (s_shared == this) s_shared = nullptr;
    discardAllDocuments();
}

void DocumentController::discardAllDocuments() {
    const QList<Document *> documents = std::exchange(m_documents, {});
    for (Document *document : documents) {
        disconnect(document, nullptr, this, nullptr);
        delete document;
    }
}

DocumentController *DocumentController::shared() { return s_shared; }

Document *DocumentController::documentForUrl(const QUrl &url) const {
    if (!url.isLocalFile()) return nullptr;
    const QString wanted = canonicalPath(url);
    for (Document *document : m_documents)
        if (document->fileUrl().isLocalFile() && canonicalPath(document->fileUrl()) == wanted) return document;
    return nullptr;
}

bool DocumentController::hasEditedDocuments() const {
    for (Document *document : m_documents)
        if (document->isDocumentEdited()) return true;
    return false;
}

void DocumentController::openDocument(const QUrl &url, bool display, const OpenCompletion &completion) {
    if (Document *open = documentForUrl(url)) {
        if (display) open->showWindows();
        if (completion) completion(open, true, std::nullopt);
        return;
    }
    Error error;
    std::unique_ptr<Document> document = makeDocument(url, &error);
    if (!document) {
        if (completion) completion(nullptr, false, error);
        return;
    }
    Document *raw = document.get();
    addDocument(std::move(document));
    raw->makeWindowControllers();
    if (display) raw->showWindows();
    if (completion) completion(raw, false, std::nullopt);
}

Document *DocumentController::openUntitledDocument(bool display, Error *error) {
    Error failure;
    std::unique_ptr<Document> document = makeUntitledDocument(&failure);
    if (!document) {
        if (error) *error = failure;
        return nullptr;
    }
    document->setUntitledName(nextUntitledName());
    Document *raw = document.get();
    addDocument(std::move(document));
    raw->makeWindowControllers();
    if (display) raw->showWindows();
    return raw;
}

QString DocumentController::nextUntitledName() const {
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? tr("Untitled") : tr("Untitled %1").arg(n);
        bool used = false;
        for (Document *document : m_documents)
            if (!document->fileUrl().isValid() && document->displayName() == name) used = true;
        if (!used) return name;
    }
}

void DocumentController::addDocument(std::unique_ptr<Document> document) {
    Document *raw = document.release();
    raw->setParent(nullptr);
    m_documents.append(raw);
    connect(raw, &Document::closed, this, [this](Document *closed) { m_documents.removeAll(closed); });
}
