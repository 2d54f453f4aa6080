// Notes are shown by a provisional document until the note document lands.
#include "app/QuilletDocumentController.h"

#include "app/PlaceholderDocument.h"

#include <QFileInfo>

std::unique_ptr<Document> QuilletDocumentController::makeUntitledDocument(Error *) {
    return std::make_unique<PlaceholderDocument>();
}

std::unique_ptr<Document> QuilletDocumentController::makeDocument(const QUrl &url, Error *error) {
    const QFileInfo info(url.toLocalFile());
    if (!info.exists() || info.isDir() || !info.isReadable()) {
        if (error)
            *error = Error{FileErrors::domain, info.exists() ? FileErrors::readUnknown : FileErrors::noSuchFile,
                           tr("The file \u201c%1\u201d couldn\u2019t be opened.").arg(info.fileName()), {}};
        return nullptr;
    }
    auto document = std::make_unique<PlaceholderDocument>();
    document->setFileUrl(url);
    return document;
}
