// The errors of reading and saving files, worded for the person who asked for it.
#pragma once

#include "platform/core/Error.h"

namespace FileErrorMessages {
// fileName is the name shown to the user; folder (where given) the folder it was to be saved in.
Error noSuchFile(const QString &fileName);
Error isFolder(const QString &fileName);
Error notRegularFile(const QString &fileName);
Error readNoPermission(const QString &fileName);
Error symbolicLinkLoop(const QString &fileName);
Error notUtf8(const QString &fileName);
Error readFailed(const QString &fileName, const QString &detail);
Error writeNoPermission(const QString &fileName, const QString &folder);
Error fileLocked(const QString &fileName);
Error volumeReadOnly(const QString &fileName);
Error outOfSpace(const QString &fileName);
Error folderInTheWay(const QString &fileName);
Error writeFailed(const QString &fileName, const QString &detail);
Error userCancelled();
// A reader knows the bytes, not the name: a text that does not decode is told which file it is.
void nameUndecodedFile(Error *error, const QString &fileName);
} // namespace FileErrorMessages
