// File paths in the file system's own bytes, for names that are not valid UTF-8.
#pragma once

#include <QByteArray>
#include <QUrl>

namespace NativePath {
// True when the bytes survive a trip through QString (every valid UTF-8 name does).
bool isRepresentable(const QByteArray &path);
// A file URL for an absolute path; bytes that are not UTF-8 stay percent-encoded in the URL.
QUrl fileUrl(const QByteArray &path);
// The path of a local file URL as the file system's bytes (the inverse of fileUrl).
QByteArray fromUrl(const QUrl &url);
// The current folder as bytes.
QByteArray currentFolder();
} // namespace NativePath
