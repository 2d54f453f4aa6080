// A document: one file (or none yet), its contents, edited state, undo and the windows that show it.
#pragma once

#include "platform/core/Error.h"
#include "platform/documents/FileSnapshot.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class DocumentFileWatcher;
class DocumentInteraction;
class QTimer;
class UndoManager;

// Main thread only. Saving never loses the old file: writes are atomic, and a file another program
// changed since we read or wrote it is only overwritten after asking (the DocumentInteraction the
// controller gives the document; without one nothing is asked and nothing is overwritten).
// Autosave writes on the document write thread (DocumentWriteQueue) from contents captured when
// it starts, so typing never waits for the disk; the other saves wait for their write.
class Document : public QObject {
    Q_OBJECT
public:
    Document();
    ~Document() override;
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    // --- Contents: what subclasses provide (bytes of the whole file, both ways). ---
    // Replaces the contents with the file's bytes; false with *error set leaves them unchanged.
    virtual bool readFromData(const QByteArray &data, const QString &typeName, Error *error) = 0;
    // The bytes to write, or nullopt with *error set.
    virtual std::optional<QByteArray> dataOfType(const QString &typeName, Error *error) const = 0;
    // Makes the bytes on another thread, from the contents as they are now.
    using DataProducer = std::function<std::optional<QByteArray>(Error *error)>;
    // By default the bytes are made at once (dataOfType) and handed over; a document whose
    // contents can be captured cheaply makes them in the producer instead.
    virtual DataProducer dataProducerOfType(const QString &typeName) const;
    // MIME type of the contents ("text/plain").
    virtual QString fileType() const;

    QUrl fileUrl() const { return m_fileUrl; }
    // Also starts watching the file for changes by other programs.
    void setFileUrl(const QUrl &url);
    // The file's name, or the untitled name the controller gave the document.
    QString displayName() const;
    QString untitledName() const { return m_untitledName; }
    void setUntitledName(const QString &name);

    // --- Reading and writing files. ---
    // Reads the file into the contents (readFromData); the file URL is left as it is.
    bool readFromUrl(const QUrl &url, Error *error);
    // Writes the contents atomically to url (through symlinks, keeping permissions).
    bool writeToUrl(const QUrl &url, Error *error);
    // What we last read or wrote at the file URL; a restored document brings its own.
    FileSnapshot fileSnapshot() const { return m_fileSnapshot; }
    void setFileSnapshot(const FileSnapshot &snapshot) { m_fileSnapshot = snapshot; }
    // True when another program changed (or removed) the file since we read or wrote it.
    bool fileChangedOnDisk() const;

    // Save in place. Untitled: asks for a location. The file changed on disk: asks whether to
    // overwrite it, revert to it (then true: nothing unsaved remains) or cancel.
    bool save(Error *error);
    // Writes to url and makes it the document's file.
    bool saveAs(const QUrl &url, Error *error);
    // Reads the file again, discarding the changes and the undo history.
    bool revertToSaved(Error *error);
    // The interactive forms used by menus: panels, confirmation, errors presented on the window.
    bool saveDocument();
    bool saveDocumentAs();
    void revertDocumentToSaved();

    // --- Autosave in place: a document with a file is saved a few seconds after an edit. ---
    virtual bool autosavesInPlace() const { return true; }
    // Saves in place without asking anything and waits for the write; false when not possible now
    // (the file changed on disk, a write error: see lastAutosaveError). True when there was
    // nothing to save.
    bool autosave();
    // The same save, written in the background (what the autosave timer does). The outcome
    // arrives later: didSave, or lastAutosaveError. False when it cannot start now.
    bool autosaveInBackground();
    std::optional<Error> lastAutosaveError() const { return m_lastAutosaveError; }
    // True from the start of a background save until its outcome has been taken in.
    bool isWritingInBackground() const { return !m_writesInFlight.empty(); }
    // Delay after the first unsaved edit; shared by all documents (tests shorten it).
    static void setAutosaveDelay(int milliseconds);
    static int autosaveDelay();

