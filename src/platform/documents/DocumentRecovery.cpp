// DocumentRecovery: the recovery folder's format, and when copies are written and removed.
#include "platform/documents/DocumentRecovery.h"

#include "platform/documents/AtomicFileWriter.h"
#include "platform/documents/Document.h"
#include "platform/documents/DocumentInteraction.h"
#include "platform/documents/FileErrorMessages.h"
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

DocumentRecovery::DocumentRecovery(QString folder, QObject *parent)
    : QObject(parent), m_folder(std::move(folder)), m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &DocumentRecovery::writeNow);
}

DocumentRecovery::~DocumentRecovery() = default;

QString DocumentRecovery::defaultFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Quillet/Recovery");
}

QString DocumentRecovery::dataPath(const QString &id) const { return m_folder + QLatin1Char('/') + id + QStringLiteral(".data"); }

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
    std::optional<QList<Entry>> listed = readIndex();
    const bool indexRead = listed.has_value();
    if (!indexRead) keepAside(indexPath());
    QList<Entry> entries = listed.value_or(QList<Entry>());
    QSet<QString> named;
    for (const Entry &entry : std::as_const(entries)) named.insert(entry.id);
    const QFileInfo index(indexPath());
    const QFileInfoList copies =
        QDir(m_folder).entryInfoList({QStringLiteral("*.data")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &copy : copies) {
        const QString id = copy.completeBaseName();
        if (QUuid::fromString(id).isNull() || named.contains(id)) continue;
        // Every copy a write lists is written before its index: an older one left out was
        // dropped on purpose, and only failed to be removed.
        if (indexRead && index.exists() && copy.lastModified() <= index.lastModified()) {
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
        if (!matchesItsFile(entry)) return false;
        QFile::remove(dataPath(entry.id));
        return true;
    });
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

bool DocumentRecovery::refreshCopy(Document *document, Tracked &tracked, std::optional<Error> *failure) {
    const QString path = dataPath(tracked.id);
    auto drop = [&] {
        if (tracked.stored) QFile::remove(path);
        tracked.stored = false;
        tracked.dirty = false;
        return false;
    };
    if (!document->isDocumentEdited()) return drop();
    if (!tracked.dirty && tracked.stored) return true;
    Error error;
    const std::optional<QByteArray> data = document->dataOfType(document->fileType(), &error);
    // Without new bytes an older copy is still better than none.
    if (!data) return tracked.stored;
    if (isEmptyUntitled(*document, *data)) return drop();
    if (!AtomicFileWriter::write(path, *data, &error)) {
        if (!*failure) *failure = error;
        return tracked.stored;
    }
    tracked.stored = true;
    tracked.dirty = false;
    return true;
}

std::optional<Error> DocumentRecovery::prepareFolder() {
    const QFileInfo folder(m_folder);
    if (folder.exists() && !folder.isDir()) keepAside(m_folder);
    if (!QDir().mkpath(m_folder))
        return FileErrorMessages::writeFailed(folder.fileName(), tr("The folder \u201c%1\u201d couldn\u2019t be created.")
                                                                     .arg(QDir::toNativeSeparators(m_folder)));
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
    QTimer::singleShot(0, this, [message] { DocumentInteraction::current().presentError(message, QApplication::activeWindow()); });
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

    QJsonArray listed;
    for (const Entry &entry : std::as_const(m_kept)) listed.append(toJson(entry));
    for (const QPointer<Document> &pointer : std::as_const(m_order)) {
        Document *document = pointer.data();
        if (!document) continue;
        Tracked &tracked = m_tracked[document];
        if (!refreshCopy(document, tracked, &failure)) {
            tracked.written.reset();
            continue;
        }
        Entry entry{tracked.id,
                    document->fileUrl(),
                    document->fileUrl().isValid() ? QString() : document->displayName(),
                    document->isDocumentEdited(),
                    document->fileType(),
                    document->fileSnapshot()};
        listed.append(toJson(entry));
        tracked.written = entry;
    }
    const QJsonObject index{{QStringLiteral("version"), formatVersion}, {QStringLiteral("documents"), listed}};
    Error error;
    if (AtomicFileWriter::write(indexPath(), QJsonDocument(index).toJson(), &error)) {
        // Only once the index no longer names them.
        for (const QString &id : std::as_const(m_removedIds)) QFile::remove(dataPath(id));
        m_removedIds.clear();
    } else if (!failure) {
        failure = error;
    }
    if (failure)
        reportFailure(*failure);
    else
        m_failureReported = false;
    Q_EMIT didWrite();
}
