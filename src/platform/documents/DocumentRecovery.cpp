// DocumentRecovery: the recovery folder's format, and when copies are written and removed.
#include "platform/documents/DocumentRecovery.h"

#include "platform/core/UserFolders.h"
#include "platform/documents/AtomicFileWriter.h"
#include "platform/documents/Document.h"
#include "platform/documents/DocumentInteraction.h"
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

bool isEmptyUntitled(const Document &document, const QByteArray &data) {
    return !document.fileUrl().isValid() && data.isEmpty();
}

} // namespace

DocumentRecovery::DocumentRecovery(QString folder, DocumentInteraction &interaction, QObject *parent)
    : QObject(parent), m_folder(std::move(folder)), m_interaction(interaction), m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &DocumentRecovery::writeNow);
}

DocumentRecovery::~DocumentRecovery() = default;

QString DocumentRecovery::defaultFolder() {
    return UserFolders::data() + QStringLiteral("/Recovery");
}

QString DocumentRecovery::dataPath(const QString &id) const { return m_folder + QLatin1Char('/') + id + QStringLiteral(".data"); }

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

void DocumentRecovery::documentWillSave(Document *document, const QByteArray &contentHash) {
    auto it = m_tracked.find(document);
    // Without a copy there is nothing a restore could get wrong.
    if (it == m_tracked.end() || !it->stored || m_folder.isEmpty()) return;
    Error ignored;
    AtomicFileWriter::write(savingPath(it->id), contentHash, &ignored);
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
    QFile::rename(dataPath(entry.id), aside + QLatin1Char('/') + stamp + QLatin1Char('-') + entry.id + QStringLiteral(".data"));
}

void DocumentRecovery::track(Document *document, const QString &id) {
    if (!document || m_tracked.contains(document)) return;
    Tracked tracked;
    tracked.id = id.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : id;
    tracked.stored = !id.isEmpty() && QFile::exists(dataPath(id));
    m_tracked.insert(document, tracked);
    m_order.append(document);
    connect(document, &Document::changeCountChanged, this, [this, document] { documentChanged(document); });
    connect(document, &Document::fileUrlChanged, this, [this, document] { documentChanged(document); });
    connect(document, &Document::displayNameChanged, this, [this] { scheduleWrite(m_writeDelayMs); });
    // Saved, reverted or undone back to clean: the copy goes at once, so that a process ending
    // right after a save leaves no copy of what was saved.
    connect(document, &Document::editedChanged, this, [this](bool edited) {
        if (!edited) writeNow();
    });
    connect(document, &Document::closed, this, &DocumentRecovery::documentClosed);
    connect(document, &Document::willSaveInPlace, this,
            [this, document](const QByteArray &hash) { documentWillSave(document, hash); });
    connect(document, &QObject::destroyed, this, [this, document] { documentDestroyed(document); });
    if (document->isDocumentEdited()) scheduleWrite(m_writeDelayMs);
}

void DocumentRecovery::documentChanged(Document *document) {
    auto it = m_tracked.find(document);
    if (it == m_tracked.end()) return;
    it->dirty = true;
    scheduleWrite(m_writeDelayMs);
}

void DocumentRecovery::documentClosed(Document *document) {
    auto it = m_tracked.find(document);
    if (it == m_tracked.end()) return;
    if (it->stored) m_removedIds.append(it->id);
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
    m_tracked.erase(it);
}

void DocumentRecovery::scheduleWrite(int delayMs) {
    // Steady typing must not postpone the copy forever: only an earlier time replaces a pending one.
    if (m_timer->isActive() && m_timer->remainingTime() <= delayMs) return;
    m_timer->start(delayMs);
}

bool DocumentRecovery::isWritePending() const { return m_timer->isActive(); }

