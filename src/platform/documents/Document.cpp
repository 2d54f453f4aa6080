// Document naming, change counting, saving, reverting, autosave and closing.
#include "platform/documents/Document.h"

#include "platform/core/UndoManager.h"
#include "platform/documents/AtomicFileWriter.h"
#include "platform/documents/DocumentFileWatcher.h"
#include "platform/documents/DocumentInteraction.h"
#include "platform/documents/FileErrorMessages.h"
#include "platform/documents/FileReader.h"

#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTimer>
#include <functional>

namespace {
int s_autosaveDelayMs = 5000;

void setError(Error *error, Error value) {
    if (error) *error = std::move(value);
}
} // namespace

Document::Document() : m_autosaveTimer(new QTimer(this)) {
    m_autosaveTimer->setSingleShot(true);
    connect(m_autosaveTimer, &QTimer::timeout, this, [this] { autosave(); });
}

Document::~Document() = default;

QString Document::fileType() const { return QStringLiteral("text/plain"); }

void Document::setFileUrl(const QUrl &url) {
    if (url == m_fileUrl) return;
    m_fileUrl = url;
    if (url.isLocalFile() && !m_watcher) {
        m_watcher = new DocumentFileWatcher(this);
        connect(m_watcher, &DocumentFileWatcher::changed, this, &Document::fileChangedOnDiskNotification);
    }
    if (m_watcher) m_watcher->setPath(url.isLocalFile() ? url.toLocalFile() : QString());
    Q_EMIT fileUrlChanged();
    Q_EMIT displayNameChanged();
    scheduleAutosave();
}

QString Document::displayName() const {
    if (m_fileUrl.isLocalFile()) return QFileInfo(m_fileUrl.toLocalFile()).fileName();
    return m_untitledName.isEmpty() ? tr("Untitled") : m_untitledName;
}

void Document::setUntitledName(const QString &name) {
    if (name == m_untitledName) return;
    m_untitledName = name;
    if (!m_fileUrl.isLocalFile()) Q_EMIT displayNameChanged();
}

bool Document::readFromUrl(const QUrl &url, Error *error) {
    const QString path = url.toLocalFile();
    const std::optional<QByteArray> data = FileReader::read(path, error);
    if (!data) return false;
    if (!readFromData(*data, fileType(), error)) {
        FileErrorMessages::nameUndecodedFile(error, QFileInfo(path).fileName());
        return false;
    }
    m_fileSnapshot = FileSnapshot::of(path, *data);
    return true;
}

namespace {
// The contents written to url, with the snapshot of the file they became.
// beforeWrite sees the bytes about to be written.
std::optional<FileSnapshot> writeContents(const Document &document, const QUrl &url, Error *error,
                                          const std::function<void(const QByteArray &)> &beforeWrite = {}) {
    if (!url.isLocalFile()) {
        setError(error, FileErrorMessages::writeFailed(url.toString(), Document::tr("Only local files can be saved.")));
        return std::nullopt;
    }
    std::optional<QByteArray> data = document.dataOfType(document.fileType(), error);
    if (!data) return std::nullopt;
    if (beforeWrite) beforeWrite(*data);
    const QString path = url.toLocalFile();
    if (!AtomicFileWriter::write(path, *data, error)) return std::nullopt;
    return FileSnapshot::of(path, *data);
}
} // namespace

bool Document::writeToUrl(const QUrl &url, Error *error) {
    const std::optional<FileSnapshot> snapshot = writeContents(*this, url, error);
    if (!snapshot) return false;
    if (url == m_fileUrl) {
        m_fileSnapshot = *snapshot;
        if (m_watcher) m_watcher->rewatch();
    }
    return true;
}

bool Document::fileChangedOnDisk() const {
    return m_fileUrl.isLocalFile() && m_fileSnapshot.differsFromFileAt(m_fileUrl.toLocalFile());
}

