// UserFolders on QStandardPaths, named after the program whatever the application object says.
#include "platform/core/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// The XDG rules ignore a relative path in these variables (the home folder's default holds
// then), which this Qt still takes as it is.
QString userFolder(QStandardPaths::StandardLocation location, const QString &homeDefault) {
    QString base = QStandardPaths::writableLocation(location);
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + homeDefault;
    return base + QStringLiteral("/Quillet");
}

} // namespace

namespace UserFolders {

QString configuration() { return userFolder(QStandardPaths::GenericConfigLocation, QStringLiteral("/.config")); }

QString data() { return userFolder(QStandardPaths::GenericDataLocation, QStringLiteral("/.local/share")); }

} // namespace UserFolders
