// The application's document controller: which document class notes use.
#pragma once

#include "platform/documents/DocumentController.h"

class QuilletDocumentController final : public DocumentController {
    Q_OBJECT
public:
    QuilletDocumentController() = default;

protected:
    std::unique_ptr<Document> makeUntitledDocument(Error *error) override;
    std::unique_ptr<Document> makeDocument(const QUrl &url, Error *error) override;
};
