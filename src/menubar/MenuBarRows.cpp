// MenuBarRows: unique titles, recent entries and the stable order of open notes.
#include "menubar/MenuBarRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// Empty for a path that ends in a slash; recentEntries then falls back to the whole path.
QString lastPathComponent(const QUrl &url) { return QFileInfo(url.path()).fileName(); }

// The inner step drops the file name and the outer one takes the last part of what is left:
// "/a/b/c.txt" gives "/a/b", then "b". A file directly under the root gives an empty name.
QString parentFolderName(const QUrl &url) { return QFileInfo(QFileInfo(url.path()).path()).fileName(); }

QString withFolder(const QString &title, const QUrl &url) {
    return title + QStringLiteral(" \u2014 ") + parentFolderName(url);
}

// Compared as files: "a/../b.txt" and "b.txt" in the same folder are one file.
QString standardized(const QUrl &url) {
    // All untitled notes share this empty key, so it never stands for a real file.
    if (url.isEmpty()) return QString();
    // Only the text of the path is tidied; links are not followed, so a link and its target count
    // as two files.
    return QDir::cleanPath(url.toLocalFile().isEmpty() ? url.path() : url.toLocalFile());
}

} // namespace

QString MenuBarRows::untitledTitle() { return QCoreApplication::translate("MenuBarRows", "Untitled"); }

QString MenuBarRows::untitledTitle(qlonglong number) {
    return QCoreApplication::translate("MenuBarRows", "Untitled %1").arg(number);
}

// Works in two passes. The first counts the names, so that even the first of several equal ones
// gets its folder: x.txt in a and in b become "x.txt — a" and "x.txt — b". The second gives out
// the titles.
QStringList MenuBarRows::uniqueTitles(const QList<MenuBarOpenDocumentDescriptor> &descriptors) {
    int untitledCount = 0;
    QHash<QString, int> titledCounts;
    const auto baseTitle = [](const MenuBarOpenDocumentDescriptor &descriptor) {
        return descriptor.title.isEmpty() ? lastPathComponent(descriptor.url) : descriptor.title;
    };
    for (const auto &descriptor : descriptors) {
        if (descriptor.url.isEmpty())
            ++untitledCount;
        else
            ++titledCounts[baseTitle(descriptor)];
    }

    QStringList titles;
    QSet<QString> given;
    QHash<QString, int> titledWalked;
    int untitledWalked = 0;
    for (const auto &descriptor : descriptors) {
        QString base;
        int counter = 0;
        if (descriptor.url.isEmpty()) {
            ++untitledWalked;
            // The first untitled note has no number and the second gets 2, so the number is its
            // place among the untitled ones.
            base = untitledWalked == 1 ? untitledTitle() : untitledTitle(untitledWalked);
            counter = untitledWalked;
        } else {
            const QString title = baseTitle(descriptor);
            counter = ++titledWalked[title];
            base = title;
            // A file whose own title equals the untitled one gets its folder even when it is the
            // only such file, because an untitled note takes the plain word.
            if (titledCounts.value(title) > 1 || (title == untitledTitle() && untitledCount > 0))
                base = withFolder(title, descriptor.url);
        }
        QString candidate = base;
        // Two files x.txt in different folders both named a collide here: the second has counter 2
        // and becomes "x.txt — a 2". The counter grows until a free title is found.
        while (given.contains(candidate)) {
            candidate = base + QLatin1Char(' ') + QString::number(counter);
            ++counter;
        }
        given.insert(candidate);
        titles.append(candidate);
    }
    return titles;
}

QList<MenuBarDocumentDescriptor> MenuBarRows::recentEntries(const QList<MenuBarOpenDocumentDescriptor> &open,
                                                            const QList<QUrl> &recentUrls) {
    // Grows with the open notes, so they never use up the recent places: 3 open notes give 11.
    const qsizetype limit = open.size() + recentLimit;
    const QStringList openTitles = uniqueTitles(open);
    QList<MenuBarDocumentDescriptor> list;
    QSet<QString> openFiles;
    for (qsizetype i = 0; i < open.size() && i < limit; ++i) {
        list.append({MenuBarDocumentDescriptor::Section::open, openTitles[i], open[i].url, open[i].isCurrent});
    }
    for (const auto &descriptor : open) openFiles.insert(standardized(descriptor.url));

    // The candidates first, so that a name shared among them is known before it is used.
    QList<QUrl> candidates;
    QSet<QString> taken;
    for (const QUrl &url : recentUrls) {
        const QString file = standardized(url);
        // The first of several equal files wins, which keeps the order of recentUrls.
        if (openFiles.contains(file) || taken.contains(file)) continue;
        taken.insert(file);
        candidates.append(url);
    }
    const auto nameOf = [](const QUrl &url) {
        const QString name = lastPathComponent(url);
        return name.isEmpty() ? url.path() : name;
    };
    QHash<QString, int> nameCounts;
    // Counts all candidates, also those past the limit, so a name can get its folder although the
    // other file with that name is not listed.
    for (const QUrl &url : candidates) ++nameCounts[nameOf(url)];

    QList<MenuBarDocumentDescriptor> recent;
    QSet<QString> used;
    for (const auto &entry : list) used.insert(entry.title);
    for (const QUrl &url : candidates) {
        if (list.size() >= limit) break;
        QString title = nameOf(url);
        if (nameCounts.value(title) > 1 || used.contains(title)) title = withFolder(title, url);
        // The number is the entry's place in the combined list: after 3 open notes and 1 recent
        // file it is 5.
        if (used.contains(title)) title += QLatin1Char(' ') + QString::number(list.size() + 1);
        used.insert(title);
        const MenuBarDocumentDescriptor entry{MenuBarDocumentDescriptor::Section::recent, title, url, false};
        // The combined list counts towards the limit and supplies the number above; only the
        // recent part is returned.
        list.append(entry);
        recent.append(entry);
    }
    return recent.mid(0, recentLimit);
}

// Pointers are compared and never followed, so previous may still hold notes that are gone.
// Previous A, B, C with current C, D, A gives A, C, D.
QList<const Document *> MenuBarRows::stableOrder(const QList<const Document *> &previous,
                                                 const QList<const Document *> &current) {
    QList<const Document *> order;
    for (const Document *document : previous)
        if (current.contains(document)) order.append(document);
    for (const Document *document : current)
        if (!order.contains(document)) order.append(document);
    return order;
}
