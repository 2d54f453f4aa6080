// DocumentFileWatcher on QFileSystemWatcher.
#include "platform/documents/DocumentFileWatcher.h"

#include "platform/documents/AtomicFileWriter.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace {
// Long enough for a writer to finish a burst, short enough to feel immediate.
constexpr int settleMs = 150;
} // namespace

DocumentFileWatcher::DocumentFileWatcher(QObject *parent)
    : QObject(parent), m_watcher(new QFileSystemWatcher(this)), m_settle(new QTimer(this)) {
    m_settle->setSingleShot(true);
    m_settle->setInterval(settleMs);
    // The file may reappear after the last notice was handled, so the watch is checked once more
    // before listeners hear of the change.
    connect(m_settle, &QTimer::timeout, this, [this] {
        ensureWatched();
        Q_EMIT changed();
    });
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &DocumentFileWatcher::noticed);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &DocumentFileWatcher::noticed);
}

// Setting the same path again does nothing; renewing watches on an unchanged path takes rewatch().
void DocumentFileWatcher::setPath(const QString &path) {
    if (path == m_path) return;
    m_path = path;
    rewatch();
}

void DocumentFileWatcher::rewatch() {
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    if (!watched.isEmpty()) m_watcher->removePaths(watched);
    m_target.clear();
    if (m_path.isEmpty()) {
        // Drops a notice still waiting to settle, so no changed() follows once watching has
        // stopped.
        m_settle->stop();
        return;
    }
    m_target = AtomicFileWriter::resolvedTarget(m_path);
    const QString folder = QFileInfo(m_target).absolutePath();
    if (QFileInfo(folder).isDir()) m_watcher->addPath(folder);
    // A file that doesn't exist yet is left out; the folder's notice on its creation leads
    // ensureWatched() to add it.
    if (QFileInfo::exists(m_target)) m_watcher->addPath(m_target);
}

void DocumentFileWatcher::ensureWatched() {
    if (m_target.isEmpty()) return;
    // A replaced or re-created file is a new inode: watch it again.
    if (!m_watcher->files().contains(m_target) && QFileInfo::exists(m_target)) m_watcher->addPath(m_target);
}

void DocumentFileWatcher::noticed() {
    if (m_target.isEmpty()) return;
    ensureWatched();
    // Starting a running timer restarts it: notices at 0, 100 and 200 ms give a single changed()
    // at about 350 ms.
    m_settle->start();
}
