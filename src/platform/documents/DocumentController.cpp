// DocumentController: documents, opening, the open panel, recents, review at quit and restoring.
#include "platform/documents/DocumentController.h"

#include "platform/core/NativePath.h"
#include "platform/core/UserDefaults.h"
#include "platform/documents/DocumentInteraction.h"
#include "platform/documents/DocumentRecovery.h"
#include "platform/documents/ErrorQueue.h"
#include "platform/documents/FileErrorMessages.h"
#include "platform/documents/FileReader.h"
#include "platform/documents/RecentDocuments.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <tuple>
#include <utility>

namespace {
// Gives one spelling to each file, so two URLs can be compared as strings. canonicalFilePath
// follows symlinks and removes "." and "..", but is empty for a file that does not exist. The
// absolute path then stands in, so a document whose file was removed can still be matched.
QString canonicalPath(const QUrl &url) {
    const QString path = url.toLocalFile();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}
} // namespace

DocumentController::DocumentController(DocumentInteraction &interaction)
    : m_interaction(interaction), m_errors(std::make_unique<ErrorQueue>(interaction)) {}

DocumentController::~DocumentController() { discardAllDocuments(); }

void DocumentController::discardAllDocuments() {
    // The list is emptied before the documents are deleted, which happens when the local vector
    // goes out of scope. Code that runs during their destruction finds an empty m_documents, not
    // half-deleted entries. Disconnecting first keeps their last signals from reaching this
    // controller.
    const std::vector<std::unique_ptr<Document>> documents = std::exchange(m_documents, {});
    for (const std::unique_ptr<Document> &document : documents) disconnect(document.get(), nullptr, this, nullptr);
}

void DocumentController::presentErrorLater(const Error &error) { m_errors->presentLater(error); }

QList<Document *> DocumentController::documents() const {
    QList<Document *> documents;
    documents.reserve(static_cast<qsizetype>(m_documents.size()));
    for (const std::unique_ptr<Document> &document : m_documents) documents.append(document.get());
    return documents;
}

// Searches in the order the documents were added and returns the first match, or nullptr. The
// pointer is only borrowed: m_documents keeps ownership until the document closes.
Document *DocumentController::find(const std::function<bool(const Document &)> &matches) const {
    for (const std::unique_ptr<Document> &document : m_documents)
        if (matches(*document)) return document.get();
    return nullptr;
}

Document *DocumentController::documentForUrl(const QUrl &url) const {
    if (!url.isLocalFile()) return nullptr;
    // Both sides go through canonicalPath, so asking for a symlink finds the document opened under
    // the real name, and the other way round.
    const QString wanted = canonicalPath(url);
    return find([&](const Document &document) {
        return document.fileUrl().isLocalFile() && canonicalPath(document.fileUrl()) == wanted;
    });
}

Document *DocumentController::documentForWindow(const QWidget *window) const {
    if (!window) return nullptr;
    // Any widget inside a window will do, since window() climbs to the top-level one. The second
    // comparison below does the same for the document's side, in case it lists a widget embedded
    // in that window.
    const QWidget *top = window->window();
    return find([top](const Document &document) {
        const QList<QWidget *> windows = document.windows();
        return std::any_of(windows.begin(), windows.end(),
                           [top](const QWidget *shown) { return shown == top || shown->window() == top; });
    });
}

// Null when no window of the application is active, or when the active one belongs to no document,
// such as a separate dialog.
Document *DocumentController::currentDocument() const { return documentForWindow(QApplication::activeWindow()); }

bool DocumentController::hasEditedDocuments() const {
    return find([](const Document &document) { return document.isDocumentEdited(); }) != nullptr;
}

