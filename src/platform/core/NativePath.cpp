// NativePath: percent-encoding keeps every byte of a path through QUrl.
#include "platform/core/NativePath.h"

#include <QFile>
#include <QString>

#include <climits>
#include <unistd.h>

namespace NativePath {

// Converts between path bytes and URLs, using QString only when decoding and encoding again gives
// back the same bytes, and percent-encoding otherwise.
bool isRepresentable(const QByteArray &path) { return QFile::encodeName(QFile::decodeName(path)) == path; }

QUrl fileUrl(const QByteArray &path) {
    if (isRepresentable(path)) return QUrl::fromLocalFile(QFile::decodeName(path));
    // A byte 0xE9 becomes %E9, while "/" is exempt so that the path keeps its folders.
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
}

QByteArray fromUrl(const QUrl &url) {
    if (!url.isLocalFile()) return {};
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

QByteArray currentFolder() {
    QByteArray buffer(PATH_MAX, '\0');
    if (!::getcwd(buffer.data(), static_cast<size_t>(buffer.size()))) return {};
    buffer.truncate(static_cast<qsizetype>(qstrlen(buffer.constData())));
    return buffer;
}

} // namespace NativePath
