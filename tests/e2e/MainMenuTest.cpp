// The main menu in the real application: every frame shows it, its keys reach the key window
// from any frame, and Open Recent lists what was opened.
#include "TestFiles.h"
#include "DesktopSession.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString netWmState(DesktopSession &session, const QString &window) {
    return session.run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE")});
}

bool isAbove(DesktopSession &session, const QString &window) {
    return netWmState(session, window).contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
}

// The names of the accessible menu bar's items, in order.
QStringList menuBarTitles(DesktopSession &session) {
    QStringList titles;
    int barDepth = -1;
    for (const QString &line : session.accessibility({QStringLiteral("tree")}).split(QLatin1Char('\n'))) {
        const int depth = int(line.indexOf(QRegularExpression(QStringLiteral("\\S")))) / 2;
        const QStringList fields = line.trimmed().split(QLatin1Char('\t'));
        if (fields.size() < 2) continue;
        if (barDepth >= 0 && depth <= barDepth) break;
        if (barDepth < 0 && fields[0] == QLatin1String("menu bar")) barDepth = depth;
        else if (barDepth >= 0 && depth == barDepth + 1) titles.append(fields[1]);
    }
    return titles;
}

} // namespace

TEST(MainMenu, EveryFrameShowsTheMenusAndTheirKeysReachTheKeyWindow) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    ASSERT_TRUE(session.startWindowManager());
    ASSERT_TRUE(session.enableAccessibility());
    const QString first = session.home() + QStringLiteral("/Documents/first.txt");
    const QString second = session.home() + QStringLiteral("/Documents/second.txt");
    writeFile(first, "one\n");
    writeFile(second, "two\n");
    session.startQuillet({first, second});
    const QString a = session.waitForWindow(QStringLiteral("first.txt"));
    const QString b = session.waitForWindow(QStringLiteral("second.txt"));
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());

    session.focusWindow(a);
    EXPECT_EQ(menuBarTitles(session), QStringList({QStringLiteral("Quillet"), QStringLiteral("File"),
                                                   QStringLiteral("Edit"), QStringLiteral("Find"),
                                                   QStringLiteral("View"), QStringLiteral("Window"),
                                                   QStringLiteral("Help")}))
        << session.accessibility({QStringLiteral("tree")}).toStdString();

    // Pinning goes to whichever frame is active.
    session.pressKeys(QStringLiteral("ctrl+alt+p"));
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return isAbove(session, a); }, 5000));
    EXPECT_FALSE(isAbove(session, b));
    session.focusWindow(b);
    session.pressKeys(QStringLiteral("ctrl+alt+p"));
    EXPECT_TRUE(DesktopSession::waitUntil([&] { return isAbove(session, b); }, 5000));
    EXPECT_TRUE(isAbove(session, a));

    // A new tab joins the active frame: it shows the new note, in the same X window.
    session.pressKeys(QStringLiteral("ctrl+t"));
    EXPECT_EQ(session.waitForWindow(QStringLiteral("Untitled")), b);
    session.screenshot(QStringLiteral("main-menu-new-tab"));

    // Settings from the other frame.
    session.focusWindow(a);
    session.pressKeys(QStringLiteral("ctrl+comma"));
    EXPECT_FALSE(session.waitForWindow(QStringLiteral("Application")).isEmpty());
}

TEST(MainMenu, OpenRecentListsAFileThatWasOpened) {
    DesktopSession session;
    ASSERT_TRUE(session.isReady());
    ASSERT_TRUE(session.startWindowManager());
    ASSERT_TRUE(session.enableAccessibility());
    const QString path = session.home() + QStringLiteral("/Documents/remembered.txt");
    writeFile(path, "keep\n");
    session.startQuillet({path});
    const QString window = session.waitForWindow(QStringLiteral("remembered.txt"));
    ASSERT_FALSE(window.isEmpty());
    session.focusWindow(window);

    // The submenu is filled as it opens: open it the way a screen reader user does.
    ASSERT_TRUE(session.pressMenuItem({QStringLiteral("File")}));
    DesktopSession::sleepMs(300);
    ASSERT_TRUE(session.pressMenuItem({QStringLiteral("File"), QStringLiteral("Open Recent")}));
    DesktopSession::sleepMs(300);
    session.screenshot(QStringLiteral("main-menu-open-recent"));
    int found = -1;
    session.accessibility({QStringLiteral("where"), QStringLiteral("Open Recent"), QStringLiteral("remembered.txt")},
                          &found);
    EXPECT_EQ(found, 0) << session.accessibility({QStringLiteral("tree")}).toStdString();
    session.pressKeys(QStringLiteral("Escape Escape Escape"));
}
