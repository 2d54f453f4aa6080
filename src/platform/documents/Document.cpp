// Document naming, change counting, saving, reverting, autosave and closing.
#include "platform/documents/Document.h"

#include "platform/core/UndoManager.h"
#include "platform/documents/AtomicFileWriter.h"
#include "platform/documents/DocumentFileWatcher.h"
#include "platform/documents/DocumentInteraction.h"
#include "platform/documents/DocumentWriteQueue.h"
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
    connect(m_autosaveTimer, &QTimer::timeout, this, [this] { autosaveInBackground(); });
}

Document::~Document() {
    // A write in flight may still announce itself through this document, and other owners'
    // completions (recovery copies) may still be about it: both end before it goes.
    m_destroying = true;
    DocumentWriteQueue::waitForWrites();
}

QString Document::fileType() const { return QStringLiteral("text/plain"); }

Document::DataProducer Document::dataProducerOfType(const QString &typeName) const {
    Error failure;
    std::optional<QByteArray> data = dataOfType(typeName, &failure);
    // A buffer of its own: the writing thread lets go of it without touching the document's.
    if (data) data->detach();
    return [data = std::move(data), failure](Error *error) {
        if (!data) setError(error, failure);
        return data;
    };
}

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
std::optional<FileSnapshot> writeContents(const Document &document, const QUrl &url, Error *error) {
    if (!url.isLocalFile()) {
        setError(error, FileErrorMessages::writeFailed(url.toString(), Document::tr("Only local files can be saved.")));
        return std::nullopt;
    }
    std::optional<QByteArray> data = document.dataOfType(document.fileType(), error);
    if (!data) return std::nullopt;
    const QString path = url.toLocalFile();
    if (!AtomicFileWriter::write(path, *data, error)) return std::nullopt;
    return FileSnapshot::of(path, *data);
}
} // namespace

bool Document::writeToUrl(const QUrl &url, Error *error) {
    DocumentWriteQueue::waitForWrites();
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
    // Our own writes in flight would look like another program's change.
    DocumentWriteQueue::waitForWrites();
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
    std::optional<Error> failure;
    writeContentsInPlace(WriteMode::Here, byAutosave,
                         [&failure](const std::optional<Error> &outcome) { failure = outcome; });
    if (!failure) return true;
    setError(error, *failure);
    return false;
}

struct Document::WriteOutcome {
    QUrl url;
    std::optional<FileSnapshot> snapshot; // set once written
    Error error;
};

void Document::writeContentsInPlace(WriteMode mode, bool byAutosave,
                                    std::function<void(const std::optional<Error> &)> done) {
    auto outcome = std::make_shared<WriteOutcome>();
    outcome->url = m_fileUrl;
    const QString path = m_fileUrl.toLocalFile();
    // Written here, the bytes are made as before; in the background, from a capture of now.
    DataProducer producer = mode == WriteMode::Here
                                ? DataProducer([this](Error *error) { return dataOfType(fileType(), error); })
                                : dataProducerOfType(fileType());
    // Edits made while the bytes are written must count as changes: a new undo step from here on.
    if (m_undoManager) m_undoManager->breakCoalescing();
    m_writesInFlight.push_back(WriteBaseline{m_changeCount, false});
    m_autosaveTimer->stop();
    auto work = [this, producer = std::move(producer), path, outcome] {
        const std::optional<QByteArray> data = producer(&outcome->error);
        if (!data) return;
        Q_EMIT willSaveInPlace(FileSnapshot::hash(*data));
        if (!AtomicFileWriter::write(path, *data, &outcome->error)) return;
        outcome->snapshot = FileSnapshot::of(path, *data);
    };
    auto completion = [this, outcome, byAutosave, done = std::move(done)] {
        finishWriteInPlace(*outcome, byAutosave);
        if (outcome->snapshot)
            done(std::nullopt);
        else
            done(outcome->error);
    };
    if (mode == WriteMode::Here)
        DocumentWriteQueue::writeHere(work, completion);
    else
        DocumentWriteQueue::write(this, std::move(work), std::move(completion));
}

void Document::finishWriteInPlace(const WriteOutcome &outcome, bool byAutosave) {
    const WriteBaseline baseline = m_writesInFlight.front();
    m_writesInFlight.pop_front();
    if (m_destroying || !outcome.snapshot) return;
    if (outcome.url == m_fileUrl) {
        m_fileSnapshot = *outcome.snapshot;
        if (m_watcher) m_watcher->rewatch();
    }
    // What was written is the saved state now; edits made meanwhile stay unsaved.
    for (WriteBaseline &later : m_writesInFlight) later.changeCount -= baseline.changeCount;
    setChangeCount(m_changeCount - baseline.changeCount, baseline.savedStateLost);
    Q_EMIT didSave(outcome.url, byAutosave);
}

void Document::didWriteSavedContents() {
    m_autosaveTimer->stop();
    // Typing after the save starts a new undo step, so undoing it comes back to what was saved.
    if (m_undoManager) m_undoManager->breakCoalescing();
    updateChangeCount(ChangeKind::Cleared);
}

bool Document::saveAs(const QUrl &url, Error *error) {
    QScopedValueRollback busy(m_saving, true);
    DocumentWriteQueue::waitForWrites();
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
    // A write in flight would land over what is read back.
    DocumentWriteQueue::waitForWrites();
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
    if (!autosavesInPlace() || !m_fileUrl.isLocalFile()) return true;
    if (!isDocumentEdited() && !isWritingInBackground()) return true;
    if (m_saving) return false;
    DocumentWriteQueue::waitForWrites();
    if (!isDocumentEdited()) return true;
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

bool Document::autosaveInBackground() {
    if (!autosavesInPlace() || !m_fileUrl.isLocalFile() || !isDocumentEdited()) return true;
    // One write at a time: when it lands, a document still edited schedules the next.
    if (m_saving || isWritingInBackground()) return false;
    if (fileChangedOnDisk()) return false;
    writeContentsInPlace(WriteMode::Background, true, [this](const std::optional<Error> &failure) {
        if (failure)
            m_lastAutosaveError = *failure;
        else
            m_lastAutosaveError.reset();
    });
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
    // During our own write the file is neither the old one nor yet known as ours.
    if (m_saving || isWritingInBackground() || !fileChangedOnDisk()) return;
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
    int count = m_changeCount;
    bool lost = m_savedStateLost;
    switch (kind) {
    case ChangeKind::Done:
        // A new step after undoing past the save discards the way back to the saved contents;
        // the same holds for the versions being written.
        if (count < 0) lost = true;
        for (WriteBaseline &baseline : m_writesInFlight)
            if (count < baseline.changeCount) baseline.savedStateLost = true;
        ++count;
        break;
    case ChangeKind::Redone: ++count; break;
    case ChangeKind::Undone: --count; break;
    case ChangeKind::Cleared:
        count = 0;
        lost = false;
        break;
    }
    setChangeCount(count, lost);
}

void Document::setChangeCount(int count, bool savedStateLost) {
    const bool wasEdited = isDocumentEdited();
    m_changeCount = count;
    m_savedStateLost = savedStateLost;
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
