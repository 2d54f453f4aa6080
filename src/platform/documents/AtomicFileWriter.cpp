// AtomicFileWriter: the checks and messages around DurableFile, which does the writing.
#include "platform/documents/AtomicFileWriter.h"

#include "platform/core/DurableFile.h"
#include "platform/documents/FileErrorMessages.h"

#include <QDir>
#include <QFileInfo>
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

// Chooses the message for a failed write.
Error classify(const DurableFile::Failure &failure, const QString &name, const QString &folder, qint64 needed) {
    const int systemError = failure.systemError;
    const QStorageInfo storage(folder);
    if (systemError == EROFS || (storage.isValid() && storage.isReadOnly()))
        return FileErrorMessages::volumeReadOnly(name);
    if (systemError == ENOSPC || systemError == EDQUOT || (storage.isValid() && storage.bytesAvailable() < needed))
        return FileErrorMessages::outOfSpace(name);
    if (systemError == EACCES || systemError == EPERM || (failure.createFailed && !isWritable(folder)))
        return FileErrorMessages::writeNoPermission(name, QFileInfo(folder).fileName());
    return FileErrorMessages::writeFailed(name, failure.detail);
}

} // namespace

namespace AtomicFileWriter {

QString resolvedTarget(const QString &path) { return DurableFile::resolvedTarget(path); }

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
    if (!QFileInfo(folder).isDir())
        return fail(FileErrorMessages::writeFailed(name, QObject::tr("The folder no longer exists.")));
    const bool existed = info.exists();
    // A write-protected file is the owner's wish; replacing it by rename would ignore it.
    if (existed && !isWritable(target)) return fail(FileErrorMessages::fileLocked(name));

    DurableFile::Failure failure;
    if (!DurableFile::replace(target, data, &failure)) return fail(classify(failure, name, folder, data.size()));
    return true;
}

} // namespace AtomicFileWriter
