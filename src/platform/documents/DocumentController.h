// Owns the open documents: opening files (once each), untitled documents and their names, the open
// panel, recent documents, the review of unsaved changes at quit, and restoring preserved documents.
#pragma once

#include "platform/core/Error.h"
#include "platform/documents/Document.h"
#include "platform/documents/OpenDocumentCompletion.h"

#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DocumentInteraction;
class DocumentRecovery;
class ErrorQueue;
class RecentDocuments;
class UserDefaults;

class DocumentController : public QObject {
    Q_OBJECT
public:
    // Questions and errors go to interaction, which the controller hands to its documents.
    explicit DocumentController(DocumentInteraction &interaction);
    ~DocumentController() override;
    DocumentController(const DocumentController &) = delete;
    DocumentController &operator=(const DocumentController &) = delete;

    DocumentInteraction &interaction() const { return m_interaction; }
    // Presents the error from the event loop, gathered with the others of the same burst.
    void presentErrorLater(const Error &error);

    QList<Document *> documents() const;
    Document *documentForUrl(const QUrl &url) const;
    // The document one of whose windows is window (or contains it).
    Document *documentForWindow(const QWidget *window) const;
    // The document of the active window, or none.
    Document *currentDocument() const;
    bool hasEditedDocuments() const;

    using OpenCompletion = OpenDocumentCompletion;
    // A file already open yields its document (shown again when display is true).
    void openDocument(const QUrl &url, bool display, const OpenCompletion &completion);
    Document *openUntitledDocument(bool display, Error *error = nullptr);
    // The New Document command: an untitled document shown, a failure presented.
    void newDocument();

    // "Untitled", "Untitled 2", ... : the lowest number no open document uses.
    QString nextUntitledName() const;

    // --- Open panel. ---
    using OpenPanelCompletion = std::function<void(std::optional<QList<QUrl>> urls)>;
    // Shows the open panel (not blocking); nullopt reaches the completion when cancelled.
    void beginOpenPanelWithCompletion(OpenPanelCompletion completion);
    // The Open… command: the panel, then each chosen file, failures presented.
    void openDocumentWithPanel();
    // The panel while it is open.
    QFileDialog *openPanel() const { return m_openPanel.get(); }

    // --- Recent documents (persisted in the standard defaults unless set). ---
    QList<QUrl> recentDocumentUrls() const;
    // Virtual so that the application can also tell the desktop.
    virtual void noteNewRecentDocument(const QUrl &url);
    void removeRecentDocument(const QUrl &url);
    void clearRecentDocuments();
    void setRecentDocumentsDefaults(UserDefaults &defaults);

    // --- Quitting. ---
    // Each edited document in turn: saved in place when it has a file, else the person chooses
    // Save, Don't Save (the document closes) or Cancel. False when cancelled or a save failed;
    // the documents not yet reviewed stay as they are.
    bool reviewUnsavedDocuments();
    // Last work before the process ends: saves in place what can be, writes the recovery copies.
    void prepareForTermination();

    // --- Preserving unsaved work across quit and crash. ---
    // Empty (the default) preserves nothing; the application sets DocumentRecovery::defaultFolder().
    void setRecoveryFolder(const QString &folder);
    DocumentRecovery *recovery() const { return m_recovery.get(); }
    // Reopens the documents preserved by the last run: untitled ones with their text, ones with a
    // file with their unsaved text, all marked edited. Copies that cannot be restored are set aside.
    void restoreDocuments();

    // Deletes every open document and its windows; called once the event loop has ended, while
    // the application object still exists. Preserved copies stay for the next launch.
    void discardAllDocuments();

protected:
    virtual std::unique_ptr<Document> makeUntitledDocument(Error *error) = 0;
    // A document read from url; by default an untitled one that reads the file and takes its URL.
    virtual std::unique_ptr<Document> makeDocument(const QUrl &url, Error *error);
    // Shows the panel; the completion gets whether it was accepted. Subclasses may place it.
    virtual void beginOpenPanel(QFileDialog *panel, std::function<void(bool accepted)> completion);
    Document *addDocument(std::unique_ptr<Document> document, const QString &recoveryId = {});

private:
    RecentDocuments &recents() const;
    void presentError(const Error &error) const;

    Document *find(const std::function<bool(const Document &)> &matches) const;

    DocumentInteraction &m_interaction;
    std::unique_ptr<ErrorQueue> m_errors;
    // The open documents, in opening order. A document leaves when it closes and then deletes
    // itself (deleteLater).
    std::vector<std::unique_ptr<Document>> m_documents;
    std::unique_ptr<QFileDialog> m_openPanel;
    std::unique_ptr<DocumentRecovery> m_recovery;
    mutable std::unique_ptr<RecentDocuments> m_recents;
};
