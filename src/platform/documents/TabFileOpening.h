// How windows and the main menu open files (in tabs): the open panel, opening, recent documents.
#pragma once

#include "platform/documents/OpenDocumentCompletion.h"

#include <QList>
#include <QUrl>
#include <functional>
#include <optional>

class TabFileOpening {
public:
    virtual ~TabFileOpening() = default;
    // Shows the open panel; the completion gets the chosen file URLs, or nullopt when cancelled.
    virtual void beginOpenPanelWithCompletion(std::function<void(std::optional<QList<QUrl>> urls)> completion) = 0;
    // Opens (or finds already open) the document at url.
    virtual void openDocument(const QUrl &url, bool display, const OpenDocumentCompletion &completion) = 0;
    virtual void noteNewRecentDocument(const QUrl &url) = 0;
};
