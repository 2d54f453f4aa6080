// The panel's titles: untitled numbering, folders after shared names, the recent list's skips and
// limits, and the order of open notes kept while the panel is open.
#include "menubar/MenuBarRows.h"

#include <gtest/gtest.h>

namespace {

// Builds lists of open notes and recent files from plain values, and checks the titles and order
// that MenuBarRows returns. The helpers make the input: a file's title is its last path component,
// and an untitled note has an empty URL. No file is created, so the results rest on the paths
// alone. The last test covers ordering by document pointer.
QUrl file(const QString &path) { return QUrl::fromLocalFile(path); }

MenuBarOpenDocumentDescriptor titled(const QString &path) {
    return {QUrl::fromLocalFile(path).fileName(), file(path), false};
}

// The empty URL is all that sets this note apart from a file that is really named Untitled.
MenuBarOpenDocumentDescriptor untitled() { return {QStringLiteral("Untitled"), QUrl(), false}; }

QStringList titlesOf(const QList<MenuBarDocumentDescriptor> &entries) {
    QStringList titles;
    for (const auto &entry : entries) titles.append(entry.title);
    return titles;
}

} // namespace

TEST(MenuBarRowsTest, TitlesTellEveryOpenNoteApart) {
    const struct {
        const char *name;
        // Titles come back in the order of these descriptors. In the last row the second untitled
        // note becomes "Untitled 2", so the file with that name has to give way and ends as
        // "Untitled 2 1".
        QList<MenuBarOpenDocumentDescriptor> descriptors;
        QStringList expected;
    } cases[] = {
        {"untitled notes are numbered from the second",
         {untitled(), titled(QStringLiteral("/a/todo.txt")), untitled(), untitled()},
         {QStringLiteral("Untitled"), QStringLiteral("todo.txt"), QStringLiteral("Untitled 2"),
          QStringLiteral("Untitled 3")}},
        {"a name shared by two files gets each file's folder",
         {titled(QStringLiteral("/home/work/notes.txt")), titled(QStringLiteral("/home/play/notes.txt"))},
         {QStringLiteral("notes.txt \u2014 work"), QStringLiteral("notes.txt \u2014 play")}},
        {"same name in same-named folders falls back to a counter",
         {titled(QStringLiteral("/x/docs/a.txt")), titled(QStringLiteral("/y/docs/a.txt"))},
         {QStringLiteral("a.txt \u2014 docs"), QStringLiteral("a.txt \u2014 docs 2")}},
        {"a file called Untitled beside untitled notes gets its folder",
         {untitled(), {QStringLiteral("Untitled"), file(QStringLiteral("/keep/Untitled")), false}},
         {QStringLiteral("Untitled"), QStringLiteral("Untitled \u2014 keep")}},
        {"a file named like a numbered untitled note is told apart",
         {untitled(), untitled(), {QStringLiteral("Untitled 2"), file(QStringLiteral("/k/Untitled 2")), false}},
         {QStringLiteral("Untitled"), QStringLiteral("Untitled 2"), QStringLiteral("Untitled 2 1")}},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(MenuBarRows::uniqueTitles(testCase.descriptors), testCase.expected) << testCase.name;
}

TEST(MenuBarRowsTest, RecentListSkipsOpenAndRepeatedFilesAndStopsAtEight) {
    // Of these five, open.txt is already open and the path through sub/.. names one.txt again.
    // That leaves one.txt and the two files called same.txt, which need their folders.
    QList<QUrl> recent{file(QStringLiteral("/n/open.txt")), file(QStringLiteral("/n/one.txt")),
                       file(QStringLiteral("/n/sub/../one.txt")), file(QStringLiteral("/a/same.txt")),
                       file(QStringLiteral("/b/same.txt"))};
    // Far more files than the list may hold, so the limit has to cut it; f0.txt then follows the
    // three entries above.
    for (int i = 0; i < 200; ++i) recent.append(file(QStringLiteral("/many/f%1.txt").arg(i)));
    const auto entries = MenuBarRows::recentEntries({titled(QStringLiteral("/n/open.txt"))}, recent);

    ASSERT_EQ(entries.size(), MenuBarRows::recentLimit);
    EXPECT_EQ(titlesOf(entries).mid(0, 4),
              (QStringList{QStringLiteral("one.txt"), QStringLiteral("same.txt \u2014 a"),
                           QStringLiteral("same.txt \u2014 b"), QStringLiteral("f0.txt")}));
    for (const auto &entry : entries) {
        EXPECT_EQ(entry.section, MenuBarDocumentDescriptor::Section::recent);
        EXPECT_FALSE(entry.isCurrent);
    }
}

TEST(MenuBarRowsTest, RecentNameUsedByAnOpenNoteGetsItsFolder) {
    const auto entries =
        MenuBarRows::recentEntries({titled(QStringLiteral("/open/plan.txt"))}, {file(QStringLiteral("/old/plan.txt"))});
    // The open note gives no entry of its own, yet its title still counts as taken.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].title, QStringLiteral("plan.txt \u2014 old"));
}

TEST(MenuBarRowsTest, OpenNotesKeepTheirPlaceWhileThePanelIsOpen) {
    // Only the addresses matter: they serve as distinct document pointers, and stableOrder may
    // compare them but must not read through them.
    int a, b, c, d;
    const auto *pa = reinterpret_cast<const Document *>(&a);
    const auto *pb = reinterpret_cast<const Document *>(&b);
    const auto *pc = reinterpret_cast<const Document *>(&c);
    const auto *pd = reinterpret_cast<const Document *>(&d);
    // With no earlier order to keep, the given order is used as it is.
    EXPECT_EQ(MenuBarRows::stableOrder({}, {pb, pa, pc}), (QList<const Document *>{pb, pa, pc}));
    // b closed, d opened, and the controller now lists c before a: a keeps its place, d goes last.
    EXPECT_EQ(MenuBarRows::stableOrder({pb, pa, pc}, {pd, pc, pa}), (QList<const Document *>{pa, pc, pd}));
}
