// AtomicFileWriter on QSaveFile, which syncs the temporary file before renaming it into place.
#include "platform/documents/AtomicFileWriter.h"

#include "platform/documents/FileErrorMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// With the effective identity and privileges, which are what a write would get.
bool isWritable(const QString &path) {
#ifdef Q_OS_UNIX
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
#else
    return QFileInfo(path).isWritable();
#endif
}

// Chooses the message for a failed open, write or commit; systemError is errno right after it.
Error classify(int systemError, const QSaveFile &file, const QString &name, const QString &folder, qint64 needed) {
    const QStorageInfo storage(folder);
    if (systemError == EROFS || (storage.isValid() && storage.isReadOnly()))
        return FileErrorMessages::volumeReadOnly(name);
    if (systemError == ENOSPC || systemError == EDQUOT || (storage.isValid() && storage.bytesAvailable() < needed))
        return FileErrorMessages::outOfSpace(name);
    if (systemError == EACCES || systemError == EPERM ||
        (file.error() == QFileDevice::OpenError && !isWritable(folder)))
        return FileErrorMessages::writeNoPermission(name, QFileInfo(folder).fileName());
    return FileErrorMessages::writeFailed(name, file.errorString());
}

} // namespace

namespace AtomicFileWriter {

QString resolvedTarget(const QString &path) {
    const QFileInfo info(path);
    if (!info.isSymLink()) return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    // A dangling link: follow it by hand to the path it names, so the save creates that file.
    QString current = info.absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo link(current);
        if (!link.isSymLink()) break;
        current = link.symLinkTarget();
    }
    return current;
}

bool write(const QString &path, const QByteArray &data, Error *error) {
    const QString name = QFileInfo(path).fileName();
    const QString target = resolvedTarget(path);
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    auto fail = [error](Error failure) {
        if (error) *error = std::move(failure);
        return false;
    };
    if (info.isDir()) return fail(FileErrorMessages::folderInTheWay(name));
    if (!QFileInfo(folder).isDir()) return fail(FileErrorMessages::writeFailed(name, QObject::tr("The folder no longer exists.")));
    const bool existed = info.exists();
    // A write-protected file is the owner's wish; replacing it by rename would ignore it.
    if (existed && !isWritable(target)) return fail(FileErrorMessages::fileLocked(name));

    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) return fail(classify(errno, file, name, folder, data.size()));
    if (existed) file.setPermissions(QFile::permissions(target));
    errno = 0;
    if (file.write(data) != data.size()) {
        const int failure = errno;
        file.cancelWriting();
        return fail(classify(failure, file, name, folder, data.size()));
    }
    errno = 0;
    if (!file.commit()) return fail(classify(errno, file, name, folder, data.size()));
    return true;
}

} // namespace AtomicFileWriter
