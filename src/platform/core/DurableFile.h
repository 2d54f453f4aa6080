// Replaces a file's bytes honestly: the file ends wholly old or wholly new, keeps what it is, and
// a write that did not reach the disk is reported as failed.
#pragma once

#include <QByteArray>
#include <QString>

namespace DurableFile {

// Where a write to path really goes: through any chain of symbolic links to the file they name
// (a dangling link gives the file it would create), else the absolute path itself.
QString resolvedTarget(const QString &path);

struct Failure {
    int systemError = 0;       // errno of the step that failed; 0 when the system gave none
    QString detail;            // the system's own words, for when nothing better can be said
    bool createFailed = false; // the new file could not be created in the folder at all
};

// Writes data to target (already resolved, its folder existing). Normally into a new file in the
// same folder, synced and renamed over the target with the old file's owner, group, mode and
// extended attributes. When the new file cannot carry those (another owner or group, a setgid
// bit we may not set) or a rename would cut hard links, the target is rewritten in place, its
// old bytes kept in a hidden copy beside it until the new ones are on disk and put back on
// failure. On failure *failure says why and the old file is as it was.
bool replace(const QString &target, const QByteArray &data, Failure *failure);

} // namespace DurableFile
