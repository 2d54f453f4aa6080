// DocumentRecovery: the recovery folder's format, and when copies are written and removed.
#include "platform/documents/DocumentRecovery.h"

#include "platform/core/UserFolders.h"
#include "platform/documents/AtomicFileWriter.h"
#include "platform/documents/Document.h"
#include "platform/documents/DocumentInteraction.h"
#include "platform/documents/DocumentWriteQueue.h"
#include "platform/documents/FileReader.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTimer>
#include <QUuid>

namespace {

constexpr int formatVersion = 1;
// An index this large is not ours; reading it could exhaust memory.
constexpr qint64 maxIndexSize = 16 * 1024 * 1024;

// Moves what cannot be used out of the way under a new name, so nothing overwrites it.
void keepAside(const QString &path) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QDir().rename(path, path + QStringLiteral(".unreadable-") + stamp);
}

QJsonObject toJson(const DocumentRecovery::Entry &entry) {
    QJsonObject snapshot{{QStringLiteral("exists"), entry.snapshot.exists},
                         {QStringLiteral("size"), entry.snapshot.size},
                         {QStringLiteral("modified"), entry.snapshot.modifiedMs},
                         {QStringLiteral("statusChanged"), entry.snapshot.statusChangedMs},
                         {QStringLiteral("hash"), QString::fromLatin1(entry.snapshot.contentHash.toBase64())}};
    return {{QStringLiteral("id"), entry.id},
            {QStringLiteral("file"), entry.fileUrl.isValid() ? entry.fileUrl.toString() : QString()},
            {QStringLiteral("untitledName"), entry.untitledName},
            {QStringLiteral("edited"), entry.edited},
            {QStringLiteral("fileType"), entry.fileType},
            {QStringLiteral("snapshot"), snapshot}};
}

std::optional<DocumentRecovery::Entry> fromJson(const QJsonObject &object) {
    DocumentRecovery::Entry entry;
    entry.id = object.value(QStringLiteral("id")).toString();
    // Ids name files in the folder: anything but a plain uuid is not ours.
    if (QUuid::fromString(entry.id).isNull()) return std::nullopt;
    const QString file = object.value(QStringLiteral("file")).toString();
    if (!file.isEmpty()) {
        entry.fileUrl = QUrl(file);
        if (!entry.fileUrl.isLocalFile()) return std::nullopt;
    }
    entry.untitledName = object.value(QStringLiteral("untitledName")).toString();
    entry.edited = object.value(QStringLiteral("edited")).toBool(true);
    entry.fileType = object.value(QStringLiteral("fileType")).toString();
    // Indexes written before notes were typed by MIME type name the plain-text type this way.
    if (entry.fileType == QLatin1String("public.plain-text")) entry.fileType = QStringLiteral("text/plain");
    const QJsonObject snapshot = object.value(QStringLiteral("snapshot")).toObject();
    entry.snapshot.exists = snapshot.value(QStringLiteral("exists")).toBool();
    entry.snapshot.size = snapshot.value(QStringLiteral("size")).toInteger();
    entry.snapshot.modifiedMs = snapshot.value(QStringLiteral("modified")).toInteger();
    entry.snapshot.statusChangedMs = snapshot.value(QStringLiteral("statusChanged")).toInteger();
    entry.snapshot.contentHash = QByteArray::fromBase64(snapshot.value(QStringLiteral("hash")).toString().toLatin1());
    return entry;
}

bool isUntitled(const DocumentRecovery::Entry &entry) { return !entry.fileUrl.isValid(); }

} // namespace

DocumentRecovery::DocumentRecovery(QString folder, DocumentInteraction &interaction, QObject *parent)
    : QObject(parent), m_folder(std::move(folder)), m_interaction(interaction), m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &DocumentRecovery::writeInBackground);
}

DocumentRecovery::~DocumentRecovery() {
    // Writes in flight still note their saves here; what they leave is taken in next launch.
    m_destroying = true;
    DocumentWriteQueue::waitForWrites();
}

QString DocumentRecovery::defaultFolder() { return UserFolders::data() + QStringLiteral("/Recovery"); }

QString DocumentRecovery::dataPath(const QString &id) const {
    return m_folder + QLatin1Char('/') + id + QStringLiteral(".data");
}

