// What the menu bar's document panel needs of the document controller: lists and opening.
#pragma once

#include "platform/core/Error.h"
#include "platform/documents/OpenDocumentCompletion.h"

#include <QList>
#include <QUrl>

class Document;

class MenuBarDocumentControlling {
public:
    virtual ~MenuBarDocumentControlling() = default;
    // The open documents, in the controller's order.
    virtual QList<Document *> documents() const = 0;
    // The document of the active window, or none.
    virtual Document *currentDocument() const = 0;
    // Most recent first.
    virtual QList<QUrl> recentDocumentUrls() const = 0;
    // The standard Open… action: the panel, then every chosen file.
    virtual void openDocumentWithPanel() = 0;
    virtual Document *openUntitledDocument(bool display, Error *error) = 0;
    virtual void openDocumentWithContentsOfUrl(const QUrl &url, bool display,
                                               const OpenDocumentCompletion &completion) = 0;
};
