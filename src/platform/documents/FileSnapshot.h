// What a document knows about its file on disk, to tell whether another program changed it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct FileSnapshot {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedMs = 0;      // last modification, ms since the epoch
    qint64 statusChangedMs = 0; // metadata change: moves with a replacement by rename
    QByteArray contentHash;     // of the bytes we read or wrote, empty for large files

    // The file as it is now; contentHash stays empty (reading it is left to differsFrom).
    static FileSnapshot of(const QString &path);
    // The file as it is now, after we read or wrote these bytes.
    static FileSnapshot of(const QString &path, const QByteArray &contents);
    static QByteArray hash(const QByteArray &contents);

    // True when the file at path no longer matches this snapshot. When only the times moved and a
    // content hash is known, the file is read and compared, so a mere touch is no change.
    bool differsFromFileAt(const QString &path) const;

    bool operator==(const FileSnapshot &) const = default;
};