// Builds a document with its contents loaded but not yet in m_documents: the caller must hand it
// to addDocument. On failure the half-made document is deleted here and nullptr returned.
std::unique_ptr<Document> DocumentController::makeDocument(const QUrl &url, Error *error) {
    std::unique_ptr<Document> document = makeUntitledDocument(error);
    if (!document) return nullptr;
    const QByteArray nativePath = NativePath::fromUrl(url);
    if (!NativePath::isRepresentable(nativePath)) {
        // A name that is not valid UTF-8 has no exact form in our strings: the file is read through
        // its own bytes and opens as an untitled copy named after it, so a save asks where to write
        // rather than creating a file under a changed name.
        const std::optional<QByteArray> data = FileReader::readNative(nativePath, error);
        // Takes what follows the last slash. Without a slash lastIndexOf gives -1, so mid(0) keeps
        // the whole name. The decoded name is for display only and is never used to reach the
        // file.
        const QString name = QFile::decodeName(nativePath.mid(nativePath.lastIndexOf('/') + 1));
        if (!data) return nullptr;
        if (!document->readFromData(*data, document->fileType(), error)) {
            FileErrorMessages::nameUndecodedFile(error, name);
            return nullptr;
        }
        document->setUntitledName(name);
        return document;
    }
    // Read first, set the URL after: a file that cannot be read never becomes the document's file,
    // and watching it never starts.
    if (!document->readFromUrl(url, error)) return nullptr;
    document->setFileUrl(url);
    return document;
}

// The completion is called before this returns, exactly once on each path. Its bool is true only
// when the file was already open and the existing document is handed back.
void DocumentController::openDocument(const QUrl &url, bool display, const OpenCompletion &completion) {
    if (!url.isLocalFile()) {
        if (completion) completion(nullptr, false, FileErrorMessages::readFailed(url.toString(), {}));
        return;
    }
    if (Document *open = documentForUrl(url)) {
        if (display) open->showWindows();
        if (completion) completion(open, true, std::nullopt);
        return;
    }
    // A relative path is fixed against the current directory now, so a later change of directory
    // cannot alter its meaning: in /work, "notes/../a.txt" becomes "/work/a.txt". A name with no
    // exact string form keeps its URL, as the trip through QString would change its bytes.
    const QUrl absolute =
        NativePath::isRepresentable(NativePath::fromUrl(url))
            ? QUrl::fromLocalFile(QDir::cleanPath(QDir::current().absoluteFilePath(url.toLocalFile())))
            : url;
    Error error;
    std::unique_ptr<Document> document = makeDocument(absolute, &error);
    if (!document) {
        if (completion) completion(nullptr, false, error);
        return;
    }
    // Ownership moves to the controller before any window is made, so the document already has its
    // interaction and its signals are connected when makeWindowControllers runs.
    Document *raw = addDocument(std::move(document));
    raw->makeWindowControllers();
    if (display) raw->showWindows();
    // An untitled copy of a file with an undecodable name has no file URL, and so stays out of the
    // recent documents.
    if (raw->fileUrl().isValid()) noteNewRecentDocument(absolute);
    if (completion) completion(raw, false, std::nullopt);
}

Document *DocumentController::openUntitledDocument(bool display, Error *error) {
    Error failure;
    std::unique_ptr<Document> document = makeUntitledDocument(&failure);
    if (!document) {
        if (error) *error = failure;
        return nullptr;
    }
    // Named before it joins m_documents, so the search for a free name does not meet the new
    // document itself.
    document->setUntitledName(nextUntitledName());
    Document *raw = addDocument(std::move(document));
    raw->makeWindowControllers();
    if (display) raw->showWindows();
    return raw;
}

void DocumentController::newDocument() {
    Error error;
    if (!openUntitledDocument(true, &error)) presentError(error);
}

QString DocumentController::nextUntitledName() const {
    // Takes the lowest free number, filling gaps: with "Untitled" and "Untitled 3" open, n = 1 is
    // used and n = 2 gives "Untitled 2". Documents with a file do not count, whatever they are
    // called.
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? tr("Untitled") : tr("Untitled %1").arg(n);
        const bool used = find([&name](const Document &document) {
            return !document.fileUrl().isValid() && document.displayName() == name;
        });
        if (!used) return name;
    }
}

