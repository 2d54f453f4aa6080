// Tells a document that its file may have changed on disk, including replacement by rename.
#pragma once

#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QTimer;

// Watches the file a path resolves to and that file's folder: a save by rename (ours or another
// program's) drops the file's watch, and the folder's notice lets it be added again. Notices are
// coalesced, so a burst of writes gives one changed().
class DocumentFileWatcher final : public QObject {
    Q_OBJECT
public:
    explicit DocumentFileWatcher(QObject *parent = nullptr);
    DocumentFileWatcher(const DocumentFileWatcher &) = delete;
    DocumentFileWatcher &operator=(const DocumentFileWatcher &) = delete;

    // Empty path stops watching.
    void setPath(const QString &path);
    QString path() const { return m_path; }
    // Adds the watches again (after our own save replaced the file).
    void rewatch();

Q_SIGNALS:
    void changed();

private:
    void noticed();
    void ensureWatched();

    QString m_path;
    QString m_target;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_settle = nullptr;
};
