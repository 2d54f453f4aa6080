// QuilletDocumentController: every document is a NoteDocument.
#include "app/QuilletDocumentController.h"

#include "document/NoteDocument.h"
#include "platform/documents/DesktopRecentFiles.h"
#include "platform/documents/OpenPanelGeometry.h"
#include "platform/documents/OpenPanelSizingSession.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>

// Makes untitled documents notes, reports recent files to the desktop's list and sizes the open
// panel for a chosen screen. The remaining overrides bring the base controller and the two narrow
// interfaces together: each forwards to the base class by its qualified name, which keeps it from
// calling itself.
void QuilletDocumentController::beginOpenPanelWithCompletion(
    std::function<void(std::optional<QList<QUrl>> urls)> completion) {
    DocumentController::beginOpenPanelWithCompletion(std::move(completion));
}

void QuilletDocumentController::openDocument(const QUrl &url, bool display, const OpenDocumentCompletion &completion) {
    DocumentController::openDocument(url, display, completion);
}

void QuilletDocumentController::noteNewRecentDocument(const QUrl &url) {
    DocumentController::noteNewRecentDocument(url);
    // The desktop's list comes in addition to the controller's own, and is skipped while none is
    // set.
    if (m_desktopRecentFiles) m_desktopRecentFiles->note(url);
}

QList<Document *> QuilletDocumentController::documents() const { return DocumentController::documents(); }

Document *QuilletDocumentController::currentDocument() const { return DocumentController::currentDocument(); }

QList<QUrl> QuilletDocumentController::recentDocumentUrls() const { return DocumentController::recentDocumentUrls(); }

void QuilletDocumentController::openDocumentWithPanel() { DocumentController::openDocumentWithPanel(); }

Document *QuilletDocumentController::openUntitledDocument(bool display, Error *error) {
    return DocumentController::openUntitledDocument(display, error);
}

void QuilletDocumentController::openDocumentWithContentsOfUrl(const QUrl &url, bool display,
                                                              const OpenDocumentCompletion &completion) {
    DocumentController::openDocument(url, display, completion);
}

std::unique_ptr<Document> QuilletDocumentController::makeUntitledDocument(Error *) {
    return std::make_unique<NoteDocument>();
}

void QuilletDocumentController::beginOpenPanel(QFileDialog *panel, std::function<void(bool accepted)> completion) {
    // The screen the person works on: the key note window's, else the one under the pointer.
    QWidget *key = QApplication::activeWindow();
    // An active window that belongs to no document does not count, so the pointer's position
    // decides instead.
    if (!documentForWindow(key)) key = nullptr;
    auto *session = new OpenPanelSizingSession(panel, OpenPanelGeometry::chooseVisibleFrame(key, QCursor::pos()));
    session->start();
    // The session may be gone by the time the panel finishes, so the callback checks before
    // stopping it.
    QPointer<OpenPanelSizingSession> guard(session);
    // The session stops before the completion runs, so whatever the completion opens no longer
    // overlaps with it.
    DocumentController::beginOpenPanel(panel, [guard, completion = std::move(completion)](bool accepted) {
        if (guard) guard->stop();
        completion(accepted);
    });
}