bool Document::save(Error *error) {
    if (m_saving) {
        setError(error, FileErrorMessages::userCancelled());
        return false;
    }
    if (!m_fileUrl.isLocalFile()) {
        const std::optional<QUrl> url = ask().chooseSaveLocation(*this, dialogParent());
        if (!url) {
            setError(error, FileErrorMessages::userCancelled());
            return false;
        }
        return saveAs(*url, error);
    }
    QScopedValueRollback busy(m_saving, true);
    if (fileChangedOnDisk()) {
        switch (ask().fileChangedOnDisk(*this, dialogParent())) {
        case DocumentInteraction::DiskChangeAnswer::Overwrite: break;
        case DocumentInteraction::DiskChangeAnswer::Revert: return revertToSaved(error);
        case DocumentInteraction::DiskChangeAnswer::Cancel:
            setError(error, FileErrorMessages::userCancelled());
            return false;
        }
    }
    return writeInPlace(error, false);
}

bool Document::writeInPlace(Error *error, bool byAutosave) {
    QScopedValueRollback busy(m_saving, true);
    const std::optional<FileSnapshot> snapshot = writeContents(
        *this, m_fileUrl, error, [this](const QByteArray &data) { Q_EMIT willSaveInPlace(FileSnapshot::hash(data)); });
    if (!snapshot) return false;
    m_fileSnapshot = *snapshot;
    if (m_watcher) m_watcher->rewatch();
    didWriteSavedContents();
    Q_EMIT didSave(m_fileUrl, byAutosave);
    return true;
}

void Document::didWriteSavedContents() {
    m_autosaveTimer->stop();
    // Typing after the save starts a new undo step, so undoing it comes back to what was saved.
    if (m_undoManager) m_undoManager->breakCoalescing();
    updateChangeCount(ChangeKind::Cleared);
}

bool Document::saveAs(const QUrl &url, Error *error) {
    QScopedValueRollback busy(m_saving, true);
    const std::optional<FileSnapshot> snapshot = writeContents(*this, url, error);
    if (!snapshot) return false;
    setFileUrl(url);
    m_fileSnapshot = *snapshot;
    if (m_watcher) m_watcher->rewatch();
    didWriteSavedContents();
    Q_EMIT didSave(url, false);
    return true;
}

bool Document::revertToSaved(Error *error) {
    if (!m_fileUrl.isLocalFile()) {
        setError(error, FileErrorMessages::noSuchFile(displayName()));
        return false;
    }
    if (!readFromUrl(m_fileUrl, error)) return false;
    if (m_watcher) m_watcher->rewatch();
    if (m_undoManager) m_undoManager->removeAllActions();
    m_autosaveTimer->stop();
    updateChangeCount(ChangeKind::Cleared);
    Q_EMIT didRevert();
    return true;
}

bool Document::saveDocument() {
    Error error;
    if (save(&error)) return true;
    ask().presentError(error, dialogParent());
    return false;
}

bool Document::saveDocumentAs() {
    const std::optional<QUrl> url = ask().chooseSaveLocation(*this, dialogParent());
    if (!url) return false;
    Error error;
    if (saveAs(*url, &error)) return true;
    ask().presentError(error, dialogParent());
    return false;
}

void Document::revertDocumentToSaved() {
    if (!m_fileUrl.isLocalFile()) return;
    if (!ask().confirmRevert(*this, dialogParent())) return;
    Error error;
    if (!revertToSaved(&error)) ask().presentError(error, dialogParent());
}

bool Document::autosave() {
    if (!autosavesInPlace() || !m_fileUrl.isLocalFile() || !isDocumentEdited()) return true;
    if (m_saving) return false;
    // Never overwrite another program's change unasked; the recovery copy keeps ours meanwhile.
    if (fileChangedOnDisk()) return false;
    Error error;
    if (!writeInPlace(&error, true)) {
        m_lastAutosaveError = error;
        return false;
    }
    m_lastAutosaveError.reset();
    return true;
}

void Document::setAutosaveDelay(int milliseconds) { s_autosaveDelayMs = milliseconds; }

int Document::autosaveDelay() { return s_autosaveDelayMs; }

void Document::scheduleAutosave() {
    // Not restarted by later edits: steady typing is still saved every few seconds.
    if (autosavesInPlace() && m_fileUrl.isLocalFile() && isDocumentEdited() && !m_autosaveTimer->isActive())
        m_autosaveTimer->start(s_autosaveDelayMs);
}

