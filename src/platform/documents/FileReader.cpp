// FileReader on stat and open with the path's own bytes, errno read right after the failing call.
#include "platform/documents/FileReader.h"

#include "platform/documents/FileErrorMessages.h"
#include "platform/memory/HugePages.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileReader {

namespace {

std::optional<QByteArray> fail(Error *error, Error failure) {
    if (error) *error = std::move(failure);
    return std::nullopt;
}

// What a failed stat or open means to the person.
Error describe(int failure, const QString &name) {
    switch (failure) {
    case ENOENT:
    case ENOTDIR: return FileErrorMessages::noSuchFile(name);
    case ELOOP: return FileErrorMessages::symbolicLinkLoop(name);
    case EACCES:
    case EPERM: return FileErrorMessages::readNoPermission(name);
    default: return FileErrorMessages::readFailed(name, QString::fromLocal8Bit(std::strerror(failure)));
    }
}

// The whole file, into memory sized from its length beforehand (on huge pages when large); a file
// that grew meanwhile is read to its end, one that shrank to where it ends.
QByteArray readWhole(QFile &file, qint64 size) {
    QByteArray data(size, Qt::Uninitialized);
    HugePages::advise(data.constData(), size);
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(data.data() + done, size - done);
        if (got <= 0) break;
        done += got;
    }
    data.truncate(done);
    if (done == size) data += file.readAll();
    return data;
}

} // namespace

std::optional<QByteArray> read(const QString &path, Error *error) { return readNative(QFile::encodeName(path), error); }

std::optional<QByteArray> readNative(const QByteArray &path, Error *error) {
    const QString name = QFile::decodeName(path.mid(path.lastIndexOf('/') + 1));
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) return fail(error, describe(errno, name));
    if (S_ISDIR(info.st_mode)) return fail(error, FileErrorMessages::isFolder(name));
    if (!S_ISREG(info.st_mode)) return fail(error, FileErrorMessages::notRegularFile(name));

    // O_NONBLOCK: should the file be swapped for a FIFO after the check, opening does not hang.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(error, describe(errno, name));
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(error, FileErrorMessages::readFailed(name, file.errorString()));
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return fail(error, FileErrorMessages::notRegularFile(name));
    QByteArray data = readWhole(file, info.st_size);
    if (file.error() != QFileDevice::NoError)
        return fail(error, FileErrorMessages::readFailed(name, file.errorString()));
    return data;
}

} // namespace FileReader
