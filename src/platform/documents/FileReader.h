// Reads a whole file for a document, turning every way it can fail into a clear Error.
#pragma once

#include "platform/core/Error.h"

#include <QByteArray>
#include <optional>

namespace FileReader {
// The file's bytes, or nullopt with *error set (missing, a folder, not a regular file, a loop of
// symbolic links, unreadable).
std::optional<QByteArray> read(const QString &path, Error *error);
// The same for a path given as the file system's bytes (a name that is not valid UTF-8).
std::optional<QByteArray> readNative(const QByteArray &path, Error *error);
} // namespace FileReader
