// MenuBarNotes: notes are NoteDocuments whose window controller is a NoteWindowController.
#include "app/MenuBarNotes.h"

#include "app/NoteWindowController.h"
#include "document/NoteDocument.h"
#include "editor/NoteEditorViewController.h"
#include "platform/documents/DocumentController.h"

#include <QPointer>

namespace {

// Gives null for a null document, for a document that is not a note, and for a note whose window
// controller is missing or of another type. The closures below rely on this one null result
// instead of testing each case.
NoteWindowController *controllerOf(const Document *document) {
    const auto *note = qobject_cast<const NoteDocument *>(document);
    return note ? dynamic_cast<NoteWindowController *>(note->windowController()) : nullptr;
}

} // namespace

MenuBarNoteAccess MenuBarNotes::access(DocumentController &documentController) {
    // The returned closures can outlive this call, so they share a guarded pointer instead of the
    // reference; once the document controller is gone, presentError drops its error.
    QPointer<DocumentController> controller(&documentController);
    MenuBarNoteAccess access;
    access.isNote = [](const Document *document) { return qobject_cast<const NoteDocument *>(document) != nullptr; };
    // The controller is itself the Auto Paste target, and a null controller converts to a null
    // target.
    access.autoPasteTarget = [](Document *document) -> AutoPasteTarget * { return controllerOf(document); };
    access.isPinned = [](Document *document) {
        const NoteWindowController *windowController = controllerOf(document);
        return windowController && windowController->isPinned();
    };
    access.togglePinned = [](Document *document) {
        if (NoteWindowController *windowController = controllerOf(document)) windowController->togglePinned();
    };
    // Accepts a window controller of whatever type, unlike controllerOf. Other documents, and
    // notes that have no controller yet, fall back to their first window, or to null if they have
    // none.
    access.window = [](Document *document) -> QWidget * {
        const auto *note = qobject_cast<const NoteDocument *>(document);
        if (note && note->windowController()) return note->windowController()->window();
        return document && !document->windows().isEmpty() ? document->windows().constFirst() : nullptr;
    };
    // Tabs: once notes share windows, this is where the note's tab gets selected first.
    access.focusEditor = [](Document *document) {
        // A controller can exist without an editor, so both are checked before focusing.
        NoteWindowController *windowController = controllerOf(document);
        if (windowController && windowController->editor()) windowController->editor()->focusEditor();
    };
    access.presentError = [controller](const Error &error) {
        if (controller) controller->presentErrorLater(error);
    };
    return access;
}