Document *DocumentController::addDocument(std::unique_ptr<Document> document, const QString &recoveryId) {
    Document *raw = document.get();
    // The unique_ptr must be the sole owner; a QObject parent would delete the document a second
    // time.
    raw->setParent(nullptr);
    raw->setInteraction(&m_interaction);
    m_documents.push_back(std::move(document));
    // The closing document deletes itself later: it is given up, not deleted here.
    connect(raw, &Document::closed, this, [this](Document *closed) {
        const auto found =
            std::find_if(m_documents.begin(), m_documents.end(),
                         [closed](const std::unique_ptr<Document> &open) { return open.get() == closed; });
        if (found == m_documents.end()) return;
        // Released before the erase, because erasing an owning pointer would delete the document
        // while it is still emitting closed.
        std::ignore = found->release();
        m_documents.erase(found);
    });
    connect(raw, &Document::didSave, this, [this](const QUrl &url, bool byAutosave) {
        // Only saves somebody asked for move a file into the recent documents; autosaves leave the
        // list alone.
        if (!byAutosave) noteNewRecentDocument(url);
    });
    if (m_recovery) m_recovery->track(raw, recoveryId);
    return raw;
}

// --- Open panel ---

void DocumentController::beginOpenPanelWithCompletion(OpenPanelCompletion completion) {
    if (m_openPanel) {
        // One panel at a time; the request that found it open gets nothing.
        m_openPanel->raise();
        m_openPanel->activateWindow();
        // The same answer as a cancelled panel, so callers need handle only one empty case.
        if (completion) completion(std::nullopt);
        return;
    }
    m_openPanel = std::make_unique<QFileDialog>(nullptr, tr("Open"));
    QFileDialog *panel = m_openPanel.get();
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setFileMode(QFileDialog::ExistingFiles);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setWindowModality(Qt::ApplicationModal);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    panel->setDirectory(QFileInfo(documents).isDir() ? documents : QDir::homePath());
    // The completion runs when the panel finishes, perhaps long after this returns. By then the
    // panel or the controller may be gone, and the guarded pointers turn null instead of dangling.
    QPointer<QFileDialog> guard(panel);
    QPointer<DocumentController> self(this);
    beginOpenPanel(panel, [self, guard, completion = std::move(completion)](bool accepted) {
        std::optional<QList<QUrl>> urls;
        if (accepted && guard) {
            urls.emplace();
            for (const QString &file : guard->selectedFiles()) urls->append(QUrl::fromLocalFile(file));
        }
        // Finished: the panel goes once its own signal has returned.
        if (self && guard && self->m_openPanel.get() == guard) self->m_openPanel.release()->deleteLater();
        // Called after m_openPanel has been given up, so the completion may itself begin a new
        // panel. Cancelling passes nullopt.
        if (completion) completion(urls);
    });
}

void DocumentController::beginOpenPanel(QFileDialog *panel, std::function<void(bool accepted)> completion) {
    // finished is emitted for accepting and for rejecting alike, so a cancel reaches the
    // completion too. With the panel as context, the connection ends when the panel is deleted.
    connect(panel, &QDialog::finished, panel,
            [completion = std::move(completion)](int result) { completion(result == QDialog::Accepted); });
    panel->show();
    panel->raise();
    panel->activateWindow();
}

void DocumentController::openDocumentWithPanel() {
    QPointer<DocumentController> self(this);
    beginOpenPanelWithCompletion([self](std::optional<QList<QUrl>> urls) {
        if (!self || !urls) return;
        for (const QUrl &url : std::as_const(*urls))
            self->openDocument(url, true, [self](Document *, bool, std::optional<Error> error) {
                // Each failed file queues its own error, and the loop goes on with the remaining
                // files.
                if (error && self) self->presentErrorLater(*error);
            });
    });
}

// --- Recent documents ---

RecentDocuments &DocumentController::recents() const {
    // Created on first use, so calling setRecentDocumentsDefaults beforehand keeps this list away
    // from the standard defaults.
    if (!m_recents) m_recents = std::make_unique<RecentDocuments>(UserDefaults::standard());
    return *m_recents;
}

void DocumentController::setRecentDocumentsDefaults(UserDefaults &defaults) {
    m_recents = std::make_unique<RecentDocuments>(defaults);
}

QList<QUrl> DocumentController::recentDocumentUrls() const { return recents().urls(); }