QString DocumentRecovery::savingPath(const QString &id) const {
    return m_folder + QLatin1Char('/') + id + QStringLiteral(".saving");
}

bool DocumentRecovery::savedOverByItsDocument(const Entry &entry) const {
    if (!entry.fileUrl.isLocalFile()) return false;
    const std::optional<QByteArray> saving = FileReader::read(savingPath(entry.id), nullptr);
    if (!saving || saving->isEmpty()) return false;
    const std::optional<QByteArray> file = FileReader::read(entry.fileUrl.toLocalFile(), nullptr);
    return file && FileSnapshot::hash(*file) == *saving;
}

void DocumentRecovery::documentWillSave(const Document *document, const QByteArray &contentHash) const {
    QString id;
    {
        const std::lock_guard lock(m_copiesMutex);
        id = m_ids.value(document);
        // Without a copy there is nothing a restore could get wrong.
        if (id.isEmpty() || !m_copiesOnDisk.contains(id) || m_folder.isEmpty()) return;
    }
    Error ignored;
    AtomicFileWriter::write(savingPath(id), contentHash, &ignored);
}

void DocumentRecovery::setCopyOnDisk(const QString &id, bool onDisk) const {
    const std::lock_guard lock(m_copiesMutex);
    if (onDisk)
        m_copiesOnDisk.insert(id);
    else
        m_copiesOnDisk.remove(id);
}

QString DocumentRecovery::indexPath() const { return m_folder + QStringLiteral("/index.json"); }

std::optional<QList<DocumentRecovery::Entry>> DocumentRecovery::readIndex() const {
    const QFileInfo info(indexPath());
    if (!info.exists()) return QList<Entry>();
    if (!info.isFile() || info.size() > maxIndexSize) return std::nullopt;
    QFile file(indexPath());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(file.read(maxIndexSize), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject()) return std::nullopt;
    // A newer version's index may mean something else by the same fields.
    if (json.object().value(QStringLiteral("version")).toInt() != formatVersion) return std::nullopt;
    QList<Entry> entries;
    for (const QJsonValue &value : json.object().value(QStringLiteral("documents")).toArray())
        if (std::optional<Entry> entry = fromJson(value.toObject())) entries.append(*entry);
    return entries;
}

bool DocumentRecovery::matchesItsFile(const Entry &entry) const {
    if (!entry.fileUrl.isLocalFile()) return false;
    const QFileInfo file(entry.fileUrl.toLocalFile());
    const QFileInfo copy(dataPath(entry.id));
    if (!file.isFile() || !copy.isFile() || file.size() != copy.size()) return false;
    const std::optional<QByteArray> saved = FileReader::read(file.filePath(), nullptr);
    return saved && saved == FileReader::read(copy.filePath(), nullptr);
}

