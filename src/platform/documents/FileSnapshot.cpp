// FileSnapshot: file metadata plus a content hash for files small enough to hash cheaply.
#include "platform/documents/FileSnapshot.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {
// Hashing costs a pass over the bytes at every save; beyond this, metadata alone decides.
constexpr qint64 hashLimit = 32 * 1024 * 1024;
} // namespace

FileSnapshot FileSnapshot::of(const QString &path) {
    FileSnapshot snapshot;
    const QFileInfo info(path);
    if (!info.exists()) return snapshot;
    snapshot.exists = true;
    snapshot.size = info.size();
    snapshot.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    snapshot.statusChangedMs = info.metadataChangeTime().toMSecsSinceEpoch();
    return snapshot;
}

FileSnapshot FileSnapshot::of(const QString &path, const QByteArray &contents) {
    FileSnapshot snapshot = of(path);
    if (snapshot.exists && contents.size() <= hashLimit) snapshot.contentHash = hash(contents);
    return snapshot;
}

QByteArray FileSnapshot::hash(const QByteArray &contents) {
    return QCryptographicHash::hash(contents, QCryptographicHash::Sha256);
}

bool FileSnapshot::differsFromFileAt(const QString &path) const {
    const FileSnapshot now = of(path);
    if (now.exists != exists) return true;
    if (!exists) return false;
    if (now.size != size) return true;
    if (now.modifiedMs == modifiedMs && now.statusChangedMs == statusChangedMs) return false;
    if (contentHash.isEmpty()) return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return true;
    return hash(file.readAll()) != contentHash;
}
