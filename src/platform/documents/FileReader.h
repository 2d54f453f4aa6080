// Reads a whole file for a document, turning every way it can fail into a clear Error.
#pragma once

#include "platform/core/Error.h"

#include <QByteArray>
#include <optional>

namespace FileReader {
// The file's bytes, or nullopt with *error set (missing, a folder, not a regular file, unreadable).
std::optional<QByteArray> read(const QString &path, Error *error);
} // namespace FileReader
