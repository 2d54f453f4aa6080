// Keeps a copy of every document's unsaved contents in a recovery folder, so that quitting or a
// crash loses at most the last few seconds of typing; the next launch restores them.
#pragma once

#include "platform/core/Error.h"
#include "platform/documents/Document.h"
#include "platform/documents/FileSnapshot.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <mutex>
#include <optional>

class DocumentInteraction;
class QTimer;

// The folder holds one "<id>.data" file per preserved document (its bytes, as dataOfType gives
// them) and "index.json" listing them in order with what restoring needs. Every file is written
// atomically; a new copy is listed before it is written and its entry brought up to date after,
// so the index never misses a whole copy nor names a half-written one. Preserved:
// documents with unsaved changes, except empty untitled ones. A document's copy is removed when
// it is saved, reverted or closed; destroying a document without closing it (the process ending)
// keeps its copy. Nothing is lost silently: an index that cannot be read is kept aside and the
// copies it named are restored as untitled notes; when copies cannot be written the user is told
// once (until writing works again). A save in place leaves a note of what it writes first, so a
// process ending between the save and the copy's removal neither restores the older copy nor
// takes the save for another program's change. Copies are written on the document write thread
// (DocumentWriteQueue), after the saves queued before them, from contents captured when the
// write starts. Main thread only, except the note a save leaves, written from that thread.
class DocumentRecovery final : public QObject {
    Q_OBJECT
public:
    struct Entry {
        QString id;
        QUrl fileUrl; // empty for an untitled document
        QString untitledName;
        bool edited = false;
        QString fileType;
        FileSnapshot snapshot; // the file as the document last knew it
    };

    static constexpr int defaultWriteDelayMs = 2000;

    // A failure to keep the copies is told to the person through interaction.
    DocumentRecovery(QString folder, DocumentInteraction &interaction, QObject *parent = nullptr);
    ~DocumentRecovery() override;
    DocumentRecovery(const DocumentRecovery &) = delete;
    DocumentRecovery &operator=(const DocumentRecovery &) = delete;

    // $XDG_DATA_HOME/Quillet/Recovery.
    static QString defaultFolder();
    QString folder() const { return m_folder; }
    void setWriteDelay(int milliseconds) { m_writeDelayMs = milliseconds; }

    // What there is to restore, at launch: the index's entries in order. An index that cannot be
    // read (damaged, a newer format, a folder) is moved aside, and every copy in the folder comes
    // back as an untitled note. Copies a readable index does not name are removed, and so are
    // copies identical to their file or overtaken by a save (just before the process ended).
    QList<Entry> storedEntries();
    std::optional<QByteArray> storedContents(const Entry &entry) const;
    // A copy that could not be restored is moved to "Unrestored/" rather than lost.
    void setAside(const Entry &entry);

    // Starts preserving the document; a restored document passes its entry's id so its copy is
    // kept until rewritten.
    void track(Document *document, const QString &id = {});
    bool isTracking(const Document *document) const { return m_tracked.contains(document); }

    // Writes every changed copy and the index now, and waits for it.
    void writeNow();
    // Scheduled or being written.
    bool isWritePending() const;

Q_SIGNALS:
    // A write of the copies starts from the documents as they are now; didWrite follows once it
    // is on disk (or failed, and was reported).
    void willWrite();
    void didWrite();

private:
    struct Tracked {
        QString id;
        bool dirty = true;            // contents changed since the copy was written
        bool stored = false;          // a copy exists on disk
        std::optional<Entry> written; // as last listed in the index
        quint64 changes = 0;          // moves with every change, to tell one made while a copy was written
    };
    // The timer's write: queued, and taken in when done; one at a time.
    void writeInBackground();
    struct Job;
    enum class WriteMode { Background, Here };
    // Without contents, only the copies of documents no longer edited are dropped.
    void startWrite(WriteMode mode, bool contents = true);
    // On the write thread.
    void performWrite(Job &job) const;
    void finishWrite(const Job &job);
    void documentChanged(Document *document);
    void documentClosed(Document *document);
    void documentDestroyed(const Document *document);
    void scheduleWrite(int delayMs);
    QString dataPath(const QString &id) const;
    // "<id>.saving": the hash of what a save in place is writing over the document's file. A copy
    // whose file ends up holding those bytes is older than the file, whatever the index says.
    QString savingPath(const QString &id) const;
    // On the thread that saves.
    void documentWillSave(const Document *document, const QByteArray &contentHash) const;
    void setCopyOnDisk(const QString &id, bool onDisk) const;
    bool savedOverByItsDocument(const Entry &entry) const;
    QString indexPath() const;
    // nullopt when the index exists but cannot be read.
    std::optional<QList<Entry>> readIndex() const;
    bool matchesItsFile(const Entry &entry) const;
    // A file in place of the folder or a folder in place of the index is moved aside.
    std::optional<Error> prepareFolder() const;
    // What a write does with one document's copy.
    struct Plan {
        enum Action { Drop, Keep, Write } action = Drop; // Keep: the copy on disk, if any, stays
        Document::DataProducer data;                     // for Write
    };
    Plan planCopy(Document *document, const Tracked &tracked, WriteMode mode, bool contents) const;
    Entry entryFor(const Document &document, const QString &id) const;
    bool writeIndex(const QList<Entry> &entries, Error *error) const;
    void reportFailure(const Error &error);

    QString m_folder;
    DocumentInteraction &m_interaction;
    int m_writeDelayMs = defaultWriteDelayMs;
    QList<QPointer<Document>> m_order;
    QHash<const Document *, Tracked> m_tracked;
    QStringList m_removedIds;
    QList<Entry> m_kept; // copies of documents destroyed without closing: still listed
    QTimer *m_timer = nullptr;
    bool m_failureReported = false;
    bool m_writing = false;    // a write is queued and not yet taken in
    bool m_writeAgain = false; // asked for while one was being written
    bool m_destroying = false;
    // What the saving thread needs to decide on a note: each tracked document's id, and the ids
    // with a copy on disk as the write thread has left them.
    mutable std::mutex m_copiesMutex;
    QHash<const Document *, QString> m_ids;
    mutable QSet<QString> m_copiesOnDisk;
};
