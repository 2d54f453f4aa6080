// The desktop's recent-files list: entries added and refreshed, other programs' entries kept, and a
// list we cannot read left alone.
#include "FileFixtures.h"
#include "platform/documents/DesktopRecentFiles.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Checks how a file gets into the desktop's XBEL list by two routes: note() on an object, which
// needs drain() before the list is read, and the static addToList(), which reports success and a
// message directly. The result is read back by a small parser of the test's own, which reduces
// each bookmark to an Entry. Another program's list serves as starting content, once whole and
// once cut short, to show what must be kept.
struct Entry {
    QString href;
    QString mimeType;
    QStringList applications; // "name count"
};

// A file that cannot be opened gives an empty list without a test failure, so callers assert the
// size before they index.
QList<Entry> readList(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader xml(&file);
    QList<Entry> entries;
    // atEnd() also turns true after a parse error, so broken XML ends the loop; the hasError()
    // check below then fails the test.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        // Names are compared with their prefix, so the list has to use bookmark: and mime:
        // literally and not just the same namespaces.
        const QString name = xml.qualifiedName().toString();
        // A bookmark opens a new entry and the elements after it fill in the last one, in document
        // order. The isEmpty() checks keep a stray element before the first bookmark from reaching
        // last().
        if (name == QStringLiteral("bookmark"))
            entries.append({xml.attributes().value(QStringLiteral("href")).toString(), {}, {}});
        else if (name == QStringLiteral("mime:mime-type") && !entries.isEmpty())
            entries.last().mimeType = xml.attributes().value(QStringLiteral("type")).toString();
        else if (name == QStringLiteral("bookmark:application") && !entries.isEmpty())
            entries.last().applications.append(xml.attributes().value(QStringLiteral("name")).toString() + u' ' +
                                               xml.attributes().value(QStringLiteral("count")).toString());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

// The raw string starts right at the XML declaration, which may have nothing before it, not even a
// line break.
const char *const otherProgramsList = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///home/someone/picture.png" added="2026-01-02T10:00:00Z" modified="2026-01-02T10:00:00Z" visited="2026-01-02T10:00:00Z">
    <info><metadata owner="http://freedesktop.org">
      <mime:mime-type type="image/png"/>
      <bookmark:applications><bookmark:application name="Viewer" exec="&apos;viewer %u&apos;" modified="2026-01-02T10:00:00Z" count="3"/></bookmark:applications>
    </metadata></info>
  </bookmark>
</xbel>
)";

} // namespace

TEST(DesktopRecentFiles, AddsTheFileAndCountsEachUseOnce) {
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("share/recently-used.xbel")); // folder made on demand
    const QString note = dir.filePath(QStringLiteral("shopping list é.txt"));
    ASSERT_TRUE(fixtures::writeFile(note, "milk\n"));
    const QUrl url = QUrl::fromLocalFile(note);

    DesktopRecentFiles recents(list);
    recents.note(url);
    recents.note(QUrl(QStringLiteral("https://example.com/a.txt"))); // not a file: ignored
    recents.drain();
    QList<Entry> entries = readList(list);
    ASSERT_EQ(entries.size(), 1);
    // Compared as URLs and not as text, because the name has a space and an é, which the href may
    // carry percent-encoded.
    EXPECT_EQ(QUrl(entries[0].href), url);
    EXPECT_EQ(entries[0].mimeType, QStringLiteral("text/plain"));
    EXPECT_EQ(entries[0].applications, QStringList{QStringLiteral("Quillet 1")});

    recents.note(url);
    recents.drain();
    entries = readList(list);
    // Noting the same file again must refresh its entry: there is still one bookmark, and its
    // count goes from 1 to 2.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].applications, QStringList{QStringLiteral("Quillet 2")});
}

TEST(DesktopRecentFiles, KeepsOtherProgramsEntries) {
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("recently-used.xbel"));
    ASSERT_TRUE(fixtures::writeFile(list, otherProgramsList));
    // This file is never created: addToList() gets the type from its caller and must work from the
    // URL alone.
    const QUrl url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("a.txt")));

    QString problem;
    ASSERT_TRUE(DesktopRecentFiles::addToList(list, url, QStringLiteral("text/plain"), &problem))
        << problem.toStdString();
    const QList<Entry> entries = readList(list);
    // The new entry goes after the existing one, whose link, type and count of 3 must come through
    // the rewrite unchanged.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].href, QStringLiteral("file:///home/someone/picture.png"));
    EXPECT_EQ(entries[0].mimeType, QStringLiteral("image/png"));
    EXPECT_EQ(entries[0].applications, QStringList{QStringLiteral("Viewer 3")});
    EXPECT_EQ(QUrl(entries[1].href), url);
}

TEST(DesktopRecentFiles, LeavesAListItCannotReadUntouched) {
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("recently-used.xbel"));
    // The cut falls before the closing tags, so the XML is fine as far as it goes and then ends
    // too early.
    const QByteArray damaged = QByteArray(otherProgramsList).left(400);
    ASSERT_TRUE(fixtures::writeFile(list, damaged));

    QString problem;
    EXPECT_FALSE(DesktopRecentFiles::addToList(list, QUrl::fromLocalFile(dir.filePath(QStringLiteral("a.txt"))),
                                               QStringLiteral("text/plain"), &problem));
    EXPECT_TRUE(problem.contains(list)) << problem.toStdString();
    // Comparing the raw bytes also catches a rewrite that would parse the same or keep only the
    // readable part.
    EXPECT_EQ(fixtures::readFile(list), damaged);
}