void Document::fileChangedOnDiskNotification() {
    if (m_saving || !fileChangedOnDisk()) return;
    if (!isDocumentEdited()) {
        // Nothing of ours to lose: show the other program's version. A file that vanished or no
        // longer reads keeps our text on screen.
        Error ignored;
        if (QFileInfo::exists(m_fileUrl.toLocalFile())) revertToSaved(&ignored);
        return;
    }
    Q_EMIT fileChangedByAnotherProgram();
}

QString Document::preferredFileExtension() const {
    if (m_fileUrl.isLocalFile()) {
        const QString extension = QFileInfo(m_fileUrl.toLocalFile()).suffix();
        if (!extension.isEmpty()) return extension;
    }
    return QStringLiteral("txt");
}

void Document::updateChangeCount(ChangeKind kind) {
    const bool wasEdited = isDocumentEdited();
    switch (kind) {
    case ChangeKind::Done:
        // A new step after undoing past the save discards the way back to the saved contents.
        if (m_changeCount < 0) m_savedStateLost = true;
        ++m_changeCount;
        break;
    case ChangeKind::Redone: ++m_changeCount; break;
    case ChangeKind::Undone: --m_changeCount; break;
    case ChangeKind::Cleared:
        m_changeCount = 0;
        m_savedStateLost = false;
        break;
    }
    if (wasEdited != isDocumentEdited()) Q_EMIT editedChanged(isDocumentEdited());
    Q_EMIT changeCountChanged();
    scheduleAutosave();
}

void Document::setHasUndoManager(bool hasUndoManager) {
    if (hasUndoManager && !m_undoManager) {
        m_undoManager = std::make_unique<UndoManager>();
        UndoManager *undo = m_undoManager.get();
        connect(undo, &UndoManager::didOpenUndoStep, this, [this] { updateChangeCount(ChangeKind::Done); });
        connect(undo, &UndoManager::didUndo, this, [this] { updateChangeCount(ChangeKind::Undone); });
        connect(undo, &UndoManager::didRedo, this, [this] { updateChangeCount(ChangeKind::Redone); });
    }
    if (!hasUndoManager) m_undoManager.reset();
}

QWidget *Document::dialogParent() const { return windows().value(0); }

namespace {
// Answers for a document nobody can ask: every question is cancelled, so nothing is written,
// reverted or lost; there is nobody to show errors to.
class Unattended final : public DocumentInteraction {
public:
    ReviewAnswer reviewChanges(Document &, QWidget *) override { return ReviewAnswer::Cancel; }
    DiskChangeAnswer fileChangedOnDisk(Document &, QWidget *) override { return DiskChangeAnswer::Cancel; }
    bool confirmRevert(Document &, QWidget *) override { return false; }
    std::optional<QUrl> chooseSaveLocation(Document &, QWidget *) override { return std::nullopt; }
    void presentError(const Error &, QWidget *) override {}
    void presentErrors(const QList<Error> &, QWidget *) override {}
};
} // namespace

DocumentInteraction &Document::ask() const {
    static Unattended unattended;
    return m_interaction ? *m_interaction : unattended;
}

bool Document::canClose() {
    prepareToClose();
    if (!isDocumentEdited()) return true;
    // Autosaving in place means a document with a file closes saved, without a question.
    if (m_fileUrl.isLocalFile() && autosavesInPlace() && autosave()) return true;
    switch (ask().reviewChanges(*this, dialogParent())) {
    case DocumentInteraction::ReviewAnswer::Save: return saveDocument();
    case DocumentInteraction::ReviewAnswer::DontSave: return true;
    case DocumentInteraction::ReviewAnswer::Cancel: return false;
    }
    return false;
}

void Document::close() {
    if (m_closing) return;
    m_closing = true;
    m_autosaveTimer->stop();
    if (m_watcher) m_watcher->setPath({});
    for (QWidget *window : windows()) window->hide();
    Q_EMIT closed(this);
    deleteLater();
}
