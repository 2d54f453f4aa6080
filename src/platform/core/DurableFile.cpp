// DurableFile on QSaveFile opened unbuffered (its buffered commit hides a failed last flush), with
// POSIX calls for what Qt does not carry over: owner, group, special mode bits, attributes, links.
#include "platform/core/DurableFile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif

namespace {

bool fail(DurableFile::Failure *failure, int systemError, const QString &detail, bool createFailed = false) {
    if (failure) *failure = DurableFile::Failure{systemError, detail, createFailed};
    return false;
}

QString systemText(int systemError) { return QString::fromLocal8Bit(std::strerror(systemError)); }

#ifdef Q_OS_UNIX

// A rename is only durable once the folder's entry is on disk too. Some file systems refuse to
// sync a folder; the file itself is already synced then, which is the best they offer.
void syncFolder(const QString &folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeAllAt(int fd, const char *data, qint64 size) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, static_cast<size_t>(size - done), static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

bool readAll(int fd, qint64 size, QByteArray *out) {
    out->resize(size);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out->data() + done, static_cast<size_t>(size - done), static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break; // shrank meanwhile: what is there is what we keep
        done += n;
    }
    out->resize(done);
    return true;
}

// Gives the new file everything of the old one that a rename would otherwise lose; false when
// something cannot be given (then only writing in place keeps it).
bool carryOver(int fd, const struct stat &old, const QByteArray &oldPath) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        if (::fchown(fd, now.st_uid != old.st_uid ? old.st_uid : uid_t(-1),
                     now.st_gid != old.st_gid ? old.st_gid : gid_t(-1)) != 0)
            return false;
    }
#ifdef Q_OS_LINUX
    // Attributes include access control lists; copied before the mode, which the lists reflect.
    const ssize_t listSize = ::listxattr(oldPath.constData(), nullptr, 0);
    if (listSize > 0) {
        QByteArray names(listSize, '\0');
        const ssize_t got = ::listxattr(oldPath.constData(), names.data(), names.size());
        if (got < 0) return false;
        for (const QByteArray &name : names.left(got).split('\0')) {
            if (name.isEmpty()) continue;
            const ssize_t valueSize = ::getxattr(oldPath.constData(), name.constData(), nullptr, 0);
            if (valueSize < 0) return false;
            QByteArray value(valueSize, '\0');
            const ssize_t read = ::getxattr(oldPath.constData(), name.constData(), value.data(), value.size());
            if (read < 0 || ::fsetxattr(fd, name.constData(), value.constData(), read, 0) != 0) return false;
        }
    } else if (listSize < 0 && errno != ENOTSUP) {
        return false;
    }
#else
    Q_UNUSED(oldPath);
#endif
    // After the owner: changing it clears set-user-id and set-group-id.
    if (::fchmod(fd, old.st_mode & 07777) != 0) return false;
    // Without the right to a setgid bit the system drops it silently.
    return ::fstat(fd, &now) == 0 && (now.st_mode & 07777) == (old.st_mode & 07777) && now.st_uid == old.st_uid &&
           now.st_gid == old.st_gid;
}

// Rewrites the file where it is, for files whose identity a new file cannot take over.
bool rewriteInPlace(const QString &target, const QByteArray &data, DurableFile::Failure *failure) {
    const int fd = ::open(QFile::encodeName(target).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return fail(failure, errno, systemText(errno));
    struct stat old {};
    QByteArray before;
    if (::fstat(fd, &old) != 0 || !readAll(fd, old.st_size, &before)) {
        const int error = errno;
        ::close(fd);
        return fail(failure, error, systemText(error));
    }
    // The old bytes are kept beside the file until the new ones are on disk, so even a crash
    // midway leaves them.
    const QFileInfo info(target);
    QTemporaryFile copy(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX~"));
    errno = 0;
    if (!copy.open() || copy.write(before) != before.size() || !copy.flush() || ::fsync(copy.handle()) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(failure, error, copy.errorString(), !copy.isOpen());
    }
    errno = 0;
    if (writeAllAt(fd, data.constData(), data.size()) && ::ftruncate(fd, data.size()) == 0 && ::fsync(fd) == 0) {
        ::close(fd);
        return true; // the copy goes with `copy`
    }
    const int error = errno;
    // Put the old bytes back: they fit the blocks the file still holds.
    const bool restored =
        writeAllAt(fd, before.constData(), before.size()) && ::ftruncate(fd, before.size()) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    if (!restored) copy.setAutoRemove(false); // the only whole copy left
    return fail(failure, error, systemText(error));
}

#endif // Q_OS_UNIX

} // namespace

namespace DurableFile {

QString resolvedTarget(const QString &path) {
    const QFileInfo info(path);
    if (!info.isSymLink()) return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    // A dangling link: follow it by hand to the path it names, so the write creates that file.
    QString current = info.absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo link(current);
        if (!link.isSymLink()) break;
        current = link.symLinkTarget();
    }
    return current;
}

bool replace(const QString &target, const QByteArray &data, Failure *failure) {
#ifdef Q_OS_UNIX
    const QByteArray nativeTarget = QFile::encodeName(target);
    struct stat old {};
    const bool existed = ::stat(nativeTarget.constData(), &old) == 0 && S_ISREG(old.st_mode);
    if (existed && old.st_nlink > 1) return rewriteInPlace(target, data, failure);
#endif
    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(failure, errno, file.errorString(), true);
#ifdef Q_OS_UNIX
    if (existed && !carryOver(file.handle(), old, nativeTarget)) {
        file.cancelWriting();
        return rewriteInPlace(target, data, failure);
    }
#endif
    errno = 0;
    const qint64 written = file.write(data);
    int error = errno;
    bool ok = written == data.size() && file.error() == QFileDevice::NoError;
#ifdef Q_OS_UNIX
    // commit() syncs too but ignores the answer; some file systems only report a full disk here.
    if (ok && ::fsync(file.handle()) != 0) {
        error = errno;
        ok = false;
    }
#endif
    if (!ok) {
        const QString detail = file.errorString();
        file.cancelWriting();
        return fail(failure, error, error ? systemText(error) : detail);
    }
    errno = 0;
    if (!file.commit()) return fail(failure, errno, file.errorString());
#ifdef Q_OS_UNIX
    syncFolder(QFileInfo(target).absolutePath());
#endif
    return true;
}

} // namespace DurableFile
