// Reports opened and saved files to the desktop's shared recent-files list (recently-used.xbel),
// where file choosers and launchers of every desktop look for them.
#pragma once

#include <QString>
#include <QUrl>
#include <memory>

class SerialQueue;

class DesktopRecentFiles {
public:
    // The list in the user's data folder ($XDG_DATA_HOME/recently-used.xbel).
    static QString defaultPath();

    explicit DesktopRecentFiles(QString path = defaultPath());
    // Waits for the entries still being written.
    ~DesktopRecentFiles();
    DesktopRecentFiles(const DesktopRecentFiles &) = delete;
    DesktopRecentFiles &operator=(const DesktopRecentFiles &) = delete;

    // Adds the file or refreshes its entry, on a background queue: other programs' lists can be
    // large, and reading and rewriting them must not hold up the window.
    void note(const QUrl &fileUrl);
    // Blocks until every note() so far is written (tests, quitting).
    void drain();

    // The work itself. A list that cannot be read is left as it is (it holds other programs'
    // entries); returns false with a reason in that case and when writing fails.
    static bool addToList(const QString &path, const QUrl &fileUrl, const QString &mimeType, QString *problem);

private:
    QString m_path;
    std::unique_ptr<SerialQueue> m_queue;
};