    // --- Questions to the person: alerts, the save panel. Not owned. ---
    void setInteraction(DocumentInteraction *interaction) { m_interaction = interaction; }
    DocumentInteraction *interaction() const { return m_interaction; }
    // The extension the save panel suggests: the file URL's as spelled there, else "txt".
    virtual QString preferredFileExtension() const;

    // --- Edited state. ---
    // The count moves once per undo step (done, undone, redone: the document's undo manager
    // reports them) and once per edit that no step records. Zero means the contents are the saved
    // ones, unless a new step was made while undone past the save: then the saved state can no
    // longer be reached and the document stays edited until the next save.
    enum class ChangeKind { Done, Undone, Redone, Cleared };
    void updateChangeCount(ChangeKind kind);
    virtual bool isDocumentEdited() const { return m_changeCount != 0 || m_savedStateLost; }

    // --- Undo: one manager per document when enabled; its steps move the change count. ---
    void setHasUndoManager(bool hasUndoManager);
    UndoManager *undoManager() const { return m_undoManager.get(); }

    // --- Windows and closing. ---
    virtual void makeWindowControllers() = 0;
    virtual void showWindows() = 0;
    // The top-level windows currently showing this document.
    virtual QList<QWidget *> windows() const = 0;
    // Called before closing is decided (window close, review at quit): a document that has
    // nothing worth keeping (an empty untitled note) marks itself clean here.
    virtual void prepareToClose() {}
    // Whether the document may close now: unedited; saved in place silently; or the person chose
    // Save (and it saved) or Don't Save. False when cancelled or the save failed.
    bool canClose();
    // Closes the windows and leaves the controller; the document is deleted later.
    virtual void close();

Q_SIGNALS:
    void fileUrlChanged();
    void displayNameChanged();
    void editedChanged(bool edited);
    // Every change of the change count, edits included; the contents may have changed.
    void changeCountChanged();
    // Just before a save in place writes its bytes (FileSnapshot::hash of them): the file may hold
    // them from now on, even if the process ends before the save is reported. Emitted on the
    // document write thread: receivers connect directly and only write down the hash.
    void willSaveInPlace(const QByteArray &contentHash);
    // After a successful save; byAutosave for saves in place nobody asked for.
    void didSave(const QUrl &url, bool byAutosave);
    // The contents were replaced by the file's (revert, or reload after another program's change).
    void didRevert();
    // Another program changed the file while this document had unsaved changes.
    void fileChangedByAnotherProgram();
    void closed(Document *document);

private:
    QWidget *dialogParent() const;
    DocumentInteraction &ask() const;
    bool writeInPlace(Error *error, bool byAutosave);
    struct WriteOutcome;
    // Writes the contents as they are now in place: in the background (done gets the outcome
    // later), or here after the writes queued before.
    enum class WriteMode { Background, Here };
    void writeContentsInPlace(WriteMode mode, bool byAutosave, std::function<void(const std::optional<Error> &)> done);
    void finishWriteInPlace(const WriteOutcome &outcome, bool byAutosave);
    void didWriteSavedContents();
    void setChangeCount(int count, bool savedStateLost);
    void fileChangedOnDiskNotification();
    void scheduleAutosave();

    QUrl m_fileUrl;
    QString m_untitledName;
    int m_changeCount = 0;
    bool m_savedStateLost = false;
    std::unique_ptr<UndoManager> m_undoManager;
    DocumentInteraction *m_interaction = nullptr;
    FileSnapshot m_fileSnapshot;
    DocumentFileWatcher *m_watcher = nullptr;
    QTimer *m_autosaveTimer = nullptr;
    std::optional<Error> m_lastAutosaveError;
    bool m_saving = false;
    bool m_closing = false;
    // The change count each write in flight started from (oldest first), and whether a new step
    // has since been made while undone past it: it is the saved state once that write lands.
    struct WriteBaseline {
        int changeCount = 0;
        bool savedStateLost = false;
    };
    std::deque<WriteBaseline> m_writesInFlight;
    bool m_destroying = false;
};
