// DesktopRecentFiles over GLib's bookmark file, the reference reader and writer of the format that
// GTK, KDE and the file choosers share.
#include "platform/documents/DesktopRecentFiles.h"

#include "platform/core/SerialQueue.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QtDebug>

#include <glib.h>

namespace {

const char *const applicationName = "Quillet";
// The list records how to open the entry again; %u is the file's URI.
const char *const applicationCommand = "quillet %u";

QString messageOf(GError *error) {
    const QString message = QString::fromUtf8(error->message);
    g_error_free(error);
    return message;
}

} // namespace

QString DesktopRecentFiles::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/recently-used.xbel");
}

DesktopRecentFiles::DesktopRecentFiles(QString path)
    : m_path(std::move(path)),
      m_queue(std::make_unique<SerialQueue>(QStringLiteral("desktop-recent-files"), SerialQueue::Priority::Utility)) {}

DesktopRecentFiles::~DesktopRecentFiles() = default;

void DesktopRecentFiles::note(const QUrl &fileUrl) {
    if (!fileUrl.isLocalFile() || m_path.isEmpty()) return;
    // The type is read here: QMimeDatabase is cheap for a name and a first block, and keeps the
    // worker free of Qt's shared caches.
    const QString mimeType = QMimeDatabase().mimeTypeForFile(fileUrl.toLocalFile()).name();
    m_queue->async([path = m_path, fileUrl, mimeType] {
        QString problem;
        if (!addToList(path, fileUrl, mimeType, &problem))
            qWarning("Quillet could not add a file to the desktop's recent files: %s", qUtf8Printable(problem));
    });
}

void DesktopRecentFiles::drain() { m_queue->drain(); }

bool DesktopRecentFiles::addToList(const QString &path, const QUrl &fileUrl, const QString &mimeType,
                                   QString *problem) {
    std::unique_ptr<GBookmarkFile, void (*)(GBookmarkFile *)> list(g_bookmark_file_new(), g_bookmark_file_free);
    const QByteArray nativePath = QFile::encodeName(path);
    GError *error = nullptr;
    if (!g_bookmark_file_load_from_file(list.get(), nativePath.constData(), &error)) {
        const bool missing = error->domain == G_FILE_ERROR && error->code == G_FILE_ERROR_NOENT;
        const QString message = messageOf(error);
        if (!missing) {
            // Rewriting a list we cannot read would throw away every other program's entries.
            if (problem) *problem = QStringLiteral("%1 could not be read (%2)").arg(path, message);
            return false;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
    }

    const QByteArray uri = fileUrl.toEncoded();
    GDateTime *now = g_date_time_new_now_utc();
    if (!mimeType.isEmpty()) g_bookmark_file_set_mime_type(list.get(), uri.constData(), mimeType.toUtf8().constData());
    // Registers Quillet on the entry, or counts one more use and refreshes its time stamp.
    g_bookmark_file_add_application(list.get(), uri.constData(), applicationName, applicationCommand);
    g_bookmark_file_set_modified_date_time(list.get(), uri.constData(), now);
    g_bookmark_file_set_visited_date_time(list.get(), uri.constData(), now);
    g_date_time_unref(now);

    // GLib writes through a temporary file and a rename, so readers never see half a list.
    if (!g_bookmark_file_to_file(list.get(), nativePath.constData(), &error)) {
        if (problem) *problem = QStringLiteral("%1 could not be written (%2)").arg(path, messageOf(error));
        return false;
    }
    return true;
}