DocumentRecovery::Plan DocumentRecovery::planCopy(Document *document, const Tracked &tracked) const {
    Plan plan;
    if (!document->isDocumentEdited()) return plan; // Drop
    plan.action = Plan::Keep;
    if (!tracked.dirty && tracked.stored) return plan;
    Error error;
    plan.data = document->dataOfType(document->fileType(), &error);
    // Without new bytes an older copy is still better than none.
    if (!plan.data) return plan;
    plan.action = isEmptyUntitled(*document, *plan.data) ? Plan::Drop : Plan::Write;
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

bool DocumentRecovery::writeIndex(const QList<Entry> &entries, Error *error) {
    QJsonArray listed;
    for (const Entry &entry : entries) listed.append(toJson(entry));
    const QJsonObject index{{QStringLiteral("version"), formatVersion}, {QStringLiteral("documents"), listed}};
    return AtomicFileWriter::write(indexPath(), QJsonDocument(index).toJson(), error);
}

std::optional<Error> DocumentRecovery::prepareFolder() {
    const QFileInfo folder(m_folder);
    if (folder.exists() && !folder.isDir()) keepAside(m_folder);
    if (!QDir().mkpath(m_folder))
        return Error{FileErrors::domain, FileErrors::writeUnknown,
                     tr("The folder \u201c%1\u201d couldn\u2019t be created.").arg(QDir::toNativeSeparators(m_folder)), {}};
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

void DocumentRecovery::writeNow() {
    m_timer->stop();
    if (m_folder.isEmpty()) return;
    std::optional<Error> failure = prepareFolder();
    if (failure) {
        reportFailure(*failure);
        Q_EMIT didWrite();
        return;
    }

    struct Step {
        Document *document;
        Tracked *tracked;
        Plan plan;
    };
    QList<Step> steps;
    bool newcomers = false;
    for (const QPointer<Document> &pointer : std::as_const(m_order)) {
        auto it = pointer ? m_tracked.find(pointer.data()) : m_tracked.end();
        if (it == m_tracked.end()) continue;
        steps.append(Step{pointer.data(), &it.value(), planCopy(pointer.data(), *it)});
        newcomers = newcomers || (steps.last().plan.action == Plan::Write && !it->written);
    }

    // A first copy is named in the index before it is written: a copy the index does not name
    // is then always one that was dropped, and can go.
    bool mayWriteNewcomers = true;
    if (newcomers) {
        QList<Entry> early = m_kept;
        for (const Step &step : std::as_const(steps)) {
            if (step.tracked->written)
                early.append(*step.tracked->written);
            else if (step.plan.action == Plan::Write || step.tracked->stored)
                early.append(entryFor(*step.document, step.tracked->id));
        }
        Error error;
        mayWriteNewcomers = writeIndex(early, &error);
        if (!mayWriteNewcomers) failure = error;
    }

    QList<Entry> listed = m_kept;
    for (const Step &step : std::as_const(steps)) {
        Tracked &tracked = *step.tracked;
        if (step.plan.action == Plan::Drop) {
            if (tracked.stored) QFile::remove(dataPath(tracked.id));
            QFile::remove(savingPath(tracked.id));
            tracked.stored = false;
            tracked.dirty = false;
            tracked.written.reset();
            continue;
        }
        if (step.plan.action == Plan::Write && (tracked.written || mayWriteNewcomers)) {
            Error error;
            if (AtomicFileWriter::write(dataPath(tracked.id), *step.plan.data, &error)) {
                tracked.stored = true;
                tracked.dirty = false;
                QFile::remove(savingPath(tracked.id)); // a save that left it has ended

            } else if (!failure) {
                failure = error;
            }
        }
        if (!tracked.stored) {
            tracked.written.reset();
            continue;
        }
        tracked.written = entryFor(*step.document, tracked.id);
        listed.append(*tracked.written);
    }
    Error error;
    if (writeIndex(listed, &error)) {
        // Only once the index no longer names them.
        for (const QString &id : std::as_const(m_removedIds)) QFile::remove(dataPath(id));
        m_removedIds.clear();
    } else {
        // The index on disk is an older one: every copy counts as unnamed until one is written.
        for (const Step &step : std::as_const(steps)) step.tracked->written.reset();
        if (!failure) failure = error;
    }
    if (failure)
        reportFailure(*failure);
    else
        m_failureReported = false;
    Q_EMIT didWrite();
}