void DocumentController::noteNewRecentDocument(const QUrl &url) { recents().note(url); }

void DocumentController::removeRecentDocument(const QUrl &url) { recents().remove(url); }

void DocumentController::clearRecentDocuments() { recents().clear(); }

// --- Quitting ---

bool DocumentController::reviewUnsavedDocuments() {
    // A guarded copy of the list: closing a document during the review removes it from
    // m_documents, which would upset a loop over the original.
    QList<QPointer<Document>> documents;
    for (const std::unique_ptr<Document> &document : m_documents) documents.append(document.get());
    for (const QPointer<Document> &document : std::as_const(documents)) {
        if (!document || !document->isDocumentEdited()) continue;
        document->showWindows();
        // One cancel or failed save stops the whole review. Documents closed earlier in the loop
        // stay closed.
        if (!document->canClose()) return false;
        // Don't Save: the changes and their preserved copy go with the document.
        if (document && document->isDocumentEdited()) document->close();
    }
    return true;
}

void DocumentController::prepareForTermination() {
    // Copies first: they are plain file writes, sure to be done even if saving stalls or the
    // process is ended part-way. Saved documents then drop their copies.
    if (m_recovery) m_recovery->writeNow();
    // autosave waits for its write, so the outcome is known when the second writeNow runs. A false
    // result does not stop the loop.
    for (Document *document : documents()) document->autosave();
    if (m_recovery) m_recovery->writeNow();
}

void DocumentController::presentError(const Error &error) const {
    m_interaction.presentError(error, QApplication::activeWindow());
}

// --- Preserving and restoring ---

void DocumentController::setRecoveryFolder(const QString &folder) {
    // The old recovery goes first, so an empty folder simply turns preserving off. Documents
    // already open are tracked below, later ones by addDocument.
    m_recovery.reset();
    if (folder.isEmpty()) return;
    m_recovery = std::make_unique<DocumentRecovery>(folder, m_interaction);
    for (const std::unique_ptr<Document> &document : m_documents) m_recovery->track(document.get());
}

void DocumentController::restoreDocuments() {
    if (!m_recovery) return;
    const QList<DocumentRecovery::Entry> entries = m_recovery->storedEntries();
    for (const DocumentRecovery::Entry &entry : entries) {
        const std::optional<QByteArray> contents = m_recovery->storedContents(entry);
        if (!contents) continue;
        // A file that is already open does not get a second document; its preserved copy is set
        // aside instead.
        if (entry.fileUrl.isValid() && documentForUrl(entry.fileUrl)) {
            m_recovery->setAside(entry);
            continue;
        }
        Error error;
        std::unique_ptr<Document> document = makeUntitledDocument(&error);
        // An entry without a type uses the new document's own. The document may be null here, as
        // the check for it comes only on the next line.
        const QString type = entry.fileType.isEmpty() && document ? document->fileType() : entry.fileType;
        if (!document || !document->readFromData(*contents, type, &error)) {
            m_recovery->setAside(entry);
            continue;
        }
        if (entry.fileUrl.isLocalFile()) {
            document->setFileUrl(entry.fileUrl);
            // As the document last knew its file: a change made by another program since is seen.
            document->setFileSnapshot(entry.snapshot);
        } else {
            // The old untitled name is kept only if no open untitled document has it; otherwise
            // the next free one is taken.
            const bool nameFree = !entry.untitledName.isEmpty() && !find([&entry](const Document &open) {
                return !open.fileUrl().isValid() && open.displayName() == entry.untitledName;
            });
            document->setUntitledName(nameFree ? entry.untitledName : nextUntitledName());
        }
        // A copy exists only of unsaved work.
        if (entry.edited || !entry.fileUrl.isValid()) document->updateChangeCount(Document::ChangeKind::Done);
        // Passing the entry's id ties the document to the copy it came from. Its change count is
        // already set, so tracking starts with the right edited state.
        Document *raw = addDocument(std::move(document), entry.id);
        raw->makeWindowControllers();
        raw->showWindows();
    }
    m_recovery->writeNow();
}
