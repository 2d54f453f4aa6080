// What documents ask the person: review before closing, a file changed on disk, a save location.
#pragma once

#include "platform/core/Error.h"

#include <QList>
#include <QUrl>
#include <optional>

class Document;
class QWidget;

// Given to the document controller, which hands it to its documents; tests give their own to
// script the answers.
class DocumentInteraction {
public:
    enum class ReviewAnswer { Save, DontSave, Cancel };
    enum class DiskChangeAnswer { Overwrite, Revert, Cancel };

    virtual ~DocumentInteraction() = default;

    // The document has unsaved changes and is about to close (or the application to quit).
    virtual ReviewAnswer reviewChanges(Document &document, QWidget *window) = 0;
    // Another program changed the document's file since it was read or saved, and we are about to
    // overwrite it.
    virtual DiskChangeAnswer fileChangedOnDisk(Document &document, QWidget *window) = 0;
    virtual bool confirmRevert(Document &document, QWidget *window) = 0;
    // The save panel; nullopt when cancelled.
    virtual std::optional<QUrl> chooseSaveLocation(Document &document, QWidget *window) = 0;
    // User cancellation is never presented.
    virtual void presentError(const Error &error, QWidget *window) = 0;
    // Errors gathered from one burst (opening many files) in one alert.
    virtual void presentErrors(const QList<Error> &errors, QWidget *window);
};
