// FileReader on QFile, with errno read right after the failing call.
#include "platform/documents/FileReader.h"

#include "platform/documents/FileErrorMessages.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace FileReader {

std::optional<QByteArray> read(const QString &path, Error *error) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    auto fail = [error](Error failure) -> std::optional<QByteArray> {
        if (error) *error = std::move(failure);
        return std::nullopt;
    };
    if (!info.exists()) return fail(FileErrorMessages::noSuchFile(name));
    if (info.isDir()) return fail(FileErrorMessages::isFolder(name));
    if (!info.isFile()) return fail(FileErrorMessages::notRegularFile(name));

    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int failure = errno;
        if (failure == EACCES || failure == EPERM) return fail(FileErrorMessages::readNoPermission(name));
        if (failure == ENOENT) return fail(FileErrorMessages::noSuchFile(name));
        return fail(FileErrorMessages::readFailed(name, file.errorString()));
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return fail(FileErrorMessages::readFailed(name, file.errorString()));
    return data;
}

} // namespace FileReader