QList<DocumentRecovery::Entry> DocumentRecovery::storedEntries() {
    if (!QFileInfo(m_folder).isDir()) return {};
    const bool indexExists = QFileInfo::exists(indexPath());
    std::optional<QList<Entry>> listed = readIndex();
    if (!listed) keepAside(indexPath());
    // Without an index there is nothing to say a copy was dropped: every copy comes back.
    const bool indexRead = indexExists && listed;
    QList<Entry> entries = listed.value_or(QList<Entry>());
    QSet<QString> named;
    for (const Entry &entry : std::as_const(entries)) named.insert(entry.id);
    const QFileInfoList copies =
        QDir(m_folder).entryInfoList({QStringLiteral("*.data")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &copy : copies) {
        const QString id = copy.completeBaseName();
        if (QUuid::fromString(id).isNull() || named.contains(id)) continue;
        // A write names every copy in the index before writing it: one left out was dropped
        // and only failed to be removed.
        if (indexRead) {
            QFile::remove(copy.filePath());
            continue;
        }
        Entry entry;
        entry.id = id;
        entry.edited = true;
        entries.append(entry);
    }
    // Saved just before the process ended, before the copy went: nothing unsaved is left.
    entries.removeIf([this](const Entry &entry) {
        if (!matchesItsFile(entry) && !savedOverByItsDocument(entry)) return false;
        QFile::remove(dataPath(entry.id));
        return true;
    });
    // A save's note outlives its purpose once its copy is gone or the save was not finished.
    for (const QFileInfo &note : QDir(m_folder).entryInfoList({QStringLiteral("*.saving")}, QDir::Files))
        QFile::remove(note.filePath());
    return entries;
}

std::optional<QByteArray> DocumentRecovery::storedContents(const Entry &entry) const {
    return FileReader::read(dataPath(entry.id), nullptr);
}

void DocumentRecovery::setAside(const Entry &entry) {
    const QString aside = m_folder + QStringLiteral("/Unrestored");
    QDir().mkpath(aside);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile::rename(dataPath(entry.id),
                  aside + QLatin1Char('/') + stamp + QLatin1Char('-') + entry.id + QStringLiteral(".data"));
}

void DocumentRecovery::track(Document *document, const QString &id) {
    if (!document || m_tracked.contains(document)) return;
    Tracked tracked;
    tracked.id = id.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : id;
    tracked.stored = !id.isEmpty() && QFile::exists(dataPath(id));
    m_tracked.insert(document, tracked);
    {
        const std::lock_guard lock(m_copiesMutex);
        m_ids.insert(document, tracked.id);
        if (tracked.stored) m_copiesOnDisk.insert(tracked.id);
    }
    m_order.append(document);
    connect(document, &Document::changeCountChanged, this, [this, document] { documentChanged(document); });
    connect(document, &Document::fileUrlChanged, this, [this, document] { documentChanged(document); });
    connect(document, &Document::displayNameChanged, this, [this] { scheduleWrite(m_writeDelayMs); });
    // Saved, reverted or undone back to clean: the copy goes at once, so that a process ending
    // right after a save leaves no copy of what was saved.
    // Dropping a copy is quick, and only waits for a write in flight: then it follows that one.
    connect(document, &Document::editedChanged, this, [this](bool edited) {
        if (edited) return;
        if (m_writing) {
            m_writeAgain = true;
            return;
        }
        startWrite(WriteMode::Here, false);
    });
    connect(document, &Document::closed, this, &DocumentRecovery::documentClosed);
    // Emitted on the write thread, just before the save's bytes replace the file.
    connect(
        document, &Document::willSaveInPlace, this,
        [this, document](const QByteArray &hash) { documentWillSave(document, hash); }, Qt::DirectConnection);
    connect(document, &QObject::destroyed, this, [this, document] { documentDestroyed(document); });
    if (document->isDocumentEdited()) scheduleWrite(m_writeDelayMs);
}

void DocumentRecovery::documentChanged(Document *document) {
    auto it = m_tracked.find(document);
    if (it == m_tracked.end()) return;
    it->dirty = true;
    ++it->changes;
    scheduleWrite(m_writeDelayMs);
}

void DocumentRecovery::documentClosed(Document *document) {
    auto it = m_tracked.find(document);
    if (it == m_tracked.end()) return;
    // A write in flight may be leaving a first copy of it.
    if (it->stored || m_writing) m_removedIds.append(it->id);
    {
        const std::lock_guard lock(m_copiesMutex);
        m_ids.remove(document);
    }
    m_tracked.erase(it);
    m_order.removeAll(document);
    disconnect(document, nullptr, this, nullptr);
    scheduleWrite(0);
}

void DocumentRecovery::documentDestroyed(const Document *document) {
    auto it = m_tracked.find(document);
    if (it == m_tracked.end()) return;
    // The process is ending (or its owner let go of it): the copy stays for the next launch.
    if (it->stored && it->written) m_kept.append(*it->written);
    {
        const std::lock_guard lock(m_copiesMutex);
        m_ids.remove(document);
    }
    m_tracked.erase(it);
}

void DocumentRecovery::scheduleWrite(int delayMs) {
    // Steady typing must not postpone the copy forever: only an earlier time replaces a pending one.
    if (m_timer->isActive() && m_timer->remainingTime() <= delayMs) return;
    m_timer->start(delayMs);
}

bool DocumentRecovery::isWritePending() const { return m_timer->isActive() || m_writing; }

DocumentRecovery::Plan DocumentRecovery::planCopy(Document *document, const Tracked &tracked, WriteMode mode,
                                                  bool contents) const {
    Plan plan;
    if (!document->isDocumentEdited()) return plan; // Drop
    plan.action = Plan::Keep;
    if ((!tracked.dirty && tracked.stored) || !contents) return plan;
    // Written here, the bytes are made as before; in the background, from a capture of now.
    if (mode == WriteMode::Here)
        plan.data = [document](Error *error) { return document->dataOfType(document->fileType(), error); };
    else
        plan.data = document->dataProducerOfType(document->fileType());
    plan.action = Plan::Write;
    return plan;
}

DocumentRecovery::Entry DocumentRecovery::entryFor(const Document &document, const QString &id) const {
    return Entry{id,
                 document.fileUrl(),
                 document.fileUrl().isValid() ? QString() : document.displayName(),
                 document.isDocumentEdited(),
                 document.fileType(),
                 document.fileSnapshot()};
}

bool DocumentRecovery::writeIndex(const QList<Entry> &entries, Error *error) const {
    QJsonArray listed;
    for (const Entry &entry : entries) listed.append(toJson(entry));
    const QJsonObject index{{QStringLiteral("version"), formatVersion}, {QStringLiteral("documents"), listed}};
    return AtomicFileWriter::write(indexPath(), QJsonDocument(index).toJson(), error);
}

std::optional<Error> DocumentRecovery::prepareFolder() const {
    const QFileInfo folder(m_folder);
    if (folder.exists() && !folder.isDir()) keepAside(m_folder);
    if (!QDir().mkpath(m_folder))
        return Error{FileErrors::domain,
                     FileErrors::writeUnknown,
                     tr("The folder \u201c%1\u201d couldn\u2019t be created.").arg(QDir::toNativeSeparators(m_folder)),
                     {}};
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QFileInfo index(indexPath());
    if (index.exists() && !index.isFile()) keepAside(indexPath());
    return std::nullopt;
}

void DocumentRecovery::reportFailure(const Error &error) {
    if (m_failureReported) return;
    m_failureReported = true;
    const Error message{error.domain, error.code, tr("Unsaved changes can\u2019t be kept safe from a crash."),
                        error.localizedDescription + QLatin1Char(' ') +
                            tr("Until this is solved, save your notes to keep your changes.")};
    // From the event loop: writes happen inside saves, closes and timers that must not wait on it.
    QTimer::singleShot(0, this, [this, message] { m_interaction.presentError(message, QApplication::activeWindow()); });
}

// One write of the copies: planned on the main thread, done on the write thread, taken in on the
// main thread. Steps refer to their documents only to find them again when taken in.
struct DocumentRecovery::Job {
    struct Step {
        QPointer<Document> document;
        QString id;
        Plan plan;
        Entry entry; // the document as it was when the write started
        quint64 changes = 0;
        // Carried through the write and taken back.
        bool stored = false;
        std::optional<Entry> written;
        bool copied = false; // the copy on disk now matches the planned contents
    };
    QList<Entry> kept;
    QStringList removedIds;
    QList<Step> steps;
    std::optional<Error> failure;
    bool indexWritten = false;
};

void DocumentRecovery::writeNow() {
    m_timer->stop();
    // Takes in a write in flight first: the plan starts from what is on disk.
    DocumentWriteQueue::waitForWrites();
    startWrite(WriteMode::Here);
}

void DocumentRecovery::writeInBackground() {
    if (m_writing) {
        m_writeAgain = true;
        return;
    }
    startWrite(WriteMode::Background);
}

void DocumentRecovery::startWrite(WriteMode mode, bool contents) {
    // A write without contents leaves the copies still to write to the timer.
    if (contents) m_timer->stop();
    if (m_folder.isEmpty()) return;
    auto job = std::make_shared<Job>();
    job->kept = m_kept;
    job->removedIds = m_removedIds;
    for (const QPointer<Document> &pointer : std::as_const(m_order)) {
        auto it = pointer ? m_tracked.find(pointer.data()) : m_tracked.end();
        if (it == m_tracked.end()) continue;
        Job::Step step;
        step.document = pointer;
        step.id = it->id;
        step.plan = planCopy(pointer.data(), *it, mode, contents);
        step.entry = entryFor(*pointer, it->id);
        step.changes = it->changes;
        step.stored = it->stored;
        step.written = it->written;
        job->steps.append(std::move(step));
    }
    m_writing = true;
    Q_EMIT willWrite();
    if (mode == WriteMode::Here)
        DocumentWriteQueue::writeHere([this, job] { performWrite(*job); }, [this, job] { finishWrite(*job); });
    else
        DocumentWriteQueue::write(
            this, [this, job] { performWrite(*job); }, [this, job] { finishWrite(*job); });
}

void DocumentRecovery::performWrite(Job &job) const {
    job.failure = prepareFolder();
    if (job.failure) return;

    // The bytes first: a copy that cannot be made keeps the older one (better than none), and an
    // empty untitled note keeps none.
    std::vector<std::optional<QByteArray>> data(job.steps.size());
    bool newcomers = false;
    for (qsizetype i = 0; i < job.steps.size(); ++i) {
        Job::Step &step = job.steps[i];
        if (step.plan.action != Plan::Write) continue;
        Error ignored;
        data[i] = step.plan.data(&ignored);
        step.plan.data = {};
        if (!data[i])
            step.plan.action = Plan::Keep;
        else if (isUntitled(step.entry) && data[i]->isEmpty())
            step.plan.action = Plan::Drop;
        newcomers = newcomers || (step.plan.action == Plan::Write && !step.written);
    }

    // A first copy is named in the index before it is written: a copy the index does not name
    // is then always one that was dropped, and can go.
    bool mayWriteNewcomers = true;
    if (newcomers) {
        QList<Entry> early = job.kept;
        for (const Job::Step &step : std::as_const(job.steps)) {
            if (step.written)
                early.append(*step.written);
            else if (step.plan.action == Plan::Write || step.stored)
                early.append(step.entry);
        }
        Error error;
        mayWriteNewcomers = writeIndex(early, &error);
        if (!mayWriteNewcomers) job.failure = error;
    }

    QList<Entry> listed = job.kept;
    for (qsizetype i = 0; i < job.steps.size(); ++i) {
        Job::Step &step = job.steps[i];
        if (step.plan.action == Plan::Drop) {
            if (step.stored) QFile::remove(dataPath(step.id));
            QFile::remove(savingPath(step.id));
            setCopyOnDisk(step.id, false);
            step.stored = false;
            step.copied = true;
            step.written.reset();
            continue;
        }
        if (step.plan.action == Plan::Write && (step.written || mayWriteNewcomers)) {
            Error error;
            if (AtomicFileWriter::write(dataPath(step.id), *data[i], &error)) {
                step.stored = true;
                step.copied = true;
                setCopyOnDisk(step.id, true);
                // Saves queued earlier have landed by now; one that left a note has ended.
                QFile::remove(savingPath(step.id));
            } else if (!job.failure) {
                job.failure = error;
            }
        }
        data[i].reset();
        if (!step.stored) {
            step.written.reset();
            continue;
        }
        step.written = step.entry;
        listed.append(*step.written);
    }
    Error error;
    if (writeIndex(listed, &error)) {
        // Only once the index no longer names them.
        for (const QString &id : std::as_const(job.removedIds)) {
            QFile::remove(dataPath(id));
            setCopyOnDisk(id, false);
        }
        job.indexWritten = true;
    } else {
        // The index on disk is an older one: every copy counts as unnamed until one is written.
        for (Job::Step &step : job.steps) step.written.reset();
        if (!job.failure) job.failure = error;
    }
}

void DocumentRecovery::finishWrite(const Job &job) {
    m_writing = false;
    if (m_destroying) return;
    for (const Job::Step &step : job.steps) {
        auto it = step.document ? m_tracked.find(step.document.data()) : m_tracked.end();
        if (it == m_tracked.end() || it->id != step.id) continue;
        it->stored = step.stored;
        it->written = step.written;
        // A change made while the copy was written still needs writing.
        if (step.copied && it->changes == step.changes) it->dirty = false;
    }
    if (job.indexWritten)
        for (const QString &id : job.removedIds) m_removedIds.removeAll(id);
    if (job.failure)
        reportFailure(*job.failure);
    else
        m_failureReported = false;
    if (m_writeAgain) {
        m_writeAgain = false;
        scheduleWrite(0);
    }
    Q_EMIT didWrite();
}
