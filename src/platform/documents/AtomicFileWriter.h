// Saves bytes to a file all at once: the old file stays whole until the new one is complete.
#pragma once

#include "platform/core/Error.h"

#include <QByteArray>
#include <QString>

namespace AtomicFileWriter {
// Where a save to path really writes: through any chain of symbolic links to the file they name
// (a link is kept, not replaced by a file), else the absolute path itself.
QString resolvedTarget(const QString &path);

// Writes through a temporary file in the same folder, synced to disk, then renamed over the
// target, keeping the target's owner, group, mode and extended attributes (in place where a
// rename could not keep them, or would cut hard links: DurableFile). True only once the bytes
// are on disk; on failure the old file is intact and *error says why (no permission, read-only
// volume, disk full, a folder in the way, ...).
bool write(const QString &path, const QByteArray &data, Error *error);
} // namespace AtomicFileWriter
