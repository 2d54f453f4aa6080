// RecentDocuments stored as a list of URL strings.
#include "platform/documents/RecentDocuments.h"

#include "platform/core/UserDefaults.h"

#include <QDir>

namespace {
// One spelling per file, so the same file noted twice is one entry.
QUrl normalized(const QUrl &url) {
    // Anything but a file URL becomes an empty, invalid URL, which urls() and note() test for and
    // skip.
    if (!url.isLocalFile()) return {};
    // Relative paths are resolved against the current directory and dot segments removed:
    // /home/a/../b.txt becomes /home/b.txt. Symbolic links are not resolved.
    return QUrl::fromLocalFile(QDir::cleanPath(QDir::current().absoluteFilePath(url.toLocalFile())));
}
} // namespace

RecentDocuments::RecentDocuments(UserDefaults &defaults, int maximum) : m_defaults(defaults), m_maximum(maximum) {}

QList<QUrl> RecentDocuments::urls() const {
    QList<QUrl> result;
    const QVariantList stored = m_defaults.arrayValue(defaultsKey()).value_or(QVariantList());
    for (const QVariant &item : stored) {
        const QUrl url = normalized(QUrl(item.toString()));
        // Stored entries are normalized again on reading, and the first of any duplicates, the
        // most recent, is kept.
        if (url.isValid() && !result.contains(url)) result.append(url);
        if (result.size() == m_maximum) break;
    }
    return result;
}

void RecentDocuments::note(const QUrl &url) {
    const QUrl entry = normalized(url);
    if (!entry.isValid()) return;
    QList<QUrl> list = urls();
    // Removing before prepending keeps entries unique: noting C in A, B, C gives C, A, B.
    list.removeAll(entry);
    list.prepend(entry);
    while (list.size() > m_maximum) list.removeLast();
    store(list);
}

void RecentDocuments::remove(const QUrl &url) {
    QList<QUrl> list = urls();
    // The defaults are written only if something was removed. A URL that is not a file matches no
    // entry.
    if (list.removeAll(normalized(url)) > 0) store(list);
}

void RecentDocuments::clear() { m_defaults.removeObject(defaultsKey()); }

void RecentDocuments::store(const QList<QUrl> &urls) {
    QVariantList stored;
    for (const QUrl &url : urls) stored.append(url.toString());
    m_defaults.setObject(defaultsKey(), stored);
}
